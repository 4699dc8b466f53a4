#include "pacore/views/image_requests.h"

#include <gtest/gtest.h>

TEST(ImageRequests, EnhanceSeparationsFollowTheLineAndTheSource)
{
    const Color activated(Rgb{200, 100, 50}, "rgb");
    struct Case
    {
        std::string letters;
        bool use_result;
        std::string command;
        std::vector<int> channels;
        std::vector<double> separations;
    };
    const Case cases[] = {
        {"sv", false, "enhance_hsv", {1, 2}, {0.5, 0.5}},
        {"hv", false, "enhance_hsv", {0, 2}, {180.0, 0.5}},
        {"rb", false, "enhance_rgb", {0, 2}, {127.5, 127.5}},
        {"rgb", true, "enhance_rgb", {0, 1, 2}, {200, 100, 50}},
        {"hs",
         true,
         "enhance_hsv",
         {0, 1},
         {double(activated.hsv()[0]), double(activated.hsv()[1])}},
    };
    for (const Case& c : cases) {
        const auto r = enhance_request(c.letters, c.use_result, activated, 50, 30, 100, true);
        ASSERT_TRUE(r) << c.letters;
        EXPECT_EQ(r->command, c.command);
        EXPECT_EQ(r->channels, c.channels);
        EXPECT_EQ(r->separations, c.separations) << c.letters;
        EXPECT_DOUBLE_EQ(r->factor, 0.3);
        EXPECT_DOUBLE_EQ(r->width, 1.0);
        EXPECT_TRUE(r->reserve);
    }
    EXPECT_FALSE(enhance_request("", false, activated, 50, 30, 100, false));
}

TEST(ImageRequests, InverseAndCoverNameTheirLine)
{
    EXPECT_EQ(channel_request("inverse", "gb", false)->command, "inverse_rgb");
    EXPECT_EQ(channel_request("cover", "hsv", true)->command, "cover_hsv");
    EXPECT_EQ(channel_request("cover", "hsv", true)->channels, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(channel_request("inverse", "", true));
}

TEST(ImageRequests, SmallRules)
{
    EXPECT_EQ(zoom_button_kind(1.0), 0);
    EXPECT_EQ(zoom_button_kind(2.0), 1);
    EXPECT_EQ(zoom_button_kind(0.5), 2);
    EXPECT_EQ(image_save_name(2023, 6, 25), "Pallisto_Image_2023_06_25.png");
    EXPECT_TRUE(openable_image_path("/a/b.PNG"));
    EXPECT_TRUE(openable_image_path("x.webp"));
    EXPECT_FALSE(openable_image_path("x.webp", false));
    EXPECT_FALSE(openable_image_path("x.zts"));
    EXPECT_FALSE(openable_image_path("png"));
}
