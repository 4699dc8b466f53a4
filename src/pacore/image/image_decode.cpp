#include "pacore/image/image_decode.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

QString check_image_size(long long width, long long height)
{
    if (width <= 0 || height <= 0) {
        return QStringLiteral("The image is empty (%1 x %2 pixels).").arg(width).arg(height);
    }
    if (width > max_image_pixels / height) {
        return QStringLiteral("The image is too large: %1 x %2 pixels, more than the limit of %3 "
                              "pixels.")
            .arg(width)
            .arg(height)
            .arg(max_image_pixels);
    }
    return QString();
}

QByteArray sniff_image_format(const QByteArray& head)
{
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (head.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (head.startsWith("BM") && head.size() >= 26)
        return "bmp";
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return "tiff";
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return "webp";
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return "gif";
    return QByteArray();
}

int count_jpeg_scans(const QByteArray& bytes, int stop_after)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 4 || b[0] != 0xff || b[1] != 0xd8)
        return 0;
    int scans = 0;
    qsizetype i = 2;
    while (i + 1 < n && scans < stop_after) {
        if (b[i] != 0xff) { // entropy-coded data or garbage: look for the next marker
            ++i;
            continue;
        }
        const unsigned char m = b[i + 1];
        if (m == 0xff) { // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (m == 0x00 || (m >= 0xd0 && m <= 0xd7) || m == 0x01) // stuffing, restarts, TEM
            continue;
        if (m == 0xd9) // end of image
            break;
        if (i + 1 >= n)
            break;
        const qsizetype length = (qsizetype(b[i]) << 8) | b[i + 1];
        if (length < 2)
            break;
        if (m == 0xda)
            ++scans;
        i += length;
    }
    return scans;
}

namespace {

// Reads a buffer until the decoding is cancelled; then every read fails, which ends the decoder.
class CancellableBuffer : public QBuffer
{
public:
    explicit CancellableBuffer(const DecodeCancel& cancelled) : _cancelled(cancelled) {}

protected:
    qint64 readData(char* data, qint64 max) override
    {
        if (_cancelled && _cancelled())
            return -1;
        return QBuffer::readData(data, max);
    }

private:
    const DecodeCancel& _cancelled;
};

DecodedImage decode_from(const QByteArray& bytes, const DecodeCancel& cancelled)
{
    const QByteArray format = sniff_image_format(bytes.left(32));
    if (format.isEmpty()) {
        return {QImage(), QStringLiteral("The file is not a PNG, BMP, JPEG, TIFF, WebP or GIF "
                                         "image.")};
    }
    if (format == "jpeg" && count_jpeg_scans(bytes) > max_jpeg_scans) {
        return {QImage(), QStringLiteral("The JPEG file has more than %1 scans; encoders write "
                                         "about ten.")
                              .arg(max_jpeg_scans)};
    }
    CancellableBuffer device(cancelled);
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        return {QImage(), QStringLiteral("The file is not an image of a known format.")};
    }
    // The header's claim is checked before any pixel is allocated: a small file can claim a
    // huge image.
    const QSize claimed = reader.size();
    if (!claimed.isValid()) {
        return {QImage(), QStringLiteral("The image size cannot be read from the file.")};
    }
    QString refusal = check_image_size(claimed.width(), claimed.height());
    if (!refusal.isEmpty()) {
        return {QImage(), refusal};
    }
    QImage image;
    const bool read = reader.read(&image);
    if (cancelled && cancelled()) {
        return {QImage(), QStringLiteral("Decoding was cancelled.")};
    }
    if (!read || image.isNull()) {
        return {QImage(),
                QStringLiteral("The image cannot be decoded: %1").arg(reader.errorString())};
    }
    // A decoder may still deliver another size than its header said (a rotated or scaled frame).
    refusal = check_image_size(image.width(), image.height());
    if (!refusal.isEmpty()) {
        return {QImage(), refusal};
    }
    return {image, QString()};
}

} // namespace

DecodedImage decode_image_data(const QByteArray& bytes, const DecodeCancel& cancelled)
{
    return decode_from(bytes, cancelled);
}

DecodedImage decode_image_file(const QString& path, const DecodeCancel& cancelled)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {QImage(), QStringLiteral("The file cannot be read: %1").arg(file.errorString())};
    }
    // Read whole, so that the format and the scans are told before a decoder sees the data.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return {QImage(), QStringLiteral("The file cannot be read: %1").arg(file.errorString())};
    }
    return decode_from(bytes, cancelled);
}
