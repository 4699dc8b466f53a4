/*
 * Tests History, the undo line kept over the color work held in an Args. backup adds a step only
 * when the work differs from the current step, undo and redo load stored steps back into Args, and
 * the line is trimmed to max_history_steps. Tests change fields of args and then call backup to
 * record them. history_fingerprint, the ten-digit digest that decides whether the work changed, is
 * tested on its own for the snapshot fields it covers.
 */
#include "pacore/state/history.h"

#include <gtest/gtest.h>

#include "args_env.h"
#include "pacore/state/args.h"

namespace {

// Members are built in declaration order: env first, then args from env's resources with the reset
// flag so no settings file is read, then history bound to args.
class HistoryTest : public ::testing::Test
{
protected:
    ArgsEnv env;
    Args args{env.resources(), true};
    History history{args};

    // Hues 0, 60, 120, 180 and 240 at saturation and value 0.5 give five distinct starting colors
    // before every test.
    void SetUp() override
    {
        args.hm_rule = "custom";
        args.max_history_steps = 10;
        for (int i = 0; i < 5; ++i)
            args.sys_color_set[i].set_hsv({i * 60.0, 0.5, 0.5});
    }
    // Changes color 0 to a hue that gives another hex code.
    void change(double hue) { args.sys_color_set[0].set_hsv({hue, 0.8, 0.9}); }
    // The hex code of color 0 is the value tests watch to tell which step is loaded.
    std::string hex0() const { return args.sys_color_set[0].hec(); }
};

TEST_F(HistoryTest, UnchangedWorkAndSubHexChangesRecordNoStep)
{
    // A second backup of unchanged work must not add a step, so the size stays 1.
    history.backup();
    history.backup();
    EXPECT_EQ(history.size(), 1);

    // 0.001 of saturation is far below one step of an 8-bit channel.
    const Hsv hsv = args.sys_color_set[1].hsv();
    const std::string hec = args.sys_color_set[1].hec();
    args.sys_color_set[1].set_hsv({hsv[0], hsv[1] + 0.001, hsv[2]});
    // Confirms the premise: the tiny saturation change leaves the hex code unchanged, so the
    // backup after it sees no change.
    ASSERT_EQ(args.sys_color_set[1].hec(), hec);
    history.backup();
    EXPECT_EQ(history.size(), 1);

    // Moving a located color's image location keeps the step; locating one more color does not.
    args.sys_color_locs[2] = QPointF(0.1, 0.2);
    history.backup();
    EXPECT_EQ(history.size(), 2);
    // Moving the now-located color 2 to another point records nothing new, so the size stays 2.
    args.sys_color_locs[2] = QPointF(0.7, 0.9);
    history.backup();
    EXPECT_EQ(history.size(), 2);
}

TEST_F(HistoryTest, UndoAndRedoRestoreEveryPartOfTheWork)
{
    history.backup();
    const std::string first = hex0();
    // With only one step there is nothing to undo, so color 0 keeps its hex code.
    history.undo(); // right after start: nothing
    EXPECT_EQ(hex0(), first);

    // One step changes every recorded part at once: color, rule, grid values, grid list, grid
    // locations, grid assistant locations, color location and assistant color locations.
    change(200);
    args.hm_rule = "triad";
    args.sys_grid_values.col = 5;
    args.sys_grid_list.colors = {"FF0000"};
    args.sys_grid_list.names = {"red"};
    args.sys_grid_locations[3] = {0.1, 0.9};
    args.sys_grid_assitlocs[0].push_back({0.1, 0.1, 10, 0, 0, true});
    args.sys_color_locs[0] = QPointF(0.25, 0.5);
    args.sys_assit_color_locs[0] = {QPointF(0.3, 0.3)};
    history.backup();
    const std::string second = hex0();
    ASSERT_NE(first, second);

    // The activated indices are set after the backup, so the test can show that undo leaves them
    // alone.
    args.sys_activated_idx = 3;
    args.sys_activated_assit_idx = 0;
    history.undo();
    EXPECT_EQ(hex0(), first);
    EXPECT_EQ(args.hm_rule, "custom");
    // 9 is the column count the work had before the change to 5.
    EXPECT_EQ(args.sys_grid_values.col, 9);
    EXPECT_TRUE(args.sys_grid_list.colors.empty());
    EXPECT_EQ(args.sys_grid_locations, default_grid_locations());
    EXPECT_TRUE(args.sys_grid_assitlocs[0].empty());
    EXPECT_FALSE(args.sys_color_locs[0].has_value());
    EXPECT_TRUE(args.sys_assit_color_locs[0].empty());
    EXPECT_EQ(args.sys_activated_idx, 3); // the activated color is not part of a step

    history.redo();
    EXPECT_EQ(hex0(), second);
    EXPECT_EQ(args.hm_rule, "triad");
    EXPECT_EQ(args.sys_grid_list.names, std::vector<std::string>{"red"});
    EXPECT_EQ(args.sys_grid_assitlocs[0].size(), 1u);
    EXPECT_EQ(args.sys_color_locs[0], ImageLocation(QPointF(0.25, 0.5)));
    // Redo at the newest step does nothing; curr_idx 1 is the second of two steps, counting from
    // 0.
    history.redo(); // at the newest step: nothing
    EXPECT_EQ(hex0(), second);
    EXPECT_EQ(history.curr_idx(), 1);
}

// Requires the recorded steps to come back unchanged after an edit that was never backed up. Redo
// and then undo must return exactly the first hex code, not the unrecorded color 300/1/1.
TEST_F(HistoryTest, StoredStepsAreIndependentOfLaterEdits)
{
    history.backup();
    const std::string first = hex0();
    change(100);
    history.backup();
    history.undo();
    args.sys_color_set[0].set_hsv({300, 1, 1}); // edit without recording
    history.redo();
    history.undo();
    EXPECT_EQ(hex0(), first);
}

// The overflow mode is set before the first backup, and undo must leave it "repeat".
TEST_F(HistoryTest, OverflowModeOfTheSetSurvivesUndo)
{
    args.sys_color_set.set_overflow("repeat");
    history.backup();
    change(50);
    history.backup();
    history.undo();
    EXPECT_EQ(args.sys_color_set.get_overflow(), "repeat");
}

// There are three steps, and undo goes to the middle one at index 1. A backup of unchanged work
// there still drops step 2, leaving size 2, so the following redo has nothing to load.
TEST_F(HistoryTest, BackupAfterUndoCutsTheRedoStepsEvenWhenNothingIsRecorded)
{
    history.backup();
    change(100);
    history.backup();
    change(150);
    history.backup();
    history.undo();
    const std::string middle = hex0();
    history.backup(); // unchanged work
    EXPECT_EQ(history.size(), 2);
    history.redo();
    EXPECT_EQ(hex0(), middle);

    change(250); // a new branch replaces the cut steps
    history.backup();
    EXPECT_EQ(history.size(), 3);
    EXPECT_EQ(history.curr_idx(), 2);
}

// Each case is {limit, changes, expected size}. With limit 3, the start plus 6 changes keeps 4
// steps: the current one plus 3 undoable. Limit 0 keeps only the current step. Limit 10 keeps all
// 5 steps of 4 changes.
TEST_F(HistoryTest, LineIsTrimmedToTheStepLimit)
{
    struct Case
    {
        int max_steps;
        int changes;
        int expected_size;
    };
    for (const Case c : {Case{3, 6, 4}, Case{0, 4, 1}, Case{10, 4, 5}}) {
        // A fresh Args and History per case keep the fixture's line untouched and give each case
        // its own limit.
        Args fresh(env.resources(), true);
        fresh.max_history_steps = c.max_steps;
        History line(fresh);
        std::vector<std::string> hexes;
        line.backup();
        hexes.push_back(fresh.sys_color_set[0].hec());
        for (int i = 1; i <= c.changes; ++i) {
            fresh.sys_color_set[0].set_hsv({i * 40.0, 0.7, 0.7});
            line.backup();
            hexes.push_back(fresh.sys_color_set[0].hec());
        }
        EXPECT_EQ(line.size(), c.expected_size) << c.max_steps;
        // The undos allowed reach the oldest kept step; one more does nothing.
        for (int i = 0; i < c.expected_size; ++i)
            line.undo();
        // The undo count is one more than the line allows, so the extra undo must do nothing. For
        // {3, 6, 4}, hexes holds 7 codes and index 7 - 4 = 3 is the oldest kept step.
        EXPECT_EQ(fresh.sys_color_set[0].hec(), hexes[hexes.size() - size_t(c.expected_size)])
            << c.max_steps;
        EXPECT_EQ(line.curr_idx(), 0);
    }
}

// At the limit, backups of unchanged work must not push the oldest step out. The start plus 3
// changes fills 4 slots with limit 3.
TEST_F(HistoryTest, UnchangedWorkAtTheStepLimitKeepsTheOldestStep)
{
    args.max_history_steps = 3;
    history.backup();
    const std::string oldest = hex0();
    for (int i = 1; i <= 3; ++i) {
        change(i * 50.0);
        history.backup();
    }
    ASSERT_EQ(history.size(), 4);
    history.backup(); // a click that changes nothing
    history.backup();
    EXPECT_EQ(history.size(), 4);
    for (int i = 0; i < 3; ++i)
        history.undo();
    EXPECT_EQ(hex0(), oldest);

    // After undos, a backup of the unchanged work cuts the redo steps but drops nothing older.
    history.redo();
    history.backup();
    EXPECT_EQ(history.size(), 2);
    history.undo();
    EXPECT_EQ(hex0(), oldest);
}

// The fingerprint is ten lowercase hex digits and is the same on repeated calls. It changes with
// the rule, the colors, the grid locations, the grid assistant locations, the grid list and the
// grid values, but not with assistant color locations.
TEST(HistoryFingerprint, TenHexDigitsThatFollowEveryCoveredValue)
{
    HistorySnapshot base;
    const std::string print = history_fingerprint(base);
    ASSERT_EQ(print.size(), 10u);
    EXPECT_EQ(print.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(history_fingerprint(base), print);

    // Six copies of the base, each differing in exactly one covered field.
    std::vector<HistorySnapshot> changed(6, base);
    changed[0].rule = "triad";
    changed[1].colors[4].set_hec("123456");
    changed[2].grid_locations[0].x = 0.25;
    changed[3].grid_assitlocs[1].push_back({});
    changed[4].grid_list.colors = {"000000"};
    changed[5].grid_values.rev_grid = true;
    for (const HistorySnapshot& snapshot : changed)
        EXPECT_NE(history_fingerprint(snapshot), print);

    HistorySnapshot assistants_located = base;
    assistants_located.assit_color_locs[0] = {QPointF(0.5, 0.5)};
    EXPECT_EQ(history_fingerprint(assistants_located), print);
}

} // namespace
