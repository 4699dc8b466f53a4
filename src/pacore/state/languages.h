#pragma once

#include <array>
#include <utility>
#include <vector>

#include <QString>

// The 41 language codes that translation files may carry, index 0 ("en") to 40 ("zh"); index 41
// stands for "default", the untranslated English interface.
extern const std::array<const char*, 41> global_lang_codes;
constexpr int default_lang_index = 41;

// One installed language: the index of its code in global_lang_codes (41 for "default") and its
// id, the translation file's name without ".qm" ("zh", "pt_BR").
struct InstalledLang
{
    int code_index;
    QString id;

    bool operator==(const InstalledLang& other) const
    {
        return code_index == other.code_index && id == other.id;
    }
};

// The installed languages: (41, "default") first, then one entry per regular *.qm file of
// `langs_dir` whose name starts with a known code, in the folder's listing order. Creates the
// folder when it is missing.
std::vector<InstalledLang> scan_installed_langs(const QString& langs_dir);

// The language id that a translation file name gives, or an empty text when its first piece (split
// at ".", "_" and "-") is no known code; `code_index` receives the code's index.
QString lang_id_of_file(const QString& file_name, int* code_index);

// The default language: the first two letters of `locale_name` (lower-cased) when installed;
// otherwise "zh" for a Japanese or Korean locale when installed; otherwise English: "en" when
// installed, else "default". "C", "POSIX" and names shorter than two letters name no language.
QString default_language(const QString& locale_name, const std::vector<InstalledLang>& installed);

// The web addresses shown for a display language.
struct SiteAddresses
{
    QString main_site; // home page
    QString aucc_site; // support page
};
SiteAddresses sites_for_language(const QString& lang);
extern const char* const info_update_site_address;
