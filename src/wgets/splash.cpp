#include "wgets/splash.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QResource>

#include <nlohmann/json.hpp>
#include <png.h>
#include <sys/mman.h>

#include "pacore/json_depth.h"
#include "pacore/state/app_info.h"

namespace {

// The "lang" text of settings.json in the resource folder, "" when unreadable or absent.
QString resource_settings_lang(const QString& resource_dir)
{
    QFile file(resource_dir + QStringLiteral("/settings.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray data = file.readAll();
    if (!json_nesting_within(data))
        return QString();
    const auto json = nlohmann::ordered_json::parse(data.cbegin(), data.cend(), nullptr, false);
    if (!json.is_object())
        return QString();
    const auto it = json.find("lang");
    if (it == json.end() || !it->is_string())
        return QString();
    return QString::fromStdString(it->get<std::string>());
}

// A pixel buffer for `picture`'s decoding. Its six megabytes would take about 1500 page faults,
// a good part of the decoding time on some machines; in 2 MB pages where the kernel offers them
// on request it takes three. Freed with std::free when the image goes.
QImage new_picture(int width, int height, QImage::Format format)
{
    constexpr size_t huge_page = size_t(2) << 20;
    const qsizetype line = qsizetype(width) * 4;
    const size_t bytes = size_t(line) * size_t(height);
    if (width <= 0 || height <= 0 || bytes / size_t(height) != size_t(line))
        return QImage();
    const size_t rounded = (bytes + huge_page - 1) / huge_page * huge_page;
    void* pixels = std::aligned_alloc(huge_page, rounded);
    if (!pixels)
        return QImage();
    madvise(pixels, rounded, MADV_HUGEPAGE);
    return QImage(static_cast<uchar*>(pixels), width, height, line, format, std::free, pixels);
}

QString picture_path(const QString& language)
{
    return QStringLiteral(":/images/images/design_%1.png").arg(language);
}

} // namespace

ZTSplash::ZTSplash(const QString& resource_dir, const SysArgv& sys_argv)
    : ZTSplash(choose_language(sys_argv.lang, QLocale::system().name(), resource_dir), QImage())
{
}

ZTSplash::ZTSplash(const QString& language, QImage picture) : _language(language)
{
    if (picture.isNull())
        picture = decode_picture(picture_file(_language));
    if (picture.isNull())
        picture = QImage(picture_path(_language));
    // The picture is drawn for high-density screens and shown at half its pixel size. Set on the
    // image, which is then handed over whole: the pixmap takes its pixels without a copy.
    picture.setDevicePixelRatio(2.0);
    setPixmap(QPixmap::fromImage(std::move(picture)));
}

QByteArray ZTSplash::picture_file(const QString& language)
{
    const QResource resource(picture_path(language));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return QByteArray();
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                   int(resource.size()));
}

QImage ZTSplash::decode_picture(const QByteArray& png)
{
    png_image file;
    std::memset(&file, 0, sizeof file);
    file.version = PNG_IMAGE_VERSION;
    if (png.isEmpty() ||
        !png_image_begin_read_from_memory(&file, png.constData(), size_t(png.size())))
        return QImage();
    const bool alpha = (file.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // QImage's 32-bit formats are 0xAARRGGBB words; an opaque picture needs no alpha channel.
    file.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage picture = new_picture(int(file.width), int(file.height),
                                 alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (picture.isNull() ||
        !png_image_finish_read(&file, nullptr, picture.bits(), picture.bytesPerLine(), nullptr)) {
        png_image_free(&file);
        return QImage();
    }
    return picture;
}

QString ZTSplash::choose_language(const QString& lang, const QString& system_locale,
                                  const QString& resource_dir)
{
    const QString zh = QStringLiteral("zh");
    const QString en = QStringLiteral("en");
    if (!lang.isEmpty())
        return app_info::is_cjk_language(lang) ? zh : en;
    if (system_locale.size() >= 2 && app_info::is_cjk_language(system_locale))
        return zh;
    return app_info::is_cjk_language(resource_settings_lang(resource_dir)) ? zh : en;
}

void ZTSplash::mousePressEvent(QMouseEvent*) {}

void ZTSplash::mouseDoubleClickEvent(QMouseEvent*) {}

void ZTSplash::mouseMoveEvent(QMouseEvent*) {}

void ZTSplash::enterEvent(QEvent*) {}
