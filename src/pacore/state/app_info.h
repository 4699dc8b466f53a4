#pragma once

#include <optional>

#include <QString>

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

} // namespace app_info
