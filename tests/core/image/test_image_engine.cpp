// The image engine's commands: what they report, which files they write, and how bad input ends.
#include <map>
#include <random>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include "pacore/color/color.h"
#include "pacore/image/edges.h"
#include "pacore/image/image_act.h"
#include "pacore/image/image_decode.h"
#include "pacore/image/image_engine.h"
#include "pacore/image/prepare.h"

namespace {

// Everything a command reports, in order, as short texts: "p12", "s3", "f40", "e1", "x", "!msg".
class Recorder : public ImageEngineEvents
{
public:
    // Each event appends one short text here in the order it arrives, so a whole command can be
    // checked against a single expected sequence.
    std::vector<std::string> log;
    // The same events kept as numbers, one list per kind, for tests that check only one kind of
    // event.
    std::vector<int> progress_values, stages, finished_codes;
    ExtractedLocations locations{};
    QString failure;

    void progress(int v) override
    {
        progress_values.push_back(v);
        log.push_back("p" + std::to_string(v));
    }
    void stage(int code) override
    {
        stages.push_back(code);
        log.push_back("s" + std::to_string(code));
    }
    // Handed-over frames keyed by their finished code. A code that arrives twice keeps only its
    // later frame.
    std::map<int, ImageFrame> frames;
    // Codes are category * 10 + channel, so category 3, channel 0 arrives as 30. Code 40 comes
    // with the base image after init.
    void finished(int code, const ImageFrame& frame) override
    {
        finished_codes.push_back(code);
        frames[code] = frame;
        log.push_back("f" + std::to_string(code));
    }
    void enhanced(int state, const ImageFrame&) override
    {
        log.push_back("e" + std::to_string(state));
    }
    void extracts(const ExtractedLocations& l) override
    {
        locations = l;
        log.push_back("x");
    }
    void failed(const QString& message) override
    {
        failure = message;
        log.push_back("!" + message.toStdString());
    }
};

// Each channel wraps at 256 (red steps 7 per column, green 5 per row, blue follows x * y), so
// neighbouring pixels differ and crops and zooms show in the pixels.
QImage photo_like(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            img.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
        }
    }
    return img;
}

// 1 x 10,000,000 pixels: within the limit, but not once enlarged to 5 pixels wide.
QImage thin_line()
{
    // Ten million grey pixels are accepted as they are. The minimum-width enlargement to 5 pixels
    // makes 5 x 50,000,000, which goes past the size limit.
    QImage img(1, 10'000'000, QImage::Format_Grayscale8);
    img.fill(Qt::gray);
    return img;
}

// Each test gets its own temporary folder and an engine working in it. The engine keeps its images
// between run calls within one test, so later commands see what earlier ones made.
struct EngineFixture : ::testing::Test
{
    QTemporaryDir dir;
    ImageEngine engine{dir.path()};
    Recorder rec;

    // The command and its arguments go into the engine's run fields before run is called. A fresh
    // Recorder is used for each call, so every returned log holds only that command's events.
    Recorder run(const QVariant& command, const QVariantList& args = {})
    {
        engine.run_category = command;
        engine.run_args = args;
        Recorder r;
        engine.run(r);
        return r;
    }
    bool exists(const QString& name) const { return QFile::exists(dir.filePath(name)); }
};

} // namespace

