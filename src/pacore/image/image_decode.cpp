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

namespace {

DecodedImage decode_from(QIODevice& device)
{
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    reader.setDecideFormatFromContent(true);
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
    if (!reader.read(&image) || image.isNull()) {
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

DecodedImage decode_image_data(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decode_from(buffer);
}

DecodedImage decode_image_file(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {QImage(), QStringLiteral("The file cannot be read: %1").arg(file.errorString())};
    }
    return decode_from(file);
}
