#include "pacore/image/frame.h"

#include <cstdint>
#include <limits>
#include <new>

#include "pacore/large_buffer.h"
#include "pacore/parallel.h"

std::size_t ImageFrame::bytes() const
{
    std::size_t n = std::size_t(full.sizeInBytes());
    for (const QImage& half : halves)
        n += std::size_t(half.sizeInBytes());
    return n;
}

namespace {

void release_array(void* info)
{
    delete static_cast<std::shared_ptr<const RgbArray>*>(info);
}

void release_buffer(void* info)
{
    delete static_cast<LargeBuffer*>(info);
}

// 2 x 2 averages of a 3- or 4-byte-per-pixel picture into RGB32.
QImage halve(const QImage& src)
{
    const int w = src.width() / 2;
    const int h = src.height() / 2;
    QImage out = large_image(w, h, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    const int step = src.format() == QImage::Format_RGB888 ? 3 : 4;
    // RGB32 keeps blue, green, red in memory order on little-endian machines; read through qRgb
    // so that both layouts work.
    const bool rgb888 = step == 3;
    run_split(
        std::size_t(h),
        [&](std::size_t begin, std::size_t end) {
            for (std::size_t y = begin; y < end; ++y) {
                const uchar* a = src.constScanLine(int(2 * y));
                const uchar* b = src.constScanLine(int(2 * y + 1));
                auto* o = reinterpret_cast<QRgb*>(out.scanLine(int(y)));
                for (int x = 0; x < w; ++x) {
                    const uchar* p = a + 2 * x * step;
                    const uchar* q = b + 2 * x * step;
                    unsigned c[3];
                    for (int k = 0; k < 3; ++k)
                        c[k] = (unsigned(p[k]) + p[k + step] + q[k] + q[k + step] + 2) / 4;
                    o[x] = rgb888 ? qRgb(int(c[0]), int(c[1]), int(c[2]))
                                  : (0xff000000u | (c[2] << 16) | (c[1] << 8) | c[0]);
                }
            }
        },
        256);
    return out;
}

} // namespace

QImage shared_rgb_image(std::shared_ptr<const RgbArray> pixels)
{
    if (!pixels || pixels->empty())
        return QImage();
    const RgbArray& a = *pixels;
    auto* keep = new std::shared_ptr<const RgbArray>(std::move(pixels));
    return QImage(a.data.data(), a.width, a.height, std::ptrdiff_t(a.width) * 3,
                  QImage::Format_RGB888, release_array, keep);
}

QImage large_image(int width, int height, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (width <= 0 || height <= 0 || depth <= 0 || format == QImage::Format_Invalid)
        return QImage();
    // Rows start on 32-bit boundaries, as in every QImage.
    const std::size_t row_bytes = (std::size_t(width) * std::size_t(depth) + 31) / 32 * 4;
    if (row_bytes > std::size_t(std::numeric_limits<int>::max()))
        return QImage();
    LargeBuffer* buffer = nullptr;
    try {
        buffer = new LargeBuffer(row_bytes * std::size_t(height));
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
    const QImage* last = &frame.full;
    while (!last->isNull() && last->width() >= 2 * min_side && last->height() >= 2 * min_side) {
        frame.halves.push_back(halve(*last));
        last = &frame.halves.back();
    }
    return frame;
}
