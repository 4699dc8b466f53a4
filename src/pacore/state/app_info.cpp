#include "pacore/state/app_info.h"

#include <QCoreApplication>
#include <QStringList>

#include "pacore/state/args.h"

namespace app_info {

bool is_cjk_language(const QString& lang)
{
    const QString head = lang.left(2).toLower();
    return head == QLatin1String("zh") || head == QLatin1String("ja") ||
           head == QLatin1String("ko");
}

namespace {

// "v2.8.27-x2d3s3-pre" -> "v2.8.27-pre": the release and the suffix, without the format numbers.
QString short_version(const QString& version)
{
    const QStringList pieces = version.split(QLatin1Char('-'));
    if (pieces.size() < 3)
        return version;
    return pieces.at(0) + QLatin1Char('-') + pieces.at(2);
}

} // namespace

QString window_title(const QString& lang, std::optional<int> port)
{
    const bool cjk = is_cjk_language(lang);
    const QString title = QStringLiteral("Pallisto ") +
                          short_version(cjk ? Args::info_version_zh : Args::info_version_en);
    if (!port)
        return title;
    const QString port_text =
        (cjk ? QString::fromUtf8("端口：") : QStringLiteral("Port: ")) + QString::number(*port);
    QString format = QCoreApplication::translate("Pallisto", "{} ({})");
    const int first = format.indexOf(QLatin1String("{}"));
    if (first < 0)
        return title;
    format.replace(first, 2, title);
    const int second = format.indexOf(QLatin1String("{}"), first + title.size());
    if (second >= 0)
        format.replace(second, 2, port_text);
    return format;
}

} // namespace app_info
