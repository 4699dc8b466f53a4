// Pixel arithmetic of the image workbench: edge maps, channel images, preparation, PNG files and
// the display transformations.
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "pacore/color/color.h"
#include "pacore/error.h"
#include "pacore/image/edges.h"
#include "pacore/image/frame.h"
#include "pacore/image/png_writer.h"
#include "pacore/image/prepare.h"
#include "pacore/image/transform.h"
#include "support/arrays.h"

namespace {

RgbArray random_rgb(int h, int w, unsigned seed)
{
    std::mt19937 gen(seed);
    RgbArray a(h, w);
    for (auto& v : a.data) {
        v = static_cast<std::uint8_t>(gen() & 255);
    }
    return a;
}

RgbArray uniform_rgb(int h, int w, Rgb c)
{
    RgbArray a(h, w);
    for (std::size_t i = 0; i < a.pixel_count(); ++i) {
        for (int k = 0; k < 3; ++k) {
            a.data[3 * i + k] = c[k];
        }
    }
    return a;
}

// The mirrored index of the definition: -1 -> 1, n -> n - 2.
int mirror(int i, int n)
{
    return i < 0 ? -i : (i >= n ? 2 * n - 2 - i : i);
}

// The gradients written out from the definition, pixel by pixel, as the reference.
template <typename T> double px(const Array3<T>& a, int y, int x, int c)
{
    return a.at(mirror(y, a.height), mirror(x, a.width), c);
}

std::uint8_t reference_rgb_edge(const RgbArray& a, int y, int x, int c, EdgeAxis axis)
{
    double g;
    if (axis == EdgeAxis::Vertical) {
        g = (px(a, y - 1, x + 1, c) + 2 * px(a, y, x + 1, c) + px(a, y + 1, x + 1, c)) -
            (px(a, y - 1, x - 1, c) + 2 * px(a, y, x - 1, c) + px(a, y + 1, x - 1, c));
    } else {
        g = (px(a, y + 1, x - 1, c) + 2 * px(a, y + 1, x, c) + px(a, y + 1, x + 1, c)) -
            (px(a, y - 1, x - 1, c) + 2 * px(a, y - 1, x, c) + px(a, y - 1, x + 1, c));
    }
    return static_cast<std::uint8_t>(std::trunc(std::fabs(g) / 4));
}

RgbArray edge_of(const RgbArray& a, EdgeAxis axis)
{
    RgbArray padded, out;
    pad_mirror(a, padded);
    rgb_edge(padded, axis, out);
    return out;
}

RgbArray hsv_edge_of(const HsvArray& a, EdgeAxis axis)
{
    HsvArray padded;
    RgbArray out;
    pad_mirror(a, padded);
    hsv_edge(padded, axis, out);
    return out;
}

} // namespace

TEST(EdgeMaps, RgbEdgesFollowTheDefinitionOnEveryPixel)
{
    for (const auto& [h, w] : {std::pair{5, 5}, std::pair{7, 13}, std::pair{64, 300}}) {
        const RgbArray a = random_rgb(h, w, unsigned(h * 1000 + w));
        for (EdgeAxis axis : {EdgeAxis::Vertical, EdgeAxis::Horizontal}) {
            const RgbArray e = edge_of(a, axis);
            ASSERT_EQ(e.height, h);
            ASSERT_EQ(e.width, w);
            int mismatches = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    for (int c = 0; c < 3; ++c) {
                        mismatches += e.at(y, x, c) != reference_rgb_edge(a, y, x, c, axis);
                    }
                }
            }
            EXPECT_EQ(mismatches, 0) << h << " x " << w;
        }
    }
}

TEST(EdgeMaps, PaddingMirrorsWithoutRepeatingTheEdge)
{
    const RgbArray a = random_rgb(5, 6, 3);
    RgbArray p;
    pad_mirror(a, p);
    ASSERT_EQ(p.height, 7);
    ASSERT_EQ(p.width, 8);
    for (int y = -1; y <= 5; ++y) {
        for (int x = -1; x <= 6; ++x) {
            EXPECT_EQ(p.at(y + 1, x + 1, 1), a.at(mirror(y, 5), mirror(x, 6), 1));
        }
    }
    RgbArray tiny(1, 4);
    EXPECT_THROW(pad_mirror(tiny, p), InvalidArgument);
}