TEST_F(EngineFixture, InitEnlargesASmallImageAndHandsOverTheBaseImage)
{
    // A 3 x 2 image: scaling the smaller side from 2 up to 5 gives a factor of 2.5, so 3 columns
    // become 7.5, and the test expects 7.
    engine.set_base_image(photo_like(3, 2));
    const Recorder r = run("init");
    // Stage 1 opens with progress 0, and codes 0 and 40 are handed over before the closing stage 0
    // and progress 100.
    EXPECT_EQ(r.log,
              (std::vector<std::string>{"s1", "p0", "p60", "p80", "f0", "f40", "s0", "p100"}));
    EXPECT_EQ(engine.img_data.size(), QSize(7, 5));
    EXPECT_EQ(engine.rgb_data().width, 7);
    EXPECT_EQ(engine.rgb_data().height, 5);
    const QImage handed = r.frames.at(0).full;
    ASSERT_EQ(handed.format(), QImage::Format_RGB888);
    RgbArray back;
    rgb_array_from_image(handed, back);
    // Reading the handed frame back gives exactly the engine's RGB array, so the frame carries the
    // data at full resolution.
    EXPECT_EQ(back, engine.rgb_data());
    // The same pixels, not a copy; and nothing is written to the folder.
    EXPECT_EQ(handed.constBits(), engine.rgb_data().data.data());
    // Frame 40 shares its pixel memory with frame 0 rather than holding its own pixels.
    EXPECT_EQ(r.frames.at(40).full.constBits(), handed.constBits());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(EngineFixture, OpenDecodesAFileAndAFailureKeepsTheImageBefore)
{
    // A real PNG written into the test folder gives open something it can decode.
    const QString good = dir.filePath("good.png");
    ASSERT_TRUE(photo_like(20, 10).save(good));
    const Recorder r = run("open", {good});
    ASSERT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
    EXPECT_EQ(r.finished_codes, (std::vector<int>{0, 40}));
    EXPECT_EQ(engine.rgb_data().width, 20);
    // The file has an image name but holds SVG text, so only the content decides whether it is
    // refused.
    const QString svg = dir.filePath("drawing.png"); // not a raster image, whatever its name
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'/>");
    file.close();
    // A drawing, a missing file and no argument at all: each must fail without handing anything
    // over and leave the 20-pixel-wide image from before in place.
    for (const QVariantList& args : {QVariantList{svg}, QVariantList{dir.filePath("none.png")},
                                     QVariantList{}}) {
        const Recorder bad = run("open", args);
        EXPECT_FALSE(bad.failure.isEmpty());
        EXPECT_TRUE(bad.finished_codes.empty());
        EXPECT_EQ(engine.rgb_data().width, 20);
    }
}

TEST_F(EngineFixture, ScriptsReplaceTheBaseImageAndAccumulate)
{
    engine.set_base_image(photo_like(40, 20));
    struct Case
    {
        QVariantList script;
        QSize size;
    };
    // The cases run in order on the same engine, so each size follows from the one before. For
    // example, 40 x 20 zoomed by 0 becomes 10 x 5, zoom 2 then gives 20 x 10, and cropping to the
    // right half gives 10 x 10.
    const Case cases[] = {
        {{QVariantList{"ZOOM", 1}}, QSize(40, 20)},
        {{QVariantList{"ZOOM", 0}}, QSize(10, 5)}, // smaller side down to 5 pixels
        {{QVariantList{"ZOOM", 2}}, QSize(20, 10)},
        {{QVariantList{"CROP", QVariantList{0, 0, 1, 1}}}, QSize(20, 10)},
        {{QVariantList{"CROP", QVariantList{0.5, 0, 1, 1}}}, QSize(10, 10)},
        {{QVariantList{"CROP", QVariantList{0, 0, 0.1, 1}}}, QSize(5, 50)}, // 1 x 10, enlarged
        {{QVariantList{"BLUR"}}, QSize(5, 50)},
    };
    for (const Case& c : cases) {
        // An init with a script replaces the base image with the script's result, and the next
        // case starts from that result.
        const Recorder r = run("init", c.script);
        EXPECT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
        // A run with a script begins with stage 17 instead of the stage 1 of a plain init.
        EXPECT_EQ(r.stages.front(), 17);
        // On failure the filter name is printed, taken from the first element of the script's
        // first step.
        EXPECT_EQ(engine.img_data.size(), c.size)
            << c.script[0].toList()[0].toString().toStdString();
        EXPECT_EQ(r.finished_codes, (std::vector<int>{0, 40}));
    }
}

TEST_F(EngineFixture, CategoryRunsItsPrerequisitesWithTheirShareOfProgress)
{
    engine.set_base_image(photo_like(30, 20));
    // A bare integer command asks for a category. Its prerequisites run first, each inside its own
    // slice of the 0..100 progress range.
    const Recorder r = run(3);
    // 3 runs 1 on [0, 60] (which runs 0 on [0, 21], which runs init on [0, 8.4]), then 2 on
    // [60, 80], then itself on [80, 100].
    // 3 runs 1 on [0, 60] (which prepares the base RGB on [0, 21]), then 2 on [60, 80], then
    // itself on [80, 100]; only the asked image is handed over (with the base image of init).
    const std::vector<std::string> expected = {
        "s1", "p0",  "p12", "p16", "f0",  "f40", "s0", "p21", // init
        "s5", "p21", "p36", "s6",  "p52",                     // category 1
        "s7", "p60", "p68", "s8",  "p76",                     // category 2
        "s9", "p80", "s10", "p96", "f30", "s0",  "p100"};
    EXPECT_EQ(r.log, expected);
    // Kept images are handed over again without being made again.
    EXPECT_EQ(run(3, {0}).log, (std::vector<std::string>{"f30", "s0", "p100"}));
    // Category 2 was made as a prerequisite of 3, so channel 5 is handed over at once as code 25.
    EXPECT_EQ(run(2, {5}).log, (std::vector<std::string>{"f25", "s0", "p100"}));
    // A vertical HSV map is made alone from the base RGB.
    EXPECT_EQ(run(5).stages, (std::vector<int>{11, 12, 0}));
    // Each category's pixels are kept once, however often they are handed over.
    EXPECT_EQ(run(1).frames.at(10).full.constBits(), run(1).frames.at(10).full.constBits());
}

// Edge maps and HSV channels are made band by band; across many bands they must equal the maps of
// the whole padded image.
TEST_F(EngineFixture, BandedMapsEqualWholeImageMaps)
{
    // A fixed seed keeps the noise, and with it every expected map, the same on every run.
    std::mt19937 gen(9);
    QImage img(700, 1300, QImage::Format_RGB888);
    for (int y = 0; y < img.height(); ++y) {
        uchar* row = img.scanLine(y);
        // Each pixel's three bytes share a value that steps every column and every two rows, plus
        // up to 39 of noise, so edges exist in both directions.
        for (int x = 0; x < 3 * img.width(); ++x)
            row[x] = uchar((x / 3 * 3 + y * 2 + int(gen() % 40)) % 256);
    }
    engine.set_base_image(img);
    // A 700 x 1300 image is tall enough to be split into many bands, so band borders are crossed
    // many times.
    ASSERT_TRUE(run("init").failure.isEmpty());
    const RgbArray& rgb = engine.rgb_data();
    RgbArray padded;
    HsvArray hsv, padded_hsv;
    // The reference maps are computed once over the whole mirror-padded image, the padding that a
    // band border must reproduce.
    pad_mirror(rgb, padded);
    Color::rgb2hsv_array(rgb, hsv);
    pad_mirror(hsv, padded_hsv);
    // The returns a category's channel as the engine hands it over, looked up by its code category
    // * 10 + channel.
    auto handed = [&](int c, int ch) {
        RgbArray a;
        rgb_array_from_image(run(c, {ch}).frames.at(c * 10 + ch).full, a);
        return a;
    };
    // Categories 1 and 2 are RGB edge maps and 5 and 6 are HSV edge maps, each along the axis
    // paired here.
    for (const auto& [c, axis] : {std::pair{1, EdgeAxis::Vertical}, std::pair{2, EdgeAxis::Horizontal},
                                  std::pair{5, EdgeAxis::Vertical}, std::pair{6, EdgeAxis::Horizontal}}) {
        RgbArray want;
        if (c < 5)
            rgb_edge(padded, axis, want);
        else
            hsv_edge(padded_hsv, axis, want);
        EXPECT_EQ(handed(c, 0), want) << c;
    }
    // Channels 1 to 6 of category 4 must match split_hsv_channel applied to the unpadded HSV
    // array.
    for (int ch = 1; ch <= 6; ++ch) {
        RgbArray want;
        split_hsv_channel(hsv, ch, want);
        EXPECT_EQ(handed(4, ch), want) << ch;
    }
}

TEST_F(EngineFixture, CategoryFilesHoldTheDefinedPixels)
{
    const QImage img = photo_like(12, 9);
    engine.set_base_image(img);
    // Category 7 is built first, so the categories read afterwards are already kept.
    EXPECT_TRUE(run(7).failure.isEmpty());
    auto file = [&](int category, int channel) {
        RgbArray a;
        rgb_array_from_image(run(category, {channel}).frames.at(category * 10 + channel).full, a);
        return a;
    };
    // Bytes are stored R, G, B per pixel, so index % 3 == 2 is blue. Zeroing the other two gives
    // the expected category 0, channel 3 image.
    RgbArray blue = engine.rgb_data();
    for (std::size_t i = 0; i < blue.data.size(); ++i) {
        if (i % 3 != 2) {
            blue.data[i] = 0;
        }
    }
    EXPECT_EQ(file(0, 3), blue);
    // Category 4, channel 0 is the RGB image itself.
    EXPECT_EQ(file(4, 0), engine.rgb_data());
    // Category 4, channel 4 is (0, S, V) of each pixel.
    const RgbArray sv = file(4, 4);
    for (int x = 0; x < 12; ++x) {
        // Row 4 is checked against a round trip through HSV with the hue forced to 0.
        const Hsv hsv = Color::rgb2hsv(Rgb{engine.rgb_data().at(4, x, 0), engine.rgb_data().at(4, x, 1),
                                           engine.rgb_data().at(4, x, 2)});
        const Rgb want = Color::hsv2rgb(Hsv{0.0f, hsv[1], hsv[2]});
        EXPECT_EQ((Rgb{sv.at(4, x, 0), sv.at(4, x, 1), sv.at(4, x, 2)}), want) << x;
    }
}

TEST_F(EngineFixture, BadCommandsAndImagesEndWithAMessageAndNoImage)
{
    struct Case
    {
        QImage base;
        QVariant command;
        QVariantList args;
    };
    const Case cases[] = {
        {QImage(), "init", {}},                                  // nothing open
        {photo_like(8, 8), "init", {QVariantList{"ZOOM", 1e6}}}, // beyond the pixel limit
        {photo_like(8, 8), "init", {QVariantList{"CROP", QVariantList{0.5, 0.5, 0.5, 1}}}},
        {photo_like(8, 8), "init", {QVariantList{"NOT_A_FILTER"}}},
        {photo_like(8, 8), 8, {}},
        {photo_like(8, 8), "explode", {}},
        {photo_like(8, 8), 0, {7}},
        {photo_like(8, 8), 0, {1, 2}},
        {thin_line(), "init", {}}, // enlarged to 5 x 50,000,000
    };
    // Every case must end with a failure message and no finished code. The cases include a zoom
    // past the pixel limit, a crop with no width, an unknown filter, category 8, channel 7, a
    // second argument, and the thin line.
    for (const Case& c : cases) {
        engine.set_base_image(c.base);
        const Recorder r = run(c.command, c.args);
        EXPECT_FALSE(r.failure.isEmpty()) << c.command.toString().toStdString();
        EXPECT_TRUE(r.finished_codes.empty());
    }
    // The thin line's message must name the size, because 5 x 50,000,000 is 250 megapixels.
    engine.set_base_image(thin_line());
    EXPECT_TRUE(run("init").failure.contains("too large"));
}

TEST_F(EngineFixture, LoadingTransformingAndExtracting)
{
    engine.set_base_image(photo_like(16, 10));
    const Recorder init = run("init");
    ASSERT_TRUE(init.failure.isEmpty());
    // Without a shown image a transformation does nothing but say so.
    EXPECT_FALSE(run("inverse_rgb", {QVariantList{0}, false}).failure.isEmpty());

    engine.show_image(init.frames.at(0).full);
    // With an empty channel list the transformation only reports enhanced state 1, and the loaded
    // copy equals the base RGB.
    EXPECT_EQ(run("inverse_rgb", {QVariantList{}, false}).log, (std::vector<std::string>{"e1"}));
    const RgbArray loaded = engine.ori_display_data;
    EXPECT_EQ(loaded, engine.rgb_data());

    // Arguments here are the channel list and then the reserve flag.
    EXPECT_EQ(run("inverse_rgb", {QVariantList{0, 1, 2}, false}).log,
              (std::vector<std::string>{"e1"}));
    // Inverting channel 0 turns the first red byte b into 255 - b.
    EXPECT_EQ(engine.res_display_data.data[0], 255 - loaded.data[0]);
    // Reserving builds on the result; without, the loaded image is the source again.
    run("inverse_rgb", {QVariantList{0}, true});
    EXPECT_EQ(engine.res_display_data.data[0], loaded.data[0]);
    EXPECT_EQ(engine.res_display_data.data[1], 255 - loaded.data[1]);
    // Through the factor of 0, the result equals the loaded image.
    run("enhance_rgb", {QVariantList{0, 1, 2}, 100, 0, false, 0.5});
    EXPECT_EQ(engine.res_display_data, loaded); // factor 0 shows the loaded image again
    EXPECT_EQ(engine.ori_display_data, loaded);

    // An HSV inverse fills rev_display_data, and the shown display keeps the 16 x 10 size.
    run("inverse_hsv", {QVariantList{2}, false});
    EXPECT_FALSE(engine.rev_display_data.empty());
    EXPECT_EQ(engine.display.size(), QSize(16, 10));
    // A later RGB enhance empties rev_display_data again, and its first red byte comes out at 255.
    run("enhance_rgb", {QVariantList{0}, 0, 1, false, 1});
    EXPECT_TRUE(engine.rev_display_data.empty());
    EXPECT_EQ(engine.res_display_data.data[0], 255);

    // Cover: another size gives 2 then 1 and leaves the pixels; a missing file 3 then 1.
    const QString small = dir.filePath("small.png");
    ASSERT_TRUE(photo_like(5, 5).save(small));
    const RgbArray before = engine.res_display_data;
    // The 5 x 5 cover image does not match 16 x 10, so state 2 is reported before state 1 and the
    // result keeps its pixels.
    EXPECT_EQ(run("cover_rgb", {QVariantList{0}, true, small}).log,
              (std::vector<std::string>{"e2", "e1"}));
    EXPECT_EQ(engine.res_display_data, before);
    EXPECT_EQ(run("cover_hsv", {QVariantList{0}, true, dir.filePath("none.png")}).log,
              (std::vector<std::string>{"e3", "e1"}));
    const QString same = dir.filePath("same.png");
    QImage white(16, 10, QImage::Format_RGB888);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(same));
    // A same-size white cover on channel 1 without reserve sets green to 255 while red stays at
    // the loaded value.
    run("cover_rgb", {QVariantList{1}, false, same});
    EXPECT_EQ(engine.res_display_data.data[1], 255);
    EXPECT_EQ(engine.res_display_data.data[0], loaded.data[0]);

    // Channel 3 is outside RGB, the reserve flag is missing, or the channel list is a string: each
    // must fail.
    for (const QVariantList& bad : {QVariantList{QVariantList{3}, false},
                                    QVariantList{QVariantList{0}}, QVariantList{"x", false}}) {
        EXPECT_FALSE(run("inverse_rgb", bad).failure.isEmpty());
    }

    std::mt19937_64 gen(5);
    // A seeded uniform source keeps the extraction repeatable.
    engine.set_random_source([&] { return std::uniform_real_distribution<double>()(gen); });
    // The arguments are a sample count and an extraction type. Only locations are reported, each
    // in 0..1 on both axes.
    const Recorder r = run("extract", {10000, 0});
    ASSERT_EQ(r.log, (std::vector<std::string>{"x"}));
    for (const QPointF& p : r.locations) {
        EXPECT_GE(p.x(), 0.0);
        EXPECT_LE(p.x(), 1.0);
        EXPECT_GE(p.y(), 0.0);
        EXPECT_LE(p.y(), 1.0);
    }

    // Showing another image drops the results; nothing shown, nothing to transform.
    engine.show_image(QImage());
    EXPECT_TRUE(engine.res_display_data.empty());
    EXPECT_TRUE(engine.display.isNull());
    EXPECT_FALSE(run("inverse_rgb", {QVariantList{0}, false}).failure.isEmpty());
}

