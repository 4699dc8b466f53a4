/*
 * Tests how palette records move into and out of the live Args state. apply_record loads a record
 * into Args, and current_record rebuilds one from Args with a given timestamp. The depot round
 * trip repeats the depot records test against this header, and document_settings copies settings
 * and the white reference out of Args. Each test builds its own ArgsEnv and Args, so no state
 * carries from one test to the next.
 */
#include "pacore/work_doc.h"

#include <gtest/gtest.h>

#include "args_env.h"
#include "pacore/args.h"

namespace {

std::array<Color, 5> sample_colors()
{
    return {Color(Triple(10, 0.5, 0.5), "hsv"), Color(Triple(70, 0.25, 1.0), "hsv"),
            Color(Triple(130, 1.0, 0.75), "hsv"), Color(Triple(250, 0.6, 0.3), "hsv"),
            Color(Triple(330, 0.1, 0.9), "hsv")};
}

TEST(WorkDoc, ApplyThenCurrentRecord)
{
    ArgsEnv env;
    Args args(env.resources(), true);
    PaletteRecord record;
    record.colors = sample_colors();
    record.rule = "triad";
    record.name = "not used";
    record.grid_assitlocs[2] = {AssistRecord{}, AssistRecord{}};
    record.grid_values.col = 5;
    // Both an activated assistant and a stale location list are set up first, so the test can see
    // apply_record reset them.
    args.sys_activated_assit_idx = 1;
    args.sys_assit_color_locs[2] = {QPointF(0.5, 0.5)};

    apply_record(args, record);
    EXPECT_EQ(args.hm_rule, "triad");
    // Whatever index was active before, apply_record sets it to -1.
    EXPECT_EQ(args.sys_activated_assit_idx, -1);
    // One empty image location per assistant record.
    EXPECT_EQ(args.sys_assit_color_locs[2], (std::vector<ImageLocation>{std::nullopt, std::nullopt}));
    EXPECT_TRUE(args.sys_assit_color_locs[0].empty());

    const PaletteRecord current = current_record(args, 1234.5);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(current.colors[i].hec(), record.colors[i].hec()) << i;
    EXPECT_EQ(current.rule, "triad");
    // The record's name is not carried through Args, so the rebuilt record has an empty name even
    // though "not used" was applied.
    EXPECT_TRUE(current.name.isEmpty());
    // The single timestamp passed to current_record becomes both ends of the time pair.
    EXPECT_EQ(current.time, (std::pair<double, double>{1234.5, 1234.5}));
    EXPECT_EQ(current.grid_assitlocs[2].size(), 2u);
    EXPECT_EQ(current.grid_values.col, 5);
}

TEST(WorkDoc, DepotRecordsRoundTrip)
{
    ArgsEnv env;
    Args args(env.resources(), true);
    PaletteRecord record;
    record.colors = sample_colors();
    record.rule = "pentad";
    record.name = "Sky";
    record.desc = "clear";
    record.time = {10.0, 20.0};
    replace_depot(args, {record, PaletteRecord{}});
    const std::vector<PaletteRecord> back = depot_records(args);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "Sky");
    EXPECT_EQ(back[0].desc, "clear");
    EXPECT_EQ(back[0].rule, "pentad");
    EXPECT_EQ(back[0].time, record.time);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(back[0].colors[i].hec(), record.colors[i].hec()) << i;
    replace_depot(args, {});
    EXPECT_TRUE(depot_records(args).empty());
}

TEST(WorkDoc, DocumentSettingsFollowTheState)
{
    ArgsEnv env;
    Args args(env.resources(), true);
    ASSERT_TRUE(args.modify_settings("overflow", "return"));
    ASSERT_TRUE(args.modify_settings("export_grid_extns", ""));
    // With observer settings left as constructed, white_ref is compared against row 0 of
    // global_white_ref at the current observer's column.
    ASSERT_TRUE(args.modify_settings("white_illuminant", 0));
    const DocumentSettings settings = document_settings(args);
    EXPECT_EQ(settings.overflow, "return");
    EXPECT_TRUE(settings.grid_extns.isEmpty());
    EXPECT_EQ(settings.version, "v2.8.27-x2d3s3-pre");
    EXPECT_EQ(settings.white_ref, global_white_ref[0][size_t(args.white_observer)]);
}

} // namespace
