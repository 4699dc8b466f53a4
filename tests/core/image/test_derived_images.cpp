// The derived images as the engine hands them over (full picture and halves), against the plain
// whole-array definitions: every category and channel, on pictures of odd sizes that split into
// several bands, with the vector code and the portable code.
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "pacore/color/color.h"
#include "pacore/error.h"
#include "pacore/image/edges.h"
#include "pacore/image/frame.h"
#include "pacore/image/image_engine.h"
#include "pacore/image/pixel_rows.h"
#include "pacore/image/prepare.h"

namespace {

class DerivedFrames : public ImageEngineEvents
{
public:
    std::map<int, ImageFrame> frames;
    QString failure;
    void progress(int) override {}
    void stage(int) override {}
    void finished(int code, const ImageFrame& frame) override { frames[code] = frame; }
    void enhanced(int, const ImageFrame&) override {}
    void extracts(const ExtractedLocations&) override {}
    void failed(const QString& message) override { failure = message; }
};

// Photo-like: smooth ramps, hard-edged blocks, grays and noise, so that every hue row, grays and
// ties of the HSV conversion occur.
QImage derived_source(int w, int h, unsigned seed)
{
    std::mt19937 gen(seed);
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar* row = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int n = int(gen() % 9) - 4;
            int r = x * 255 / w + n, g = y * 255 / h - n, b = ((x / 7 + y / 5) % 3) * 120 + n;
            if ((x / 13 + y / 11) % 4 == 0)
                r = g = b = (x + y) % 256; // gray blocks
            row[3 * x] = uchar(std::clamp(r, 0, 255));
            row[3 * x + 1] = uchar(std::clamp(g, 0, 255));
            row[3 * x + 2] = uchar(std::clamp(b, 0, 255));
        }
    }
    return img;
}

RgbArray derived_array(const QImage& img)
{
    RgbArray a;
    rgb_array_from_image(img, a);
    return a;
}

// The halved picture by its definition: rounded 2 x 2 averages, as 0xffRRGGBB.
QImage halved_by_definition(const QImage& src)
{
    QImage out(src.width() / 2, src.height() / 2, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int c[3];
            for (int k = 0; k < 3; ++k) {
                int sum = 2;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        const QRgb p = src.pixel(2 * x + dx, 2 * y + dy);
                        sum += k == 0 ? qRed(p) : k == 1 ? qGreen(p) : qBlue(p);
                    }
                }
                c[k] = sum / 4;
            }
            out.setPixel(x, y, qRgb(c[0], c[1], c[2]));
        }
    }
    return out;
}

struct DerivedArrayCode
{
    explicit DerivedArrayCode(Color::ArrayCode code) { Color::set_array_code(code); }
    ~DerivedArrayCode() { Color::set_array_code(Color::ArrayCode::Best); }
};

} // namespace

TEST(DerivedImages, EveryCategoryAndChannelEqualsItsDefinition)
{
    // 5 x 5 is the smallest image; 301 x 977 splits into two bands with an odd last band;
    // 417 x 389 has halves and odd sides everywhere.
    for (const auto& [w, h] : {std::pair{5, 5}, std::pair{6, 9}, std::pair{301, 977},
                               std::pair{417, 389}}) {
        const RgbArray rgb = derived_array(derived_source(w, h, unsigned(w * h)));
        RgbArray padded, full[8];
        HsvArray hsv, padded_hsv;
        pad_mirror(rgb, padded);
        Color::rgb2hsv_array(rgb, hsv);
        pad_mirror(hsv, padded_hsv);
        full[0] = full[4] = rgb;
        rgb_edge(padded, EdgeAxis::Vertical, full[1]);
        rgb_edge(padded, EdgeAxis::Horizontal, full[2]);
        final_edge(full[1], full[2], full[3]);
        hsv_edge(padded_hsv, EdgeAxis::Vertical, full[5]);
        hsv_edge(padded_hsv, EdgeAxis::Horizontal, full[6]);
        final_edge(full[5], full[6], full[7]);
        for (const auto code : {Color::ArrayCode::Best, Color::ArrayCode::Portable}) {
            const DerivedArrayCode guard(code);
            QTemporaryDir dir;
            ImageEngine engine(dir.path());
            engine.set_base_image(image_from_rgb_array(rgb));
            for (int c = 0; c < 8; ++c) {
                for (int ch = 0; ch < 7; ++ch) {
                    const std::string where = std::to_string(w) + " x " + std::to_string(h) +
                                              (code == Color::ArrayCode::Best ? " best" : " portable") +
                                              ", category " + std::to_string(c) + " channel " +
                                              std::to_string(ch);
                    DerivedFrames events;
                    engine.run_category = c;
                    engine.run_args = {ch};
                    engine.run(events);
                    ASSERT_TRUE(events.failure.isEmpty()) << where;
                    const ImageFrame& frame = events.frames.at(c * 10 + ch);
                    RgbArray want;
                    if (c == 4 && ch > 0)
                        split_hsv_channel(hsv, ch, want);
                    else
                        split_rgb_channel(full[c], ch, want);
                    ASSERT_EQ(derived_array(frame.full), want) << where;
                    const QImage* above = &frame.full;
                    for (const QImage& half : frame.halves) {
                        ASSERT_EQ(half, halved_by_definition(*above)) << where;
                        above = &half;
                    }
                    EXPECT_EQ(frame.halves.empty(), w < 192 || h < 192) << where;
                }
            }
        }
    }
}