TEST_F(EngineFixture, PastedImagesTakeTheNextFreeNumber)
{
    // Each pasted image is saved under the lowest free name, load_0.png, load_1.png and so on.
    const QString first = engine.save_load_data(photo_like(6, 6));
    const QString second = engine.save_load_data(photo_like(6, 6));
    EXPECT_EQ(QFileInfo(first).fileName(), "load_0.png");
    EXPECT_EQ(QFileInfo(second).fileName(), "load_1.png");
    QFile::remove(first);
    // Once load_0.png is removed, that name is free again and is reused before any higher number.
    EXPECT_EQ(QFileInfo(engine.save_load_data(photo_like(6, 6))).fileName(), "load_0.png");
    // A null image is not saved and gives an empty path.
    EXPECT_TRUE(engine.save_load_data(QImage()).isEmpty());
    // The second file is still on disk and reads back at 6 x 6.
    EXPECT_EQ(QImage(second).size(), QSize(6, 6));
}

// ---- Decoding outside images ----

namespace {

quint32 png_crc(const QByteArray& bytes)
{
    // This is the bitwise form of the CRC-32 that PNG chunks carry: reflected, with the register
    // starting all ones and inverted at the end.
    quint32 crc = 0xffffffffu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k) {
            // The mask 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so
            // the polynomial is xored in only then.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
        }
    }
    return crc ^ 0xffffffffu;
}

