/*
 * Finds which translation files are installed and picks an interface language and web pages from
 * them. global_lang_codes fixes the known codes and their indices. lang_id_of_file() turns a .qm
 * file name into an id and a code index. scan_installed_langs() gathers these from a folder, after
 * a leading "default" entry, and default_language() picks an id for a locale name from that list.
 * sites_for_language() maps the chosen id to its home and support pages.
 */
#include "pacore/state/languages.h"

#include <cstring>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtGlobal>

// Each code is also the source text of its language's name in the settings dialog ("Settings"
// context), marked here so that the translation tools find it.
const std::array<const char*, 41> global_lang_codes = {
    QT_TRANSLATE_NOOP("Settings", "en"), QT_TRANSLATE_NOOP("Settings", "ar"),
    QT_TRANSLATE_NOOP("Settings", "be"), QT_TRANSLATE_NOOP("Settings", "bg"),
    QT_TRANSLATE_NOOP("Settings", "ca"), QT_TRANSLATE_NOOP("Settings", "cs"),
    QT_TRANSLATE_NOOP("Settings", "da"), QT_TRANSLATE_NOOP("Settings", "de"),
    QT_TRANSLATE_NOOP("Settings", "el"), QT_TRANSLATE_NOOP("Settings", "eo"),
    QT_TRANSLATE_NOOP("Settings", "es"), QT_TRANSLATE_NOOP("Settings", "et"),
    QT_TRANSLATE_NOOP("Settings", "fi"), QT_TRANSLATE_NOOP("Settings", "fr"),
    QT_TRANSLATE_NOOP("Settings", "hr"), QT_TRANSLATE_NOOP("Settings", "hu"),
    QT_TRANSLATE_NOOP("Settings", "is"), QT_TRANSLATE_NOOP("Settings", "it"),
    QT_TRANSLATE_NOOP("Settings", "iw"), QT_TRANSLATE_NOOP("Settings", "ja"),
    QT_TRANSLATE_NOOP("Settings", "ko"), QT_TRANSLATE_NOOP("Settings", "lt"),
    QT_TRANSLATE_NOOP("Settings", "lv"), QT_TRANSLATE_NOOP("Settings", "mk"),
    QT_TRANSLATE_NOOP("Settings", "nl"), QT_TRANSLATE_NOOP("Settings", "no"),
    QT_TRANSLATE_NOOP("Settings", "pl"), QT_TRANSLATE_NOOP("Settings", "pt"),
    QT_TRANSLATE_NOOP("Settings", "ro"), QT_TRANSLATE_NOOP("Settings", "ru"),
    QT_TRANSLATE_NOOP("Settings", "sh"), QT_TRANSLATE_NOOP("Settings", "sk"),
    QT_TRANSLATE_NOOP("Settings", "sl"), QT_TRANSLATE_NOOP("Settings", "sq"),
    QT_TRANSLATE_NOOP("Settings", "sr"), QT_TRANSLATE_NOOP("Settings", "sv"),
    QT_TRANSLATE_NOOP("Settings", "th"), QT_TRANSLATE_NOOP("Settings", "tr"),
    QT_TRANSLATE_NOOP("Settings", "uk"), QT_TRANSLATE_NOOP("Settings", "vn"),
    QT_TRANSLATE_NOOP("Settings", "zh")};

const char* const info_update_site_address = "https://pallisto.example.org/update/";

namespace {

// A linear search over the code table: the position found is the code index, and a code not in the
// table gives -1.
int code_index_of(const QString& code)
{
    for (size_t i = 0; i < global_lang_codes.size(); ++i)
        if (code == QLatin1String(global_lang_codes[i]))
            return static_cast<int>(i);
    return -1;
}

} // namespace

QString lang_id_of_file(const QString& file_name, int* code_index)
{
    static const QRegularExpression separators(QStringLiteral("[._-]"));
    // The first piece before any '.', '_' or '-' must be a known code. For example, "de_DE.qm"
    // splits into de, DE and qm, which gives code index 7 and the id "de_DE", the name without its
    // last three characters.
    const QStringList pieces = file_name.split(separators, Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return QString();
    const int index = code_index_of(pieces.first().trimmed());
    // Names shorter than three characters are refused, since the id drops a three-character ".qm"
    // ending.
    if (index < 0 || file_name.size() < 3)
        return QString();
    if (code_index)
        *code_index = index;
    return file_name.left(file_name.size() - 3);
}

std::vector<InstalledLang> scan_installed_langs(const QString& langs_dir)
{
    // The "default" entry always comes first, so the list is never empty.
    std::vector<InstalledLang> langs{{default_lang_index, QStringLiteral("default")}};
    QDir dir(langs_dir);
    // A missing folder is created here, which is why a caller that must not write checks for the
    // folder first.
    if (!dir.exists())
        QDir().mkpath(langs_dir);
    // Unsorted keeps the folder's own listing order.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo& info : files) {
        // Only files whose last suffix is qm count. A name whose first piece is not a known code
        // gives an empty id and is skipped.
        if (!info.isFile() || info.suffix() != QLatin1String("qm"))
            continue;
        int index = -1;
        const QString id = lang_id_of_file(info.fileName(), &index);
        if (!id.isEmpty())
            langs.push_back({index, id});
    }
    return langs;
}

QString default_language(const QString& locale_name, const std::vector<InstalledLang>& installed)
{
    auto is_installed = [&](const QString& id) {
        for (const InstalledLang& lang : installed)
            if (lang.id == id)
                return true;
        return false;
    };
    // "C" and "POSIX" name no language: they are the English of a system left unset.
    const QString lower = locale_name.toLower();
    // "c" is shorter than two characters, so both unset names give no candidate.
    const bool named = lower.size() >= 2 && lower != QLatin1String("posix");
    const QString candidate = named ? lower.left(2) : QString();
    // Only an exact id match counts: an installed "de_DE.qm" has the id "de_DE", so a "de" locale
    // does not pick it.
    if (!candidate.isEmpty() && is_installed(candidate))
        return candidate;
    // A reader of Japanese or Korean gets the Chinese interface, as the splash and the title do;
    // every other reader is better served by English than by a script they may not read.
    const bool cjk = candidate == QLatin1String("ja") || candidate == QLatin1String("ko");
    if (cjk && is_installed(QStringLiteral("zh")))
        return QStringLiteral("zh");
    // With no English file installed either, the built-in "default" is returned.
    return is_installed(QStringLiteral("en")) ? QStringLiteral("en") : QStringLiteral("default");
}

SiteAddresses sites_for_language(const QString& lang)
{
    // Chinese has its own home and support pages. Six other codes get their own home page with the
    // shared support page, and every other id, "default" included, gets the English pages.
    if (lang == QLatin1String("zh"))
        return {QStringLiteral("https://pallisto.example.org/zh/"),
                QStringLiteral("https://pallisto.example.org/zh/support/")};
    static const char* const own_pages[] = {"eo", "ru", "ja", "fr", "de", "es"};
    for (const char* code : own_pages)
        if (lang == QLatin1String(code))
            return {QStringLiteral("https://pallisto.example.org/%1/").arg(lang),
                    QStringLiteral("https://pallisto.example.org/support/")};
    return {QStringLiteral("https://pallisto.example.org/en/"),
            QStringLiteral("https://pallisto.example.org/support/")};
}
