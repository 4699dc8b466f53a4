#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <QImage>
#include <QMetaType>

#include "pacore/color/color_array.h"
#include "pacore/image/pixel_rows.h"

// A derived image as the image view paints it: the full picture in 8-bit RGB, shared and never
// written again, and halved copies in the painter's native 32-bit format down to a small size, so
// that a paint scales from the level just above the drawn size and its cost follows the view's
// pixels, not the picture's. Frames are made on the worker thread and handed to the view by
// value: the pictures are implicitly shared, never copied.
struct ImageFrame
{
    QImage full;                // RGB888
    std::vector<QImage> halves; // RGB32, each half the size of the one before (the first of full)

    bool isNull() const { return full.isNull(); }
    // The bytes the frame's pictures hold.
    std::size_t bytes() const;
};
Q_DECLARE_METATYPE(ImageFrame)

// An RGB888 image over the pixels of an array that nobody writes any more: the image keeps the
// array alive and reads it in place (a writer of the image gets its own copy).
QImage shared_rgb_image(std::shared_ptr<const RgbArray> pixels);

// The rows of a picture, for the row functions of pixel_rows.h.
PixelRows rows_of(const QImage& picture);

// A blank picture (its pixels not initialised) whose buffer is a large buffer when it is large:
// see large_buffer.h. A null image when there is no memory for it. A recycled picture may hold
// the leftovers of an earlier one: for pictures written whole before anyone reads them.
QImage large_image(int width, int height, QImage::Format format, bool recycled = false);

// The frame of a full RGB888 picture: halves by 2 x 2 averages (rounded) until a side falls below
// 2 * min_side.
ImageFrame make_frame(const QImage& full_rgb888, int min_side = 96);

// Readies recycled buffers (large_buffer.h) for the pictures of one BandedFrame of this size, its
// full picture and each half, with their pages in memory: for idle time, so that the next derived
// picture is written into memory already in place rather than into fresh pages.
void prepare_frame_buffers(int width, int height, int min_side = 96);

// A frame made while its full picture is written band by band (top to bottom or in any order,
// from several threads): each band's rows make their part of the first half at once, while they
// are in the cache; the smaller halves follow at the end. The same pictures as make_frame.
class BandedFrame
{
public:
    // An RGB888 picture of that size, not yet written (null when there is no memory for it).
    BandedFrame(int width, int height, int min_side = 96);

    bool isNull() const { return _full.isNull(); }
    // Rows of the full picture, to be written.
    uchar* row(int y) const { return _bits + std::ptrdiff_t(y) * _full.bytesPerLine(); }
    std::ptrdiff_t stride() const { return _full.bytesPerLine(); }
    // Band height for bands that start on even rows and cover about a quarter of a megapixel.
    int band_rows() const;

    // Rows [r0, r1) of the full picture are written; r0 is a multiple of band_rows().
    void band_done(int r0, int r1);
    // The frame, once every row is written.
    ImageFrame finish();

private:
    QImage _full;
    uchar* _bits = nullptr;
    QImage _half; // the first half, or null when the picture is too small for one
    uchar* _half_bits = nullptr;
    int _min_side;
};
