#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

// 8-bit RGB pixels as a PNG file, compressed with libdeflate at a fast level: the derived images
// of the image worker are temporary hand-over files, read back at once, where speed matters more
// than the last percent of size. Each row is stored with the "Sub" filter (difference from the
// pixel on the left), which costs one subtraction per byte and halves the size of photos.
// pixels: height rows of width * 3 bytes, row r at pixels + r * stride.

// The whole file in memory.
QByteArray encode_png_rgb(const std::uint8_t* pixels, int width, int height, std::ptrdiff_t stride,
                          int level = 1);

// Writes the file through a temporary file renamed at the end, so a failed write never leaves a
// cut file under the name. Returns the error text, or empty on success. Big buffers are kept per
// thread between calls.
QString write_png_rgb(const QString& path, const std::uint8_t* pixels, int width, int height,
                      std::ptrdiff_t stride, int level = 1);