TEST(EdgeMaps, UniformImageGivesZeroEdgesInEverySpace)
{
    const RgbArray a = uniform_rgb(6, 9, {200, 30, 90});
    const HsvArray hsv = Color::rgb2hsv_array(a);
    RgbArray fin;
    for (EdgeAxis axis : {EdgeAxis::Vertical, EdgeAxis::Horizontal}) {
        const RgbArray e = edge_of(a, axis);
        const RgbArray eh = hsv_edge_of(hsv, axis);
        EXPECT_EQ(e, RgbArray(6, 9));
        EXPECT_EQ(eh, RgbArray(6, 9));
        final_edge(e, eh, fin);
        EXPECT_EQ(fin, RgbArray(6, 9));
    }
}

TEST(EdgeMaps, HueDifferencesAreCircular)
{
    // Left half hue 0 (red), right half hue 240 (blue): across the boundary each row differs by
    // 120 degrees going the short way round, so the vertical edge is trunc(4 * 120 * 0.3542).
    HsvArray hsv(5, 6);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            hsv.at(y, x, 0) = x < 3 ? 0.0f : 240.0f;
            hsv.at(y, x, 1) = 1.0f;
            hsv.at(y, x, 2) = 1.0f;
        }
    }
    const RgbArray v = hsv_edge_of(hsv, EdgeAxis::Vertical);
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(v.at(y, 2, 0), 170);
        EXPECT_EQ(v.at(y, 3, 0), 170);
        EXPECT_EQ(v.at(y, 0, 0), 0);
        EXPECT_EQ(v.at(y, 2, 1), 0);
    }
    EXPECT_EQ(hsv_edge_of(hsv, EdgeAxis::Horizontal), RgbArray(5, 6));

    // Largest gradients: a saturation step 0 -> 1 gives |G| = 4 -> 255; hues 0 and 180 give 720.
    HsvArray steps(5, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            steps.at(y, x, 0) = y < 2 ? 0.0f : 180.0f;
            steps.at(y, x, 1) = y < 2 ? 0.0f : 1.0f;
            steps.at(y, x, 2) = 0.5f;
        }
    }
    const RgbArray hz = hsv_edge_of(steps, EdgeAxis::Horizontal);
    EXPECT_EQ(hz.at(2, 1, 0), 255);
    EXPECT_EQ(hz.at(2, 1, 1), 255);
    EXPECT_EQ(hz.at(2, 1, 2), 0);
    EXPECT_EQ(hz.at(1, 1, 0), 255);
    EXPECT_EQ(hz.at(0, 1, 0), 0); // the mirrored row above equals row 1
}

TEST(EdgeMaps, FinalEdgeCombinesBothDirections)
{
    RgbArray v(1, 2, {3, 0, 255, 255, 10, 1});
    RgbArray h(1, 2, {4, 0, 255, 0, 10, 1});
    RgbArray out;
    final_edge(v, h, out);
    // trunc(sqrt(a^2 + b^2) / sqrt(2)): 5 / 1.414 = 3.53, 255, 180.3, 10, 1
    EXPECT_EQ(plain_values(out), (std::vector<std::uint8_t>{3, 0, 255, 180, 10, 1}));
    EXPECT_THROW(final_edge(v, RgbArray(2, 1), out), InvalidArgument);
}

