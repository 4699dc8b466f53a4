// Every derived image, transformation and extraction of three photo-like pictures, compared with
// checksums recorded from the engine when it still handed its images over through PNG files: a
// faster engine must give the same bytes. Set PALLISTO_PRINT_RESULTS=1 to print the table.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "pacore/image/image_engine.h"
#include "pacore/image/prepare.h"

namespace {

// Each byte is xored into the hash, which is then multiplied. Passing a previous result as h lets
// calls chain.
std::uint64_t fnv(const std::uint8_t* bytes, std::size_t n, std::uint64_t h = 1469598103934665603ull)
{
    for (std::size_t i = 0; i < n; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

// The shape is hashed before the bytes, so equal bytes in a different height and width give
// another checksum.
std::uint64_t digest(const RgbArray& a)
{
    const std::uint32_t shape[2] = {std::uint32_t(a.height), std::uint32_t(a.width)};
    return fnv(a.data.data(), a.data.size(),
               fnv(reinterpret_cast<const std::uint8_t*>(shape), sizeof shape));
}

// Three pictures as a camera would give them: smooth light with grain, hard-edged shapes,
// saturated hues that wrap around red, grey patches (no hue at all), clipped blacks and whites,
// and odd sizes.
QImage photo(int kind)
{
    // The three kinds have sizes 97 x 61, 160 x 120 and 61 x 203. None of these matches another,
    // and the widths are odd.
    const int w = kind == 0 ? 97 : kind == 1 ? 160 : 61;
    const int h = kind == 0 ? 61 : kind == 1 ? 120 : 203;
    // The seed depends on the kind, so each photo has its own fixed grain.
    std::mt19937 gen(11 + kind);
    std::normal_distribution<double> grain(0.0, kind == 2 ? 9.0 : 4.0);
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar* row = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / w, fy = double(y) / h;
            double r = 128 + 110 * std::sin(5.3 * fx + 1.7 * fy + kind);
            double g = 110 + 90 * std::cos(3.1 * fy - 2.3 * fx * fx);
            double b = 90 + 80 * std::sin(7.0 * fx * fy + 0.5 * kind);
            // Kind 1 gets magenta-like blocks on a grid of 23 x 17 cells, one diagonal in four,
            // with green rising along x.
            if (kind == 1 && ((x / 23 + y / 17) % 4 == 0)) { // shapes
                r = 250;
                g = 20 + 0.5 * x;
                b = 235;
            }
            // The lower half of kind 2 sweeps hue across the width starting at 330 degrees, so it
            // wraps past red. Below three quarters the pixels turn into a grey ramp with no hue.
            if (kind == 2 && y > h / 2) { // a hue wheel around red, and a grey band
                const double hue = std::fmod(360.0 * fx + 330.0, 360.0) / 60.0;
                const double c = 200, m = 20;
                const double z = c * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
                const int s = int(hue);
                r = m + (s == 0 || s == 5 ? c : s == 1 || s == 4 ? z : 0);
                g = m + (s == 1 || s == 2 ? c : s == 0 || s == 3 ? z : 0);
                b = m + (s == 3 || s == 4 ? c : s == 2 || s == 5 ? z : 0);
                if (y > h * 3 / 4)
                    r = g = b = 40 + 150 * fx;
            }
            if (kind == 0 && x < 12)
                r = g = b = (y % 2) ? 0 : 255; // clipped stripes
            // One grain value per pixel is added to all three channels, with 0.7 of it on blue,
            // and each result is clamped to 0..255.
            const double n = grain(gen);
            row[3 * x] = uchar(std::clamp(int(std::lround(r + n)), 0, 255));
            row[3 * x + 1] = uchar(std::clamp(int(std::lround(g + n)), 0, 255));
            row[3 * x + 2] = uchar(std::clamp(int(std::lround(b + 0.7 * n)), 0, 255));
        }
    }
    return img;
}

// Quiet ignores progress and frames, keeping only a failure message and extracted locations.
struct Quiet : ImageEngineEvents
{
    QString failure;
    ExtractedLocations locations{};
    void progress(int) override {}
    void stage(int) override {}
    void finished(int, const ImageFrame&) override {}
    void enhanced(int, const ImageFrame&) override {}
    void extracts(const ExtractedLocations& l) override { locations = l; }
    void failed(const QString& m) override { failure = m; }
};

// Each entry: photo, what, checksum.
struct Expected
{
    int photo;
    const char* what;
    std::uint64_t digest;
};

#include "image_results_table.inc"

// The pixels of a derived image, and the display of one, as the engine hands them over.
struct Keep : Quiet
{
    std::map<int, ImageFrame> frames;
    // Only this override keeps frames, by their code, so a derived image can be read back after
    // the run.
    void finished(int code, const ImageFrame& frame) override { frames[code] = frame; }
};

// A derived image is asked for as category c, channel ch, and the frame under code c * 10 + ch is
// returned.
ImageFrame derived_frame(ImageEngine& engine, int c, int ch)
{
    engine.run_category = c;
    engine.run_args = {ch};
    Keep events;
    engine.run(events);
    EXPECT_TRUE(events.failure.isEmpty()) << events.failure.toStdString();
    // A missing code yields a default frame through operator[], so its checksum does not match the
    // table.
    return events.frames[c * 10 + ch];
}

template <typename Run> RgbArray derived_image(ImageEngine& engine, Run&, int c, int ch)
{
    RgbArray out;
    rgb_array_from_image(derived_frame(engine, c, ch).full, out);
    return out;
}

// The derived image becomes the displayed image that the transformation steps then work on.
template <typename Run> void show_derived(ImageEngine& engine, Run&, int c, int ch)
{
    engine.show_image(derived_frame(engine, c, ch).full);
}

} // namespace

