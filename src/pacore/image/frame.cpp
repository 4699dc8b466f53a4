/*
 * Makes the pictures the image view paints: a full RGB888 picture and a chain of RGB32 halves,
 * each made by 2 x 2 averaging of the level before, until a side would fall below 2 * min_side.
 * Pictures come from large_image, where a QImage owns a LargeBuffer and deletes it through
 * release_buffer. shared_rgb_image instead wraps an existing array and keeps it alive through a
 * heap-held shared_ptr. BandedFrame allocates the full picture and its first half up front and
 * fills the half band by band; finish then lets finish_frame make the smaller halves.
 * prepare_frame_buffers readies recycled buffers of those same sizes in that same order.
 */
#include "pacore/image/frame.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "pacore/image/pixel_rows.h"
#include "pacore/large_buffer.h"
#include "pacore/parallel.h"

std::size_t ImageFrame::bytes() const
{
    // sizeInBytes counts whole rows, including the padding of each row to 32 bits.
    std::size_t n = std::size_t(full.sizeInBytes());
    for (const QImage& half : halves)
        n += std::size_t(half.sizeInBytes());
    return n;
}

namespace {

void release_array(void* info)
{
    // QImage calls this when its last copy lets go of the pixels; deleting the heap-held
    // shared_ptr drops the image's hold on the array.
    delete static_cast<std::shared_ptr<const RgbArray>*>(info);
}

void release_buffer(void* info)
{
    delete static_cast<LargeBuffer*>(info);
}

PixelRowsOut picture_rows_to_write(QImage& picture)
{
    return {picture.bits(), picture.width(), picture.height(), picture.bytesPerLine()};
}

bool halves_further(const QImage& picture, int min_side)
{
    // With min_side 96, a 192 x 192 picture halves to 96 x 96, and that half is not halved again
    // because 96 < 192.
    return !picture.isNull() && picture.width() >= 2 * min_side &&
           picture.height() >= 2 * min_side;
}

// 2 x 2 averages of a 3- or 4-byte-per-pixel picture into RGB32.
QImage halve(const QImage& src)
{
    // Odd sides lose their last column or row (5 x 5 gives 2 x 2). A recycled buffer is acceptable
    // because the split below writes rows 0 to to.height.
    QImage out = large_image(src.width() / 2, src.height() / 2, QImage::Format_RGB32, true);
    if (out.isNull())
        return out;
    const PixelRows from = rows_of(src);
    const PixelRowsOut to = picture_rows_to_write(out);
    const bool rgb888 = src.format() == QImage::Format_RGB888;
    run_split(
        std::size_t(to.height),
        [&](std::size_t begin, std::size_t end) {
            halve_rows(from, rgb888, int(begin), int(end), to);
        },
        256);
    return out;
}

ImageFrame finish_frame(ImageFrame frame, int min_side)
{
    // Halving starts from the deepest level already present, so the first half made by BandedFrame
    // is not made again.
    const QImage* last = frame.halves.empty() ? &frame.full : &frame.halves.back();
    while (halves_further(*last, min_side)) {
        frame.halves.push_back(halve(*last));
        // push_back may reallocate the vector, so the pointer is taken again from the vector after
        // each push.
        last = &frame.halves.back();
    }
    return frame;
}

} // namespace

PixelRows rows_of(const QImage& picture)
{
    return {picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine()};
}

QImage shared_rgb_image(std::shared_ptr<const RgbArray> pixels)
{
    if (!pixels || pixels->empty())
        return QImage();
    const RgbArray& a = *pixels;
    // a refers to the pointee, which the move leaves in place; the heap copy of the pointer
    // becomes the cleanup info that release_array deletes.
    auto* keep = new std::shared_ptr<const RgbArray>(std::move(pixels));
    return QImage(a.data.data(), a.width, a.height, std::ptrdiff_t(a.width) * 3,
                  QImage::Format_RGB888, release_array, keep);
}