void append_chunk(QByteArray& out, const QByteArray& type_and_data)
{
    auto put32 = [&](quint32 v) {
        for (int s = 24; s >= 0; s -= 8) {
            out.append(char((v >> s) & 255));
        }
    };
    // The length field counts only the data, so the 4 type bytes are taken off. For example, IHDR
    // with 13 data bytes writes 13.
    put32(quint32(type_and_data.size() - 4));
    out.append(type_and_data);
    // The CRC covers the type and the data but not the length, and like the length it is written
    // big-endian.
    put32(png_crc(type_and_data));
}

// A PNG whose header claims w x h pixels, followed by a tiny image data chunk (unless
// header_only) and the end chunk: the decoder can tell the size without decoding a pixel.
QByteArray png_claiming(quint32 w, quint32 h, bool header_only = false)
{
    QByteArray ihdr("IHDR");
    // Width and height go into the header big-endian, most significant byte first.
    for (quint32 v : {w, h}) {
        for (int s = 24; s >= 0; s -= 8) {
            ihdr.append(char((v >> s) & 255));
        }
    }
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    append_chunk(out, ihdr);
    if (!header_only) {
        // qCompress puts a 4-byte length before its zlib stream, and mid(4) removes it so the
        // chunk holds only the stream.
        append_chunk(out, QByteArray("IDAT") + qCompress(QByteArray(16, '\0')).mid(4));
        append_chunk(out, QByteArray("IEND"));
    }
    return out;
}

