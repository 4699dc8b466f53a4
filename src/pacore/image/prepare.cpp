/*
 * Turns the arguments of an image script into an ImageScript and does the pixel work behind it.
 * That work is conversion to RGB888 with alpha laid over white, the standard convolution filters,
 * Lanczos resampling, and the size and rectangle arithmetic of zoom, crop and enlargement.
 * Filtering and resampling wrap QImage rows as OpenCV matrices without copying, so OpenCV writes
 * straight into a freshly allocated output image. One kernel table serves both the lookup by name
 * and the list of names. The last pair copies pixels between QImage and RgbArray.
 */
#include "pacore/image/prepare.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QPainter>
#include <QRect>
#include <QSize>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "pacore/image/frame.h"
#include "pacore/parallel.h"

namespace {

// Examples: 2.5 gives 2, 3.5 gives 4 and -0.5 gives -0. The result depends on the floating-point
// rounding mode in force when it is called.
double round_half_even(double x)
{
    return std::nearbyint(x); // the default rounding mode rounds halves to even
}

// The weights fill the first size * size slots in reading order, so a 3 x 3 kernel leaves the last
// 16 at zero. Each weight is divided by divisor, and offset is added to every weighted sum before
// it is saturated to a byte.
struct FilterKernel
{
    const char* name;
    int size;
    double divisor;
    double offset;
    std::array<double, 25> weights;
};

// Kernels in reading order (row by row). Each is applied as a convolution, so the asymmetric
// emboss kernel is mirrored before it goes to the correlation of filter2D.
const FilterKernel kernels[] = {
    {"BLUR", 5, 16, 0, {1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1}},
    {"CONTOUR", 3, 1, 255, {-1, -1, -1, -1, 8, -1, -1, -1, -1}},
    {"DETAIL", 3, 6, 0, {0, -1, 0, -1, 10, -1, 0, -1, 0}},
    {"EDGE_ENHANCE", 3, 2, 0, {-1, -1, -1, -1, 10, -1, -1, -1, -1}},
    {"EDGE_ENHANCE_MORE", 3, 1, 0, {-1, -1, -1, -1, 9, -1, -1, -1, -1}},
    {"EMBOSS", 3, 1, 128, {-1, 0, 0, 0, 1, 0, 0, 0, 0}},
    {"FIND_EDGES", 3, 1, 0, {-1, -1, -1, -1, 8, -1, -1, -1, -1}},
    {"SHARPEN", 3, 16, 0, {-2, -2, -2, -2, 32, -2, -2, -2, -2}},
    {"SMOOTH", 3, 13, 0, {1, 1, 1, 1, 5, 1, 1, 1, 1}},
    {"SMOOTH_MORE", 5, 100, 0, {1, 1, 1, 1, 1, 1, 5, 5, 5, 1, 1, 5, 44,
                                5, 1, 1, 5, 5, 5, 1, 1, 1, 1, 1, 1}},
};

// Linear search with an exact, case-sensitive match. The pointer refers into the static table and
// stays valid for the whole run; an unknown name gives nullptr.
const FilterKernel* find_kernel(const QString& name)
{
    for (const FilterKernel& k : kernels) {
        if (name == QLatin1String(k.name)) {
            return &k;
        }
    }
    return nullptr;
}

// Shares the image's pixel memory without copying, so the matrix must not outlive the image. The
// const_cast only lets cv::Mat take the pointer, and the matrix must only be read. The row step
// comes from bytesPerLine because QImage pads each scanline.
cv::Mat wrap(const QImage& rgb888)
{
    return cv::Mat(rgb888.height(), rgb888.width(), CV_8UC3, const_cast<uchar*>(rgb888.constBits()),
                   static_cast<std::size_t>(rgb888.bytesPerLine()));
}

// bits() on a non-const QImage detaches shared data first, so writes through the matrix change
// only this image.
cv::Mat wrap(QImage& rgb888)
{
    return cv::Mat(rgb888.height(), rgb888.width(), CV_8UC3, rgb888.bits(),
                   static_cast<std::size_t>(rgb888.bytesPerLine()));
}

bool to_number(const QVariant& v, double* out)
{
    bool ok = false;
    const double x = v.toDouble(&ok);
    const int type = v.userType();
    if (!ok || type == QMetaType::QString || type == QMetaType::QByteArray || !std::isfinite(x)) {
        return false;
    }
    *out = x;
    return true;
}

} // namespace

const QStringList& standard_filter_names()
{
    // Built once, on the first call, in table order.
    static const QStringList names = [] {
        QStringList list;
        for (const FilterKernel& k : kernels) {
            list << QLatin1String(k.name);
        }
        return list;
    }();
    return names;
}

