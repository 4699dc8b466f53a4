/*
 * Builds the export settings that a palette converter needs from a settings file, without touching
 * the shared program state. The constructor fills the defaults, load() reads and checks the file
 * with read_json and then passes each top-level key to modify(), and document_settings() turns the
 * stored white indices into a white reference at the end. Every value goes through modify(), so a
 * default survives any key that is absent or rejected. stored_settings_path() chooses which
 * settings.json to read, based on a marker file in the resource folder.
 */
#include "pacore/state/export_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include "pacore/check.h"
#include "pacore/color/white_ref.h"
#include "pacore/documents/doc_version.h"
#include "pacore/json_depth.h"
#include "pacore/state/args.h"
#include "pacore/state/languages.h"
#include "pacore/state/setting_value.h"

namespace {

using Json = nlohmann::ordered_json;

// Returns the parsed document, or no value with a short reason in *failure when a pointer is
// given. The nesting check runs on the raw bytes before parsing, so an overly deep file is refused
// before the parser walks it. Parsing without exceptions turns malformed text into a discarded
// value instead of a throw.
std::optional<Json> read_json(const QString& path, QString* failure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (failure)
            *failure = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (!json_nesting_within(bytes)) {
        if (failure)
            *failure = QStringLiteral("values are nested too deeply.");
        return std::nullopt;
    }
    Json document = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (document.is_discarded()) {
        if (failure)
            *failure = QStringLiteral("the file is not JSON.");
        return std::nullopt;
    }
    return document;
}

// The installed languages of the resource folder, read without creating anything.
std::vector<InstalledLang> installed_langs(const QString& resources)
{
    const QString folder = QDir(resources).filePath(QStringLiteral("langs"));
    // This check comes first because scan_installed_langs creates the folder when it is missing.
    // Without the folder, only the "default" entry is reported.
    if (!QFileInfo(folder).isDir())
        return {{default_lang_index, QStringLiteral("default")}};
    return scan_installed_langs(folder);
}

// Gives a string value only when it is exactly one of the choices. A number, or a string outside
// the list, gives no value, which makes modify() fall through to its final false.
std::optional<QString> one_of(const Json& value, const QStringList& choices)
{
    if (!value.is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(value.get_ref<const std::string&>());
    return choices.contains(text) ? std::optional<QString>(text) : std::nullopt;
}

} // namespace

StoredExportSettings::StoredExportSettings(const QString& resources) : _resources(resources)
{
    _settings.version = Args::info_version_en;
    _settings.overflow = QStringLiteral("return");
    // The site comes from the language that the system locale would pick among the installed
    // translations.
    _settings.site = sites_for_language(default_language(QLocale().name(), installed_langs(resources))).main_site;
}

bool StoredExportSettings::modify(const std::string& key, const Json& value)
{
    std::optional<QString> text;
    std::optional<int> number;
    // Each branch assigns inside its condition, so a known key whose value fails its check leaves
    // the chain unmatched and reaches the final return false with nothing changed.
    // export_grid_extns has no failing case here: whatever check_file_name returns is stored and
    // reported as true.
    if (key == "overflow" && (text = one_of(value, Args::global_overflows)))
        _settings.overflow = *text;
    else if (key == "export_swatch_ctp" && (text = one_of(value, Args::global_swatch_ctps)))
        _settings.swatch_ctp = *text;
    else if (key == "export_ase_type" && (text = one_of(value, Args::global_ase_types)))
        _settings.ase_type = *text;
    else if (key == "export_grid_extns")
        _settings.grid_extns = check_file_name(value);
    else if (key == "white_illuminant" && (number = int_in(value, 0, int(global_white_ref.size()) - 1)))
        _illuminant = *number;
    else if (key == "white_observer" && (number = int_in(value, 0, 1)))
        _observer = *number;
    else if (key == "lang" && value.is_string()) {
        const QString id = QString::fromStdString(value.get_ref<const std::string&>());
        bool installed = false;
        // The "default" entry is always in the list, so "default" is accepted and leads to the
        // English pages. Only the site is kept, not the language id itself.
        for (const InstalledLang& lang : installed_langs(_resources))
            installed = installed || lang.id == id;
        if (!installed)
            return false;
        _settings.site = sites_for_language(id).main_site;
    } else
        return false;
    return true;
}

std::optional<QString> StoredExportSettings::load(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QString failure;
    const std::optional<Json> document = read_json(path, &failure);
    if (!document)
        return failure;
    // A non-object or an empty object is treated like an absent file: no failure text and no
    // change.
    if (!document->is_object() || document->empty())
        return std::nullopt;
    const auto version = document->find("version");
    if (version == document->end())
        return QStringLiteral("the file has no version.");
    // Only a version whose x is 1 or 2 passes; anything giving 0 or more than 2 is refused before
    // any key is applied.
    const int x = check_version_x(*version);
    if (x == 0 || x > 2)
        return QStringLiteral("the file's version does not match.");
    // Keys are applied in file order and modify's results are ignored, so unknown keys and bad
    // values are skipped silently.
    for (const auto& [key, value] : document->items())
        modify(key, value);
    return std::nullopt;
}

DocumentSettings StoredExportSettings::document_settings() const
{
    DocumentSettings settings = _settings;
    // modify() keeps both indices in range: 0 to the table size minus one for the illuminant, and
    // 0 or 1 for the observer.
    settings.white_ref = global_white_ref[static_cast<size_t>(_illuminant)][static_cast<size_t>(_observer)];
    return settings;
}

QString stored_settings_path(const QString& resources)
{
    // The resource folder's own settings.json is read only as a marker, with no failure text. An
    // unreadable or non-JSON marker simply means not portable.
    const std::optional<Json> marker = read_json(QDir(resources).filePath(QStringLiteral("settings.json")), nullptr);
    // value_truth decides what counts as true. A missing store_loc key or a non-object marker also
    // means the store goes under Documents.
    const bool portable = marker && marker->is_object() && marker->contains("store_loc") &&
                          value_truth((*marker)["store_loc"]);
    const QString store =
        portable ? resources
                 : QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath("Pallisto");
    return QDir(store).filePath(QStringLiteral("settings.json"));
}
