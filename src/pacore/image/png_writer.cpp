/*
 * Encodes 8-bit RGB rows as a PNG made of the signature, IHDR, one IDAT and IEND, either into a
 * QByteArray or into a file through QSaveFile. Each row gets the Sub filter, and libdeflate
 * compresses the whole filtered image into one zlib stream, using buffers and a compressor kept
 * per thread. emit_png builds every chunk frame first, then passes each piece to a write callback
 * in file order, so the two public functions differ only in their callback and how they report
 * errors.
 */
#include "pacore/image/png_writer.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include <QSaveFile>

#include <libdeflate.h>

namespace {

struct CompressorDeleter
{
    // Lets unique_ptr free the compressor with libdeflate's own function.
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Buffers and a compressor kept per thread: a category writes seven images of the same size, and
// fresh buffers of that size would page-fault on every file.
struct PngScratch
{
    std::vector<std::uint8_t> filtered;
    std::vector<std::uint8_t> compressed;
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
    // Level the compressor was allocated for; -1 never matches a requested level, so the first
    // call allocates one.
    int level = -1;
};

PngScratch& scratch()
{
    // resize keeps capacity, so later images of the same or smaller size reuse this memory without
    // new allocations.
    thread_local PngScratch s;
    return s;
}

void put_u32(std::uint8_t* p, std::uint32_t v)
{
    // PNG stores integers big-endian.
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// Length, type, then (after the data) the CRC of type and data.
struct ChunkFrame
{
    std::uint8_t head[8];
    std::uint8_t tail[4];
};

// The CRC covers the type and data but not the length; for IEND (size 0) it covers the four type
// bytes only.
ChunkFrame chunk_frame(const char type[4], const std::uint8_t* data, std::size_t size)
{
    ChunkFrame f;
    put_u32(f.head, static_cast<std::uint32_t>(size));
    std::memcpy(f.head + 4, type, 4);
    std::uint32_t crc = libdeflate_crc32(0, f.head + 4, 4);
    if (size > 0) { // libdeflate restarts the CRC for a null buffer
        crc = libdeflate_crc32(crc, data, size);
    }
    put_u32(f.tail, crc);
    return f;
}

// Filters and compresses into the thread's scratch; returns the size of the zlib stream, or 0.
std::size_t compress_rows(PngScratch& s, const std::uint8_t* pixels, int width, int height,
                          std::ptrdiff_t stride, int level)
{
    // Each row is one filter-type byte plus its pixels; for width 4 and height 2 that is 13 * 2 =
    // 26 bytes.
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 3;
    const std::size_t total = (row_bytes + 1) * static_cast<std::size_t>(height);
    s.filtered.resize(total);
    std::uint8_t* out = s.filtered.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + y * stride;
        *out++ = 1; // Sub
        std::memcpy(out, row, row_bytes < 3 ? row_bytes : 3);
        // Sub filter: each byte minus the same channel of the pixel before, wrapping mod 256, with
        // the first pixel kept raw; 10,20,30,12,25,29 becomes 10,20,30,2,5,255.
        for (std::size_t i = 3; i < row_bytes; ++i) {
            out[i] = static_cast<std::uint8_t>(row[i] - row[i - 3]);
        }
        out += row_bytes;
    }
    // Reallocates only when the level changes.
    if (!s.compressor || s.level != level) {
        s.compressor.reset(libdeflate_alloc_compressor(level));
        s.level = level;
        if (!s.compressor) {
            return 0;
        }
    }
    // Sizes the output to the bound so the stream fits; libdeflate returns 0 when it does not,
    // which callers treat as failure.
    s.compressed.resize(libdeflate_zlib_compress_bound(s.compressor.get(), total));
    return libdeflate_zlib_compress(s.compressor.get(), s.filtered.data(), total,
                                    s.compressed.data(), s.compressed.size());
}

std::array<std::uint8_t, 13> header_data(int width, int height)
{
    std::array<std::uint8_t, 13> ihdr{};
    put_u32(ihdr.data(), static_cast<std::uint32_t>(width));
    put_u32(ihdr.data() + 4, static_cast<std::uint32_t>(height));
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 2;  // truecolor RGB
    ihdr[10] = 0; // deflate
    ihdr[11] = 0; // adaptive filtering
    ihdr[12] = 0; // no interlace
    return ihdr;
}

const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Calls write(bytes, size) for every piece of the file in order; stops at the first false.
template <typename Write>
QString emit_png(const std::uint8_t* pixels, int width, int height, std::ptrdiff_t stride,
                 int level, Write write)
{
    if (width <= 0 || height <= 0 || !pixels) {
        return QStringLiteral("There is no image to write.");
    }
    PngScratch& s = scratch();
    const std::size_t idat_size = compress_rows(s, pixels, width, height, stride, level);
    // A chunk length must fit in 31 bits.
    if (idat_size == 0 || idat_size > 0x7fffffffu) {
        return QStringLiteral("The image could not be compressed.");
    }
    const auto ihdr = header_data(width, height);
    const ChunkFrame ihdr_frame = chunk_frame("IHDR", ihdr.data(), ihdr.size());
    const ChunkFrame idat_frame = chunk_frame("IDAT", s.compressed.data(), idat_size);
    const ChunkFrame iend_frame = chunk_frame("IEND", nullptr, 0);
    // The && chain stops at the first write that returns false, leaving the later pieces
    // unwritten.
    const bool ok = write(signature, 8) && write(ihdr_frame.head, 8) && write(ihdr.data(), 13) &&
                    write(ihdr_frame.tail, 4) && write(idat_frame.head, 8) &&
                    write(s.compressed.data(), idat_size) && write(idat_frame.tail, 4) &&
                    write(iend_frame.head, 8) && write(iend_frame.tail, 4);
    // write_png_rgb recognises this exact text to tell a failed write from other errors.
    return ok ? QString() : QStringLiteral("write failed");
}

} // namespace

QByteArray encode_png_rgb(const std::uint8_t* pixels, int width, int height, std::ptrdiff_t stride,
                          int level)
{
    QByteArray out;
    const QString error =
        emit_png(pixels, width, height, stride, level, [&](const void* data, std::size_t size) {
            // Appending to memory cannot report failure, so the callback always returns true.
            out.append(static_cast<const char*>(data), static_cast<int>(size));
            return true;
        });
    return error.isEmpty() ? out : QByteArray();
}

QString write_png_rgb(const QString& path, const std::uint8_t* pixels, int width, int height,
                      std::ptrdiff_t stride, int level)
{
    // QSaveFile writes to a temporary file and replaces the path only on commit; cancelWriting
    // discards the partial output.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    }
    QString error =
        emit_png(pixels, width, height, stride, level, [&](const void* data, std::size_t size) {
            return file.write(static_cast<const char*>(data), static_cast<qint64>(size)) ==
                   static_cast<qint64>(size);
        });
    if (!error.isEmpty()) {
        file.cancelWriting();
        // Turns the bare write failure into a message with the path and the device's error text;
        // other messages pass through unchanged.
        return error == QLatin1String("write failed")
                   ? QStringLiteral("Could not write %1: %2").arg(path, file.errorString())
                   : error;
    }
    // QSaveFile in Qt 5 renames even after a failed final flush: flush and check first.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    }
    // Commit renames the temporary file over the path, and its failure is reported the same way.
    if (!file.commit()) {
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    }
    return QString();
}