std::optional<ImageScript> parse_image_script(const QVariantList& args, QString* error)
{
    QVariantList script = args;
    // The script may come as the one argument of the command, or as the argument list itself.
    if (script.size() == 1 && script[0].userType() == QMetaType::QVariantList) {
        script = script[0].toList();
    }
    ImageScript result;
    if (script.isEmpty() || (script.size() == 1 && script[0].isNull())) {
        return result;
    }
    const QString name = script[0].toString();
    // The test is on the stored type, so a number in first place is refused rather than taken as
    // its text. Example: ["BLUR", 3] passes this test but then matches no branch below (a filter
    // needs nothing or null after it) and ends in the unknown-script error.
    if (script[0].userType() != QMetaType::QString) {
        *error = QStringLiteral("The image script must begin with a name.");
        return std::nullopt;
    }
    if (find_kernel(name) && (script.size() == 1 || script[1].isNull())) {
        result.kind = ImageScript::Kind::Filter;
        result.filter = name;
        return result;
    }
    if (name == QLatin1String("ZOOM") && script.size() == 2) {
        // Zero is allowed, since only a lower bound is checked here. zoom_size later raises the
        // ratio so that neither side falls below 5 pixels.
        if (!to_number(script[1], &result.ratio) || result.ratio < 0.0) {
            *error = QStringLiteral("The zoom ratio must be a number not below 0.");
            return std::nullopt;
        }
        result.kind = ImageScript::Kind::Zoom;
        return result;
    }
    if (name == QLatin1String("CROP") && script.size() == 2) {
        // Anything that does not yield exactly four entries fails. The four values are not checked
        // for order or range; crop_rect clips them and turns a reversed box into an empty
        // rectangle.
        const QVariantList box = script[1].toList();
        bool ok = box.size() == 4;
        for (int i = 0; ok && i < 4; ++i) {
            ok = to_number(box[i], &result.box[static_cast<std::size_t>(i)]);
        }
        if (!ok) {
            *error = QStringLiteral("The crop box must be four numbers.");
            return std::nullopt;
        }
        result.kind = ImageScript::Kind::Crop;
        return result;
    }
    *error = QStringLiteral("Unknown image script \"%1\".").arg(name.left(40));
    return std::nullopt;
}

