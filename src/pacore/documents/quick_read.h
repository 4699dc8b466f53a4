#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include <nlohmann/json.hpp>

#include "pacore/documents/export.h"

// The set and depot documents read in one pass over their text, without a JSON value of the
// whole document: for the common case of a document in good order, which is read many times
// faster this way. The quick reader takes a document only when it is sure to give what the full
// reader gives from the parsed value; for anything else (broken text, an entry that the full
// reader would discard or refuse, values of unexpected types, repeated keys) it gives up, and the
// caller reads the text the full way.

// One palette entry as the text gives it, its colors not yet made (that depends on the kind of
// document and its mode).
struct QuickEntry
{
    enum class ColorFrom { Hsv, Rgb, Hec };
    struct ColorSource
    {
        ColorFrom from = ColorFrom::Hsv;
        Triple triple;   // hsv or rgb numbers
        std::string hec; // hex code text
    };
    std::array<ColorSource, 5> colors;
    QString rule;
    QString name;
    QString desc;
    std::optional<double> created;  // the numbers of "time" as fmt_im_time reads them
    std::optional<double> modified;
    GridLocations grid_locations;
    GridAssitLocs grid_assitlocs;
    GridList grid_list;
    GridValues grid_values;
};

// The members of a document that the readers look at: "version" and "type" as written (a discarded
// value when absent) and the entries of "palettes", which is an array of good entries.
struct QuickDocument
{
    nlohmann::ordered_json version;
    nlohmann::ordered_json type;
    std::deque<QuickEntry> entries; // a deque: entries are large, and never moved as it grows
};

// The document in `[begin, end)`, or no value where the full reader must read it.
std::optional<QuickDocument> quick_scan_document(const char* begin, const char* end);

// An entry as the set reader makes it (colors in the set's overflow mode), or as the depot reader
// makes it (`folder` put into the description); no value where the full reader must decide.
std::optional<PaletteRecord> quick_set_record(QuickEntry entry, const QString& overflow);
std::optional<PaletteRecord> quick_depot_record(QuickEntry entry, const QString& folder);

// The depot or set reader's result for a scanned document (export.cpp; the header checked as the
// full reader checks it), or no value where the full reader must decide. The entries are used up.
std::optional<DepotReadResult> read_depot_quick(QuickDocument& document, const QString& folder);
std::optional<SetReadResult> read_set_quick(QuickDocument& document, const DocumentSettings& settings);
