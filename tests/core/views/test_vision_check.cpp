#include "pacore/views/vision_check.h"

#include <gtest/gtest.h>

using vision::Deficiency;

TEST(VisionCheck, SettingTextsChooseTheSimulationAndUnknownOnesMeanNormalVision)
{
    EXPECT_EQ(vision_check::deficiency_of("protan"), Deficiency::Protan);
    EXPECT_EQ(vision_check::deficiency_of("achromat"), Deficiency::Achromat);
    for (const char* unknown : {"", "Protan", "protanopia", "normal"})
        EXPECT_EQ(vision_check::deficiency_of(unknown), Deficiency::Normal) << unknown;
    EXPECT_FALSE(vision_check::status_note(vision::Simulation(Deficiency::Normal, 100)));
    EXPECT_FALSE(vision_check::status_note(vision::Simulation(Deficiency::Deutan, 0)));
    EXPECT_TRUE(vision_check::status_note(vision::Simulation(Deficiency::Deutan, 40)));
}

// Rows and the first five grounds in display order 2, 1, 0, 3, 4, then white and black; the
// simulated figures only under a simulation.
TEST(VisionCheck, TableFollowsTheDisplayOrderAndAddsWhiteAndBlack)
{
    const std::array<Rgb, 5> set{{{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 128, 0}, {118, 118, 118}}};
    const vision_check::Table plain = vision_check::contrast_table(set, vision::Simulation());
    EXPECT_FALSE(plain.simulated);
    EXPECT_EQ(plain.colors[0], set[2]);
    EXPECT_EQ(plain.colors[2], set[0]);
    // Row 1 is black (set index 1), column 2 white (set index 0): 21, both ways of APCA differ.
    EXPECT_NEAR(plain.cells[1][2].ratio, 21.0, 1e-9);
    EXPECT_NEAR(plain.cells[2][1].ratio, 21.0, 1e-9);
    EXPECT_NEAR(plain.cells[1][2].lc, 106.04, 0.01);  // black text on white
    EXPECT_NEAR(plain.cells[2][1].lc, -107.88, 0.01); // white text on black
    EXPECT_NEAR(plain.cells[1][5].ratio, 21.0, 1e-9); // black on the white column
    EXPECT_NEAR(plain.cells[2][6].ratio, 21.0, 1e-9); // white on the black column
    EXPECT_NEAR(plain.cells[4][4].ratio, 1.0, 1e-12);
    EXPECT_EQ(plain.cells[4][4].lc, 0.0);
    // The gray 118 on white: 4.54, AA for normal text, AAA only for large.
    EXPECT_STREQ(vision_check::level_name(plain.cells[4][5].levels, false), "AA");
    EXPECT_STREQ(vision_check::level_name(plain.cells[4][5].levels, true), "AAA");
    EXPECT_STREQ(vision_check::level_name(plain.cells[4][4].levels, true), "fail");
    EXPECT_FALSE(plain.cells[0][0].seen_ratio);

    const vision::Simulation gray(Deficiency::Achromat, 100);
    const vision_check::Table seen = vision_check::contrast_table(set, gray);
    EXPECT_TRUE(seen.simulated);
    EXPECT_EQ(seen.seen[0], gray.map(set[2]));
    ASSERT_TRUE(seen.cells[0][3].seen_ratio);
    // Luminance is all the WCAG ratio sees, and achromatopsia keeps it: the same ratio.
    EXPECT_NEAR(*seen.cells[0][3].seen_ratio, seen.cells[0][3].ratio, 0.05);
}

TEST(VisionCheck, TextsAndMarks)
{
    EXPECT_EQ(vision_check::ratio_text(4.4999), "4.49");
    EXPECT_EQ(vision_check::ratio_text(4.5), "4.50");
    EXPECT_EQ(vision_check::ratio_text(21.0), "21.00");
    EXPECT_EQ(vision_check::ratio_text(1.0), "1.00");
    EXPECT_EQ(vision_check::lc_text(-71.04), "Lc -71.0");
    EXPECT_EQ(vision_check::lc_text(62.24), "Lc 62.2");

    const std::vector<vision::Conflict> conflicts{{0, 3, Deficiency::Protan, 0.01},
                                                  {0, 3, Deficiency::Deutan, 0.01}};
    const std::array<bool, 5> marked = vision_check::conflicted(conflicts);
    EXPECT_EQ(marked, (std::array<bool, 5>{true, false, false, true, false}));

    // A set with a red and a green that merge for protan and deutan eyes is marked in the table.
    const std::array<Rgb, 5> set{{{200, 60, 50}, {200, 60, 50}, {0, 0, 0}, {255, 255, 255}, {128, 128, 128}}};
    const vision_check::Table t = vision_check::contrast_table(set, vision::Simulation());
    EXPECT_EQ(vision_check::conflicted(t.conflicts), (std::array<bool, 5>{true, true, false, false, false}));
}