QImage to_rgb888(const QImage& image)
{
    if (image.format() == QImage::Format_RGB888) {
        // No conversion is needed; the returned QImage shares the caller's data.
        return image;
    }
    // Transparent pixels are laid over white: what shows is what a picked color gives, and a
    // transparent area (whose stored color is mostly black) reads as the paper it stands for.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        // A failed allocation, for example for a huge size, reaches the caller as a null image.
        if (flat.isNull()) {
            return QImage();
        }
        flat.fill(Qt::white);
        {
            // The painter lives in its own block so that painting has finished before flat is
            // converted. Example: a black pixel with alpha 128 blends to roughly mid gray.
            QPainter painter(&flat);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.drawImage(0, 0, image);
        }
        return flat.convertToFormat(QImage::Format_RGB888);
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

QImage apply_standard_filter(const QImage& image, const QString& name)
{
    // Either an unknown name or a failed conversion gives a null image, and both are checked
    // before any work is done.
    const FilterKernel* k = find_kernel(name);
    const QImage src = to_rgb888(image);
    if (!k || src.isNull()) {
        return QImage();
    }
    cv::Mat kernel(k->size, k->size, CV_64F);
    for (int y = 0; y < k->size; ++y) {
        for (int x = 0; x < k->size; ++x) {
            // Mirrored: filter2D correlates, the filters convolve.
            kernel.at<double>(k->size - 1 - y, k->size - 1 - x) =
                k->weights[static_cast<std::size_t>(y * k->size + x)] / k->divisor;
        }
    }
    QImage out(src.width(), src.height(), QImage::Format_RGB888);
    if (out.isNull()) {
        return QImage();
    }
    cv::Mat dst = wrap(out);
    // dst already has the size and type that filter2D produces, so filter2D writes into out's
    // memory instead of allocating a new matrix. Example: CONTOUR on a flat area sums to 0, and
    // the offset of 255 makes it white.
    cv::filter2D(wrap(src), dst, CV_8U, kernel, cv::Point(-1, -1), k->offset, cv::BORDER_REPLICATE);
    return out;
}

// Returns a null image when a target side is not positive or the conversion fails. As in
// filtering, dst matches the output exactly, so cv::resize fills out in place.
QImage resample_lanczos(const QImage& image, int width, int height)
{
    const QImage src = to_rgb888(image);
    if (src.isNull() || width <= 0 || height <= 0) {
        return QImage();
    }
    QImage out(width, height, QImage::Format_RGB888);
    if (out.isNull()) {
        return QImage();
    }
    cv::Mat dst = wrap(out);
    cv::resize(wrap(src), dst, cv::Size(width, height), 0, 0, cv::INTER_LANCZOS4);
    return out;
}

QSize zoom_size(int width, int height, double r)
{
    // Example: 3 x 100 with r = 1 gives ratio max(1.667, 0.05, 1) = 1.667 and a size of 5 x 167. A
    // large r wins over the minimum-size terms.
    const double ratio = std::max({5.0 / width, 5.0 / height, r});
    // The exact comparison returns the size untouched, so a ratio of 1 never goes through
    // floating-point rounding.
    if (ratio == 1.0) {
        return QSize(width, height);
    }
    // Sizes are computed in double and may exceed int for absurd ratios: the caller checks the
    // pixel limit, so clamp to a value that stays representable.
    const double w = std::min(round_half_even(width * ratio), 1e9);
    const double h = std::min(round_half_even(height * ratio), 1e9);
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

// Example: 100 x 50 with box (0.25, 0.1, 0.75, 1.2) gives x0 = 25, y0 = 5, x1 = 75, and y1 = 60,
// which is clipped to 50. The result is the rectangle at 25, 5 of size 50 x 45.
QRect crop_rect(int width, int height, const std::array<double, 4>& box)
{
    auto clip = [](double v, int hi) {
        return static_cast<int>(std::clamp(round_half_even(v), 0.0, double(hi)));
    };
    const int x0 = clip(box[0] * width, width), y0 = clip(box[1] * height, height);
    const int x1 = clip(box[2] * width, width), y1 = clip(box[3] * height, height);
    // A reversed or zero-width box, including one clipped to nothing outside the image, gives an
    // empty QRect.
    if (x1 <= x0 || y1 <= y0) {
        return QRect();
    }
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

QSize enlarged_size(int width, int height)
{
    if (width >= 5 && height >= 5) {
        return QSize(width, height);
    }
    // Example: 2 x 40 gives ratio max(2.5, 0.125) = 2.5 and size 5 x 100. Unlike zoom_size, this
    // truncates instead of rounding.
    const double ratio = std::max(5.0 / width, 5.0 / height);
    return QSize(static_cast<int>(std::min(std::trunc(width * ratio), 1e9)),
                 static_cast<int>(std::min(std::trunc(height * ratio), 1e9)));
}

void rgb_array_from_image(const QImage& rgb, RgbArray& out)
{
    // reshape is expected to size out to height x width pixels, reusing its buffer. Every byte is
    // then overwritten below.
    out.reshape(rgb.height(), rgb.width());
    const std::size_t width = static_cast<std::size_t>(rgb.width());
    const std::size_t row_bytes = width * 3;
    if (rgb.format() == QImage::Format_RGB32) {
        // RGB32 stores each pixel as a 32-bit QRgb, so the channels are picked out one by one and
        // the fourth byte is dropped. Rows are shared out over threads through run_split.
        run_split(
            std::size_t(rgb.height()),
            [&](std::size_t begin, std::size_t end) {
                for (std::size_t y = begin; y < end; ++y) {
                    const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(int(y)));
                    std::uint8_t* o = out.data.data() + y * row_bytes;
                    for (std::size_t x = 0; x < width; ++x) {
                        o[3 * x] = std::uint8_t(qRed(in[x]));
                        o[3 * x + 1] = std::uint8_t(qGreen(in[x]));
                        o[3 * x + 2] = std::uint8_t(qBlue(in[x]));
                    }
                }
            },
            64);
        return;
    }
    // Any other format is taken to be RGB888. Only width * 3 bytes of each scanline are copied,
    // which skips QImage's row padding.
    for (int y = 0; y < rgb.height(); ++y) {
        std::memcpy(out.data.data() + y * row_bytes, rgb.constScanLine(y), row_bytes);
    }
}

QImage image_from_rgb_array(const RgbArray& rgb)
{
    QImage out = large_image(rgb.width, rgb.height, QImage::Format_RGB888);
    // A failed allocation is returned as the null image itself.
    if (out.isNull()) {
        return out;
    }
    const std::size_t row_bytes = static_cast<std::size_t>(rgb.width) * 3;
    for (int y = 0; y < rgb.height; ++y) {
        std::memcpy(out.scanLine(y), rgb.data.data() + y * row_bytes, row_bytes);
    }
    return out;
}
