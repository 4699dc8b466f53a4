// Decoding an outside image and preparing it for analysis: the first byte picks the script
// (none, a filter, a zoom or a crop), the rest is the image file (its format told by its first
// bytes, its JPEG scans counted before decoding). Small images also go through both HSV edge maps
// and an HSV channel image.
#include <QTemporaryDir>

#include "fuzz_input.h"
#include "pacore/image/image_decode.h"
#include "pacore/image/image_engine.h"
#include "pacore/image/prepare.h"

namespace {

class Quiet : public ImageEngineEvents
{
public:
    void progress(int) override {}
    void stage(int) override {}
    void finished(int, const ImageFrame&) override {}
    void enhanced(int, const ImageFrame&) override {}
    void extracts(const ExtractedLocations&) override {}
    void failed(const QString&) override {}
};

QVariantList script_of(std::uint8_t pick)
{
    const QStringList& filters = standard_filter_names();
    switch (pick % 4) {
    case 0:
        return {};
    case 1:
        return {QVariantList{filters[(pick / 4) % filters.size()]}};
    case 2:
        return {QVariantList{"ZOOM", (pick / 4) / 16.0}};
    default:
        return {QVariantList{"CROP", QVariantList{(pick / 4 % 4) / 8.0, (pick / 16 % 4) / 8.0,
                                                  0.5 + (pick / 64 % 2) / 2.0, 1.0}}};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    if (size < 1) {
        return 0;
    }
    const QByteArray bytes = fuzz_bytes(data + 1, size - 1);
    (void)count_jpeg_scans(bytes);
    const DecodedImage decoded = decode_image_data(bytes);
    if (!decoded.error.isEmpty()) {
        return 0;
    }
    // Big but acceptable images only cost time here; the limit itself is tested elsewhere.
    if (qint64(decoded.image.width()) * decoded.image.height() > 1'000'000) {
        return 0;
    }
    ImageEngine engine(dir.path());
    engine.set_base_image(decoded.image);
    Quiet events;
    engine.run_category = QStringLiteral("init");
    engine.run_args = script_of(data[0]);
    engine.run(events);
    if (!engine.rgb_data().empty() && engine.rgb_data().pixel_count() <= 4096) {
        engine.run_category = 7;
        engine.run_args = {};
        engine.run(events);
        engine.run_category = 4;
        engine.run_args = {data[0] % 7};
        engine.run(events);
    }
    return 0;
}
