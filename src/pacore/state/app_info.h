#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// The program's information texts, kept in one place so that the help text, the version line,
// the window title and later the about box agree. The version text "v" release "-x" X "d" D "s" S
// "-" suffix carries the format numbers of the settings file (X), depot (D) and set (S) documents.
namespace app_info {

// The version, date and author texts are the shared state's (Args::info_version_en, ...).
inline constexpr const char* name = "Pallisto";

// Values of our own choosing, meant to be replaced by the project's real ones.
inline constexpr const char* main_site = "the Pallisto project home page";
inline constexpr const char* rights_heading = "COPYRIGHT:";
inline constexpr const char* rights_notice = "Copyright (C) 2023 The Pallisto developers.";

// True when a language id asks for the Chinese forms of texts: its first two letters,
// lower-cased, are "zh", "ja" or "ko".
bool is_cjk_language(const QString& lang);

// The main window title: "Pallisto v2.8.27-pre", or "Pallisto v2.8.27-预览版" for zh/ja/ko,
// with " (Port: N)" or " (端口：N)" appended when the local service listens on a port.
QString window_title(const QString& lang, std::optional<int> port);

// Indexes into the about box's translated texts (the main window's _info_descs).
enum AboutText
{
    AboutTitle = 0,
    AboutVersion = 1, // "Version: {}"
    AboutAuthor = 2,  // "Author: {}"
    AboutUpdate = 3,  // "Update: {}"
    AboutRights = 4,
    AboutLicence = 5,
    AboutOk = 6,
    AboutWebsite = 7,
    AboutQt = 8, // two "{}": the Qt version built against and the one running
    AboutArtLicence = 9,
    AboutFont = 10,
    AboutSupport = 11,
    AboutTitlePort = 12, // "{} ({})"
    AboutMachineNote = 13,
    AboutTextCount = 14
};

// The about box's rich text for the display language `lang`: heading, version, author, date and
// rights (in their Chinese forms for zh, ja and ko), the licence paragraphs and the Qt versions,
// and the note on machine-made translations for languages other than Chinese and English.
// `texts` holds AboutTextCount entries; missing ones read as empty.
QString about_html(const QStringList& texts, const QString& lang, const QString& qt_built,
                   const QString& qt_running);

} // namespace app_info