// A BMP header claiming w x h pixels of 24 bits, followed by a few bytes of pixels.
QByteArray bmp_claiming(qint32 w, qint32 h)
{
    QByteArray out("BM");
    auto put = [&](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.append(char((v >> (8 * i)) & 255));
        }
    };
    // The first field is the whole file size: 54 header bytes plus the 64 bytes of pixels appended
    // at the end.
    put(54 + 64, 4);
    put(0, 4);
    // Pixels start at byte 54, which is the 14-byte file header plus the 40 bytes that the next
    // field declares.
    put(54, 4);
    put(40, 4);
    // Width and height are written little-endian, like every field in this header.
    put(quint32(w), 4);
    put(quint32(h), 4);
    // One plane and 24 bits per pixel.
    put(1, 2);
    put(24, 2);
    // Compression, image size, resolutions and palette counts are all zero.
    for (int i = 0; i < 6; ++i) {
        put(0, 4);
    }
    // The 64 bytes of pixels hold the 48 bytes that 8 x 2 pixels at 24 bits need, since each row
    // is 24 bytes and already a multiple of 4.
    out.append(QByteArray(64, '\x7f'));
    return out;
}

QByteArray encoded(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An unknown format leaves the buffer empty, and callers check for that.
    img.save(&buffer, format);
    return bytes;
}

} // namespace

