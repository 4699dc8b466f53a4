#pragma once

#include <functional>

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

// The most scans a progressive JPEG may have. Encoders write about ten; a file with hundreds of
// them is made to keep a decoder busy for minutes (each scan is another pass over the picture).
inline constexpr int max_jpeg_scans = 500;

// The format of image data told by its first bytes, among the raster formats the program reads:
// "png", "bmp", "jpeg", "tiff", "webp" or "gif"; empty for anything else (whatever its name).
QByteArray sniff_image_format(const QByteArray& head);

// The number of scans (start-of-scan markers) of a JPEG stream, counting at most up to
// stop_after; 0 for data that is not a JPEG.
int count_jpeg_scans(const QByteArray& bytes, int stop_after = max_jpeg_scans + 1);

// Asked while decoding: true stops the decoder at its next read and refuses the image.
using DecodeCancel = std::function<bool()>;

// Decodes the raster formats the program lists (PNG, BMP, JPEG, TIFF, WebP, the first frame of a
// GIF), each by the decoder of the format its first bytes show: data of any other kind is
// refused, whatever the file is named. A JPEG with more than max_jpeg_scans scans is refused
// before decoding. The size the file's header claims is checked before any pixel is allocated,
// and a file whose size cannot be told beforehand is refused. Truncated or corrupt data are
// refused, also where the decoder only warns and fills the missing part (a JPEG cut short, a BMP
// shorter than its header says); the decoder's own words are the error then.
DecodedImage decode_image_data(const QByteArray& bytes, const DecodeCancel& cancelled = {});
DecodedImage decode_image_file(const QString& path, const DecodeCancel& cancelled = {});
