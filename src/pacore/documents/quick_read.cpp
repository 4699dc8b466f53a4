/*
 * Reads set and depot documents straight from their text with JsonPull, filling QuickEntry values
 * instead of parsing the whole document. quick_scan_document walks the top object, takes "version"
 * and "type" as values, and hands each element of "palettes" to read_entry. read_entry passes each
 * member to read_color, read_text, read_time or a layout reader. A false at any level makes the
 * whole scan give no value. Layout members are tried in their common form first; otherwise the
 * reader rewinds and parses them as JSON values for the norm_ functions. quick_set_record and
 * quick_depot_record then make the colors and move the rest into a PaletteRecord.
 */
#include "pacore/documents/quick_read.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <tuple>

#include <QDir>

#include "pacore/check.h"
#include "pacore/color/color_set.h"
#include "pacore/documents/json_pull.h"
#include "pacore/error.h"
#include "pacore/json_writer.h"

namespace quick_read_parts {

using Json = nlohmann::ordered_json;

// Three numbers in brackets into `out`; `shaped` false (and the value passed over) for any other
// value. False on broken text.
bool read_triple(JsonPull& in, Triple& out, bool& shaped)
{
    // The start is kept so that a value that is not a triple can be read again from its beginning.
    const char* start = in.position();
    shaped = false;
    if (in.take('[')) {
        JsonPull::Number n;
        bool ok = true;
        for (int i = 0; i < 3 && ok; ++i) {
            ok = (i == 0 || in.take(',')) && in.number(n);
            if (ok)
                out[static_cast<std::size_t>(i)] = n.as_double();
        }
        if (ok && in.take(']')) {
            shaped = true;
            return true;
        }
    }
    // Any miss rewinds, for example four numbers or a string in brackets. skip_value then tells
    // broken text (false) from another form (true, with `shaped` left false).
    in.rewind(start);
    return in.skip_value();
}

// A color object: the first of "hsv", "rgb", "hex_code" and "hex code" it holds must have the form
// that the full reader takes (three numbers, or a text); otherwise (and for a repeated one of these
// keys) false.
bool read_color(JsonPull& in, QuickEntry::ColorSource& out)
{
    if (!in.take('{'))
        return false;
    // The slots index `present` and `shaped`. HexCode and HexSpace also index `hec` as slot -
    // HexCode, which gives 0 and 1.
    enum { Hsv, Rgb, HexCode, HexSpace, Slots };
    bool present[Slots] = {};
    bool shaped[Slots] = {};
    Triple hsv;
    Triple rgb;
    std::string hec[2];
    bool first = true;
    bool more = false;
    std::string name;
    while (in.next('}', first, more) && more) {
        if (!in.key(name))
            return false;
        int slot = Slots;
        if (name == "hsv")
            slot = Hsv;
        else if (name == "rgb")
            slot = Rgb;
        else if (name == "hex_code")
            slot = HexCode;
        else if (name == "hex code")
            slot = HexSpace;
        if (slot == Slots) {
            if (!in.skip_value())
                return false;
            continue;
        }
        // A repeated color key refuses the whole entry.
        if (present[slot])
            return false;
        present[slot] = true;
        if (slot == Hsv || slot == Rgb) {
            if (!read_triple(in, slot == Hsv ? hsv : rgb, shaped[slot]))
                return false;
        } else if (in.peek() == '"') {
            if (!in.string(hec[slot - HexCode]))
                return false;
            shaped[slot] = true;
        } else if (!in.skip_value()) {
            return false;
        }
    }
    if (more)
        return false;
    // The slot order gives precedence, whatever the order in the text. Only the first present slot
    // must be shaped. {"hsv":[0,0,0],"rgb":"x"} is taken as hsv, but {"hsv":"x","rgb":[1,2,3]}
    // gives false.
    for (int slot = 0; slot < Slots; ++slot) {
        if (!present[slot])
            continue;
        if (!shaped[slot])
            return false;
        out.from = slot == Hsv ? QuickEntry::ColorFrom::Hsv
                   : slot == Rgb ? QuickEntry::ColorFrom::Rgb
                                 : QuickEntry::ColorFrom::Hec;
        if (slot == Hsv)
            out.triple = hsv;
        else if (slot == Rgb)
            out.triple = rgb;
        else
            out.hec = std::move(hec[slot - HexCode]);
        return true;
    }
    return false; // no color at all: the full reader discards the entry
}

// A text member as the full reader shows it: a string as it stands, anything else as its text.
bool read_text(JsonPull& in, QString& out)
{
    // A value that is not a string is parsed in full, and value_text turns it into text; a number
    // 5 becomes its text.
    if (in.peek() == '"') {
        std::string text;
        if (!in.string(text))
            return false;
        out = QString::fromStdString(text);
        return true;
    }
    Json value;
    if (!in.value(value))
        return false;
    out = value_text(value);
    return true;
}

// ---- The common forms of the layout members, read straight from the text. Each gives false
// for any other form (and may have moved on); the caller then reads the member as a JSON value.

// A number, not a flag.
bool read_number(JsonPull& in, double& out)
{
    JsonPull::Number n;
    if (!in.number(n))
        return false;
    out = n.as_double();
    return true;
}

// "time": one number, or two in brackets.
bool read_time(JsonPull& in, QuickEntry& entry)
{
    double created = 0;
    double modified = 0;
    // A single number sets only `created`, and `modified` stays empty. Arrays of any length other
    // than two fail here.
    if (in.peek() != '[') {
        if (!read_number(in, created))
            return false;
        entry.created = created;
        return true;
    }
    if (!(in.take('[') && read_number(in, created) && in.take(',') && read_number(in, modified) && in.take(']')))
        return false;
    entry.created = created;
    entry.modified = modified;
    return true;
}

// "grid_locations": five pairs of numbers.
bool read_locations(JsonPull& in, GridLocations& out)
{
    if (!in.take('['))
        return false;
    // Exactly five pairs are taken; a sixth makes the final take(']') fail.
    for (std::size_t i = 0; i < 5; ++i) {
        double x = 0;
        double y = 0;
        if (!((i == 0 || in.take(',')) && in.take('[') && read_number(in, x) && in.take(',') && read_number(in, y) &&
              in.take(']')))
            return false;
        out[i] = grid_point_of(x, y);
    }
    return in.take(']');
}

// "grid_assitlocs": five sequences of six-element records (five numbers and a flag or number).
bool read_assitlocs(JsonPull& in, GridAssitLocs& out)
{
    if (!in.take('['))
        return false;
    for (std::size_t i = 0; i < 5; ++i) {
        // Each of the five groups is an array that may hold any number of records.
        if (!((i == 0 || in.take(',')) && in.take('[')))
            return false;
        bool first = true;
        bool more = false;
        while (in.next(']', first, more) && more) {
            double n[5];
            if (!in.take('['))
                return false;
            for (int k = 0; k < 5; ++k) {
                if (!((k == 0 || in.take(',')) && read_number(in, n[k])))
                    return false;
            }
            bool relative = false;
            double number = 0;
            if (!in.take(','))
                return false;
            // The sixth element may be a flag, taken as it is, or a number, where anything but
            // zero means true: 0.5 gives true.
            if (in.peek() == 't' || in.peek() == 'f') {
                if (!in.flag(relative))
                    return false;
            } else if (read_number(in, number)) {
                relative = number != 0.0;
            } else {
                return false;
            }
            // assist_record_of may give no record; this form is then refused and the member is
            // read as a value.
            const std::optional<AssistRecord> record = assist_record_of(n[0], n[1], n[2], n[3], n[4], relative);
            if (!record || !in.take(']'))
                return false;
            out[i].push_back(*record);
        }
        if (more)
            return false;
    }
    return in.take(']');
}

// "grid_list" whose colors are an empty sequence ([] or [[], ...]): no list.
bool read_empty_list(JsonPull& in)
{
    // Takes [] alone, or an array whose first element is [] followed by any valid values.
    if (!in.take('['))
        return false;
    if (in.take(']'))
        return true;
    if (!(in.take('[') && in.take(']')))
        return false;
    // `first` is false because the first element is already read, so next() expects a comma or the
    // closing bracket.
    bool first = false; // the empty colors were the first element
    bool more = false;
    while (in.next(']', first, more) && more) {
        if (!in.skip_value())
            return false;
    }
    return !more;
}

// "grid_values": an object of numbers, a "ctp" sequence of texts and a flag or number "rev_grid";
// unknown members passed over, none repeated.
bool read_values(JsonPull& in, GridValues& out)
{
    if (!in.take('{'))
        return false;
    // Any repeated key refuses the common form, known or not; the member is then read as a value
    // and normalised.
    static constexpr std::string_view known[] = {"col", "ctp", "sum_factor", "dim_factor", "assist_factor", "rev_grid"};
    bool seen[std::size(known)] = {};
    std::vector<std::string> unknown; // rare: kept only to refuse a repeated one
    bool first = true;
    bool more = false;
    std::string key;
    while (in.next('}', first, more) && more) {
        if (!in.key(key))
            return false;
        const auto found = std::find(std::begin(known), std::end(known), key);
        if (found != std::end(known)) {
            bool& again = seen[found - std::begin(known)];
            if (again)
                return false;
            again = true;
        } else if (std::find(unknown.begin(), unknown.end(), key) != unknown.end()) {
            return false;
        } else {
            unknown.push_back(key);
        }
        double number = 0;
        // Only one-letter strings among r, g, b, h, s and v are kept, in order, and other strings
        // are ignored: ["r","x","gg","s"] gives "rs". An element that is not a string refuses the
        // form.
        if (key == "ctp") {
            if (!in.take('['))
                return false;
            std::string present;
            std::string text;
            bool first_channel = true;
            bool more_channels = false;
            while (in.next(']', first_channel, more_channels) && more_channels) {
                if (in.peek() != '"' || !in.string(text))
                    return false;
                if (text.size() == 1 && std::string_view("rgbhsv").find(text[0]) != std::string_view::npos)
                    present += text;
            }
            if (more_channels)
                return false;
            out.ctp = grid_channels_of(present);
        } else if (key == "rev_grid") {
            if (in.peek() == 't' || in.peek() == 'f') {
                if (!in.flag(out.rev_grid))
                    return false;
            } else if (read_number(in, number)) {
                out.rev_grid = number != 0.0;
            } else {
                return false;
            }
        } else if (key == "col" || key == "sum_factor" || key == "dim_factor" || key == "assist_factor") {
            if (!read_number(in, number))
                return false;
            set_grid_number(out, key, number);
        } else if (!in.skip_value()) {
            return false;
        }
    }
    return !more;
}

bool is_rule_name(const std::string& text)
{
    for (std::string_view rule : harmony_rules) {
        if (text == rule)
            return true;
    }
    return false;
}

// One palette entry that the full reader reads without a problem; false for anything else.
bool read_entry(JsonPull& in, QuickEntry& entry)
{
    if (!in.take('{'))
        return false;
    // The colors take 0 to 4, and Rule to Values follow, so Count is 13 and matches `names`.
    enum Member {
        Rule = 5, Name, Desc, Time, Locations, Assitlocs, List, Values, Count
    }; // 0-4: the colors
    static constexpr std::string_view names[Count] = {"color_0", "color_1", "color_2", "color_3", "color_4",
                                             "rule", "name", "desc", "time", "grid_locations",
                                             "grid_assitlocs", "grid_list", "grid_values"};
    bool seen[Count] = {};
    // The layout members, read in their common form where they have it (`typed`), else as values.
    GridLocations locations;
    GridAssitLocs assitlocs;
    GridValues values;
    bool typed[4] = {};
    Json layout[4]; // grid_locations, grid_assitlocs, grid_list, grid_values
    // Indexed by member - Locations, from 0 to 3. Each pair holds the start and end of the
    // member's text, so it can be read again.
    const char* text[4][2] = {};
    bool first = true;
    bool more = false;
    std::string key;
    while (in.next('}', first, more) && more) {
        if (!in.key(key))
            return false;
        int member = Count;
        for (int k = 0; k < Count; ++k) {
            if (names[k] == key) {
                member = k;
                break;
            }
        }
        if (member == Count) {
            if (!in.skip_value())
                return false;
            continue;
        }
        if (seen[member])
            return false;
        seen[member] = true;
        bool ok = false;
        if (member < 5) {
            ok = read_color(in, entry.colors[static_cast<std::size_t>(member)]);
        } else if (member == Rule) {
            std::string rule;
            // The rule must be a string naming a known rule; anything else refuses the entry.
            ok = in.peek() == '"' && in.string(rule) && is_rule_name(rule);
            entry.rule = QString::fromStdString(rule);
        } else if (member == Name) {
            ok = read_text(in, entry.name);
        } else if (member == Desc) {
            ok = read_text(in, entry.desc);
        } else if (member == Time) {
            // The common form is tried first. Otherwise the reader rewinds and parses the value,
            // and im_time_numbers takes the numbers from it.
            const char* start = in.position();
            ok = read_time(in, entry);
            if (!ok) {
                in.rewind(start);
                Json time;
                ok = in.value(time);
                std::tie(entry.created, entry.modified) = im_time_numbers(time);
            }
        } else {
            const int k = member - Locations;
            // peek() skips white space, so the recorded start is the value's first character.
            in.peek();
            text[k][0] = in.position();
            switch (member) {
            case Locations: typed[k] = read_locations(in, locations); break;
            case Assitlocs: typed[k] = read_assitlocs(in, assitlocs); break;
            case List: typed[k] = read_empty_list(in); break;
            default: typed[k] = read_values(in, values); break;
            }
            // When the common form fails, the reader rewinds and parses a value. That can still
            // fail on broken text, which refuses the entry.
            if (!typed[k]) {
                in.rewind(text[k][0]);
                ok = in.value(layout[k]);
            } else {
                ok = true;
            }
            text[k][1] = in.position();
        }
        if (!ok)
            return false;
    }
    if (more)
        return false;
    // All five colors and the rule are required; the other members may be absent.
    for (int k = 0; k <= Rule; ++k) {
        if (!seen[k])
            return false;
    }
    // The two location members are used only together. If either is absent, the locations take
    // their defaults and the assist records stay as the entry holds them.
    const bool both = seen[Locations] && seen[Assitlocs];
    if (!both) {
        entry.grid_locations = default_grid_locations();
    } else if (typed[0] && typed[1]) {
        entry.grid_locations = locations;
        entry.grid_assitlocs = std::move(assitlocs);
    } else {
        // One member in another form: both go to the normaliser as values.
        for (int k = 0; k < 2; ++k) {
            // A member read in its common form never became a JSON value, so its recorded text is
            // parsed again by a fresh reader over just that span.
            JsonPull again(text[k][0], text[k][1]);
            if (typed[k] && !again.value(layout[k]))
                return false;
        }
        auto normal = norm_grid_locations(layout[0], layout[1]);
        entry.grid_locations = normal.first;
        entry.grid_assitlocs = std::move(normal.second);
    }
    // An absent member is a null value here.
    entry.grid_list = typed[2] ? GridList() : norm_grid_list(layout[2]);
    entry.grid_values = typed[3] ? values : norm_grid_values(layout[3]);
    return true;
}

// The color as the full reader makes it from the entry's color object.
Color make_color(const QuickEntry::ColorSource& source, const std::string& overflow)
{
    switch (source.from) {
    case QuickEntry::ColorFrom::Hsv:
        return Color(Triple(Color::fmt_hsv(source.triple, overflow)), "hsv", overflow);
    case QuickEntry::ColorFrom::Rgb:
        return Color(Triple(Color::fmt_rgb(source.triple)), "rgb", overflow);
    default:
        return Color(Color::fmt_hec(source.hec), "hec", overflow);
    }
}

// Strings and grid containers are moved out, which leaves the entry used up. The time is formatted
// from `created` and `modified`.
void move_common(QuickEntry& entry, PaletteRecord& record)
{
    record.rule = std::move(entry.rule);
    record.name = std::move(entry.name);
    record.time = fmt_im_time(entry.created, entry.modified);
    record.grid_locations = entry.grid_locations;
    record.grid_assitlocs = std::move(entry.grid_assitlocs);
    record.grid_list = std::move(entry.grid_list);
    record.grid_values = std::move(entry.grid_values);
}

} // namespace quick_read_parts

