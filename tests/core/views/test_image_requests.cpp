/*
 * Checks how view actions become requests. enhance_request turns channel letters into an enhance
 * command, channel indices and separations, and channel_request names the color line for inverse
 * and cover. Small helpers pick the zoom button, name and filter image files and format
 * one-decimal numbers.
 */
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
    // A letter's place in "hsv" or "rgb" gives its channel; without the result the separations are
    // range midpoints (180 for hue, 0.5 for saturation and value, 127.5 for RGB), with it the
    // activated color's own values.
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
    // No letters give no request.
    EXPECT_FALSE(enhance_request("", false, activated, 50, 30, 100, false));
}

TEST(ImageRequests, InverseAndCoverNameTheirLine)
{
    // The line follows the letters: "gb" belongs to RGB, and "hsv" gives channels 0, 1 and 2.
    EXPECT_EQ(channel_request("inverse", "gb", false)->command, "inverse_rgb");
    EXPECT_EQ(channel_request("cover", "hsv", true)->command, "cover_hsv");
    EXPECT_EQ(channel_request("cover", "hsv", true)->channels, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(channel_request("inverse", "", true));
}

TEST(ImageRequests, SmallRules)
{
    // Ratio 1 gives kind 0, above 1 kind 1 and below 1 kind 2.
    EXPECT_EQ(zoom_button_kind(1.0), 0);
    EXPECT_EQ(zoom_button_kind(2.0), 1);
    EXPECT_EQ(zoom_button_kind(0.5), 2);
    EXPECT_EQ(image_save_name(2023, 6, 25), "Pallisto_Image_2023_06_25.png");
    // Extensions match case-insensitively, a name with no dot has none, and the second argument
    // set to false rejects webp but still accepts gif.
    EXPECT_TRUE(openable_image_path("/a/b.PNG"));
    EXPECT_TRUE(openable_image_path("x.webp"));
    EXPECT_FALSE(openable_image_path("x.webp", false));
    EXPECT_FALSE(openable_image_path("x.zts"));
    EXPECT_FALSE(openable_image_path("png"));
    EXPECT_TRUE(openable_image_path("anim.GIF"));
    EXPECT_TRUE(openable_image_path("anim.gif", false));
}

TEST(ImageRequests, SavePathGetsTheChosenFiltersExtension)
{
    const QString all = "All Acceptable Images (*.png *.bmp *.jpg *.jpeg *.tif *.tiff *.webp)";
    // A saveable extension already present is kept whatever the filter; otherwise the filter's
    // first extension is added, png when the filter is empty or a wildcard; a trailing dot is
    // reused, gif and unknown extensions get one appended, and a dot in a folder name does not
    // count.
    const struct
    {
        const char* path;
        QString filter;
        const char* expected;
    } cases[] = {
        {"/p/photo.JPG", all, "/p/photo.JPG"},
        {"/p/photo.webp", "PNG Image (*.png)", "/p/photo.webp"},
        {"/p/photo", all, "/p/photo.png"},
        {"/p/photo", "JPG Image (*.jpg *.jpeg)", "/p/photo.jpg"},
        {"/p/photo", "TIF Image (*.tif *.tiff)", "/p/photo.tif"},
        {"/p/photo.", "BMP Image (*.bmp)", "/p/photo.bmp"},
        {"/p/anim.gif", all, "/p/anim.gif.png"},
        {"/p/notes.xyz", "WEBP Image (*.webp)", "/p/notes.xyz.webp"},
        {"/p.d/photo", "", "/p.d/photo.png"},
        {"/p/photo", "Any (*)", "/p/photo.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(image_save_path(c.path, c.filter), c.expected) << c.path;
}

TEST(ImageRequests, OneDecimalRoundsTheExactValueHalfToEven)
{
    // A double rounds half to even only when its stored value is exactly halfway: 6.25 is exact
    // and gives 6.2, while 6.35 is held just below and gives 6.3; a negative value rounding to
    // zero keeps its sign.
    const struct
    {
        double value;
        const char* expected;
    } cases[] = {
        {6.25, "6.2"},    {6.75, "6.8"},   {0.25, "0.2"},    {0.75, "0.8"},  {12.5, "12.5"},
        {43.75, "43.8"},  {56.25, "56.2"}, {100.0, "100.0"}, {0.0, "0.0"},   {6.35, "6.3"},
        {6.45, "6.5"},    {33.3333, "33.3"}, {99.96, "100.0"}, {-6.25, "-6.2"}, {-0.04, "-0.0"},
        {1.0 / 3.0 * 100, "33.3"}, {0.05, "0.1"}, {0.15, "0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(one_decimal_text(c.value), c.expected) << c.value;
}