TEST(EdgeMaps, FinalEdgeIsExactForEveryPairOfBytes)
{
    // All 65,536 (vertical, horizontal) pairs, one pixel channel each. The result k must satisfy
    // k <= sqrt((a^2 + b^2) / 2) < k + 1, that is 2 k^2 <= a^2 + b^2 < 2 (k + 1)^2; whole
    // results such as (3, 3) -> 3 or (7, 1) -> 5 are where rounding in floating point fails.
    RgbArray v(256, 256 / 3 + 1), h(256, 256 / 3 + 1);
    std::fill(v.data.begin(), v.data.end(), std::uint8_t(0));
    std::fill(h.data.begin(), h.data.end(), std::uint8_t(0));
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            v.data[std::size_t(a) * v.width * 3 + std::size_t(b)] = std::uint8_t(a);
            h.data[std::size_t(a) * h.width * 3 + std::size_t(b)] = std::uint8_t(b);
        }
    }
    RgbArray out;
    final_edge(v, h, out);
    int wrong = 0;
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const long long k = out.data[std::size_t(a) * out.width * 3 + std::size_t(b)];
            const long long sum = 1LL * a * a + 1LL * b * b;
            if (!(2 * k * k <= sum && sum < 2 * (k + 1) * (k + 1)) && ++wrong <= 5) {
                ADD_FAILURE() << a << ", " << b << " gives " << k;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(out.data[3 * out.width * 3 + 3], 3);
}

TEST(ChannelImages, RgbAndHsvSplits)
{
    const RgbArray a(1, 1, {10, 20, 30});
    const std::vector<std::vector<std::uint8_t>> rgb_expected = {
        {10, 20, 30}, {10, 0, 0}, {0, 20, 0}, {0, 0, 30}, {0, 20, 30}, {10, 0, 30}, {10, 20, 0}};
    RgbArray out;
    for (int ch = 0; ch <= 6; ++ch) {
        split_rgb_channel(a, ch, out);
        EXPECT_EQ(plain_values(out), rgb_expected[ch]) << ch;
    }
    // HSV (120, 0.5, 0.4): (H, 1, 1), (0, S, 1), (0, 1, V), (0, S, V), (H, 1, V), (H, S, 1).
    const HsvArray hsv(1, 1, {120.0f, 0.5f, 0.4f});
    const std::vector<Hsv> hsv_expected = {{120, 0.5f, 0.4f}, {120, 1, 1},     {0, 0.5f, 1},
                                           {0, 1, 0.4f},      {0, 0.5f, 0.4f}, {120, 1, 0.4f},
                                           {120, 0.5f, 1}};
    for (int ch = 0; ch <= 6; ++ch) {
        split_hsv_channel(hsv, ch, out);
        const Rgb want = Color::hsv2rgb(hsv_expected[ch]);
        EXPECT_EQ(plain_values(out), std::vector<std::uint8_t>(want.begin(), want.end())) << ch;
    }
    EXPECT_THROW(split_rgb_channel(a, 7, out), InvalidArgument);
}

TEST(Preparation, SizesOfEnlargementZoomAndCrop)
{
    EXPECT_EQ(enlarged_size(3, 2), QSize(7, 5)); // ratio 2.5: trunc(7.5), 5
    EXPECT_EQ(enlarged_size(5, 5), QSize(5, 5));
    EXPECT_EQ(enlarged_size(1, 100), QSize(5, 500));
    EXPECT_EQ(zoom_size(100, 40, 0.0), QSize(12, 5)); // ratio 0.125: 12.5 rounds to even
    EXPECT_EQ(zoom_size(100, 40, 1.0), QSize(100, 40));
    EXPECT_EQ(zoom_size(100, 40, 2.5), QSize(250, 100));
    EXPECT_EQ(zoom_size(3, 9, 1.0), QSize(5, 15)); // a side below 5 lifts the ratio
    EXPECT_EQ(crop_rect(10, 10, {0.25, 0.35, 0.75, 1.0}), QRect(2, 4, 6, 6));
    EXPECT_EQ(crop_rect(10, 10, {-1, -1, 2, 2}), QRect(0, 0, 10, 10));
    EXPECT_TRUE(crop_rect(10, 10, {0.5, 0.5, 0.5, 0.9}).isEmpty());
}

