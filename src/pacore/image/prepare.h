#pragma once

#include <array>
#include <optional>

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "pacore/color/color_array.h"

// The script of an "init" command: nothing, a standard filter, a zoom or a crop of the base image.
struct ImageScript
{
    enum class Kind
    {
        None,
        Filter,
        Zoom,
        Crop
    };
    Kind kind = Kind::None;
    QString filter;              // one of standard_filter_names()
    double ratio = 1.0;          // Zoom: the wanted scale
    std::array<double, 4> box{}; // Crop: x0, y0, x1, y1 as fractions of width and height
};

// "BLUR", "CONTOUR", "DETAIL", "EDGE_ENHANCE", "EDGE_ENHANCE_MORE", "EMBOSS", "FIND_EDGES",
// "SHARPEN", "SMOOTH", "SMOOTH_MORE".
const QStringList& standard_filter_names();

// A script from the arguments of "init": [] or [[]] for none, [name] or [[name]] for a filter,
// [["ZOOM", ratio]], [["CROP", [x0, y0, x1, y1]]] (the pair may also be given unwrapped). Anything
// else gives no value and the reason in error.
std::optional<ImageScript> parse_image_script(const QVariantList& args, QString* error);

// An image in 8-bit RGB (palette, gray, 16-bit and alpha formats alike); an image with an alpha
// channel is laid over white, so a transparent pixel becomes white and a half-transparent one
// its blend with white.
QImage to_rgb888(const QImage& image);

// The standard filter of that name: a fixed small convolution per channel with the border
// replicated, result rounded and clamped to 0..255. The input is converted to RGB888 first.
QImage apply_standard_filter(const QImage& image, const QString& name);

// Lanczos resampling (8 x 8 taps) to exactly width x height.
QImage resample_lanczos(const QImage& image, int width, int height);

// Zoom target size: ratio = max(5 / W, 5 / H, r); (round(W ratio), round(H ratio)) with halves to
// even, or the image's own size when the ratio is exactly 1.
QSize zoom_size(int width, int height, double r);

// Crop box in pixels from fractions: (round(x0 W), round(y0 H), round(x1 W), round(y1 H)) with
// halves to even, right and bottom exclusive, clipped to the image. An empty box gives an empty
// rectangle.
QRect crop_rect(int width, int height, const std::array<double, 4>& box);

// The enlarged size of an image with a side below 5 pixels: both sides scaled by
// max(5 / W, 5 / H) and truncated; the image's own size when both sides are at least 5.
QSize enlarged_size(int width, int height);

// The pixels of an RGB888 or an opaque RGB32 image (what JPEG decodes to) copied row by row into
// out (reshaped, buffer reused).
void rgb_array_from_image(const QImage& rgb, RgbArray& out);

// A deep RGB888 image of an array's pixels.
QImage image_from_rgb_array(const RgbArray& rgb);
