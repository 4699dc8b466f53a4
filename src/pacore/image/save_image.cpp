/*
 * Encodes the image in memory in the format named by the path's suffix, then hands the bytes to
 * save_file. A null image or a failed encoding returns the message, and the disk is not touched.
 */
#include "pacore/image/save_image.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include "pacore/save_file.h"

std::optional<QString> save_image_file(const QString& path, const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (image.isNull() || !image.save(&buffer, format.constData()))
        return QStringLiteral("The picture cannot be written as %1.").arg(QFileInfo(path).suffix());
    return save_file(path, bytes);
}
