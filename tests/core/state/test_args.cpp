/*
 * Tests Args, the application's settings, together with the helpers it uses. It covers parsing
 * format numbers from a version tag and reading JSON values leniently as truth, integer or real
 * values. It checks the defaults and saved order of the setting table, checking and storing
 * through modify_settings, derived values, restoring defaults and building the current colour set.
 * It also covers keymap merging, language and site choice, reading legacy cells and the temporary
 * folder. Settings are compared in their saved JSON form through each table entry's to_json. Most
 * tests build Args on a fresh ArgsEnv with true as the second argument, and
 * LoadedSettingsReachTheCurrentSet builds it without that argument after writing a settings file.
 */
#include "pacore/documents/doc_version.h"
#include "pacore/state/args.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "args_env.h"
#include "pacore/state/languages.h"
#include "pacore/state/legacy_cells.h"
#include "pacore/state/setting_value.h"
#include "pacore/color/uniform.h"

namespace {

using Json = nlohmann::ordered_json;

// Gives null for an unknown key or an entry without to_json; the modify test uses a null
// expectation to skip the comparison.
Json saved_value(const Args& args, const std::string& key)
{
    const SettingDecl* decl = Args::find_setting(key);
    return decl && decl->to_json ? decl->to_json(args) : Json();
}

TEST(VersionChecks, FormatNumbersOfSettingsDepotAndSet)
{
    struct Case
    {
        const char* version;
        int x, d, s;
    };
    // Tags without an x/d/s part, such as "v2.2.8-pre" or "v2.1.0", count as format 1 everywhere.
    // A tag with that part needs all three numbers and the "-pre" end, and letters after the s
    // number (k3p4, r) are allowed. An x number too large to read gives 0 for x alone, while d and
    // s are still read. An uppercase V or a leading space gives zeros.
    const Case cases[] = {
        {"v2.8.27-x2d3s3-pre", 2, 3, 3},
        {"v2.2.8-pre", 1, 1, 1},
        {"v2.1.0", 1, 1, 1},
        {"v2.3.0-x12d1s1k3p4-pre", 12, 1, 1},
        {"v2.3.0-x1d123s1r-pre", 1, 123, 1},
        {"v2.3.0-x1d1s12k3p4-pre", 1, 1, 12},
        {"v2.3.0-x1d1s-pre", 0, 0, 0},
        {"v2.3.0-x1d12-pre", 0, 0, 0},
        {"v2.8.27-x2d3s3", 0, 0, 0},
        {"v3.0.0-x3d3s3-pre", 3, 3, 3},
        {"V2.8.27-x2d3s3-pre", 0, 0, 0},
        {" v2.8.27-x2d3s3-pre", 0, 0, 0},
        {"v2.8.27-x99999999999999d3s3-pre", 0, 3, 3},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check_version_x(c.version), c.x) << c.version;
        EXPECT_EQ(check_version_d(c.version), c.d) << c.version;
        EXPECT_EQ(check_version_s(c.version), c.s) << c.version;
    }
    // Values that are not JSON strings give 0.
    for (const Json& not_text : {Json(2), Json(nullptr), Json::array({"v2.2"})})
        EXPECT_EQ(check_version_x(not_text), 0);
}