std::optional<QuickDocument> quick_scan_document(const char* begin, const char* end)
{
    using namespace quick_read_parts;
    JsonPull in(begin, end);
    if (!in.take('{'))
        return std::nullopt;
    QuickDocument document;
    bool has_version = false;
    bool has_type = false;
    bool has_palettes = false;
    bool first = true;
    bool more = false;
    std::string key;
    while (in.next('}', first, more) && more) {
        if (!in.key(key))
            return std::nullopt;
        // Each of "version" and "type" may hold any value, once.
        if (key == "version" || key == "type") {
            bool& seen = key == "version" ? has_version : has_type;
            if (seen || !in.value(key == "version" ? document.version : document.type))
                return std::nullopt;
            seen = true;
        } else if (key == "palettes") {
            // "palettes" must be an array that appears only once.
            if (has_palettes || !in.take('['))
                return std::nullopt;
            has_palettes = true;
            bool first_entry = true;
            bool more_entries = false;
            while (in.next(']', first_entry, more_entries) && more_entries) {
                // The entry is made first and filled in place; a deque does not move earlier
                // entries as it grows.
                document.entries.emplace_back();
                if (!read_entry(in, document.entries.back()))
                    return std::nullopt;
            }
            if (more_entries)
                return std::nullopt;
        } else if (!in.skip_value()) {
            return std::nullopt;
        }
    }
    // Text left after the object, other than white space, or a missing "palettes" member makes the
    // full reader decide.
    if (more || !in.at_end() || !has_palettes)
        return std::nullopt;
    // An absent member is marked with a discarded value.
    if (!has_version)
        document.version = Json(Json::value_t::discarded);
    if (!has_type)
        document.type = Json(Json::value_t::discarded);
    return document;
}