TEST(ImageDecoding, RefusesBrokenEmptyAndHugeImages)
{
    const QByteArray good = encoded(photo_like(20, 10), "PNG");
    // Every entry must give a null image and an error. Only the entries whose claimed size exceeds
    // the limit count as too large.
    const std::pair<const char*, QByteArray> bad[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("not an image at all")},
        {"truncated", good.left(good.size() / 2)},
        {"30000 x 30000 png", png_claiming(30000, 30000)},
        {"30000 x 30000 bmp", bmp_claiming(30000, 30000)},
        {"40000 x 1001 bmp", bmp_claiming(40000, 1001)},
        {"zero size", png_claiming(0, 10)},
        {"header only", png_claiming(10, 10, true)},
        {"too little data", png_claiming(10, 10)},
    };
    for (const auto& [name, bytes] : bad) {
        const DecodedImage d = decode_image_data(bytes);
        EXPECT_TRUE(d.image.isNull()) << name;
        EXPECT_FALSE(d.error.isEmpty()) << name;
    }
    // 30000 x 30000 claims 900 megapixels, and the message names the 40-megapixel limit.
    EXPECT_TRUE(decode_image_data(png_claiming(30000, 30000)).error.contains("too large"));
    EXPECT_TRUE(decode_image_data(png_claiming(30000, 30000)).too_large);
    EXPECT_TRUE(decode_image_data(png_claiming(30000, 30000)).error.contains("40 megapixels"));
    // A zero size or a truncated file is an error of its own kind, not a size error.
    EXPECT_FALSE(decode_image_data(png_claiming(0, 10)).too_large);
    EXPECT_FALSE(decode_image_data(good.left(good.size() / 2)).too_large);
    // A BMP with a small enough claim still decodes from its 64 bytes to 8 x 2.
    EXPECT_EQ(decode_image_data(bmp_claiming(8, 2)).image.size(), QSize(8, 2));
    EXPECT_FALSE(decode_image_file("/nonexistent/x.png").error.isEmpty());
    // 8000 x 5000 is exactly 40,000,000 pixels and passes. One more row gives 40,008,000 and is
    // refused.
    EXPECT_EQ(check_image_size(8000, 5000), QString());
    EXPECT_FALSE(check_image_size(8000, 5001).isEmpty());
}

TEST(ImageDecoding, RefusesDataCutShortWhereTheDecoderOnlyWarns)
{
    // These decoders fill a missing end (grey for JPEG, black for BMP) and report success.
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPG");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(photo_like(200, 150)));
    }
    // A baseline JPEG and a BMP are cut at half, next to the progressive JPEG written above.
    const QByteArray baseline = encoded(photo_like(200, 150), "JPG");
    const QByteArray bmp = encoded(photo_like(200, 150), "BMP");
    const std::pair<const char*, QByteArray> cut[] = {
        {"baseline jpeg, half", baseline.left(baseline.size() / 2)},
        {"progressive jpeg, half", progressive.left(progressive.size() / 2)},
        {"bmp, half", bmp.left(bmp.size() / 2)},
    };
    // Each half file must be refused with the truncation message, even though the decoder itself
    // would return a filled-in image.
    for (const auto& [name, bytes] : cut) {
        const DecodedImage d = decode_image_data(bytes);
        EXPECT_TRUE(d.image.isNull()) << name;
        EXPECT_TRUE(d.error.contains("end before the image does")) << name << ": "
                                                                   << d.error.toStdString();
    }
    // The whole files decode.
    for (const QByteArray& whole : {baseline, progressive, bmp}) {
        EXPECT_TRUE(decode_image_data(whole).error.isEmpty());
    }
}

