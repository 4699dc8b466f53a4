#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The largest image the image workbench takes, in pixels (width x height): 40 megapixels, such as
// 8000 x 5000. The worker holds about 60 bytes per pixel across its arrays, so this keeps it
// under 2.5 GB. Larger images, and results of zooming or enlarging beyond it, are refused.
inline constexpr long long max_image_pixels = 40'000'000;

// An image read from outside, or the reason it was refused.
struct DecodedImage
{
    QImage image;           // the first frame, in the format the decoder gave; null on failure
    QString error;          // empty on success; translated in the context "Image"
    bool too_large = false; // refused for its size (more than max_image_pixels)
};

// The refusal text for an image of that size (zero or negative sides, more pixels than
// max_image_pixels, naming the limit), or empty when the size is acceptable. Translated in the
// context "Image".
QString check_image_size(long long width, long long height);

// Decodes with Qt's image plugins (PNG, BMP, JPEG, TIFF, WebP, GIF and the others installed). The
// size the file's header claims is checked before any pixel is allocated, and a file whose size
// cannot be told beforehand is refused. Truncated or corrupt data are refused, also where the
// decoder only warns and fills the missing part (a JPEG cut short, a BMP shorter than its header
// says); the decoder's own words are the error then.
DecodedImage decode_image_data(const QByteArray& bytes);
DecodedImage decode_image_file(const QString& path);