TEST(Preparation, ScriptsParseOrAreRefused)
{
    QString error;
    EXPECT_EQ(parse_image_script({}, &error)->kind, ImageScript::Kind::None);
    EXPECT_EQ(parse_image_script({QVariantList{"SHARPEN"}}, &error)->filter, "SHARPEN");
    EXPECT_EQ(parse_image_script({QVariantList{"ZOOM", 0.5}}, &error)->ratio, 0.5);
    const auto crop =
        parse_image_script({QVariantList{"CROP", QVariantList{0, 0.1, 0.5, 1}}}, &error);
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->box, (std::array<double, 4>{0, 0.1, 0.5, 1}));
    for (const QVariantList& bad :
         {QVariantList{QVariantList{"SHARPER"}}, QVariantList{QVariantList{"ZOOM", "x"}},
          QVariantList{QVariantList{"ZOOM", -1}}, QVariantList{QVariantList{"CROP", 3}},
          QVariantList{QVariantList{"CROP", QVariantList{0, 0, 1}}}, QVariantList{7}}) {
        error.clear();
        EXPECT_FALSE(parse_image_script(bad, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(Preparation, FiltersMatchADirectConvolution)
{
    // The filter library against a convolution written out here, on the interior of a random
    // image (the border rule is the library's).
    const RgbArray a = random_rgb(20, 24, 11);
    const QImage img = image_from_rgb_array(a);
    struct Case
    {
        const char* name;
        std::vector<int> k; // 3 x 3, reading order
        double divisor, offset;
    };
    const Case cases[] = {{"SHARPEN", {-2, -2, -2, -2, 32, -2, -2, -2, -2}, 16, 0},
                          {"EMBOSS", {-1, 0, 0, 0, 1, 0, 0, 0, 0}, 1, 128},
                          {"SMOOTH", {1, 1, 1, 1, 5, 1, 1, 1, 1}, 13, 0}};
    for (const Case& c : cases) {
        RgbArray out;
        rgb_array_from_image(apply_standard_filter(img, c.name), out);
        int off_by_more_than_rounding = 0;
        for (int y = 1; y < 19; ++y) {
            for (int x = 1; x < 23; ++x) {
                for (int ch = 0; ch < 3; ++ch) {
                    double sum = 0;
                    for (int i = 0; i < 3; ++i) {
                        for (int j = 0; j < 3; ++j) { // convolution: the kernel is mirrored
                            sum += c.k[i * 3 + j] * a.at(y + 1 - i, x + 1 - j, ch);
                        }
                    }
                    const double want = std::clamp(sum / c.divisor + c.offset, 0.0, 255.0);
                    off_by_more_than_rounding += std::fabs(out.at(y, x, ch) - want) > 0.5 + 1e-9;
                }
            }
        }
        EXPECT_EQ(off_by_more_than_rounding, 0) << c.name;
    }
    for (const QString& name : standard_filter_names()) {
        EXPECT_EQ(apply_standard_filter(img, name).size(), img.size()) << name.toStdString();
    }
}

TEST(Preparation, LanczosKeepsFlatImagesFlatAndFollowsRamps)
{
    const QImage flat = image_from_rgb_array(uniform_rgb(2, 3, {17, 128, 250}));
    RgbArray out;
    rgb_array_from_image(resample_lanczos(flat, 7, 5), out);
    EXPECT_EQ(out, uniform_rgb(5, 7, {17, 128, 250}));
    // A horizontal ramp halved stays a ramp: the middle sample lies between its neighbours.
    RgbArray ramp(4, 40);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 40; ++x) {
            for (int c = 0; c < 3; ++c) {
                ramp.at(y, x, c) = static_cast<std::uint8_t>(x * 6);
            }
        }
    }
    rgb_array_from_image(resample_lanczos(image_from_rgb_array(ramp), 20, 2), out);
    for (int x = 2; x < 18; ++x) {
        EXPECT_NEAR(out.at(0, x, 0), x * 12 + 3, 2) << x;
    }
}

TEST(Preparation, PaletteAlphaAndGrayImagesBecomeRgb)
{
    QImage palette(4, 3, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 0)});
    palette.fill(1);
    // A transparent pixel stores some color (here 50, 60, 70; mostly black in real files) that
    // nobody sees: it becomes white, as the view shows it and as a picked color gives it.
    QImage transparent(4, 3, QImage::Format_ARGB32);
    transparent.fill(qRgba(50, 60, 70, 0));
    QImage opaque(4, 3, QImage::Format_ARGB32);
    opaque.fill(qRgba(50, 60, 70, 255));
    QImage half(4, 3, QImage::Format_ARGB32);
    half.fill(qRgba(0, 0, 200, 128));
    QImage premultiplied = half.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage gray(4, 3, QImage::Format_Grayscale16);
    gray.fill(Qt::white);
    // Half-covered blue over white: 255 - 128 / 255 * 255 = 127 for red and green, 227 for blue.
    const std::pair<QImage, Rgb> cases[] = {
        {palette, {200, 100, 0}},    {transparent, {255, 255, 255}}, {opaque, {50, 60, 70}},
        {half, {127, 127, 227}},     {premultiplied, {127, 127, 227}}, {gray, {255, 255, 255}}};
    for (const auto& [img, want] : cases) {
        RgbArray out;
        rgb_array_from_image(to_rgb888(img), out);
        ASSERT_EQ(out.pixel_count(), 12u) << img.format();
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(out.at(1, 2, c), want[std::size_t(c)], 1) << img.format() << " " << c;
        }
        EXPECT_EQ(out, uniform_rgb(3, 4, Rgb{out.at(0, 0, 0), out.at(0, 0, 1), out.at(0, 0, 2)}));
    }
}