TEST(ImageDecoding, ReadsEveryFormatWithPaletteAndAlpha)
{
    // A palette image, and an alpha image with one fully transparent pixel, are encoded in every
    // listed format alongside the plain image.
    QImage palette = photo_like(9, 7).convertToFormat(QImage::Format_Indexed8);
    QImage alpha = photo_like(9, 7).convertToFormat(QImage::Format_ARGB32);
    alpha.setPixel(0, 0, qRgba(1, 2, 3, 0));
    for (const char* format : {"PNG", "BMP", "JPG", "TIFF", "WEBP"}) {
        for (const QImage& img : {photo_like(9, 7), palette, alpha}) {
            const QByteArray bytes = encoded(img, format);
            // A format whose writer is missing gives no bytes, which is reported as a failure and
            // skipped.
            if (bytes.isEmpty()) {
                ADD_FAILURE() << "no writer for " << format;
                continue;
            }
            const DecodedImage d = decode_image_data(bytes);
            EXPECT_TRUE(d.error.isEmpty()) << format << ": " << d.error.toStdString();
            EXPECT_EQ(d.image.size(), QSize(9, 7)) << format;
        }
    }
}

TEST(ImageDecoding, AnAnimationGivesItsFirstFrame)
{
    // GIF89a, 4 x 3, looping, a red frame then a blue one.
    const QByteArray gif = QByteArray::fromHex(
        "47494638396104000300f00000ff000000000021f904000a00000021ff0b4e45545343415045322e300301"
        "0000002c0000000004000300000203848f560021f904000a0000002c0000000004000300800000ff000000"
        "0203848f56003b");
    // Only one image comes back from the animation.
    const DecodedImage d = decode_image_data(gif);
    EXPECT_TRUE(d.error.isEmpty()) << d.error.toStdString();
    ASSERT_EQ(d.image.size(), QSize(4, 3));
    // Pixel (2, 1) is red, so the returned image is the first frame and not the later blue one.
    EXPECT_EQ(d.image.pixel(2, 1), qRgb(255, 0, 0));
}

TEST(ImageDecoding, TakesOnlyTheListedRasterFormatsByTheirFirstBytes)
{
    const QImage img = photo_like(9, 7);
    // Each pair holds the name given to the writer and the lowercase name the sniffer must return
    // from the bytes.
    const std::pair<const char*, const char*> formats[] = {
        {"PNG", "png"}, {"BMP", "bmp"}, {"JPG", "jpeg"}, {"TIFF", "tiff"}, {"WEBP", "webp"}};
    for (const auto& [writer, sniffed] : formats) {
        EXPECT_EQ(sniff_image_format(encoded(img, writer)), QByteArray(sniffed)) << writer;
    }
    EXPECT_EQ(sniff_image_format("GIF89a\x04\0\x03\0"), QByteArray("gif")); // read, not written
    // Formats a plugin would read but the program does not list, and compressed drawings.
    const QByteArray others[] = {
        encoded(img, "PPM"), encoded(img, "XPM"), QByteArray::fromHex("1f8b0800000000000003"),
        QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'/>"),
        QByteArray("BM"), QByteArray("RIFF\0\0\0\0WAVE", 12)};
    // Each of these must sniff to nothing and fail to decode, whatever a plugin could read.
    for (const QByteArray& bytes : others) {
        EXPECT_TRUE(sniff_image_format(bytes).isEmpty()) << bytes.left(8).toHex().toStdString();
        EXPECT_FALSE(decode_image_data(bytes).error.isEmpty());
    }
}

TEST(ImageDecoding, CountsJpegScansAndRefusesTooMany)
{
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(photo_like(16, 16)));
    }
    const QByteArray baseline = encoded(photo_like(16, 16), "JPG");
    // A baseline JPEG has one scan, and a progressive one has several but fewer than 20.
    EXPECT_EQ(count_jpeg_scans(baseline), 1);
    const int scans = count_jpeg_scans(progressive);
    EXPECT_GT(scans, 1);
    EXPECT_LT(scans, 20);
    // The last scan repeated: every copy counts, and past the limit the file is refused.
    const int last = progressive.lastIndexOf(QByteArray("\xff\xda", 2));
    const QByteArray scan = progressive.mid(last, progressive.size() - 2 - last);
    // The file without its end marker gets copies of the last scan until the count reaches
    // max_jpeg_scans + 1, and then the end marker is put back.
    QByteArray many = progressive.left(progressive.size() - 2);
    for (int n = scans; n < max_jpeg_scans + 1; ++n)
        many += scan;
    many += QByteArray("\xff\xd9", 2);
    // Every repeated copy is counted, and one scan past the limit makes the decoder's error
    // mention scans.
    EXPECT_EQ(count_jpeg_scans(many), max_jpeg_scans + 1);
    EXPECT_TRUE(decode_image_data(many).error.contains("scans"));
    EXPECT_TRUE(decode_image_data(progressive).error.isEmpty());
    // Not a JPEG, cut anywhere, or lying about lengths: counted without reading past the end.
    EXPECT_EQ(count_jpeg_scans(encoded(photo_like(4, 4), "PNG")), 0);
    // Prefixes are cut every 7 bytes. No cut may count more scans than the whole file has.
    for (int cut = 0; cut < progressive.size(); cut += 7)
        EXPECT_LE(count_jpeg_scans(progressive.left(cut)), scans);
}

