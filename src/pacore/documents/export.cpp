/*
 * Converts color sets (PaletteRecord) to and from depot and set JSON documents, the five exchange
 * palette formats, a plain text report and clipboard text. Every failure becomes a DocumentMessage
 * whose number indexes kMessages, plus an optional detail text. write_file picks the output by the
 * path's extension. Documents are streamed by write_document_counted in pieces, and exchange files
 * go through get_export_color_list. Reading first tries a one-pass scan, and anything that scan
 * cannot take is parsed into a JSON value and checked by check_header and the set or depot
 * readers, which give the precise messages. An exchange file is turned into a set document by
 * imported_document and then read like any set document.
 */
#include "pacore/documents/export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <string>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "pacore/check.h"
#include "pacore/color/color_set.h"
#include "pacore/documents/doc_version.h"
#include "pacore/documents/format_aco.h"
#include "pacore/documents/format_ase.h"
#include "pacore/documents/format_gpl.h"
#include "pacore/documents/format_txt.h"
#include "pacore/documents/format_xml.h"
#include "pacore/documents/palette_text.h"
#include "pacore/documents/quick_read.h"
#include "pacore/error.h"
#include "pacore/json_depth.h"
#include "pacore/json_writer.h"
#include "pacore/save_file.h"

using Json = nlohmann::ordered_json;