namespace {

// Rows start on 32-bit boundaries, as in every QImage.
std::size_t row_bytes_of(int width, int depth)
{
    // Width 5 at 24 bits: (120 + 31) / 32 = 4 words, which is 16 bytes per row.
    return (std::size_t(width) * std::size_t(depth) + 31) / 32 * 4;
}

} // namespace

QImage large_image(int width, int height, QImage::Format format, bool recycled)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (width <= 0 || height <= 0 || depth <= 0 || format == QImage::Format_Invalid)
        return QImage();
    const std::size_t row_bytes = row_bytes_of(width, depth);
    // QImage takes the row length as an int, so any longer row gives a null image.
    if (row_bytes > std::size_t(std::numeric_limits<int>::max()))
        return QImage();
    LargeBuffer* buffer = nullptr;
    // An allocation failure gives a null image, not an exception.
    try {
        buffer = new LargeBuffer(row_bytes * std::size_t(height),
                                 recycled ? LargeBuffer::Recycled : LargeBuffer::Fresh);
    } catch (const std::bad_alloc&) {
        return QImage();
    }
    QImage image(reinterpret_cast<uchar*>(buffer->data()), width, height, qsizetype(row_bytes),
                 format, release_buffer, buffer);
    if (image.isNull())
        release_buffer(buffer);
    return image;
}

ImageFrame make_frame(const QImage& full_rgb888, int min_side)
{
    ImageFrame frame;
    frame.full = full_rgb888;
    return finish_frame(std::move(frame), min_side);
}

void prepare_frame_buffers(int width, int height, int min_side)
{
    if (width <= 0 || height <= 0)
        return;
    // The full picture is RGB888, 24 bits per pixel.
    prepare_recycled(row_bytes_of(width, 24) * std::size_t(height));
    // The halves, as BandedFrame and finish_frame make them: RGB32 while both sides allow one.
    while (width >= 2 * min_side && height >= 2 * min_side) {
        width /= 2;
        height /= 2;
        prepare_recycled(row_bytes_of(width, 32) * std::size_t(height));
    }
}

BandedFrame::BandedFrame(int width, int height, int min_side)
    : _full(large_image(width, height, QImage::Format_RGB888, true)), _min_side(min_side)
{
    if (_full.isNull())
        return;
    _bits = _full.bits(); // before any copy is taken, so that it never detaches
    if (halves_further(_full, min_side)) {
        _half = large_image(width / 2, height / 2, QImage::Format_RGB32, true);
        // Without its first half the whole frame is null, so isNull reports the failure to the
        // caller.
        if (_half.isNull())
            _full = QImage();
        else
            _half_bits = _half.bits();
    }
}

int BandedFrame::band_rows() const
{
    // 2^18 = 262144 pixels per band, rounded down to an even count and at least 2. Width 4000
    // gives 65, then 64; width 300000 gives 0, then 2.
    return std::max(2, (1 << 18) / std::max(1, _full.width())) & ~1;
}

void BandedFrame::band_done(int r0, int r1)
{
    if (_half.isNull())
        return;
    // Uses the pointers saved in the constructor, so bands on several threads never call into the
    // QImages.
    const PixelRows from{_bits, _full.width(), _full.height(), _full.bytesPerLine()};
    const PixelRowsOut to{_half_bits, _half.width(), _half.height(),
                          _half.bytesPerLine()};
    // Because r0 is even, bands write disjoint half rows: rows 64..128 give half rows 32..64. With
    // a full height of 101, the last r1 / 2 = 50 equals the half height, so row 100 is left out,
    // as halve leaves it out.
    halve_rows(from, true, r0 / 2, std::min(r1 / 2, _half.height()), to);
}

ImageFrame BandedFrame::finish()
{
    ImageFrame frame;
    frame.full = _full;
    if (!_half.isNull())
        frame.halves.push_back(_half);
    return finish_frame(std::move(frame), _min_side);
}