// A decoded JPEG (opaque RGB32) is read straight into the array: the same bytes as through its
// RGB888 conversion, for widths that end rows off the 4-byte grid and for pictures large enough to
// sit in mapped buffers.
TEST(Preparation, Rgb32ReadsAsItsRgb888Conversion)
{
    std::mt19937 random(7);
    for (const QSize size : {QSize(1, 1), QSize(5, 3), QSize(1023, 700)}) {
        QImage picture = large_image(size.width(), size.height(), QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        ASSERT_EQ(picture.bytesPerLine(), 4 * size.width());
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                line[x] = qRgb(int(random() % 256), int(random() % 256), int(random() % 256));
        }
        RgbArray direct, converted;
        rgb_array_from_image(picture, direct);
        rgb_array_from_image(picture.convertToFormat(QImage::Format_RGB888), converted);
        EXPECT_EQ(direct, converted) << size.width();
        // And back into a picture of the array's own rows.
        EXPECT_EQ(image_from_rgb_array(direct), picture.convertToFormat(QImage::Format_RGB888));
    }
}

TEST(PngWriter, RoundTripsThroughTheDecoder)
{
    for (const auto& [h, w] : {std::pair{1, 1}, std::pair{3, 1}, std::pair{17, 33}}) {
        const RgbArray a = random_rgb(h, w, unsigned(h + w));
        const QByteArray png = encode_png_rgb(a.data.data(), w, h, w * 3);
        QImage back;
        ASSERT_TRUE(back.loadFromData(png, "PNG")) << h << " x " << w;
        RgbArray decoded;
        rgb_array_from_image(to_rgb888(back), decoded);
        EXPECT_EQ(decoded, a);
    }
    EXPECT_TRUE(encode_png_rgb(nullptr, 0, 0, 0).isEmpty());
}

