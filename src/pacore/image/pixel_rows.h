#pragma once

#include <cstddef>
#include <cstdint>

#include "pacore/color/color_array.h"
#include "pacore/image/edges.h"

// Row by row work on whole pictures held in memory as rows of pixels (an RgbArray, a QImage's
// lines): edge maps, their combination and channel images without padded copies, and the halved
// pictures of a frame. Each function does the rows [r0, r1) of its result, so that callers can
// split a picture into bands that stay in the cache and share them among threads; the results are
// the same bytes as the whole-array functions of edges.h and make_frame give.
//
// Where the processor has AVX2 the loops run compiled for it (unless Color::set_array_code asks
// for the portable code); both give the same bytes.

// Read-only rows of 8-bit RGB (3 bytes a pixel) or 32-bit (4 bytes, RGB32 of QImage) pixels.
struct PixelRows
{
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0; // bytes from one row to the next

    const std::uint8_t* row(int y) const { return data + std::ptrdiff_t(y) * stride; }
};

// Rows written.
struct PixelRowsOut
{
    std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;

    std::uint8_t* row(int y) const { return data + std::ptrdiff_t(y) * stride; }
};

PixelRows rows_of(const RgbArray& a);
PixelRowsOut rows_to_write(RgbArray& a);

// Rows [r0, r1) of the edge map of an RGB picture of at least 2 x 2 pixels, with the mirror
// border of pad_mirror: the bytes of rgb_edge(pad_mirror(src)). out has src's size.
void rgb_edge_rows(const PixelRows& src, EdgeAxis axis, int r0, int r1, const PixelRowsOut& out);

// Rows [r0, r1) of final_edge(a, b); a, b and out of one size.
void final_edge_rows(const PixelRows& a, const PixelRows& b, int r0, int r1,
                     const PixelRowsOut& out);

// Rows [r0, r1) of split_rgb_channel(src, channel) for channel 0..6.
void split_rgb_rows(const PixelRows& src, int channel, int r0, int r1, const PixelRowsOut& out);

// Rows [r0, r1) of the half of a picture: each pixel of `half` (RGB32) the rounded 2 x 2 average of
// src (3 bytes a pixel when rgb888, else RGB32); half is src's size halved, rounded down.
void halve_rows(const PixelRows& src, bool rgb888, int r0, int r1, const PixelRowsOut& half);

// Rows [r0, r1) of split_hsv_channel(rgb2hsv_array(src), channel) for channel 1..6, from tables of
// the conversion's round trip, without converting the pixels.
void hsv_channel_rows(const PixelRows& src, int channel, int r0, int r1, const PixelRowsOut& out);

// Builds the tables of the HSV functions here now, once per run (about 20 ms), rather than when
// the first HSV picture is made: for idle time.
void prepare_hsv_tables();

// The HSV of n 8-bit RGB pixels (3 bytes each) as three planes of n floats: the same floats as
// Color::rgb2hsv_pixels gives, from tables.
void hsv_planes_row(const std::uint8_t* rgb, std::size_t n, float* h, float* s, float* v);

// Rows [r0, r1) of the HSV edge map of an RGB picture of at least 2 x 2 pixels: the bytes of
// hsv_edge(pad_mirror(rgb2hsv_array(src))). out has src's size.
void hsv_edge_rows(const PixelRows& src, EdgeAxis axis, int r0, int r1, const PixelRowsOut& out);