std::optional<PaletteRecord> quick_set_record(QuickEntry entry, const QString& overflow)
{
    using namespace quick_read_parts;
    const std::string mode = overflow.toStdString();
    PaletteRecord record;
    // An InvalidArgument from making any color gives no value, so the full reader decides.
    try {
        for (std::size_t i = 0; i < 5; ++i)
            record.colors[i] = make_color(entry.colors[i], mode);
    } catch (const InvalidArgument&) {
        return std::nullopt;
    }
    record.desc = std::move(entry.desc);
    // move_common leaves `desc` alone, so the description set above stays.
    move_common(entry, record);
    return record;
}

std::optional<PaletteRecord> quick_depot_record(QuickEntry entry, const QString& folder)
{
    using namespace quick_read_parts;
    PaletteRecord record;
    try {
        for (std::size_t i = 0; i < 5; ++i)
            record.colors[i] = Color(Triple(make_color(entry.colors[i], "cutoff").hsv()), "hsv");
    } catch (const InvalidArgument&) {
        return std::nullopt;
    }
    // "$curr_path$" becomes the folder, and "$os_sep$" becomes the platform's separator, '/' or
    // '\\'.
    record.desc = std::move(entry.desc)
                      .replace(QStringLiteral("$curr_path$"), folder)
                      .replace(QStringLiteral("$os_sep$"), QString(QDir::separator()));
    move_common(entry, record);
    return record;
}