namespace {

// ---------------------------------------------------------------------------------------------
// Messages

const char* const kMessages[] = {
    QT_TRANSLATE_NOOP("Operation", "Error"),
    QT_TRANSLATE_NOOP("Operation", "Import color file error. Color file is broken."),
    QT_TRANSLATE_NOOP("Operation", "Import color format error. Data is not in dict type."),
    QT_TRANSLATE_NOOP("Operation", "Import color version error. Version does not match."),
    QT_TRANSLATE_NOOP("Operation", "Import color version error. Version does not exist."),
    QT_TRANSLATE_NOOP("Operation", "Import color set error. Color set is broken."),
    QT_TRANSLATE_NOOP("Operation", "Import color set error. HSV tags do not exist."),
    QT_TRANSLATE_NOOP("Operation", "Import color set error. Color tags do not exist."),
    QT_TRANSLATE_NOOP("Operation", "Import harmony rule error. Rule does not match."),
    QT_TRANSLATE_NOOP("Operation", "Import harmony rule error. Rule does not exist."),
    QT_TRANSLATE_NOOP("Operation", "Export Color file error. Extension does not match."),
    QT_TRANSLATE_NOOP("Operation", "Import color type error. Type does not match."),
    QT_TRANSLATE_NOOP("Operation", "Import color type error. Type does not exist."),
    QT_TRANSLATE_NOOP("Operation", "Import color depot error."),
    QT_TRANSLATE_NOOP("Operation", "Import some color sets into depot error. These color sets are discarded."),
    QT_TRANSLATE_NOOP("Operation", "Import color type error. This is a color set file, please use 'Import'."),
    QT_TRANSLATE_NOOP("Operation", "Import color type error. This is a color depot file, please use 'Open'."),
    QT_TRANSLATE_NOOP("Operation", "Detail:"),
    QT_TRANSLATE_NOOP("Operation", "OK"),
    QT_TRANSLATE_NOOP("Operation", "Import color list from plain text file error."),
    QT_TRANSLATE_NOOP("Operation", "Import color list from Adobe swatch file error."),
    QT_TRANSLATE_NOOP("Operation", "Import color list from GIMP palette file error."),
    QT_TRANSLATE_NOOP("Operation", "Import color list from Pencil palette file error."),
    QT_TRANSLATE_NOOP("Operation", "Export color file error."),
    QT_TRANSLATE_NOOP("Operation", "The color list is imported, but part of the file is not read as written."),
};

// The kMessages entries are only marked with QT_TRANSLATE_NOOP, so this call is where they
// actually get translated, in the same "Operation" context.
QString tr_operation(const char* source)
{
    return QCoreApplication::translate("Operation", source);
}

// `number` is an index into kMessages. For example, message(10) stands for "Export Color file
// error. Extension does not match.", and message(23, text) adds the caught error text as its
// detail.
DocumentMessage message(int number, const QString& detail = QString())
{
    return DocumentMessage{number, detail};
}

// ---------------------------------------------------------------------------------------------
// Small helpers

bool is_rule(const Json& value)
{
    // The string check must come first, because get_ref throws for a value that is not a string.
    if (!value.is_string())
        return false;
    // The match is exact and case-sensitive against each entry of harmony_rules, so "Triad" and
    // "triad" are not the same rule.
    for (std::string_view rule : harmony_rules) {
        if (value.get_ref<const std::string&>() == rule)
            return true;
    }
    return false;
}

QString qstr(const std::string& text)
{
    return QString::fromStdString(text);
}

// A value's text cut to `length` characters, then " ..." (the form of the depot's problem texts).
QString cut_text(const Json& value, int length)
{
    // " ..." is appended even when the text is shorter than `length`. For example, cut_text(value,
    // 25) of a 40-character text keeps 25 characters and then adds " ...".
    return value_text(value).left(length) + QStringLiteral(" ...");
}

// Deeply nested input is refused before anything walks it recursively.
bool too_deep(const Json& value, int limit = 256)
{
    // An explicit stack keeps this check itself from recursing. The root is at depth 0, so with
    // the limit of 256, a value lying 257 levels below the root makes the result true. Every node
    // of a shallow value is still visited once, because the walk only stops early on a node that
    // is too deep. Strings are not structured and are never entered.
    std::vector<std::pair<const Json*, int>> stack{{&value, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > limit)
            return true;
        if (node->is_structured()) {
            for (const Json& child : *node)
                stack.emplace_back(&child, depth + 1);
        }
    }
    return false;
}

double now_seconds()
{
    // Seconds since the epoch, with a millisecond fraction. This is the form of the "time" pairs
    // in documents.
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// The assistant color `a` of the set's color `index`.
Color assistant_color(const PaletteRecord& record, int index, size_t a)
{
    // Preconditions: `index` must be below the sizes of both `colors` and `grid_assitlocs`, and
    // `a` must be below the size of that color's assistant list. None of these is checked here.
    const AssistRecord& assist = record.grid_assitlocs[static_cast<size_t>(index)][a];
    return gen_assit_color(record.colors[static_cast<size_t>(index)], assist.h, assist.s, assist.v,
                           assist.relativity);
}

std::vector<Color> assistant_colors(const PaletteRecord& record, int index)
{
    std::vector<Color> colors;
    // The assistants come out in the order of the set's grid_assitlocs for that color.
    for (size_t a = 0; a < record.grid_assitlocs[static_cast<size_t>(index)].size(); ++a)
        colors.push_back(assistant_color(record, index, a));
    return colors;
}

// ---------------------------------------------------------------------------------------------
// Writing files

QString suffix_of(const QString& path)
{
    // This is the text after the last dot, in lower case. "pal.Tar.ACO" gives "aco", and a name
    // without a dot gives an empty suffix.
    return QFileInfo(path).suffix().toLower();
}

bool is_exchange_suffix(const QString& suffix)
{
    return suffix == QLatin1String("txt") || suffix == QLatin1String("aco") || suffix == QLatin1String("ase") ||
           suffix == QLatin1String("gpl") || suffix == QLatin1String("xml");
}

// The message of a palette reader that fails, by the file's lower-case extension.
int palette_failure(const QString& suffix)
{
    // These are message indices into kMessages: 19 plain text, 21 GIMP, 22 Pencil. The default,
    // 20, is the Adobe swatch message, which covers both aco and ase as well as any unknown
    // extension.
    if (suffix == QLatin1String("txt"))
        return 19;
    if (suffix == QLatin1String("gpl"))
        return 21;
    if (suffix == QLatin1String("xml"))
        return 22;
    return 20;
}

// Throws InvalidArgument with a save's failure text; the previous file stays when anything fails.
void throw_if_failed(const std::optional<QString>& failure)
{
    // Turns a save failure into an exception, so that the catch in write_file reports it as
    // message 23 with the failure text as its detail.
    if (failure)
        throw InvalidArgument(failure->toStdString());
}

void save_bytes(const QString& path, const QByteArray& bytes, SaveTarget target)
{
    // save_file returns a failure text instead of throwing, so it is converted here.
    throw_if_failed(save_file(path, bytes, target));
}

} // namespace

// A single named set exported on its own gives its trimmed name. Otherwise the file name without
// its last extension is used, so "a/My.Pal.gpl" gives "My.Pal". A depot always takes the file
// name.
QString gpl_palette_name(const QString& path, const std::vector<PaletteRecord>& records, bool depot)
{
    if (!depot && records.size() == 1 && !records[0].name.trimmed().isEmpty())
        return records[0].name.trimmed();
    return QFileInfo(path).completeBaseName();
}

namespace {

QByteArray exchange_bytes(const QString& suffix, const std::vector<PaletteRecord>& records, bool export_grid,
                          const DocumentSettings& settings, const QString& palette_name)
{
    // Callers pass only exchange suffixes other than txt. Every suffix that is not aco, ase or gpl
    // is written as Pencil XML.
    if (suffix == QLatin1String("aco"))
        return export_swatch(records, settings.swatch_ctp, export_grid, settings.white_ref);
    if (suffix == QLatin1String("ase"))
        return export_ase(records, settings.swatch_ctp, settings.ase_type, export_grid, settings.white_ref);
    if (suffix == QLatin1String("gpl"))
        return export_gpl(records, export_grid, palette_name);
    return export_xml(records, export_grid);
}

QByteArray text_report(const std::vector<PaletteRecord>& records, bool depot,
                       const DocumentSettings& settings)
{
    // Four comment lines, a header and then a blank line, come before the per-set report that
    // append_export_text writes.
    QString head = depot ? QStringLiteral("# Pallisto Color Depot Export\n")
                         : QStringLiteral("# Pallisto Color Set Export\n");
    head +=
        QStringLiteral("# Please refer to website %1 for more information.\n").arg(settings.site);
    head += QStringLiteral("# Version: %1\n").arg(settings.version);
    head += QStringLiteral("# Total: %1\n\n").arg(records.size());
    QByteArray text = head.toUtf8();
    append_export_text(text, records);
    return text;
}

std::optional<DocumentMessage> write_file(const QString& path, const std::vector<PaletteRecord>& records, bool depot,
                                          const DocumentSettings& settings, SaveTarget target)
{
    // A document is recognised by json or temp, or by the native extension of its own kind. Saving
    // a depot as ".zts" or a set as ".ztc" therefore falls through to message 10 unless the suffix
    // is an exchange format.
    const QString suffix = suffix_of(path);
    const bool document = suffix == QLatin1String("json") || suffix == QLatin1String("temp") ||
                          suffix == QLatin1String(depot ? "ztc" : "zts");
    if (!document && !is_exchange_suffix(suffix))
        return message(10);
    try {
        if (document) {
            // Written while it is made: a long depot is never held whole.
            const bool zero_time = !depot && suffix == QLatin1String("temp");
            // Each piece of text goes straight into the stream. The target file is replaced only
            // through commit, whose failure text is thrown and reported as message 23.
            SaveStream save(path, target);
            write_document(depot ? QStringLiteral("depot") : QStringLiteral("set"), records,
                           settings, zero_time, [&save](const char* data, std::size_t size) {
                               save.write(data, qint64(size));
                           });
            throw_if_failed(save.commit());
        } else if (suffix == QLatin1String("txt")) {
            // A .txt export is the readable report, not a list that import_text would read back as
            // written.
            save_bytes(path, text_report(records, depot, settings), target);
        } else {
            // The main file holds the plain color list (export_grid false). The companion holds
            // the grid colors, and its GIMP palette name is taken from the companion's own file
            // name.
            save_bytes(path, exchange_bytes(suffix, records, false, settings, gpl_palette_name(path, records, depot)),
                       target);
            // The companion is written after the main file: a failure there leaves the main file.
            if (!settings.grid_extns.isEmpty()) {
                // The companion is written only when settings.grid_extns is not empty.
                const QString companion = grid_companion_path(path, settings.grid_extns);
                save_bytes(companion,
                           exchange_bytes(suffix, records, true, settings, gpl_palette_name(companion, records, depot)),
                           target);
            }
        }
    } catch (const std::exception& error) {
        // Any std::exception raised while building or saving becomes message 23, with the
        // exception's text as its detail.
        return message(23, QString::fromUtf8(error.what()));
    }
    // No message means the file was written.
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Reading documents

struct ColorRead
{
    // The result has three outcomes. A color with no problem means the read succeeded. No color
    // and no problem means no known key was present. No color with a problem means the normaliser
    // refused the value.
    std::optional<Color> color;
    QString problem; // the normaliser's message, or empty when no color key was found
};

// The first of "hsv", "rgb", "hex_code" and "hex code" that the entry holds, read as a color.
// The hsv form passes `overflow` (the set's mode, or cutoff in depots).
ColorRead read_color(const Json& entry, const std::string& overflow)
{
    // Anything that is not an object counts as having no color key.
    if (!entry.is_object())
        return {};
    try {
        // The keys are tried in a fixed order and the first one found wins. An entry with both
        // "hsv" and "rgb" is therefore read from its hsv value alone, even if the rgb value would
        // be refused.
        if (entry.contains("hsv")) {
            const Hsv hsv = Color::fmt_hsv_json(entry["hsv"], overflow);
            return {Color(Triple(hsv), "hsv", overflow), QString()};
        }
        if (entry.contains("rgb"))
            return {Color(Triple(Color::fmt_rgb_json(entry["rgb"])), "rgb", overflow), QString()};
        // Both spellings of the hex key are accepted, with "hex_code" tried first.
        for (const char* key : {"hex_code", "hex code"}) {
            if (entry.contains(key))
                return {Color(Color::fmt_hec_json(entry[key]), "hec", overflow), QString()};
        }
    } catch (const InvalidArgument& error) {
        // Only InvalidArgument becomes a problem text. Any other exception passes on to the
        // caller.
        return {std::nullopt, QString::fromUtf8(error.what())};
    }
    return {};
}

// An absent key yields a reference to a static null value, so callers can hand it to the
// normalisers without copying and without a special case.
const Json& member(const Json& object, const char* key)
{
    static const Json absent;
    const auto it = object.find(key);
    return it == object.end() ? absent : *it;
}

// An absent key gives an empty text. A present value of any type goes through value_text.
QString text_member(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() ? QString() : value_text(*it);
}

// The two location lists are taken only as a pair. If either is missing, both are passed as null,
// so that the normaliser never combines locations with assistants from a different source.
void read_layout(const Json& entry, PaletteRecord& record)
{
    static const Json absent;
    const auto grid_locations = entry.find("grid_locations");
    const auto grid_assitlocs = entry.find("grid_assitlocs");
    const bool both = grid_locations != entry.end() && grid_assitlocs != entry.end();
    auto locations = norm_grid_locations(both ? *grid_locations : absent, both ? *grid_assitlocs : absent);
    record.grid_locations = locations.first;
    record.grid_assitlocs = std::move(locations.second);
    record.grid_list = norm_grid_list(member(entry, "grid_list"));
    record.grid_values = norm_grid_values(member(entry, "grid_values"));
}

// Steps shared by set and depot documents: an object with a version and a type and palettes.
std::optional<DocumentMessage> check_header(const Json& document, bool depot)
{
    // The checks run in a fixed order: not an object gives 2, no version gives 4, a format number
    // outside 1 to 3 gives 3, a missing type or palettes gives 12, the other document kind gives
    // 15 or 16, and any other type gives 11.
    if (!document.is_object())
        return message(2);
    if (!document.contains("version"))
        return message(4);
    // In "v2.8.27-x2d3s3-pre", a depot reads D = 3 and a set reads S = 3. Both are accepted. An
    // old "v2.1..." text gives 1 and is also accepted.
    const int format = depot ? check_version_d(document["version"]) : check_version_s(document["version"]);
    if (format < 1 || format > 3)
        return message(3);
    if (!document.contains("type") || !document.contains("palettes"))
        return message(12, QStringLiteral("type; palettes"));
    const Json& type = document["type"];
    // The set reader given a depot gets 16 ("please use 'Open'"). The depot reader given a set
    // gets 15 ("please use 'Import'").
    if (type == (depot ? "set" : "depot"))
        return message(depot ? 15 : 16);
    if (type != (depot ? "depot" : "set"))
        return message(11);
    return std::nullopt;
}

// On failure this fills `failure` with message 1 and returns nothing. Both the nesting refusal and
// the parser's own exceptions take this path.
std::optional<Json> parse_bytes(const QByteArray& bytes, DocumentMessage& failure)
{
    if (!json_nesting_within(bytes)) {
        failure = message(1, QStringLiteral("values are nested too deeply."));
        return std::nullopt;
    }
    try {
        // The check of the text bounds the depth of the value too: no second walk is needed.
        return Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const Json::exception& error) {
        failure = message(1, QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

// An unreadable file gives message 1 with Qt's error text, the same number that a broken document
// gets.
std::optional<QByteArray> file_bytes(const QString& path, DocumentMessage& failure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = message(1, file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

// The header of a scanned document as a value that check_header takes ("palettes" stands in).
Json quick_header(const QuickDocument& document)
{
    // A discarded field means the scan did not find it, so its key is left out. check_header then
    // reports a missing version as 4 and a missing type as 12, just as it would for a parsed
    // document.
    Json header = Json::object();
    if (!document.version.is_discarded())
        header["version"] = document.version;
    if (!document.type.is_discarded())
        header["type"] = document.type;
    // The entries themselves are checked by the quick record builders, so an empty array is enough
    // for the header test.
    header["palettes"] = Json::array();
    return header;
}

// The scan works on the raw bytes and returns nothing when it cannot take the text, which makes
// the callers fall back to full parsing.
std::optional<QuickDocument> quick_scan(const QByteArray& bytes)
{
    return quick_scan_document(bytes.constData(), bytes.constData() + bytes.size());
}

// The set document that an exchange file stands for: a custom set of its first five colors in
// display order (white where the file has fewer) whose fixed grid is the whole file.
Json imported_document(const NamedColors& list, const QString& path, const DocumentSettings& settings)
{
    // The set is named after the file without its last extension. The description's "{}" is filled
    // by replace rather than arg, so a path holding "%1" stays as written.
    Json entry = Json::object();
    entry["rule"] = "custom";
    entry["name"] = QFileInfo(path).completeBaseName().toStdString();
    entry["desc"] = tr_operation(QT_TRANSLATE_NOOP("Operation", "This color set is imported from file at {}."))
                        .replace(QStringLiteral("{}"), QFileInfo(path).absoluteFilePath())
                        .toStdString();
    const double now = now_seconds();
    // Both times are the moment of import.
    entry["time"] = Json::array({now, now});
    // The k-th listed color goes to key color_{display_order[k]}. A file with 3 colors therefore
    // fills three display slots and leaves two slots "FFFFFF".
    for (int k = 0; k < 5; ++k) {
        const QString hec = k < list.colors.size() ? list.colors[k] : QStringLiteral("FFFFFF");
        entry["color_" + std::to_string(display_order[static_cast<size_t>(k)])] = Json{{"hex_code", hec.toStdString()}};
    }
    Json colors = Json::array();
    Json names = Json::array();
    for (int i = 0; i < list.colors.size(); ++i) {
        colors.push_back(list.colors[i].toStdString());
        // When there are fewer names than colors, value(i) gives an empty name for the rest.
        names.push_back(list.names.value(i).toStdString());
    }
    entry["grid_list"] = Json::array({colors, names});
    // The grid width is the square root of the count, rounded up: 10 colors give 4 columns, 16
    // give 4, and 17 give 5.
    entry["grid_values"] = Json{{"col", static_cast<int>(std::ceil(std::sqrt(static_cast<double>(list.colors.size()))))}};

    Json document = Json::object();
    // The program's own version is written here, and the set reader checks it with
    // check_version_s. It must therefore carry a set format from 1 to 3, or every import is
    // refused with message 3.
    document["version"] = settings.version.toStdString();
    document["type"] = "set";
    document["palettes"] = Json::array({entry});
    return document;
}

// "name k-j" or "name k-j-a": the name, a space and the numbers joined by "-". Built by
// concatenation: a name may hold "%1" and the like, which QString::arg would substitute again.
QString label(const QString& name, std::initializer_list<int> numbers)
{
    // The numbers' text first, so that the label is allocated once at its size: QString::number
    // would allocate a string for each number, and exports make a label for every color.
    char tail[64];
    // For example, label("Sea", {2, 3, 1}) gives "Sea 2-3-1". The first number is preceded by a
    // space and every later number by "-".
    char* end = tail;
    char separator = ' ';
    for (const int number : numbers) {
        *end++ = separator;
        end = std::to_chars(end, tail + sizeof tail, number).ptr;
        separator = '-';
    }
    const int tail_size = static_cast<int>(end - tail);
    // The name is copied as it is, and the ASCII tail is widened one character at a time after it.
    QString text(name.size() + tail_size, Qt::Uninitialized);
    QChar* out = std::copy(name.constBegin(), name.constEnd(), text.data());
    for (int i = 0; i < tail_size; ++i)
        out[i] = QLatin1Char(tail[i]);
    return text;
}

// The rgb and hsv number texts of the clipboard.
QString float_text(float value)
{
    // to_chars gives the shortest text that reads back as the same float, for example "0.5" or
    // "180".
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
    // Whole numbers keep a ".0" so that the text still reads back as HSV.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

// The readers of a document whose nesting is known to be within bounds (parse_bytes checked it).
SetReadResult read_set_value(const Json& document, const DocumentSettings& settings);
DepotReadResult read_depot_value(const Json& document, const QString& folder);

} // namespace

// ---------------------------------------------------------------------------------------------

const char* document_message_source(int number)
{
    // A number outside kMessages gives an empty source instead of reading past the array.
    if (number < 0 || number >= static_cast<int>(std::size(kMessages)))
        return "";
    return kMessages[number];
}

QString document_message_text(const DocumentMessage& msg)
{
    // With a detail, the text has three lines. For example, message 23 with detail "disk full"
    // reads "Export color file error.", then "Detail:", then "disk full", each translated except
    // the detail.
    QString text = tr_operation(document_message_source(msg.number));
    if (!msg.detail.isEmpty())
        text += QLatin1Char('\n') + tr_operation(kMessages[17]) + QLatin1Char('\n') + msg.detail;
    return text;
}

const char* settings_message_source(int load_settings_failed)
{
    // Only failures 1 to 3 have a text. Every other value gives an empty source.
    switch (load_settings_failed) {
    case 1:
        return QT_TRANSLATE_NOOP("Operation", "Could not load settings. Settings file is broken. Old settings file has "
                                              "been backed up as 'settings_bak.json'.");
    case 2:
        return QT_TRANSLATE_NOOP("Operation", "Could not load settings. Version does not match. Old settings file has "
                                              "been backed up as 'settings_bak.json'.");
    case 3:
        return QT_TRANSLATE_NOOP("Operation", "Could not load settings. Version does not exist. Old settings file has "
                                              "been backed up as 'settings_bak.json'.");
    default: return "";
    }
}

// Only an object holding both "type" and "palettes" counts as a pasted document. A parse error is
// discarded without a message, and the header is otherwise left for the readers to check.
std::optional<Json> pasted_document(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    DocumentMessage failure;
    std::optional<Json> document = parse_bytes(bytes, failure);
    if (!document || !document->is_object() || !document->contains("type") || !document->contains("palettes"))
        return std::nullopt;
    return document;
}

// The name is a hash of the document text alone, so equal texts get equal names.
QString drag_document_name(bool depot, const QByteArray& text)
{
    const uint hash = qHash(text);
    return depot ? QStringLiteral("Pallisto_Depot_%1.ztc").arg(hash) : QStringLiteral("Pallisto_Set_%1.zts").arg(hash);
}

// The color keys are inserted in display_order, and the ordered JSON keeps that order in its
// output.
Json export_list(const std::vector<PaletteRecord>& records)
{
    Json list = Json::array();
    for (const PaletteRecord& record : records) {
        Json entry = Json::object();
        entry["rule"] = record.rule.toStdString();
        entry["name"] = record.name.toStdString();
        entry["desc"] = record.desc.toStdString();
        entry["time"] = Json::array({record.time.first, record.time.second});
        for (int index : display_order)
            entry["color_" + std::to_string(index)] = record.colors[static_cast<size_t>(index)].export_json();
        entry["grid_locations"] = grid_locations_json(record.grid_locations);
        entry["grid_assitlocs"] = grid_assitlocs_json(record.grid_assitlocs);
        entry["grid_list"] = grid_list_json(record.grid_list);
        entry["grid_values"] = grid_values_json(record.grid_values);
        list.push_back(std::move(entry));
    }
    return list;
}

Json document_json(const QString& type, const std::vector<PaletteRecord>& records, const DocumentSettings& settings,
                   bool zero_time)
{
    // This builds the whole document in memory, unlike write_document. Zeroed times replace the
    // real ones after the list is made.
    Json document = Json::object();
    document["version"] = settings.version.toStdString();
    document["site"] = settings.site.toStdString();
    document["type"] = type.toStdString();
    document["palettes"] = export_list(records);
    if (zero_time) {
        for (Json& entry : document["palettes"])
            entry["time"] = Json::array({0.0, 0.0});
    }
    return document;
}

namespace {

// write_document, with the number of sets written so far given with each piece.
void write_document_counted(
    const QString& type, const std::vector<PaletteRecord>& records,
    const DocumentSettings& settings, bool zero_time,
    const std::function<void(const char*, std::size_t, std::size_t)>& pieces)
{
    // The writer fills `out` with the text of a few sets at a time, which then goes to `pieces`.
    constexpr std::size_t piece = std::size_t(1) << 16;
    // After each set, `out` is handed on once it holds at least 64 KiB. A piece can therefore
    // exceed 64 KiB by one set's text, and reserving twice that size keeps a piece from
    // reallocating while it is built.
    std::string out;
    out.reserve(2 * piece);
    JsonTextWriter json(out, 4);
    std::size_t sets_written = 0;
    const auto move_out = [&] {
        // The count passed on is the number of whole sets contained in everything handed over so
        // far.
        pieces(out.data(), out.size(), sets_written);
        out.clear();
    };
    // Writes a two-number array, used for the times and the grid points.
    const auto pair = [&json](double a, double b) {
        json.begin_array();
        json.value(a);
        json.value(b);
        json.end_array();
    };
    json.begin_object();
    json.key("version");
    json.value(settings.version);
    json.key("site");
    json.value(settings.site);
    json.key("type");
    json.value(type);
    json.key("palettes");
    json.begin_array();
    for (const PaletteRecord& record : records) {
        json.begin_object();
        json.key("rule");
        json.value(record.rule);
        json.key("name");
        json.value(record.name);
        json.key("desc");
        json.value(record.desc);
        json.key("time");
        if (zero_time)
            pair(0.0, 0.0);
        else
            pair(record.time.first, record.time.second);
        // `index` indexes the five keys, so display_order must hold only 0 to 4.
        for (int index : display_order) {
            static const char* const keys[] = {"color_0", "color_1", "color_2", "color_3", "color_4"};
            const Color& color = record.colors[static_cast<size_t>(index)];
            json.key(keys[index]);
            json.begin_object();
            json.key("rgb");
            json.begin_array();
            // The rgb channels are written as integers, and hsv components as doubles.
            for (int channel : color.rgb())
                json.value(channel);
            json.end_array();
            json.key("hsv");
            json.begin_array();
            for (float component : color.hsv())
                json.value(static_cast<double>(component));
            json.end_array();
            json.key("hex_code");
            json.value(std::string_view(color.hec()));
            json.end_object();
        }
        json.key("grid_locations");
        json.begin_array();
        for (const GridPoint& point : record.grid_locations)
            pair(point.x, point.y);
        json.end_array();
        json.key("grid_assitlocs");
        json.begin_array();
        for (const std::vector<AssistRecord>& assists : record.grid_assitlocs) {
            json.begin_array();
            for (const AssistRecord& a : assists) {
                json.begin_array();
                // Each assistant becomes one array: dx, dy, h, s, v and then relativity.
                for (double number : {a.dx, a.dy, a.h, a.s, a.v})
                    json.value(number);
                json.value(a.relativity);
                json.end_array();
            }
            json.end_array();
        }
        json.end_array();
        json.key("grid_list");
        json.begin_array();
        for (const std::vector<std::string>* texts : {&record.grid_list.colors, &record.grid_list.names}) {
            json.begin_array();
            for (const std::string& text : *texts)
                json.value(std::string_view(text));
            json.end_array();
        }
        json.end_array();
        const GridValues& values = record.grid_values;
        json.key("grid_values");
        json.begin_object();
        json.key("col");
        json.value(values.col);
        json.key("ctp");
        json.begin_array();
        // Each channel letter of `ctp` is written as a one-character string.
        for (char channel : values.ctp)
            json.value(std::string_view(&channel, 1));
        json.end_array();
        json.key("sum_factor");
        json.value(values.sum_factor);
        json.key("dim_factor");
        json.value(values.dim_factor);
        json.key("assist_factor");
        json.value(values.assist_factor);
        json.key("rev_grid");
        json.value(values.rev_grid);
        json.end_object();
        json.end_object();
        ++sets_written;
        // The size test runs only between sets, so a set's text is never split across two pieces
        // by this function.
        if (out.size() >= piece)
            move_out();
    }
    json.end_array();
    json.end_object();
    // The last piece always holds the closing of the list and object, even when no set was
    // written.
    move_out();
}

} // namespace

QByteArray document_bytes(const QString& type, const std::vector<PaletteRecord>& records,
                          const DocumentSettings& settings, bool zero_time)
{
    // Once the first piece shows how long a set's text is, `bytes` is reserved for all of them
    // with room to spare: the document then grows in place and is never copied whole (the spare
    // room is only address space; its pages are never touched).
    QByteArray bytes;
    write_document_counted(
        type, records, settings, zero_time,
        [&](const char* data, std::size_t size, std::size_t sets_written) {
            // The reservation happens only on the first piece, and only when that piece does not
            // already hold every set. As an example, a first piece of 66,000 bytes holding 40 sets
            // of a 1,000-set depot reserves 1.25 × 1,650 × 1,000 = 2,062,500 bytes.
            if (bytes.isEmpty() && sets_written > 0 && sets_written < records.size()) {
                const double estimate = 1.25 * static_cast<double>(size) /
                                        static_cast<double>(sets_written) *
                                        static_cast<double>(records.size());
                // The estimate is capped at 1 GiB so that the cast to int cannot overflow.
                bytes.reserve(static_cast<int>(std::min(estimate, double(1 << 30))));
            }
            bytes.append(data, static_cast<int>(size));
        });
    return bytes;
}

void write_document(const QString& type, const std::vector<PaletteRecord>& records,
                    const DocumentSettings& settings, bool zero_time, const TextPieces& pieces)
{
    // Callers of the public writer get only the text, so the set count is dropped.
    write_document_counted(
        type, records, settings, zero_time,
        [&pieces](const char* data, std::size_t size, std::size_t) { pieces(data, size); });
}

std::string document_text(const QString& type, const std::vector<PaletteRecord>& records,
                          const DocumentSettings& settings, bool zero_time)
{
    // The text is built as bytes first and then copied into a std::string.
    return document_bytes(type, records, settings, zero_time).toStdString();
}

ExportColorList get_export_color_list(const std::vector<PaletteRecord>& records, bool export_grid, std::size_t max_len)
{
    ExportColorList list;
    // Each set gives its five colors, a white one, and its five colors again with their
    // assistants; or its fixed grid list, or its generated grid.
    std::size_t count = 0;
    for (const PaletteRecord& record : records) {
        if (!export_grid) {
            // 5 main colors, 1 white and 5 main colors again make 11, plus every assistant. A set
            // with 2 assistants on each color counts 11 + 10 = 21. The count is only used to
            // reserve space, capped at max_len.
            count += 11;
            for (const auto& assistants : record.grid_assitlocs)
                count += assistants.size();
        } else if (!record.grid_list.colors.empty()) {
            count += record.grid_list.colors.size();
        } else {
            // A negative column count is treated as 0. The grid that is actually generated may
            // differ in size, since this value only serves the reservation.
            const auto columns = static_cast<std::size_t>(std::max(record.grid_values.col, 0));
            count += columns * columns;
        }
    }
    count = std::min(count, max_len);
    list.colors.reserve(count);
    list.names.reserve(static_cast<int>(count));
    // Every add checks full(), so the list stops at exactly max_len entries, even in the middle of
    // a set.
    const auto full = [&] { return list.colors.size() >= max_len; };
    const auto add = [&](Color color, QString name) {
        list.colors.push_back(std::move(color));
        list.names.append(std::move(name));
    };
    // Labels of fixed and generated grids include the set number only when more than one set is
    // exported. The plain list always includes it.
    const bool several = records.size() > 1;
    const Color white(Triple(255, 255, 255), "rgb");
    for (size_t r = 0; r < records.size() && !full(); ++r) {
        const PaletteRecord& record = records[r];
        const QString name = fmt_name(record.name);
        const int k = static_cast<int>(r) + 1;
        if (!export_grid) {
            // "name k-j" and "name k-j-a".
            std::array<QString, 5> color_labels;
            for (int index : display_order) {
                // For the 2nd set, main color index 0 gets "name 2-1" and its first assistant
                // "name 2-1-1". The white entry is labelled with the name alone.
                color_labels[static_cast<size_t>(index)] = label(name, {k, index + 1});
                if (!full())
                    add(record.colors[static_cast<size_t>(index)], color_labels[static_cast<size_t>(index)]);
            }
            if (!full())
                add(white, name);
            // The second pass repeats each main color, and each one is followed by its assistants.
            for (int index : display_order) {
                if (full())
                    break;
                const QString& main_label = color_labels[static_cast<size_t>(index)];
                add(record.colors[static_cast<size_t>(index)], main_label);
                const size_t assistants = record.grid_assitlocs[static_cast<size_t>(index)].size();
                for (size_t a = 0; a < assistants && !full(); ++a)
                    add(assistant_color(record, index, a), label(name, {k, index + 1, int(a) + 1}));
            }
            continue;
        }
        // In grid labels, double quotes become single quotes, so a name like Sea "A" becomes Sea
        // 'A'.
        const auto quoted = [](QString text) { return text.replace(QLatin1Char('"'), QLatin1Char('\'')); };
        if (!record.grid_list.colors.empty()) {
            for (size_t i = 0; i < record.grid_list.colors.size() && !full(); ++i) {
                const QString listed = fmt_name(i < record.grid_list.names.size() ? qstr(record.grid_list.names[i]) : QString());
                // A single set gives "name i: listed", for example "Sea 3: Red" when fmt_name
                // gives "Sea" and "Red". With several sets, "Sea 2-3: Red".
                const QString text =
                    (several ? label(name, {k, int(i) + 1}) : label(name, {int(i) + 1})) +
                    QStringLiteral(": ") + listed;
                add(Color(record.grid_list.colors[i], "hec"), quoted(text));
            }
            continue;
        }
        // The generated grid is read row by row, so the 2nd set's cell in row 1, column 3 is
        // labelled "name 2-1-3".
        const RgbArray grid = gen_color_grid(record.colors, record.grid_locations, record.grid_assitlocs, nullptr,
                                             record.grid_values);
        const QString grid_name = quoted(name); // the numbers hold no quotes
        for (int row = 0; row < grid.height && !full(); ++row) {
            for (int col = 0; col < grid.width && !full(); ++col) {
                const Color color(Triple(grid.at(row, col, 0), grid.at(row, col, 1), grid.at(row, col, 2)), "rgb");
                add(color, several ? label(grid_name, {k, row + 1, col + 1})
                                   : label(grid_name, {row + 1, col + 1}));
            }
        }
    }
    return list;
}

QByteArray export_swatch(const std::vector<PaletteRecord>& records, const QString& ctp, bool export_grid,
                         const WhiteRef& white_ref)
{
    // Each exchange writer takes get_export_color_list with its default max_len and passes the
    // list to the format's own encoder.
    return export_aco_colors(get_export_color_list(records, export_grid), ctp, white_ref);
}

NamedColors import_swatch(const QByteArray& bytes, const WhiteRef& white_ref)
{
    return import_aco_colors(bytes, white_ref);
}

QByteArray export_ase(const std::vector<PaletteRecord>& records, const QString& ctp, const QString& asetp,
                      bool export_grid, const WhiteRef& white_ref)
{
    return export_ase_colors(get_export_color_list(records, export_grid), ctp, asetp, white_ref);
}

NamedColors import_ase(const QByteArray& bytes, const WhiteRef& white_ref)
{
    return import_ase_colors(bytes, white_ref);
}

QByteArray export_gpl(const std::vector<PaletteRecord>& records, bool export_grid, const QString& palette_name)
{
    return export_gpl_colors(get_export_color_list(records, export_grid), palette_name);
}

NamedColors import_gpl(const QByteArray& bytes)
{
    return import_gpl_colors(bytes);
}

QByteArray export_xml(const std::vector<PaletteRecord>& records, bool export_grid)
{
    return export_xml_colors(get_export_color_list(records, export_grid));
}

NamedColors import_xml(const QByteArray& bytes)
{
    return import_xml_colors(bytes);
}

// The same per-set text as the .txt report, without its four-line header.
QString export_text(const std::vector<PaletteRecord>& records)
{
    QByteArray text;
    append_export_text(text, records);
    return QString::fromUtf8(text);
}

void append_export_text(QByteArray& text, const std::vector<PaletteRecord>& records)
{
    const auto time_text = [](double seconds) -> QByteArray {
        // Negative (unknown) and absurd values cannot be shown as a date.
        if (!(seconds >= 0) || seconds > 1e13)
            return QByteArrayLiteral("Unknown");
        const auto milliseconds = static_cast<qint64>(seconds * 1000);
        // localtime_r looks the zone up once per process; a local QDateTime asks the system for
        // the zone file each time, which made reports of thousands of sets take seconds. Years
        // from 10000 on keep Qt's reckoning.
        constexpr qint64 year_10000 = 253402300800;
        const std::time_t whole = static_cast<std::time_t>(milliseconds / 1000);
        std::tm local{};
        // localtime_r is used below the start of year 10000. Later times, and any time that
        // localtime_r cannot convert, are formatted by QDateTime.
        if (milliseconds / 1000 < year_10000 && localtime_r(&whole, &local)) {
            char text[64];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                          local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
            return QByteArray(text);
        }
        return QDateTime::fromMSecsSinceEpoch(milliseconds)
            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            .toUtf8();
    };
    tzset(); // once per report, so that a zone changed while the program runs is seen
    // The text grows by appending only; each column is padded in place. Every padded piece is
    // ASCII, so its bytes are its characters.
    text.reserve(text.size() +
                 static_cast<int>(std::min<std::size_t>(records.size() * 1200, 1 << 26)));
    // Spaces are added until the piece starting at `start` is `width` bytes long. A longer piece
    // is never cut, so it pushes the following columns to the right.
    const auto pad_from = [&text](int start, int width) {
        if (text.size() - start < width)
            text.append(start + width - text.size(), ' ');
    };
    // For example, 255 with width 8 becomes "255" followed by five spaces.
    const auto append_int = [&text, &pad_from](int value, int width) {
        char digits[16];
        const int start = text.size();
        text.append(digits, static_cast<int>(
                                std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
        pad_from(start, width);
    };
    const auto append_ascii = [&text](const std::string& piece) {
        text.append(piece.data(), static_cast<int>(piece.size()));
    };
    QByteArray header;
    // leftJustified pads without truncating, so "# Index" becomes eight characters and each letter
    // column becomes 8 or 10.
    for (const auto& column : {std::pair<const char*, int>{"# Index", 8}, {"R", 8}, {"G", 8}, {"B", 8}, {"H", 10},
                               {"S", 10}, {"V", 10}, {"Hex Code", 8}})
        header += QByteArray(column.first).leftJustified(column.second, ' ');
    header += '\n';
    for (size_t r = 0; r < records.size(); ++r) {
        const PaletteRecord& record = records[r];
        text += "# Name: ";
        text += fmt_name(record.name).toUtf8();
        text += ' ';
        // Sets are numbered from 1 in the report.
        text += QByteArray::number(qulonglong(r + 1));
        text += "\n# Rule: ";
        // The rule is shown with a capital first letter, so "triad" is printed as "Triad".
        text += (record.rule.left(1).toUpper() + record.rule.mid(1).toLower()).toUtf8();
        text += "\n# Time: ";
        text += time_text(record.time.first);
        text += "; ";
        text += time_text(record.time.second);
        text += '\n';
        text += header;
        // Each row opens with two spaces and then the index padded to 6. Together they span the 8
        // columns of "# Index ".
        for (int index : display_order) {
            const Color& color = record.colors[static_cast<size_t>(index)];
            text += "  ";
            append_int(index, 6);
            for (int channel : color.rgb())
                append_int(channel, 8);
            for (float component : color.hsv()) {
                const int start = text.size();
                // The hsv components are written by append_fixed3 and padded to the 10-wide H, S
                // and V columns.
                append_fixed3(text, double(component));
                pad_from(start, 10);
            }
            const int start = text.size();
            append_ascii(color.hec());
            pad_from(start, 8);
            text += '\n';
        }
        text += "\n# Full Colors\n ";
        // The "Full Colors" line lists each main color in display order, followed by its
        // assistants, each with a space before it.
        for (int index : display_order) {
            text += ' ';
            append_ascii(record.colors[static_cast<size_t>(index)].hec());
            for (const Color& assistant : assistant_colors(record, index)) {
                text += ' ';
                append_ascii(assistant.hec());
            }
        }
        text += "\n\n# Color Grid ...\n";
        const RgbArray grid = gen_color_grid(record.colors, record.grid_locations, record.grid_assitlocs, nullptr,
                                             record.grid_values);
        for (int row = 0; row < grid.height; ++row) {
            text += ' ';
            for (int col = 0; col < grid.width; ++col) {
                // Only the first byte is explicitly a space. write_hec fills the hex text from
                // code + 1, and seven bytes are appended for each cell.
                char code[7] = {' '};
                Color::write_hec({grid.at(row, col, 0), grid.at(row, col, 1), grid.at(row, col, 2)},
                                 code + 1);
                text.append(code, 7);
            }
            text += '\n';
        }
        text += '\n';
    }
    // A further blank line closes the whole report.
    text += '\n';
}

// The report with its header, as written for a .txt export.
QByteArray export_report(const std::vector<PaletteRecord>& records, bool depot,
                         const DocumentSettings& settings)
{
    return text_report(records, depot, settings);
}

NamedColors import_text(const QByteArray& bytes)
{
    return import_txt_colors(bytes);
}

// The suffix is inserted before the last extension, so "pal.aco" with "_grid" becomes
// "pal_grid.aco".
QString grid_companion_path(const QString& path, const QString& suffix)
{
    QStringList pieces = path.split(QLatin1Char('.'));
    // A path with no dot gets the suffix at its end, so "pal" becomes "pal_grid".
    if (pieces.size() < 2)
        return path + suffix; // no extension: nothing to insert before
    pieces[pieces.size() - 2] += suffix;
    return pieces.join(QLatin1Char('.'));
}

// A single set is written like a depot of one record, but as a set document, with set extensions
// and the set's own GIMP name.
std::optional<DocumentMessage> write_set_file(const QString& path, const PaletteRecord& record,
                                              const DocumentSettings& settings, SaveTarget target)
{
    return write_file(path, {record}, false, settings, target);
}

std::optional<DocumentMessage> write_depot_file(const QString& path, const std::vector<PaletteRecord>& records,
                                                const DocumentSettings& settings, SaveTarget target)
{
    return write_file(path, records, true, settings, target);
}

namespace {

// Only the first palette entry is read, and any others are ignored. The checks that can refuse the
// set all run before the lenient fields (name, desc, time, layout).
SetReadResult read_set_value(const Json& document, const DocumentSettings& settings)
{
    if (auto refused = check_header(document, false))
        return {std::nullopt, refused};
    const Json& palettes = document["palettes"];
    if (!palettes.is_array() || palettes.empty() || !palettes[0].is_object())
        return {std::nullopt, message(5, QStringLiteral("\"palettes\" holds no color set."))};
    const Json& entry = palettes[0];
    const std::string overflow = settings.overflow.toStdString();

    PaletteRecord record;
    // The keys are checked in order color_0 to color_4. A missing key gives 7 with the key's name.
    // A key with no color value gives 6 "hsv". A value the normaliser refuses gives 5 with its
    // text.
    for (int i = 0; i < 5; ++i) {
        const std::string key = "color_" + std::to_string(i);
        if (!entry.contains(key))
            return {std::nullopt, message(7, qstr(key))};
        ColorRead read = read_color(entry[key], overflow);
        if (!read.color)
            return {std::nullopt, read.problem.isEmpty() ? message(6, QStringLiteral("hsv")) : message(5, read.problem)};
        record.colors[static_cast<size_t>(i)] = *read.color;
    }
    // A missing rule gives 9. A rule outside harmony_rules gives 8 with the rule's text.
    if (!entry.contains("rule"))
        return {std::nullopt, message(9, QStringLiteral("rule"))};
    if (!is_rule(entry["rule"]))
        return {std::nullopt, message(8, value_text(entry["rule"]))};
    // is_rule has already confirmed a string, so get cannot throw here.
    record.rule = qstr(entry["rule"].get<std::string>());
    record.name = text_member(entry, "name");
    record.desc = text_member(entry, "desc");
    record.time = fmt_im_time(member(entry, "time"));
    read_layout(entry, record);
    return {std::move(record), std::nullopt};
}

} // namespace

PaletteReadResult read_palette_bytes(const QString& suffix, const QByteArray& bytes,
                                     const DocumentSettings& settings)
{
    // The extension is matched case-insensitively. The failure message number is chosen before
    // reading, so every error path of a format reports with the same number.
    const QString lower = suffix.toLower();
    const int failure = palette_failure(lower);
    PaletteReadResult result;
    try {
        if (lower == QLatin1String("txt"))
            result.list = import_text(bytes);
        else if (lower == QLatin1String("aco"))
            result.list = import_swatch(bytes, settings.white_ref);
        else if (lower == QLatin1String("ase"))
            result.list = import_ase(bytes, settings.white_ref);
        else if (lower == QLatin1String("gpl"))
            result.list = import_gpl(bytes);
        else if (lower == QLatin1String("xml"))
            result.list = import_xml(bytes);
        else
            return {{},
                    message(failure, QStringLiteral("unknown palette format: ") + suffix +
                                         QLatin1Char('.'))};
    } catch (const std::exception& error) {
        // Any exception from a format reader becomes that format's message, with the exception
        // text as its detail.
        return {{}, message(failure, QString::fromUtf8(error.what()))};
    }
    // A file without any color (a picture under a palette's name, a text in another encoding)
    // must not become a set of whites.
    if (result.list.colors.isEmpty())
        return {{}, message(failure, QStringLiteral("no color can be read from this file."))};
    return result;
}

// An unreadable file reports with the message of its extension, like a file that cannot be
// decoded.
PaletteReadResult read_palette_file(const QString& path, const DocumentSettings& settings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, message(palette_failure(suffix_of(path)), file.errorString())};
    return read_palette_bytes(suffix_of(path), file.readAll(), settings);
}

SetReadResult read_set_file(const QString& path, const DocumentSettings& settings)
{
    // Exchange files are read as a palette, turned into a set document and then checked like any
    // set document. Every other extension is read as JSON.
    if (is_exchange_suffix(suffix_of(path))) {
        const PaletteReadResult read = read_palette_file(path, settings);
        if (read.message)
            return {std::nullopt, read.message};
        SetReadResult result = read_set_document(imported_document(read.list, path, settings), settings);
        // The note, message 24, is attached only when a set was actually read and the reader left
        // notes about skipped parts.
        if (result.record && !read.list.notes.isEmpty())
            result.note = message(24, read.list.notes.join(QLatin1Char(' ')));
        return result;
    }
    DocumentMessage failure;
    const std::optional<QByteArray> bytes = file_bytes(path, failure);
    if (!bytes)
        return {std::nullopt, failure};
    return read_set_json(*bytes, settings);
}

// The path only names the set and fills its description. Nothing is read from it.
SetReadResult read_palette_set(const NamedColors& list, const QString& path, const DocumentSettings& settings)
{
    return read_set_document(imported_document(list, path, settings), settings);
}

namespace {

// A broken header refuses the whole depot, and a "palettes" value that is not a list gives message
// 13. Bad entries are skipped one at a time, and their problems are gathered into a single message
// 14.
DepotReadResult read_depot_value(const Json& document, const QString& folder)
{
    if (auto refused = check_header(document, true))
        return {{}, refused};
    const Json& palettes = document["palettes"];
    if (!palettes.is_array())
        return {{}, message(13, QStringLiteral("\"%1\" is not a list.").arg(cut_text(palettes, 100)))};

    DepotReadResult result;
    QStringList problems;
    // Ids start at 1 and count every entry, including skipped ones. A problem therefore reads like
    // "[id 3] color rule is not found.".
    for (size_t id = 1; id <= palettes.size(); ++id) {
        const Json& entry = palettes[id - 1];
        const auto discard = [&](const QString& problem) {
            problems.append(QStringLiteral("[id ") + QString::number(id) + QStringLiteral("] ") +
                            problem);
        };
        if (!entry.is_object()) {
            discard(QStringLiteral("\"%1\" is not a dict.").arg(cut_text(entry, 25)));
            continue;
        }
        PaletteRecord record;
        QString problem;
        for (int i = 0; i < 5 && problem.isEmpty(); ++i) {
            const std::string key = "color_" + std::to_string(i);
            if (!entry.contains(key)) {
                problem = QStringLiteral("\"color_%1\" is not found in color dict.").arg(i);
                break;
            }
            // Depots always read hsv values with the "cutoff" overflow, whatever the settings say.
            ColorRead read = read_color(entry[key], "cutoff");
            if (!read.color)
                problem = read.problem.isEmpty() ? QStringLiteral("hsv value is not found.") : read.problem;
            else
                record.colors[static_cast<size_t>(i)] = Color(Triple(read.color->hsv()), "hsv");
        }
        if (!problem.isEmpty()) {
            discard(problem);
            continue;
        }
        record.name = text_member(entry, "name");
        // "$curr_path$" becomes the depot's folder, and "$os_sep$" becomes the native separator.
        record.desc = text_member(entry, "desc")
                          .replace(QStringLiteral("$curr_path$"), folder)
                          .replace(QStringLiteral("$os_sep$"), QString(QDir::separator()));
        record.time = fmt_im_time(member(entry, "time"));
        read_layout(entry, record);
        // The rule is checked after the layout has been read, so an entry without a valid rule is
        // only discarded at this point.
        if (!entry.contains("rule") || !is_rule(entry["rule"])) {
            discard(QStringLiteral("color rule is not found."));
            continue;
        }
        record.rule = qstr(entry["rule"].get<std::string>());
        result.records.push_back(std::move(record));
    }
    // The result can carry both the kept records and a message about the discarded ones.
    if (!problems.isEmpty())
        result.message = message(14, problems.join(QStringLiteral("; ")));
    return result;
}

} // namespace

// The depth check serves values built in memory, such as pasted or imported ones, which never
// passed parse_bytes.
SetReadResult read_set_document(const Json& document, const DocumentSettings& settings)
{
    if (too_deep(document))
        return {std::nullopt, message(1, QStringLiteral("values are nested too deeply."))};
    return read_set_value(document, settings);
}

DepotReadResult read_depot_document(const Json& document, const QString& folder)
{
    if (too_deep(document))
        return {{}, message(1, QStringLiteral("values are nested too deeply."))};
    return read_depot_value(document, folder);
}

// A header refusal is returned as the final answer. An entry that quick_depot_record cannot make
// returns nothing, so the caller parses the document again and the per-entry messages come from
// read_depot_value.
std::optional<DepotReadResult> read_depot_quick(QuickDocument& document, const QString& folder)
{
    if (auto refused = check_header(quick_header(document), true))
        return DepotReadResult{{}, refused};
    DepotReadResult result;
    // Reserving the full entry count means the loop moves records in without reallocating.
    result.records.reserve(document.entries.size());
    for (QuickEntry& entry : document.entries) {
        std::optional<PaletteRecord> record = quick_depot_record(std::move(entry), folder);
        if (!record)
            return std::nullopt;
        result.records.push_back(std::move(*record));
    }
    return result;
}

std::optional<SetReadResult> read_set_quick(QuickDocument& document, const DocumentSettings& settings)
{
    if (auto refused = check_header(quick_header(document), false))
        return SetReadResult{std::nullopt, refused};
    // Without entries, nothing is returned. The fallback then reports message 5 through
    // read_set_value.
    if (document.entries.empty())
        return std::nullopt;
    std::optional<PaletteRecord> record = quick_set_record(std::move(document.entries.front()), settings.overflow);
    if (!record)
        return std::nullopt;
    return SetReadResult{std::move(record), std::nullopt};
}

// Documents in good order are read in one pass over their text; anything else through a parsed
// value, which gives every message.
SetReadResult read_set_json(const QByteArray& bytes, const DocumentSettings& settings)
{
    // Both a failed scan and a quick read that returns nothing fall back to full parsing. A header
    // refusal from the quick path is returned as it stands.
    if (std::optional<QuickDocument> document = quick_scan(bytes)) {
        if (std::optional<SetReadResult> read = read_set_quick(*document, settings))
            return std::move(*read);
    }
    return read_set_json_value(bytes, settings);
}

DepotReadResult read_depot_json(const QByteArray& bytes, const QString& folder)
{
    if (std::optional<QuickDocument> document = quick_scan(bytes)) {
        if (std::optional<DepotReadResult> read = read_depot_quick(*document, folder))
            return std::move(*read);
    }
    return read_depot_json_value(bytes, folder);
}

// Always parses the full value, so every refusal comes with its message.
SetReadResult read_set_json_value(const QByteArray& bytes, const DocumentSettings& settings)
{
    DocumentMessage failure;
    const std::optional<Json> document = parse_bytes(bytes, failure);
    if (!document)
        return {std::nullopt, failure};
    return read_set_value(*document, settings);
}

DepotReadResult read_depot_json_value(const QByteArray& bytes, const QString& folder)
{
    DocumentMessage failure;
    const std::optional<Json> document = parse_bytes(bytes, failure);
    if (!document)
        return {{}, failure};
    return read_depot_value(*document, folder);
}

// The folder of the file, made absolute, is what replaces "$curr_path$" in the descriptions.
DepotReadResult read_depot_file(const QString& path)
{
    DocumentMessage failure;
    const std::optional<QByteArray> bytes = file_bytes(path, failure);
    if (!bytes)
        return {{}, failure};
    return read_depot_json(*bytes, QFileInfo(path).absolutePath());
}

// With form "rgb", r_prefix empty and rgb_prefix "(", ", ", ")", pure red gives "(255, 0, 0)". The
// form is case-insensitive. The prefix arrays are read at the indices shown, so they must hold at
// least that many entries.
QString color_text(const Color& color, const QString& form, const ColorTextPrefixes& prefixes)
{
    const QString lower = form.toLower();
    if (lower == QLatin1String("hec"))
        return prefixes.hec_prefix[0] + qstr(color.hec()) + prefixes.hec_prefix[1];
    QStringList numbers;
    if (lower == QLatin1String("rgb")) {
        for (int channel : color.rgb())
            numbers.append(prefixes.r_prefix[0] + QString::number(channel) + prefixes.r_prefix[1]);
    } else if (lower == QLatin1String("hsv")) {
        for (float component : color.hsv())
            numbers.append(prefixes.r_prefix[0] + float_text(component) + prefixes.r_prefix[1]);
    } else {
        // Any form other than hec, rgb or hsv throws, so callers must pass one of those three.
        throw InvalidArgument("expect color text form rgb, hsv or hec: " + form.toStdString() + ".");
    }
    return prefixes.rgb_prefix[0] + numbers.join(prefixes.rgb_prefix[1]) + prefixes.rgb_prefix[2];
}

QString color_set_text(const std::array<Color, 5>& colors, const QString& form, const ColorTextPrefixes& prefixes)
{
    QStringList texts;
    // The five colors are joined in display_order, and the whole is wrapped by lst_prefix[0] and
    // lst_prefix[2].
    for (int index : display_order)
        texts.append(color_text(colors[static_cast<size_t>(index)], form, prefixes));
    return prefixes.lst_prefix[0] + texts.join(prefixes.lst_prefix[1]) + prefixes.lst_prefix[2];
}