// The HSV planes of the edge maps and the channel images of the HSV category come from tables
// keyed by a few whole numbers of each pixel: every 24-bit color, with the vector and the
// portable code, against the conversion and its round trip. One picture per red value, its rows
// green and its columns blue.
TEST(DerivedImages, HsvTablesGiveTheConversionForEveryColor)
{
    RgbArray rgb(256, 256), want, got(256, 256);
    HsvArray hsv;
    std::vector<float> planes[3];
    for (auto& plane : planes)
        plane.resize(256 * 256);
    for (int r = 0; r < 256; ++r) {
        for (int g = 0; g < 256; ++g) {
            for (int b = 0; b < 256; ++b) {
                rgb.at(g, b, 0) = std::uint8_t(r);
                rgb.at(g, b, 1) = std::uint8_t(g);
                rgb.at(g, b, 2) = std::uint8_t(b);
            }
        }
        Color::rgb2hsv_array(rgb, hsv);
        for (const auto code : {Color::ArrayCode::Best, Color::ArrayCode::Portable}) {
            const DerivedArrayCode guard(code);
            hsv_planes_row(rgb.data.data(), 256 * 256, planes[0].data(), planes[1].data(),
                           planes[2].data());
            for (std::size_t p = 0; p < 256 * 256; ++p) {
                for (int c = 0; c < 3; ++c) {
                    if (planes[c][p] != hsv.data[3 * p + std::size_t(c)]) {
                        FAIL() << (code == Color::ArrayCode::Best ? "best" : "portable")
                               << ", color (" << r << ", " << p / 256 << ", " << p % 256
                               << "): " << "HSV"[c] << " is " << planes[c][p] << ", not "
                               << hsv.data[3 * p + std::size_t(c)];
                    }
                }
            }
        }
        for (int ch = 1; ch <= 6; ++ch) {
            split_hsv_channel(hsv, ch, want);
            for (const auto code : {Color::ArrayCode::Best, Color::ArrayCode::Portable}) {
                const DerivedArrayCode guard(code);
                hsv_channel_rows(rows_of(rgb), ch, 0, 256, rows_to_write(got));
                if (got == want)
                    continue;
                const auto at = std::mismatch(got.data.begin(), got.data.end(),
                                              want.data.begin()).first - got.data.begin();
                const auto p = at / 3;
                FAIL() << "channel " << ch
                       << (code == Color::ArrayCode::Best ? " best" : " portable") << ", color ("
                       << r << ", " << p / 256 << ", " << p % 256 << "): byte " << at % 3
                       << " is " << int(got.data[std::size_t(at)]) << ", not "
                       << int(want.data[std::size_t(at)]);
            }
        }
    }
}

// The whole-number square root of the final edge map for every pair of edge values.
TEST(DerivedImages, FinalEdgeRowsGiveTheTableForEveryPair)
{
    RgbArray a(256, 256), b(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            for (int k = 0; k < 3; ++k) {
                a.at(y, x, k) = std::uint8_t(x);
                b.at(y, x, k) = std::uint8_t(k == 1 ? 255 - y : y);
            }
        }
    }
    RgbArray want;
    final_edge(a, b, want);
    for (const auto code : {Color::ArrayCode::Best, Color::ArrayCode::Portable}) {
        const DerivedArrayCode guard(code);
        RgbArray got(256, 256);
        final_edge_rows(rows_of(a), rows_of(b), 0, 256, rows_to_write(got));
        EXPECT_EQ(got, want) << (code == Color::ArrayCode::Best ? "best" : "portable");
    }
}

// HSV edge maps of colors drawn at random from the whole cube: neighbours differ by any hue, so
// the hue differences wrap past 180 degrees and the S and V differences cap at 255 everywhere.
// The widths give the vector code no whole group (7), one with a tail of one (9) and several
// with a tail of seven (31).
TEST(DerivedImages, HsvEdgeRowsOfRandomColorsEqualTheDefinition)
{
    std::mt19937 gen(27);
    for (const auto& [w, h] : {std::pair{7, 3}, std::pair{9, 2}, std::pair{31, 6}}) {
        RgbArray rgb(h, w), padded;
        for (std::uint8_t& byte : rgb.data)
            byte = std::uint8_t(gen());
        HsvArray hsv;
        Color::rgb2hsv_array(rgb, hsv);
        HsvArray padded_hsv;
        pad_mirror(hsv, padded_hsv);
        for (const EdgeAxis axis : {EdgeAxis::Vertical, EdgeAxis::Horizontal}) {
            RgbArray want;
            hsv_edge(padded_hsv, axis, want);
            for (const auto code : {Color::ArrayCode::Best, Color::ArrayCode::Portable}) {
                const DerivedArrayCode guard(code);
                RgbArray got(h, w);
                hsv_edge_rows(rows_of(rgb), axis, 0, h, rows_to_write(got));
                EXPECT_EQ(got, want)
                    << w << " x " << h << (axis == EdgeAxis::Vertical ? " vertical" : " horizontal")
                    << (code == Color::ArrayCode::Best ? " best" : " portable");
            }
        }
    }
}

TEST(DerivedImages, RowKernelsRefuseBadShapesAndRows)
{
    RgbArray one_column(5, 1), out(5, 1), small(3, 3), out3(3, 3);
    EXPECT_THROW(rgb_edge_rows(rows_of(one_column), EdgeAxis::Vertical, 0, 5, rows_to_write(out)),
                 InvalidArgument);
    EXPECT_THROW(split_rgb_rows(rows_of(small), 7, 0, 3, rows_to_write(out3)), InvalidArgument);
    EXPECT_THROW(hsv_channel_rows(rows_of(small), 0, 0, 3, rows_to_write(out3)), InvalidArgument);
    EXPECT_THROW(final_edge_rows(rows_of(small), rows_of(small), 2, 4, rows_to_write(out3)),
                 InvalidArgument);
    EXPECT_THROW(final_edge_rows(rows_of(small), rows_of(out), 0, 1, rows_to_write(out3)),
                 InvalidArgument);
}
