#include "wgets/splash.h"

#include <string>
#include <utility>

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPixmap>

#include <nlohmann/json.hpp>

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

} // namespace

ZTSplash::ZTSplash(const QString& resource_dir, const SysArgv& sys_argv)
    : _language(choose_language(sys_argv.lang, QLocale::system().name(), resource_dir))
{
    QImage picture(QStringLiteral(":/images/images/design_%1.png").arg(_language));
    // The picture is drawn for high-density screens and shown at half its pixel size. Set on the
    // image, which is then handed over whole: a pixmap loaded from the file is shared with the
    // pixmap cache, and changing its ratio would copy all six megabytes.
    picture.setDevicePixelRatio(2.0);
    setPixmap(QPixmap::fromImage(std::move(picture)));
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