TEST(ImageResults, EveryDerivedImageTransformationAndExtractionIsUnchanged)
{
    // When the variable is set, the test prints the table lines built from this run.
    const bool print = qEnvironmentVariableIsSet("PALLISTO_PRINT_RESULTS");
    struct Got
    {
        int photo;
        std::string what;
        std::uint64_t digest;
    };
    std::vector<Got> got;
    // Each photo gets its own folder and engine, so nothing kept from one photo reaches the next.
    for (int k = 0; k < 3; ++k) {
        QTemporaryDir dir;
        ImageEngine engine(dir.path());
        engine.set_base_image(photo(k));
        auto run = [&](const QVariant& command, const QVariantList& args = {}) {
            engine.run_category = command;
            engine.run_args = args;
            Quiet events;
            engine.run(events);
            EXPECT_TRUE(events.failure.isEmpty()) << events.failure.toStdString();
            return events;
        };
        run("init");
        // All 8 categories times 7 channels are hashed in a fixed order that the table follows.
        for (int c = 0; c < 8; ++c) {
            for (int ch = 0; ch < 7; ++ch) {
                const std::string what = "derived " + std::to_string(c) + "_" + std::to_string(ch);
                got.push_back({k, what, digest(derived_image(engine, run, c, ch))});
            }
        }
        // Transformations on two displayed images, and extraction with a fixed random source.
        struct Step
        {
            const char* what;
            QVariant command;
            QVariantList args;
        };
        // The steps run in sequence on the same display, so the reserve steps build on the results
        // that came before.
        const Step steps[] = {
            {"enhance_rgb", "enhance_rgb", {QVariantList{0, 2}, QVariantList{90, 200}, 0.7, false, 0.4}},
            {"enhance_rgb reserve", "enhance_rgb", {QVariantList{1}, 128, 1, true, 1}},
            {"inverse_rgb", "inverse_rgb", {QVariantList{0, 1}, true}},
            {"enhance_hsv", "enhance_hsv", {QVariantList{0, 1, 2}, QVariantList{200.0, 0.3, 0.6}, 0.8, false, 0.6}},
            {"enhance_hsv reserve", "enhance_hsv", {QVariantList{0}, 10.0, 1, true, 0}},
            {"inverse_hsv", "inverse_hsv", {QVariantList{0, 2}, true}},
        };
        // Transformations and extractions are repeated on three displayed images: the base RGB,
        // category 7 and category 4, channel 5.
        for (const auto& [category, channel] : {std::pair{0, 0}, std::pair{7, 0}, std::pair{4, 5}}) {
            show_derived(engine, run, category, channel);
            for (const Step& s : steps) {
                run(s.command, s.args);
                const std::string what = std::string(s.what) + " on " + std::to_string(category) +
                                         "_" + std::to_string(channel);
                got.push_back({k, what, digest(engine.res_display_data)});
            }
            // The source is reseeded for each displayed image, so its extractions do not depend on
            // draws made earlier.
            std::mt19937_64 gen(3);
            engine.set_random_source([&] { return std::uniform_real_distribution<double>()(gen); });
            for (int type = 0; type < 6; ++type) {
                const Quiet e = run("extract", {500, type});
                // Each location's x and y doubles are chained into one hash, in the order they are
                // reported.
                std::uint64_t h = 1469598103934665603ull;
                for (const QPointF& p : e.locations) {
                    const double xy[2] = {p.x(), p.y()};
                    h = fnv(reinterpret_cast<const std::uint8_t*>(xy), sizeof xy, h);
                }
                const std::string what = "extract " + std::to_string(type) + " on " +
                                         std::to_string(category) + "_" + std::to_string(channel);
                got.push_back({k, what, h});
            }
        }
    }
    if (print) {
        for (const Got& e : got)
            std::printf("    {%d, \"%s\", 0x%016llxull},\n", e.photo, e.what.c_str(),
                        static_cast<unsigned long long>(e.digest));
    }
    // Entries are compared by position, so the table must list photo, name and checksum in exactly
    // this order.
    ASSERT_EQ(got.size(), std::size(expected_results));
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].photo, expected_results[i].photo);
        EXPECT_EQ(got[i].what, expected_results[i].what);
        EXPECT_EQ(got[i].digest, expected_results[i].digest)
            << "photo " << got[i].photo << ": " << got[i].what;
    }
}