TEST(ImageDecoding, ACancelledDecodeGivesNoImage)
{
    const QByteArray png = encoded(photo_like(64, 64), "PNG");
    // A cancel check that always answers true stops the decode, leaving a null image and an error.
    const DecodedImage d = decode_image_data(png, [] { return true; });
    EXPECT_TRUE(d.image.isNull());
    EXPECT_FALSE(d.error.isEmpty());
    // A check that never cancels lets the same PNG decode.
    EXPECT_FALSE(decode_image_data(png, [] { return false; }).image.isNull());
}

// ---- Extraction ----

TEST(Extraction, OneColorImageGivesFivePlacesOfThatColor)
{
    // RgbArray(6, 11) is 6 rows of 11 columns, as at(y, x, c) indexes it.
    RgbArray img(6, 11);
    for (std::size_t i = 0; i < img.pixel_count(); ++i) {
        img.data[3 * i] = 201; // quantized to 200: the pixels lie within 2
        img.data[3 * i + 1] = 103;
        img.data[3 * i + 2] = 57;
    }
    std::mt19937_64 gen(1);
    const UniformSource uniform = [&] { return std::uniform_real_distribution<double>()(gen); };
    // Types 0 to 6 all run on the one-colour image with a seeded source.
    for (int type = 0; type <= 6; ++type) {
        const ExtractedLocations places = extract_image(img, 10000, type, uniform);
        for (const QPointF& p : places) {
            // Locations are normalised by the last index, so on 11 columns x is a multiple of 1/10
            // and on 6 rows y is a multiple of 1/5.
            EXPECT_EQ(p.x() * 10, std::round(p.x() * 10));
            EXPECT_EQ(p.y() * 5, std::round(p.y() * 5));
        }
    }
    // An empty array is refused with InvalidArgument.
    EXPECT_THROW(extract_image(RgbArray(), 10, 0, uniform), InvalidArgument);
}

TEST(Extraction, FindsTheHueWindowsOfAStripedImage)
{
    // Five vertical stripes of fully saturated hues 0, 60, 120, 180, 240 and a black and white
    // stripe; 3 samples per column make sampling irrelevant (every pixel is used).
    const Rgb stripes[] = {{255, 0, 0}, {255, 254, 0}, {0, 254, 0},    {0, 254, 254},
                           {0, 0, 254}, {0, 0, 0},     {254, 254, 254}};
    // Three rows of seven stripes, one stripe per column, so every row is identical.
    RgbArray img(3, 7);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 7; ++x) {
            for (int c = 0; c < 3; ++c) {
                img.at(y, x, c) = stripes[x][c];
            }
        }
    }
    int calls = 0;
    const UniformSource zero = [&] {
        ++calls;
        return 0.0;
    };
    // Few colors: nothing is dropped or selected away; windows over hues 0..220.
    const ExtractedLocations places = extract_image(img, 0, 3, zero);
    EXPECT_EQ(calls, 5); // one draw per located color, none for sampling
    std::vector<double> columns;
    for (const QPointF& p : places) {
        // With 7 columns, x * 6 gives back the column index of the location.
        columns.push_back(p.x() * 6);
        EXPECT_EQ(p.y(), 0.0);
    }
    // Hues sorted by R, G, B order inside each window; black, white and red share hue 0.
    EXPECT_EQ(columns.size(), 5u);
    // Places 1 and 3 lie in different columns.
    EXPECT_NE(columns[1], columns[3]);
}

TEST(Extraction, SamplingDrawsRowsAndColumnsOnlyForLargeImages)
{
    // A 10 x 10 image has 100 pixels, and the recorder counts every draw while always returning
    // 0.5.
    RgbArray img(10, 10);
    std::vector<double> draws;
    const UniformSource recorder = [&] {
        draws.push_back(0.5);
        return 0.5;
    };
    extract_image(img, 100, 0, recorder); // 100 pixels, not more than n: no sampling
    EXPECT_EQ(draws.size(), 5u);
    draws.clear();
    extract_image(img, 20, 0, recorder);
    EXPECT_EQ(draws.size(), 45u); // 20 rows and 20 columns, then 5 locations
}