TEST(SettingValue, TruthIntegerAndRealReadings)
{
    struct Case
    {
        Json value;
        bool truth;
        std::optional<long long> integer;
        std::optional<double> real;
    };
    // Truth is false only for false, zero, the empty string, null and empty arrays or objects, so
    // the string "false" is true. Integers truncate toward zero (-2.7 becomes -2), and strings are
    // trimmed and may carry a sign. "12.0" and "1e3" are reals but not integers, while hex, nan
    // and inf are neither. A 20-digit string is too large for long long and is read only as the
    // real 1e20.
    const Case cases[] = {
        {false, false, 0, 0.0},
        {true, true, 1, 1.0},
        {0, false, 0, 0.0},
        {0.0, false, 0, 0.0},
        {-2.7, true, -2, -2.7},
        {7.9, true, 7, 7.9},
        {"", false, std::nullopt, std::nullopt},
        {"false", true, std::nullopt, std::nullopt},
        {" 12 ", true, 12, 12.0},
        {"-3", true, -3, -3.0},
        {"+4", true, 4, 4.0},
        {"12.0", true, std::nullopt, 12.0},
        {"1e3", true, std::nullopt, 1000.0},
        {"0x10", true, std::nullopt, std::nullopt},
        {"nan", true, std::nullopt, std::nullopt},
        {"inf", true, std::nullopt, std::nullopt},
        {"99999999999999999999", true, std::nullopt, 1e20},
        {1e300, true, std::nullopt, 1e300},
        {nullptr, false, std::nullopt, std::nullopt},
        {Json::array(), false, std::nullopt, std::nullopt},
        {Json::array({0}), true, std::nullopt, std::nullopt},
        {Json::object(), false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(value_truth(c.value), c.truth) << c.value.dump();
        EXPECT_EQ(value_to_int(c.value), c.integer) << c.value.dump();
        EXPECT_EQ(value_to_real(c.value), c.real) << c.value.dump();
    }
}

TEST(SettingValue, NestingDepthIsBoundedWithoutRecursion)
{
    // 100000 nested arrays: if nesting_within recursed once per level, this depth could exhaust
    // the stack.
    Json deep = 1;
    for (int i = 0; i < 100000; ++i)
        deep = Json::array({std::move(deep)});
    EXPECT_FALSE(nesting_within(deep, 8));
    // A scalar counts as depth 0, so [[1,2]] has depth 2 and fits within 2 but not within 1.
    EXPECT_TRUE(nesting_within(Json::array({Json::array({1, 2})}), 2));
    EXPECT_FALSE(nesting_within(Json::array({Json::array({1, 2})}), 1));
    EXPECT_TRUE(nesting_within(3, 0));
}

class ArgsTest : public ::testing::Test
{
protected:
    // Each test gets its own ArgsEnv, so files written by one test never reach another.
    ArgsEnv env;
};

TEST_F(ArgsTest, FreshStateHasTheDefaultsOfEveryTableEntry)
{
    Args args(env.resources(), true);
    // Every value is in its saved form, so ranges are reals and colours are lists of three
    // integers.
    const std::pair<const char*, Json> expected[] = {
        {"store_loc", false},
        {"hm_rule", "analogous"},
        {"overflow", "return"},
        {"lang", "default"},
        {"press_move", true},
        {"color_sys", 0},
        {"show_rgb", true},
        {"show_hsv", true},
        {"show_info_pts", {3, 3, 3}},
        {"h_range", {0.0, 360.0}},
        {"s_range", {0.2, 0.5}},
        {"v_range", {0.8, 1.0}},
        {"wheel_ratio", 0.8},
        {"volum_ratio", 0.8},
        {"cubic_ratio", 0.9},
        {"coset_ratio", 0.8},
        {"rev_direct", true},
        {"s_tag_radius", 0.09},
        {"v_tag_radius", 0.09},
        {"zoom_step", 1.1},
        {"move_step", 5},
        {"rand_num", 10000},
        {"circle_dist", 12},
        {"positive_wid", 3},
        {"negative_wid", 3},
        {"wheel_ed_wid", 3},
        {"positive_color", {255, 255, 255}},
        {"negative_color", {59, 59, 59}},
        {"wheel_ed_color", {64, 64, 64}},
        {"stab_column", 3},
        {"max_history_files", 10},
        {"max_history_steps", 20},
        {"export_grid_extns", "_Grid"},
        {"export_swatch_ctp", "rgb"},
        {"r_prefix", {"", ""}},
        {"rgb_prefix", {"(", ", ", ")"}},
        {"hec_prefix", {"'#", "'"}},
        {"lst_prefix", {"[", ", ", "]"}},
        {"win_on_top", false},
        {"font_size", 12},
        {"font_weight", 6},
        {"font_family", {"LXGW WenKai"}},
        {"bakgd_id", 0},
        {"style_id", 4},
        {"white_illuminant", 5},
        {"white_observer", 0},
        {"export_ase_type", "process"},
        {"vision_sim", "normal"},
        {"vision_severity", 100},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(saved_value(args, key), value) << key;

    // The colour folder lives inside the store as MyColors, images default to the home Pictures
    // folder, and both folders are created.
    EXPECT_EQ(args.usr_store, env.store());
    EXPECT_EQ(args.usr_color, env.store() + "/MyColors");
    EXPECT_EQ(args.usr_image, env.home() + "/Pictures");
    EXPECT_TRUE(QFileInfo(args.usr_color).isDir());
    EXPECT_TRUE(QFileInfo(args.usr_image).isDir());
    EXPECT_TRUE(QFileInfo(env.resources() + "/langs").isDir());
    EXPECT_EQ(args.shortcut_keymaps, default_keymap());
    EXPECT_EQ(args.shortcut_keymaps.size(), 58u);
    // 144 is 12 squared, from the default circle_dist of 12.
    EXPECT_EQ(args.dep_circle_dist_2, 144);
    EXPECT_EQ(args.dep_circle_dist_wid, 24);
    EXPECT_EQ(args.dep_circle_dist_wid_2, 576);
    EXPECT_EQ(args.board_ratio, 0.9);
    // -1 means no assistant is selected, while colour index 0 is.
    EXPECT_EQ(args.sys_activated_idx, 0);
    EXPECT_EQ(args.sys_activated_assit_idx, -1);
    EXPECT_TRUE(args.stab_ucells.empty());
    EXPECT_TRUE(args.geometry_args.isEmpty());
    EXPECT_EQ(args.load_settings_failed, 0);
}

TEST_F(ArgsTest, SavedKeysFollowTheTableOrderAndEveryEntryIsDeclaredOnce)
{
    std::vector<std::string> saved;
    std::set<std::string> seen;
    // Every key must be declared once; the saved ones must follow the table's order.
    for (const SettingDecl& decl : Args::settings()) {
        EXPECT_TRUE(seen.insert(decl.key).second) << decl.key;
        if (decl.saved)
            saved.push_back(decl.key);
    }
    const std::vector<std::string> expected = {
        "usr_color", "usr_image", "store_loc", "hm_rule", "overflow", "lang", "press_move",
        "color_sys", "show_rgb", "show_hsv", "show_info_pts", "h_range", "s_range", "v_range",
        "wheel_ratio", "volum_ratio", "cubic_ratio", "coset_ratio", "rev_direct", "s_tag_radius",
        "v_tag_radius", "zoom_step", "move_step", "rand_num", "circle_dist", "positive_wid",
        "negative_wid", "wheel_ed_wid", "positive_color", "negative_color", "wheel_ed_color",
        "stab_column", "max_history_files", "max_history_steps", "export_grid_extns",
        "export_swatch_ctp", "r_prefix", "rgb_prefix", "hec_prefix", "lst_prefix", "win_on_top",
        "font_size", "font_weight", "font_family", "bakgd_id", "style_id", "white_illuminant",
        "white_observer", "export_ase_type", "vision_sim", "vision_severity", "shortcut_keymaps"};
    EXPECT_EQ(saved, expected);
    // These keys are in the table but never saved.
    for (const char* unsaved : {"stab_ucells", "main_win_state", "main_win_geometry"})
        EXPECT_TRUE(Args::find_setting(unsaved) && !Args::find_setting(unsaved)->saved);
}

// One row per kind of value: what modify_settings accepts, what it stores, and what it refuses.
TEST_F(ArgsTest, ModifySettingsConvertsChecksAndKeepsTheCurrentValueOnRefusal)
{
    struct Case
    {
        const char* key;
        Json value;
        bool accepted;
        Json stored; // the saved form after the call
    };
    // A refused value keeps the default shown in stored. Names and lists of choices are
    // case-sensitive. True/false settings take any JSON through value_truth, and integers go
    // through value_to_int, so "2", 3.9 and true pass while "2.0" fails. Colours need three items
    // within 0..255. show_info_pts needs at least three items: unreadable or out-of-range items
    // become 3, and items after the third are dropped. font_family keeps only some names, and a
    // plain string gives an empty list. export_grid_extns is trimmed, and characters such as # and
    // non-ASCII text are removed. Prefix lists need their exact length and text in every item.
    const Case cases[] = {
        {"hm_rule", "triad", true, "triad"},
        {"hm_rule", "Triad", false, "analogous"},
        {"hm_rule", 2, false, "analogous"},
        {"overflow", "repeat", true, "repeat"},
        {"overflow", "wrap", false, "return"},
        {"store_loc", "false", true, true},
        {"press_move", 0, true, false},
        {"press_move", Json::array(), true, false},
        {"color_sys", 3, true, 3},
        {"color_sys", "2", true, 2},
        {"color_sys", 3.9, true, 3},
        {"color_sys", 5, true, 5},
        {"color_sys", 6, false, 0},
        {"color_sys", -1, false, 0},
        {"color_sys", "2.0", false, 0},
        {"color_sys", true, true, 1},
        {"color_sys", nullptr, false, 0},
        {"move_step", 0, false, 5},
        {"move_step", 100, true, 100},
        {"rand_num", 1000000000, true, 1000000000},
        {"rand_num", 1000000001, false, 10000},
        {"rand_num", 1e300, false, 10000},
        {"rand_num", -1, false, 10000},
        {"wheel_ratio", "0.5", true, 0.5},
        {"wheel_ratio", 1.01, false, 0.8},
        {"wheel_ratio", "nan", false, 0.8},
        {"s_tag_radius", 0.2, true, 0.2},
        {"s_tag_radius", 0.21, false, 0.09},
        {"zoom_step", 0.99, false, 1.1},
        {"zoom_step", 10, true, 10.0},
        {"h_range", {200, 100}, false, {0.0, 360.0}},
        {"h_range", {100, 200}, true, {100.0, 200.0}},
        {"h_range", {100, 200, 300}, false, {0.0, 360.0}},
        {"h_range", {-1, 200}, false, {0.0, 360.0}},
        {"s_range", {"0.1", "0.4"}, true, {0.1, 0.4}},
        {"v_range", {0.5, 1.5}, false, {0.8, 1.0}},
        {"v_range", 0.5, false, {0.8, 1.0}},
        {"positive_color", {0, 300, 0}, false, {255, 255, 255}},
        {"positive_color", {0, 128, 0}, true, {0, 128, 0}},
        {"positive_color", {0, 128}, false, {255, 255, 255}},
        {"negative_color", {"1", 2.5, true}, true, {1, 2, 1}},
        {"show_info_pts", {1, "x", 2}, true, {1, 3, 2}},
        {"show_info_pts", {0, 4, true, 9}, true, {0, 3, 1}},
        {"show_info_pts", {1, 2}, false, {3, 3, 3}},
        {"stab_column", 12, true, 12},
        {"stab_column", 0, false, 3},
        {"font_family", {"Noto Sans", "微软雅黑"}, true, {"Noto Sans"}},
        {"font_family", "Noto Sans", true, Json::array()},
        {"export_grid_extns", "  _Grid #1 ", true, "_Grid 1"},
        {"export_grid_extns", "网格", true, ""},
        {"export_swatch_ctp", "lab", true, "lab"},
        {"export_swatch_ctp", "LAB", false, "rgb"},
        {"export_ase_type", "spot", true, "spot"},
        {"vision_sim", "deutan", true, "deutan"},
        {"vision_sim", "Deutan", false, "normal"},
        {"vision_sim", 2, false, "normal"},
        {"vision_severity", 0, true, 0},
        {"vision_severity", 101, false, 100},
        {"r_prefix", {"<", ">"}, true, {"<", ">"}},
        {"r_prefix", {"<", ">", "!"}, false, {"", ""}},
        {"rgb_prefix", {"(", 1, ")"}, false, {"(", ", ", ")"}},
        {"lst_prefix", {"{\n", "\t", "}"}, true, {"{\n", "\t", "}"}},
        {"hec_prefix", "#", false, {"'#", "'"}},
        {"font_size", 3, false, 12},
        {"font_weight", 9, true, 9},
        {"white_illuminant", 19, true, 19},
        {"white_illuminant", 20, false, 5},
        {"white_observer", 1, true, 1},
        {"bakgd_id", 16, true, 16},
        {"style_id", 17, false, 4},
        {"lang", "xx", false, "default"},
        {"lang", "default", true, "default"},
        {"usr_color", "/definitely/not/here", false, nullptr},
        {"usr_color", "", false, nullptr},
        {"no_such_key", 1, false, nullptr},
        {"version", "v9", false, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh Args per row, so earlier rows never change the starting value of a later one.
        Args args(env.resources(), true);
        EXPECT_EQ(args.modify_settings(c.key, c.value), c.accepted) << c.key << " " << c.value.dump();
        // For a null stored value the saved form is not compared: the folder settings and the keys
        // that have no table entry.
        if (!c.stored.is_null()) {
            EXPECT_EQ(saved_value(args, c.key), c.stored) << c.key << " " << c.value.dump();
        }
    }
}

TEST_F(ArgsTest, FolderSettingsAcceptOnlyExistingFolders)
{
    Args args(env.resources(), true);
    const QString before = args.usr_color;
    // A refused folder leaves the previous path in place.
    EXPECT_FALSE(args.modify_settings("usr_color", (env.root() + "/missing").toStdString()));
    EXPECT_EQ(args.usr_color, before);
    EXPECT_TRUE(args.modify_settings("usr_image", env.root().toStdString()));
    EXPECT_EQ(args.usr_image, env.root());
}

TEST_F(ArgsTest, DerivedValuesFollowTheirSettings)
{
    struct Case
    {
        int color_sys, rtp, wtp;
        const char* radial;
        int radial_n;
        const char* bar;
        int bar_n;
    };
    // color_sys splits into rtp = color_sys % 2 and wtp = color_sys / 2; for example, 5 gives rtp
    // 1 and wtp 2. rtp 0 puts s on the radial axis and v on the bar, and rtp 1 swaps them.
    const Case cases[] = {
        {0, 0, 0, "s", 1, "v", 2},
        {1, 1, 0, "v", 2, "s", 1},
        {2, 0, 1, "s", 1, "v", 2},
        {3, 1, 1, "v", 2, "s", 1},
        {4, 0, 2, "s", 1, "v", 2},
        {5, 1, 2, "v", 2, "s", 1},
    };
    // One Args for all rows: each modify_settings call must recompute the derived values from
    // scratch.
    Args args(env.resources(), true);
    for (const Case& c : cases) {
        ASSERT_TRUE(args.modify_settings("color_sys", c.color_sys));
        EXPECT_EQ(args.dep_rtp, c.rtp);
        EXPECT_EQ(args.dep_wtp, c.wtp);
        EXPECT_EQ(args.sys_color_set.dep_wtp, c.wtp); // the set turns on the same circle
        EXPECT_EQ(args.dep_wtp_s, c.radial);
        EXPECT_EQ(args.dep_wtp_n, c.radial_n);
        EXPECT_EQ(args.dep_wtp_rev_s, c.bar);
        EXPECT_EQ(args.dep_wtp_rev_n, c.bar_n);
    }
    args.modify_settings("circle_dist", 10);
    args.modify_settings("positive_wid", 2);
    args.modify_settings("negative_wid", 1);
    // Both settings match dist + 2 × positive_wid + 2 × negative_wid, and its square: 10 + 4 + 2 =
    // 16 and 256 here, 12 + 6 + 6 = 24 and 576 at the defaults.
    EXPECT_EQ(args.dep_circle_dist_2, 100);
    EXPECT_EQ(args.dep_circle_dist_wid, 16);
    EXPECT_EQ(args.dep_circle_dist_wid_2, 256);
}

TEST_F(ArgsTest, RestoringDefaultsKeepsTheDepotColumnsAndTheDepot)
{
    Args args(env.resources(), true);
    args.modify_settings("stab_column", 7);
    args.modify_settings("font_size", 30);
    args.modify_settings("color_sys", 3);
    args.stab_ucells.push_back(PaletteRecord{});
    // init_settings brings back the defaults but keeps stab_column and the stored cells. Because
    // color_sys returns to 0, dep_rtp is recomputed to 0.
    args.init_settings();
    EXPECT_EQ(args.stab_column, 7);
    EXPECT_EQ(args.font_size, 12);
    EXPECT_EQ(args.dep_rtp, 0);
    EXPECT_EQ(args.stab_ucells.size(), 1u);
}

TEST_F(ArgsTest, CurrentSetIsBuiltByTheRuleAndFollowsTheColorSystem)
{
    // The rules draw random numbers too: a fixed source makes the rebuild comparable.
    set_uniform_source([] { return 0.25; });
    Args args(env.resources(), true);
    const Hsv main = args.sys_color_set[0].hsv();
    // The main colour's saturation and value fall within the default s_range (0.2 to 0.5) and
    // v_range (0.8 to 1.0).
    EXPECT_GE(main[1], 0.2f);
    EXPECT_LE(main[1], 0.5f);
    EXPECT_GE(main[2], 0.8f);
    EXPECT_LE(main[2], 1.0f);
    ColorSet rebuilt = args.sys_color_set;
    // Rebuilding a copy with "analogous" gives the same colours, showing that the set was built by
    // the default rule.
    rebuilt.create("analogous");
    EXPECT_EQ(rebuilt.colors(), args.sys_color_set.colors());
    set_uniform_source({});
    EXPECT_EQ(args.sys_color_set.get_overflow(), "return");
    EXPECT_EQ(args.sys_color_set.dep_wtp, 0);

    // color_sys 2 gives wtp 1, which must also reach the set; init_settings brings it back to 0.
    ASSERT_TRUE(args.modify_settings("color_sys", 2));
    EXPECT_EQ(args.sys_color_set.dep_wtp, 1);
    args.init_settings();
    EXPECT_EQ(args.sys_color_set.dep_wtp, 0);

    EXPECT_EQ(args.sys_grid_locations, default_grid_locations());
    EXPECT_EQ(args.sys_grid_values, GridValues{});
    EXPECT_TRUE(args.sys_grid_list.colors.empty());
    for (const auto& records : args.sys_grid_assitlocs)
        EXPECT_TRUE(records.empty());
}

TEST_F(ArgsTest, LoadedSettingsReachTheCurrentSet)
{
    // The file carries a version tag so that its settings are read. color_sys 3 gives wtp 1, which
    // must reach the set along with the overflow mode and the hue range.
    ArgsEnv::write(env.store_file(), "{\"version\": \"v2.8.27-x2d3s3-pre\", \"color_sys\": 3, "
                                     "\"overflow\": \"cutoff\", \"h_range\": [10, 20]}");
    // Without the second argument the constructor reads the settings file written above.
    Args args(env.resources());
    EXPECT_EQ(args.sys_color_set.dep_wtp, 1);
    EXPECT_EQ(args.sys_color_set.get_overflow(), "cutoff");
    EXPECT_EQ(args.sys_color_set.h_range(), (std::array<double, 2>{10.0, 20.0}));
}

TEST(Keymap, DefaultTableHasNoKeyTwiceAndOnlyValidNames)
{
    const Keymap& keymap = default_keymap();
    ASSERT_EQ(keymap.size(), 58u);
    std::set<QString> seen;
    // Every key must be a valid name and may appear only once across all entries.
    for (const QStringList& keys : keymap)
        for (const QString& key : keys) {
            EXPECT_TRUE(check_key(key).has_value()) << key.toStdString();
            EXPECT_TRUE(seen.insert(key).second) << key.toStdString();
        }
    EXPECT_EQ(keymap[3], QStringList({"`", "Alt+T"}));
    EXPECT_EQ(keymap[56], QStringList({"Shift+Z", "Z"}));
    EXPECT_EQ(keymap[57], QStringList({"Ctrl+P"}));
    // The labels are indexed like the keymap entries.
    EXPECT_STREQ(global_keymap_labels[57], "Pick_Screen");
    EXPECT_STREQ(global_keymap_labels[50], "Support Pallisto!");
}

TEST(Keymap, RuleRefusesWrongLengthsAndGivesEachKeyToOneEntry)
{
    const Keymap& current = default_keymap();
    // An empty list, a list of the wrong length or a value that is not a list refuses the whole
    // keymap.
    EXPECT_FALSE(parse_keymap(Json::array(), current));
    EXPECT_FALSE(parse_keymap(Json(std::vector<Json>(50, Json::array())), current));
    EXPECT_FALSE(parse_keymap("R", current));

    Json value = keymap_to_json(current);
    value[14] = {"R"};
    value[39] = {"R", "Del"};
    value[0] = "not a list";                    // keeps the current entry
    // Lowercase "f2", the number 5 and the second "F2" are all dropped, and only "F2" remains.
    value[1] = {"f2", "Ctrl+F1", 5, "F2", "F2"}; // invalid names dropped, repeat dropped
    value[2] = Json::array();
    const std::optional<Keymap> keymap = parse_keymap(value, current);
    ASSERT_TRUE(keymap);
    EXPECT_EQ((*keymap)[14], QStringList({"R"}));
    // Entry 14 took R first, so entry 39 keeps only Del.
    EXPECT_EQ((*keymap)[39], QStringList({"Del"}));
    EXPECT_EQ((*keymap)[0], current[0]);
    EXPECT_EQ((*keymap)[1], QStringList({"F2"}));
    EXPECT_TRUE((*keymap)[2].isEmpty());

    // A key taken by an earlier entry is dropped from the later one.
    value = keymap_to_json(current);
    // F1 is already held by an earlier entry, and the earlier entry keeps it.
    value[56] = {"F1"};
    EXPECT_TRUE(parse_keymap(value, current)->at(56).isEmpty());
}

TEST(Keymap, FilesFromBeforeTheLaterEntriesKeepTheirKeysAndGainTheNewOnes)
{
    const Keymap& current = default_keymap();
    Json old = keymap_to_json(current);
    // keymap_first_size is the length of keymaps written before Pick_Screen existed; parse_keymap
    // fills the missing entries from current.
    old.erase(old.begin() + keymap_first_size, old.end()); // written before "Pick_Screen"
    old[8] = {"Ctrl+I", "Alt+I", "F12"};
    std::optional<Keymap> keymap = parse_keymap(old, current);
    ASSERT_TRUE(keymap);
    ASSERT_EQ(keymap->size(), current.size());
    EXPECT_EQ((*keymap)[8], QStringList({"Ctrl+I", "Alt+I", "F12"}));
    EXPECT_EQ((*keymap)[size_t(keymap_index("Pick_Screen"))], QStringList({"Ctrl+P"}));

    // The user gave the new entry's default key to an older entry: the old entry keeps it.
    old[0] = {"F1", "Ctrl+P"};
    keymap = parse_keymap(old, current);
    ASSERT_TRUE(keymap);
    EXPECT_EQ((*keymap)[0], QStringList({"F1", "Ctrl+P"}));
    // A key taken by an older entry is not given to the new entry, which is left empty.
    EXPECT_TRUE((*keymap)[size_t(keymap_index("Pick_Screen"))].isEmpty());

    old.erase(old.end() - 1); // shorter than any keymap ever written
    // Lists shorter than keymap_first_size or longer than the current keymap are refused.
    EXPECT_FALSE(parse_keymap(old, current));
    Json longer = keymap_to_json(current);
    longer.push_back(Json::array());
    EXPECT_FALSE(parse_keymap(longer, current));
}

TEST(Languages, FileNamesGiveIdsOfKnownCodes)
{
    struct Case
    {
        const char* file;
        const char* id;
        int index;
    };
    // The id is the file name without ".qm", kept as written. The index is the position of the
    // language code it starts with: en-GB gives 0 (en), and de.v2 gives 7 (de). Names that start
    // with no known code, xx and zhx, give an empty id and -1.
    const Case cases[] = {
        {"zh.qm", "zh", 40},       {"pt_BR.qm", "pt_BR", 27}, {"en-GB.qm", "en-GB", 0},
        {"de.v2.qm", "de.v2", 7},  {"xx.qm", "", -1},         {"__fr.qm", "__fr", 13},
        {"zhx.qm", "", -1},
    };
    for (const Case& c : cases) {
        int index = -1;
        EXPECT_EQ(lang_id_of_file(c.file, &index), c.id) << c.file;
        EXPECT_EQ(index, c.index) << c.file;
    }
}

TEST_F(ArgsTest, InstalledLanguagesComeFromTheLangsFolder)
{
    const QString langs = env.resources() + "/langs";
    for (const char* name : {"zh.qm", "pt_BR.qm", "xx.qm", "ja.txt"})
        ArgsEnv::write(langs + "/" + name, "");
    // Only .qm files named after known codes count: xx.qm, ja.txt and the folder de.qm are
    // skipped.
    QDir().mkpath(langs + "/de.qm"); // a folder, not a translation
    Args args(env.resources(), true);
    std::set<std::pair<int, QString>> found;
    for (const InstalledLang& lang : args.usr_langs)
        found.insert({lang.code_index, lang.id});
    ASSERT_EQ(args.usr_langs.size(), 3u);
    // "default" at index 41 comes first, and it stands for the untranslated English texts.
    EXPECT_EQ(args.usr_langs.front(), (InstalledLang{41, "default"}));
    EXPECT_EQ(found, (std::set<std::pair<int, QString>>{{41, "default"}, {40, "zh"}, {27, "pt_BR"}}));
    // The locale is fr_FR and fr is not installed: the English source texts, not Chinese.
    EXPECT_EQ(args.lang, "default");
    EXPECT_TRUE(args.modify_settings("lang", "pt_BR"));
    // Only installed languages are accepted: pt_BR is, plain pt is not.
    EXPECT_FALSE(args.modify_settings("lang", "pt"));
}

TEST(Languages, DefaultLanguageAndSiteAddresses)
{
    // Each case picks the locale's language if it is installed, with the case ignored, as with
    // FR_fr. English, C, POSIX, empty, unknown and uninstalled locales fall back to en when en is
    // installed and to default when it is not. ja and ko give zh only when zh is installed.
    const std::vector<InstalledLang> none{{41, "default"}};
    const std::vector<InstalledLang> zh{{41, "default"}, {40, "zh"}};
    const std::vector<InstalledLang> zh_en{{41, "default"}, {40, "zh"}, {0, "en"}};
    const std::vector<InstalledLang> fr_zh{{41, "default"}, {40, "zh"}, {13, "fr"}};
    // A locale whose language is not installed, or that names none, starts in English, never in
    // whichever translation happens to be installed; only Japanese and Korean readers get Chinese.
    const struct
    {
        const char* locale;
        const std::vector<InstalledLang>& installed;
        const char* expected;
    } cases[] = {
        {"zh_CN", zh_en, "zh"},     {"zh_TW", zh, "zh"},        {"FR_fr", fr_zh, "fr"},
        {"en_US", zh_en, "en"},     {"en_US", zh, "default"},   {"en_US", none, "default"},
        {"C", zh_en, "en"},         {"C", fr_zh, "default"},    {"POSIX", zh_en, "en"},
        {"posix", zh, "default"},   {"", zh_en, "en"},          {"x", zh, "default"},
        {"de_DE", zh_en, "en"},     {"de_DE", zh, "default"},   {"fr_FR", zh, "default"},
        {"fr_FR", none, "default"}, {"ja_JP", zh_en, "zh"},     {"ko_KR", zh, "zh"},
        {"ja_JP", none, "default"}, {"pt_BR", zh_en, "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(default_language(c.locale, c.installed), c.expected) << c.locale;

    // zh has its own addresses. fr and it share one aucc site, fr and ru have main sites that
    // carry their codes, and it uses the default main site.
    const SiteAddresses zh_sites = sites_for_language("zh");
    const SiteAddresses fr_sites = sites_for_language("fr");
    const SiteAddresses ru_sites = sites_for_language("ru");
    const SiteAddresses it_sites = sites_for_language("it");
    const SiteAddresses def_sites = sites_for_language("default");
    EXPECT_NE(zh_sites.aucc_site, fr_sites.aucc_site);
    EXPECT_EQ(fr_sites.aucc_site, it_sites.aucc_site);
    EXPECT_TRUE(fr_sites.main_site.contains("fr"));
    EXPECT_TRUE(ru_sites.main_site.contains("ru"));
    EXPECT_NE(fr_sites.main_site, it_sites.main_site);
    EXPECT_EQ(it_sites.main_site, def_sites.main_site);
    EXPECT_NE(zh_sites.main_site, def_sites.main_site);
}

TEST_F(ArgsTest, LanguageChangesMoveTheAddresses)
{
    ArgsEnv::write(env.resources() + "/langs/ru.qm", "");
    Args args(env.resources(), true);
    const QString before = args.info_main_site;
    // Changing the language moves both site addresses at once.
    ASSERT_TRUE(args.modify_settings("lang", "ru"));
    EXPECT_EQ(args.info_main_site, sites_for_language("ru").main_site);
    EXPECT_NE(args.info_main_site, before);
    EXPECT_EQ(args.info_aucc_site, sites_for_language("ru").aucc_site);
}

TEST(LegacyCells, ReadsWellFormedSetsAndStopsAtMalformedStructure)
{
    const QStringList rules = Args::global_hm_rules;
    // Each legacy cell is [five HSV triples, rule, optional name, optional description, optional
    // two-number time]. The fifth triple differs from the rest so that its position can be
    // checked.
    const Json five = {{0, 0.5, 0.5}, {30, 0.5, 0.5}, {60, 0.5, 0.5}, {90, 0.5, 0.5}, {120, 1, 1}};
    Json six = five;
    six.push_back({150, 0.5, 0.5});
    Json cut = five;
    // A hue of 361 is out of range.
    cut[2] = {361, 0.5, 0.5}; // reading stops there: only two triples
    Json past_cut = five;
    past_cut.push_back({400, 0, 0}); // the sixth is out of range: five read

    struct Case
    {
        const char* what;
        Json value;
        size_t kept;
    };
    // Triples are read until the first invalid one, and a cell is kept only when exactly five were
    // read, so a sixth out-of-range triple still keeps the cell. An unknown rule skips only its
    // cell. An element that is not a cell, or a time with one number, ends all reading, and cells
    // read before it stay.
    const std::vector<Case> cases = {
        {"one full set", Json::array({Json::array({five, "triad", "n", "d", {1.0, 2.0}})}), 1},
        {"no optional fields", Json::array({Json::array({five, "triad"})}), 1},
        {"six triples", Json::array({Json::array({six, "triad"})}), 0},
        {"stops at out-of-range", Json::array({Json::array({cut, "triad"})}), 0},
        {"stops after five", Json::array({Json::array({past_cut, "triad"})}), 1},
        {"unknown rule skipped", Json::array({Json::array({five, "wild"}), Json::array({five, "tetrad"})}), 1},
        {"malformed ends reading",
         Json::array({Json::array({five, "triad"}), 7, Json::array({five, "triad"})}), 1},
        {"short time ends reading",
         Json::array({Json::array({five, "triad"}), Json::array({five, "triad", "", "", {1.0}})}), 1},
        {"triple of text ends", Json::array({Json::array({Json::array({{"a", 0, 0}}), "triad"})}), 0},
        {"not a sequence", Json::object(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_legacy_cells(c.value, rules).size(), c.kept) << c.what;

    const std::vector<LegacyCell> cells = read_legacy_cells(
        Json::array({Json::array({five, "shades", "Sea", "deep", {5.5, 6}}),
                     Json::array({five, "custom"})}),
        rules);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].hm_rule, "shades");
    EXPECT_EQ(cells[0].name, "Sea");
    EXPECT_EQ(cells[0].desc, "deep");
    EXPECT_EQ(cells[0].time, std::make_pair(5.5, 6.0));
    EXPECT_EQ(cells[0].hsv_set[4], (std::array<double, 3>{120, 1, 1}));
    EXPECT_EQ(cells[1].name, "");
    // A cell without optional fields gets an empty name and the time (-1, -1).
    EXPECT_EQ(cells[1].time, std::make_pair(-1.0, -1.0));
}

TEST_F(ArgsTest, TemporaryFolderIsCheckedAndRemovedWithItsContent)
{
    Args args(env.resources(), true);
    EXPECT_FALSE(args.check_temp_dir());
    args.remove_temp_dir(); // nothing set: nothing happens

    // The XXXXXX is replaced by QTemporaryDir to make a unique folder name.
    args.global_temp_dir = std::make_unique<QTemporaryDir>(env.root() + "/run-XXXXXX");
    ASSERT_TRUE(args.check_temp_dir());
    const QString path = args.global_temp_dir->path();
    ArgsEnv::write(path + "/sub/icon.svg", "<svg/>");
    // Removal takes the folder with everything inside it and leaves its parent in place.
    args.remove_temp_dir();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(args.check_temp_dir());
    EXPECT_TRUE(QFileInfo(env.root()).isDir());

    // A temporary folder that could not be created has no path: the working folder is safe.
    args.global_temp_dir = std::make_unique<QTemporaryDir>(env.root() + "/missing/parent/x-XXXXXX");
    // The folder could not be created, so its path is empty. remove_temp_dir must still leave the
    // current folder in place.
    EXPECT_FALSE(args.check_temp_dir());
    args.remove_temp_dir();
    EXPECT_TRUE(QDir::current().exists());
}

} // namespace