TEST(PngWriter, AFailedWriteLeavesNoFile)
{
    const RgbArray a = random_rgb(4, 4, 1);
    const QString path = QStringLiteral("/nonexistent-folder/x.png");
    EXPECT_FALSE(write_png_rgb(path, a.data.data(), 4, 4, 12).isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(DisplayTransforms, EnhanceRgbEdgeCases)
{
    const RgbArray a(1, 4, {0, 10, 100, 99, 100, 101, 200, 254, 255, 255, 0, 7});
    struct Case
    {
        double separation, factor, width;
        std::vector<std::uint8_t> red; // channel 0 of the four pixels
    };
    const Case cases[] = {
        {100, 0, 0.5, {0, 99, 200, 255}}, // factor 0 changes nothing
        {100, 1, 1, {0, 0, 255, 255}},    // equal to a whole separation counts as below
        {0, 1, 1, {255, 255, 255, 255}},  // separation 0: all above
        {255, 1, 1, {0, 0, 0, 0}},        // separation 255: all below
        {99, 1, 0, {0, 0, 200, 255}},     // width 0: only the separation's own value, which
        {98.5, 1, 0, {0, 99, 200, 255}},  // lies below the separation; 98 is not in the image
        {100, 0.5, 1, {0, 49, 227, 255}}, // halfway toward 0 or 255, truncated
    };
    for (const Case& c : cases) {
        RgbArray d = a;
        enhance_rgb(d, {{0}, {c.separation}, {c.factor}, c.width});
        const std::vector<std::uint8_t> red = {d.data[0], d.data[3], d.data[6], d.data[9]};
        EXPECT_EQ(red, c.red) << c.separation << " " << c.factor << " " << c.width;
        EXPECT_EQ(d.data[1], a.data[1]); // other channels untouched
    }
    // A Gaussian width weighs values near the separation more than far ones.
    RgbArray d = a;
    enhance_rgb(d, {{0}, {120}, {1}, 0.5});
    EXPECT_GT(d.data[6], 200); // 200 is pushed up
    EXPECT_EQ(d.data[9], 255);
    RgbArray bad = a;
    EXPECT_NO_THROW(enhance_rgb(bad, {{0, 1}, {1}, {1}, 1})); // one value for all channels
    EXPECT_THROW(enhance_rgb(bad, {{0, 1, 2}, {1, 2}, {1}, 1}), InvalidArgument);
    EXPECT_THROW(inverse_rgb(bad, {3}), InvalidArgument);
}

TEST(DisplayTransforms, EnhanceHsvPushesHuesAwayFromTheSeparation)
{
    HsvArray d(1, 3, {10.0f, 0.2f, 0.2f, 200.0f, 0.8f, 0.5f, 350.0f, 0.5f, 0.9f});
    enhance_hsv(d, {{0, 1}, {0, 0.5}, {1, 1}, 1});
    // Full factor: every hue goes to the opposite of 0, saturation splits at 0.5 (times 1.0001).
    EXPECT_FLOAT_EQ(d.data[0], 180.0f);
    EXPECT_FLOAT_EQ(d.data[3], 180.0f);
    EXPECT_FLOAT_EQ(d.data[6], 180.0f);
    EXPECT_FLOAT_EQ(d.data[1], 0.0f);
    EXPECT_FLOAT_EQ(d.data[4], 1.0f);
    EXPECT_FLOAT_EQ(d.data[7], 0.0f);
    HsvArray h(1, 2, {30.0f, 0.5f, 0.5f, 300.0f, 0.5f, 0.5f});
    enhance_hsv(h, {{0}, {0}, {0.5}, 1});
    EXPECT_NEAR(h.data[0], 105.0, 1e-4); // 30 * 0.5 + 90
    EXPECT_NEAR(h.data[3], 240.0, 1e-4); // -60 * 0.5 - 90 = -120, one turn up
}

TEST(DisplayTransforms, InverseAndCover)
{
    RgbArray a(1, 1, {10, 20, 30});
    inverse_rgb(a, {0, 2});
    EXPECT_EQ(plain_values(a), (std::vector<std::uint8_t>{245, 20, 225}));
    HsvArray h(1, 1, {300.0f, 0.25f, 0.5f});
    inverse_hsv(h, {0, 1});
    EXPECT_EQ(plain_values(h), (std::vector<float>{120.0f, 0.75f, 0.5f}));
    cover_rgb(a, RgbArray(1, 1, {1, 2, 3}), {1});
    EXPECT_EQ(plain_values(a), (std::vector<std::uint8_t>{245, 2, 225}));
    EXPECT_THROW(cover_rgb(a, RgbArray(1, 2), {1}), InvalidArgument);
}
