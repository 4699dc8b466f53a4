/*
 * Builds the program's display texts: the test that picks Chinese forms, the main window title and
 * the about box's HTML. window_title shortens the shared version string and fills a translatable
 * "{} ({})" pattern with the title and a port text. about_html passes each translated about entry,
 * with the Args constants chosen by is_cjk_language, to fill_places and wraps the results in HTML
 * paragraphs.
 */
#include "pacore/state/app_info.h"

#include <QCoreApplication>
#include <QStringList>

#include "pacore/state/args.h"
#include "pacore/fill_places.h"

namespace app_info {

bool is_cjk_language(const QString& lang)
{
    // Only the first two letters count, so "zh_CN", "ZH" and "ja-JP" all match; a shorter or empty
    // id matches none.
    const QString head = lang.left(2).toLower();
    return head == QLatin1String("zh") || head == QLatin1String("ja") ||
           head == QLatin1String("ko");
}

namespace {

// "v2.8.27-x2d3s3-pre" -> "v2.8.27-pre": the release and the suffix, without the format numbers.
QString short_version(const QString& version)
{
    const QStringList pieces = version.split(QLatin1Char('-'));
    // With fewer than three dash-separated pieces there is no suffix, so the version stays whole;
    // pieces after the third are dropped.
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
    // The translation may move or drop the placeholders: without any "{}" the bare title is
    // returned, and without a second one the port is left out.
    QString format = QCoreApplication::translate("Pallisto", "{} ({})");
    const int first = format.indexOf(QLatin1String("{}"));
    if (first < 0)
        return title;
    format.replace(first, 2, title);
    // The search starts after the inserted title, so a "{}" inside the title is never taken for
    // the port's place. With "{} ({})" and the 20-character "Pallisto v2.8.27-pre", the second
    // "{}" is found at 22.
    const int second = format.indexOf(QLatin1String("{}"), first + title.size());
    if (second >= 0)
        format.replace(second, 2, port_text);
    return format;
}

QString about_html(const QStringList& texts, const QString& lang, const QString& qt_built,
                   const QString& qt_running)
{
    // QStringList::value gives an empty string past the list's end, so a short list yields empty
    // lines instead of failing.
    const auto text = [&texts](AboutText index) { return texts.value(int(index)); };
    const bool cjk = is_cjk_language(lang);
    const QString heading = cjk ? QStringLiteral("Pallisto") + QString::fromUtf8("（调色板软件）")
                                : QStringLiteral("Pallisto (Color Palette Generator)");
    const QString br = QStringLiteral("<br/>");
    QString content = QStringLiteral("<h2>") + heading +
                      QStringLiteral("</h2><hr/><p style='line-height:150%;'>");
    content +=
        fill_places(text(AboutVersion), {cjk ? Args::info_version_zh : Args::info_version_en}) + br;
    content +=
        fill_places(text(AboutAuthor), {cjk ? Args::info_author_zh : Args::info_author_en}) + br;
    content += fill_places(text(AboutUpdate), {cjk ? Args::info_date_zh : Args::info_date_en}) + br;
    content += text(AboutRights);
    content += QStringLiteral("</p><hr/><p style='line-height:130%;'>");
    content += text(AboutLicence) + br + text(AboutArtLicence) + br + text(AboutFont) + br;
    content += fill_places(text(AboutQt), {qt_built, qt_running});
    // "default" is the untranslated English interface, not a language starting with "de".
    const QString head = lang.left(2).toLower();
    // The note appears for ids such as "fr" or "ja", but not for "default", "en_US" or "zh_TW".
    if (lang != QLatin1String("default") && head != QLatin1String("zh") &&
        head != QLatin1String("en"))
        content += br + text(AboutMachineNote);
    content += QStringLiteral("</p>");
    return QStringLiteral("<html><body>") + content + QStringLiteral("</body></html>");
}

} // namespace app_info
