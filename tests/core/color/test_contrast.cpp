/*
 * Checks the contrast helpers against fixed cases. The first test compares contrast::ratio with
 * expected ratios to within 0.01, in both argument orders. The second expects
 * contrast::standing_out to return the colour unchanged when it already reaches the asked ratio
 * against the ground, and black or white otherwise. Each result must also meet the asked ratio.
 */
#include "pacore/color/contrast.h"

#include <gtest/gtest.h>

namespace {

TEST(Contrast, RatiosOfKnownPairs)
{
    struct Case
    {
        contrast::Rgb a, b;
        double ratio;
    };
    // Reference values of the WCAG 2 formula.
    const Case cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 21.0},
        {{255, 255, 255}, {0, 0, 0}, 21.0}, // symmetric
        {{119, 119, 119}, {255, 255, 255}, 4.48},
        {{118, 118, 118}, {255, 255, 255}, 4.54},
        {{255, 0, 0}, {255, 255, 255}, 4.0},
        {{0, 0, 255}, {0, 0, 0}, 2.44},
        {{59, 59, 59}, {59, 59, 59}, 1.0},
    };
    // The message prints all of a but only the first channel of b, which is enough here because
    // every b in the table is a grey.
    for (const Case& c : cases)
        EXPECT_NEAR(contrast::ratio(c.a, c.b), c.ratio, 0.01)
            << c.a[0] << "," << c.a[1] << "," << c.a[2] << " on " << c.b[0];
}

TEST(Contrast, StandingOutKeepsAVisibleColorAndReplacesAnInvisibleOne)
{
    struct Case
    {
        const char* what;
        contrast::Rgb color, ground;
        contrast::Rgb expected;
    };
    const Case cases[] = {
        {"white on black stays", {255, 255, 255}, {0, 0, 0}, {255, 255, 255}},
        {"white on white turns black", {255, 255, 255}, {255, 255, 255}, {0, 0, 0}},
        {"the list grey on the work-area grey turns white", {59, 59, 59}, {38, 38, 38}, {255, 255, 255}},
        {"a pale tint on white turns black", {177, 250, 220}, {255, 255, 255}, {0, 0, 0}},
        {"mid grey: the better of the two", {128, 128, 128}, {119, 119, 119}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 3.0 is the minimum ratio asked for. The check below holds every result to it, whether
        // the colour was kept or replaced.
        const contrast::Rgb out = contrast::standing_out(c.color, c.ground, 3.0);
        EXPECT_EQ(out, c.expected);
        EXPECT_GE(contrast::ratio(out, c.ground), 3.0);
    }
    // Black or white stands out from any ground by 4.58 at least.
    for (int v = 0; v <= 255; ++v)
        EXPECT_GE(contrast::ratio(contrast::standing_out({v, v, v}, {v, v, v}, 21.0), {v, v, v}), 4.58);
}

} // namespace
