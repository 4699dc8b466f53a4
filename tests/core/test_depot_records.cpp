/*
 * Checks that palette records written with replace_depot come back from depot_records with their
 * name, description, rule, time span and the hex of all five colors unchanged. It also checks that
 * a default record still counts as a second entry, and that replacing with an empty list leaves no
 * records.
 */
#include "pacore/depot_records.h"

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

TEST(DepotRecords, RoundTrip)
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

} // namespace
