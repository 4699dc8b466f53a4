// The value-to-position mapping of the labelled slider control and the selection rules of the
// channel check boxes.

#include "pacore/views/slide_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pacore/views/channel_pick.h"
#include "pacore/error.h"

namespace {

// Spans 0 to 1 in 100000 positions.
const SlideRange unit{0.0, 1.0, 100000};
// Spans 1 to 51 in 50 positions, one unit per position.
const SlideRange column{1.0, 51.0, 50};

TEST(SlideMap, RangeIsOrderedAndChecked)
{
    // norm_num_range swaps reversed ends and throws InvalidArgument for equal, infinite or NaN
    // ends.
    EXPECT_EQ(norm_num_range({5.0, 0.0}), std::make_pair(0.0, 5.0));
    EXPECT_EQ(norm_num_range({-1.0, 3.0}), std::make_pair(-1.0, 3.0));
    EXPECT_THROW(norm_num_range({2.0, 2.0}), InvalidArgument);
    EXPECT_THROW(norm_num_range({0.0, std::numeric_limits<double>::infinity()}), InvalidArgument);
    EXPECT_THROW(norm_num_range({std::nan(""), 1.0}), InvalidArgument);
    // A slide range with zero positions is refused; the ends are ordered as in norm_num_range.
    EXPECT_THROW(make_slide_range({0.0, 1.0}, 0), InvalidArgument);
    const SlideRange r = make_slide_range({100.0, 0.0}, 10);
    EXPECT_EQ(r.lo, 0.0);
    EXPECT_EQ(r.hi, 100.0);
    EXPECT_EQ(r.maxlen, 10);
}

TEST(SlideMap, ValueToPosition)
{
    struct Case
    {
        SlideRange range;
        double value;
        int pos;
    };
    // The value is clamped into the range, then the position is (value - lo) / (hi - lo) * maxlen
    // cut toward zero; for example 9 on column gives 8 / 50 * 50 = 8, and NaN gives 0.
    const std::vector<Case> cases{
        {unit, 0.0, 0},
        {unit, 1.0, 100000},
        {unit, 0.5, 50000},
        {unit, 0.29, 28999}, // cut toward zero, not rounded
        {unit, 0.12, 12000},
        {unit, -3.0, 0},     // clamped into the range first
        {unit, 7.0, 100000},
        {unit, std::nan(""), 0},
        {column, 9.0, 8},
        {column, 51.0, 50},
        {column, 1.0, 0},
        {SlideRange{0.0, 5.0, 100000}, 1.0, 20000},
        {SlideRange{-1.0, 1.0, 100}, 0.0, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slide_value_to_pos(c.range, c.value), c.pos)
            << c.value << " in [" << c.range.lo << ", " << c.range.hi << "]";
}

TEST(SlideMap, PositionToValue)
{
    struct Case
    {
        SlideRange range;
        double pos;
        double value;
    };
    // The position is clamped to 0..maxlen and cut to a whole number, and the value is lo + pos /
    // maxlen * (hi - lo); for example 12.9 becomes 12, giving 0.00012 on unit.
    const std::vector<Case> cases{
        {unit, 0, 0.0},
        {unit, 12345, 0.12345},
        {unit, 100000, 1.0},
        {unit, 250000, 1.0}, // clamped position
        {unit, -5, 0.0},
        {unit, 12.9, 0.00012}, // positions are whole
        {column, 8, 9.0},
        {column, 50, 51.0},
        {SlideRange{0.0, 2.0, 100000}, 50000, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(slide_pos_to_value(c.range, c.pos), c.value) << c.pos;
}

TEST(SlideMap, ValueClampAndStep)
{
    EXPECT_EQ(norm_slide_value(unit, -0.5), 0.0);
    EXPECT_EQ(norm_slide_value(unit, 0.25), 0.25);
    EXPECT_EQ(norm_slide_value(unit, 9.0), 1.0);
    // Positions are cut toward zero, not rounded.
    EXPECT_EQ(norm_slide_pos(unit, 99.99), 99);
    // The step for n positions is n / maxlen * (hi - lo), so 1000 positions give 0.01 on unit and
    // 1.0 on the 0-to-100 range.
    EXPECT_DOUBLE_EQ(slide_single_step(unit, 1000), 0.01);
    EXPECT_DOUBLE_EQ(slide_single_step(column, 1), 1.0);
    EXPECT_DOUBLE_EQ(slide_single_step(SlideRange{0.0, 100.0, 100000}, 1000), 1.0);
}

TEST(ChannelPick, Normalise)
{
    // Only the letters r, g, b, h, s and v survive, lowercased, deduplicated and put in rgb or hsv
    // order.
    EXPECT_EQ(norm_channels(""), "");
    EXPECT_EQ(norm_channels("BR"), "rb");
    EXPECT_EQ(norm_channels("g x 7 G"), "g");
    EXPECT_EQ(norm_channels("vsh"), "hsv");
    // Mixed lines keep the line of the last letter.
    EXPECT_EQ(norm_channels("rgs"), "s");
    EXPECT_EQ(norm_channels("hr"), "h");
    EXPECT_EQ(norm_channels("hr", false), "rh"); // both lines allowed outside one-line mode
}

TEST(ChannelPick, CheckAndUncheck)
{
    struct Case
    {
        const char* selection;
        char letter;
        bool check;
        const char* expected;
    };
    // Checking a letter from the other line replaces the selection; a letter already present, an
    // unknown letter or unchecking an absent letter leaves the selection as it was.
    const std::vector<Case> cases{
        {"", 'r', true, "r"},
        {"r", 'g', true, "rg"},
        {"rg", 'h', true, "h"},   // another line: only the new letter
        {"rgb", 's', true, "s"},
        {"b", 'r', true, "rb"},   // canonical order
        {"hv", 's', true, "hsv"},
        {"rg", 'g', true, "rg"},  // already there
        {"rg", 'x', true, "rg"},  // unknown letter
        {"rgb", 'g', false, "rb"},
        {"s", 's', false, ""},
        {"rb", 'h', false, "rb"},
    };
    for (const auto& c : cases) {
        const std::string got = c.check ? check_channel(c.selection, c.letter)
                                        : uncheck_channel(c.selection, c.letter);
        EXPECT_EQ(got, c.expected) << c.selection << (c.check ? " +" : " -") << c.letter;
    }
    // With one-line mode off, letters of both lines are kept together.
    EXPECT_EQ(check_channel("rg", 'h', false), "rgh");
}

TEST(ChannelPick, Label)
{
    // An empty selection gives the first text; otherwise the prefix is followed by the letters in
    // capitals, separated by spaces.
    EXPECT_EQ(channel_label("", "Select", "Selected: "), "Select");
    EXPECT_EQ(channel_label("rgb", "Select", "Selected: "), "Selected: R G B");
    EXPECT_EQ(channel_label("s", "Link", "Linked: "), "Linked: S");
}

} // namespace
