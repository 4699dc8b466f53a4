// Set and depot documents read in one pass over their text must give exactly what the reader over
// a parsed JSON value gives: the same records to the last bit, the same messages and refusals.
#include "pacore/documents/export.h"
#include "pacore/documents/quick_read.h"

#include <gtest/gtest.h>

#include <limits>

#include "pacore/json_writer.h"

namespace {

using Json = nlohmann::ordered_json;

// Everything a record holds, as text that tells every bit of its numbers apart, with the colors'
// overflow modes.
std::string fingerprint(const std::vector<PaletteRecord>& records)
{
    // Two record lists compare equal here only when this text and the appended overflow modes
    // match character for character.
    std::string text = document_text(QStringLiteral("depot"), records, {});
    for (const PaletteRecord& record : records) {
        for (const Color& color : record.colors)
            text += color.get_overflow() + ' ';
    }
    return text;
}

std::string message_text(const std::optional<DocumentMessage>& message)
{
    // "none" keeps a missing message apart from any message that either reader gives.
    return message ? std::to_string(message->number) + ": " + message->detail.toStdString() : "none";
}

// Both readers on one text, as a set (in a mode other than the default) and as a depot.
void expect_same_reads(const QByteArray& text)
{
    // Only the first 300 bytes are traced, which keeps failure output short for long documents.
    SCOPED_TRACE(text.left(300).toStdString());
    const DepotReadResult quick_depot = read_depot_json(text, QStringLiteral("/home/me"));
    const DepotReadResult full_depot = read_depot_json_value(text, QStringLiteral("/home/me"));
    EXPECT_EQ(message_text(quick_depot.message), message_text(full_depot.message));
    EXPECT_EQ(fingerprint(quick_depot.records), fingerprint(full_depot.records));

    DocumentSettings settings;
    // A non-default overflow mode would show in the fingerprint if only one of the two set readers
    // applied the settings.
    settings.overflow = QStringLiteral("return");
    const SetReadResult quick_set = read_set_json(text, settings);
    const SetReadResult full_set = read_set_json_value(text, settings);
    EXPECT_EQ(message_text(quick_set.message), message_text(full_set.message));
    // Both must agree on whether a record exists before either one is dereferenced.
    ASSERT_EQ(bool(quick_set.record), bool(full_set.record));
    if (quick_set.record) {
        EXPECT_EQ(fingerprint({*quick_set.record}), fingerprint({*full_set.record}));
    }
}

// Each k gives a record that differs in hues, texts and layout members. Hues grow past 360, for
// example 5 * 37.3 + 4 * 71.9 = 474.1. Saturation rises from 0.1 to 0.78 while value falls from
// 0.95 to 0.43.
PaletteRecord odd_record(int k)
{
    PaletteRecord record;
    for (int i = 0; i < 5; ++i)
        record.colors[static_cast<size_t>(i)] =
            Color(Triple(k * 37.3 + i * 71.9, 0.1 + 0.17 * i, 0.95 - 0.13 * i), "hsv");
    static const char* const rules[] = {"analogous", "custom", "shades", "triad"};
    record.rule = QString::fromLatin1(rules[k % 4]);
    static const char* const names[] = {
        "晚霞 \"海港\" 🎨", "tab\there, line\nbreak, back\\slash /", "\x01\x1f control", "", "%1 $curr_path$"};
    record.name = QString::fromUtf8(names[k % 5]);
    // Odd k gives a placeholder description and even k gives non-ASCII text with an emoji.
    record.desc = k % 2 ? QStringLiteral("$curr_path$$os_sep$img.png") : QString::fromUtf8("Ünïcödé — 😀 text");
    // The fractional .125 start exercises non-integral times.
    record.time = {1500000000.125 + k, 1500000999.0 + k};
    // Over k from 0 to 5 the two branches below give all four combinations: both at 0, assist
    // locations alone at 2 and 4, grid members alone at 3, and neither at 1 and 5.
    if (k % 2 == 0)
        record.grid_assitlocs[1] = {{0.1, -0.2, 30, -0.1, 0, true}, {0, 0, 120.5, 0.5, 0.5, false}};
    if (k % 3 == 0) {
        record.grid_locations[4] = {0.3, 0.7};
        record.grid_list = {{"FF0000", "00FF00", "123ABC"}, {"red", "", "海"}};
        record.grid_values.col = 4;
        record.grid_values.ctp = "hv";
        record.grid_values.rev_grid = true;
    }
    return record;
}

std::vector<PaletteRecord> odd_records()
{
    std::vector<PaletteRecord> records;
    for (int k = 0; k < 6; ++k)
        records.push_back(odd_record(k));
    return records;
}

QByteArray written(const char* type, const std::vector<PaletteRecord>& records)
{
    // The third argument is passed empty for every document written here.
    return QByteArray::fromStdString(document_text(QString::fromLatin1(type), records, {}));
}

// The same value with the members of every object in reverse order, on one line.
QByteArray reordered(const QByteArray& text)
{
    // Children are pushed only after their parent is replaced, and replacing a sibling never moves
    // the parent's container, so every pointer on the stack stays valid.
    Json value = Json::parse(text.constData());
    std::vector<Json*> stack{&value};
    while (!stack.empty()) {
        Json* node = stack.back();
        stack.pop_back();
        if (node->is_object()) {
            Json reversed = Json::object();
            std::vector<std::pair<std::string, Json>> items;
            for (auto& item : node->items())
                items.emplace_back(item.key(), item.value());
            for (auto it = items.rbegin(); it != items.rend(); ++it)
                reversed[it->first] = it->second;
            *node = std::move(reversed);
        }
        if (node->is_structured()) {
            for (Json& child : *node)
                stack.push_back(&child);
        }
    }
    // dump() with no indent writes the whole value on one line.
    return QByteArray::fromStdString(value.dump());
}

QByteArray replaced(QByteArray text, const char* from, const char* to)
{
    // The text is taken by value, so the caller's copy is left as it was.
    return text.replace(from, to);
}

// A set document of one entry whose members are given as JSON text.
QByteArray set_with(const char* type, const char* entry_members, const char* header_extra = "")
{
    // The version text is fixed. The type goes in as given, so a depot type with one set-like
    // entry can be built too.
    return QByteArray("{\"version\": \"v2.8.27-x2d3s3-pre\", ") + header_extra + "\"type\": \"" + type +
           "\", \"palettes\": [{" + entry_members + "}]}";
}

// Five colours in different member forms: hsv, rgb, hex_code, a "hex code" key with a space, and
// hsv numbers written as -0, 1e0 and 0.25E+1 beside rgb and hex_code members of the wrong types.
const char* const kColors =
    "\"color_0\": {\"hsv\": [10, 0.5, 0.5]}, \"color_1\": {\"rgb\": [1, 2, 3]}, "
    "\"color_2\": {\"hex_code\": \"a0b1c2\"}, \"color_3\": {\"hex code\": \"FFEEDD\"}, "
    "\"color_4\": {\"hsv\": [-0, 1e0, 0.25E+1], \"rgb\": \"ignored\", \"hex_code\": 5}";

std::string with_colors(const char* rest)
{
    return std::string(kColors) + ", " + rest;
}

TEST(QuickRead, WrittenAndReshapedDocumentsReadInOnePass)
{
    const std::vector<PaletteRecord> records = odd_records();
    const QByteArray depot = written("depot", records);
    const QByteArray set = written("set", {records[0]});
    // Every text here must stay on the one-pass path. The texts cover reordered members, other
    // whitespace, one-line layout, unknown nested members, escaped keys and strings, a duplicated
    // key, wrong member types and a depot holding a set-like entry.
    const QByteArray cases[] = {
        depot,
        set,
        written("depot", {}),
        reordered(depot),
        reordered(set),
        replaced(depot, "\n", "\r\n\t "),
        replaced(depot, ": ", " :\n"),
        QByteArray::fromStdString(write_json(Json::parse(depot.constData()), -1)),
        replaced(set, "\"rule\"", "\"extra\": {\"a\": [1, {\"b\": null, \"c\": true}], \"d\": -2.5e-3}, \"\\u0072ule\""),
        replaced(set, "\"site\"", "\"more\": [[[]], {}], \"site\""),
        set_with("set", with_colors("\"rule\": \"\\u0074riad\", \"name\": \"\\u00e9\\ud83c\\udfa8\\/\\b\\f\\u0000\"").c_str()),
        set_with("set", with_colors("\"rule\": \"triad\", \"time\": [1e9, 1.5e9], \"grid_values\": {\"col\": 3, \"col\": 5}").c_str()),
        set_with("set", with_colors("\"rule\": \"custom\", \"name\": 12, \"desc\": [1, \"a\"], \"time\": \"x\"").c_str()),
        set_with("set", with_colors("\"rule\": \"custom\", \"grid_locations\": [[0, 1], [1, 0], [0.5, 0.5], [2, -1], [true, false]]").c_str()),
        set_with("depot", with_colors("\"rule\": \"custom\"").c_str()),
    };
    for (const QByteArray& text : cases) {
        // A false result would mean the one-pass reader hands the text to the full reader, so the
        // comparison would not test it.
        EXPECT_TRUE(quick_scan_document(text.constData(), text.constData() + text.size())) << text.toStdString();
        expect_same_reads(text);
    }
}

// The layout members and times in their common form, in other forms, and with one member of a
// pair in each: every form gives what the full reader gives.
TEST(QuickRead, LayoutMembersInEveryFormReadAlike)
{
    const char* const locations = "\"grid_locations\": [[0, 1], [1, 0], [0.5, 0.5], [2, -1], [0.25, 0.75]]";
    const char* const assitlocs = "\"grid_assitlocs\": [[[0.1, -2, 30, -0.1, 0, true]], [], [[0, 0, 1, 2, 3, 0], "
                                  "[1, 1, 4, 5, 6, 2.5]], [], [[-0.5, 0.5, 7, 8, 9, false]]]";
    // Grid locations and assist locations alone and together, with assist lists of wrong length,
    // too short, carrying a string, and location lists of four or with a boolean.
    const std::string pairs[] = {
        std::string(locations) + ", " + assitlocs,
        std::string(locations),
        std::string(assitlocs),
        std::string(locations) + ", \"grid_assitlocs\": [[[0.1, 0.1, \"h\", 20]], [], [], [], []]",
        std::string(locations) + ", \"grid_assitlocs\": [[], [], [], []]",
        std::string(locations) + ", \"grid_assitlocs\": [[], [], [], [], [[1, 2, 3, 4, 5]]]",
        std::string(locations) + ", \"grid_assitlocs\": [[], [], [], [], [[1, 2, 3, 4, 5, \"x\"]]]",
        "\"grid_locations\": [[0, 1], [1, 0], [0.5, 0.5], [2, -1], [true, 0]], " + std::string(assitlocs),
        "\"grid_locations\": [[0, 1], [1, 0], [0.5, 0.5], [2, -1]], " + std::string(assitlocs),
    };
    // Each of these member texts is added to a full entry below and read both as a set and as a
    // depot.
    const char* const members[] = {
        "\"time\": 5", "\"time\": [1, \"x\"]", "\"time\": [3]", "\"time\": [1e9, 1.5e9, 3]", "\"time\": [-1, 1.2e9]",
        "\"grid_list\": []", "\"grid_list\": [[], [\"x\"]]", "\"grid_list\": [[]]",
        "\"grid_list\": [[\"FF0000\"], [\"n\"]]", "\"grid_list\": [\"FF0000\", 5]", "\"grid_list\": [[], 7, {\"a\": 1}]",
        "\"grid_values\": {}", "\"grid_values\": {\"col\": true}", "\"grid_values\": {\"col\": 1e3, \"ctp\": []}",
        "\"grid_values\": {\"col\": 3.7, \"sum_factor\": 9, \"dim_factor\": -1, \"assist_factor\": 0.5, "
        "\"rev_grid\": 2, \"ctp\": [\"h\", \"v\", \"x\", \"hs\"]}",
        "\"grid_values\": {\"ctp\": [\"g\", \"s\"], \"rev_grid\": false}", "\"grid_values\": {\"ctp\": [\"h\", 1]}",
        "\"grid_values\": {\"ctp\": \"rgb\"}", "\"grid_values\": {\"rev_grid\": \"yes\"}",
        "\"grid_values\": {\"other\": [1, {\"a\": 2}], \"col\": 2}", "\"grid_values\": [1]",
        "\"grid_values\": {\"other\": 1, \"other\": 2}",
    };
    std::vector<std::string> entries;
    for (const std::string& pair : pairs)
        entries.push_back(pair);
    for (const char* member : members)
        entries.push_back(std::string(members[0]) + ", " + member + ", " + pairs[0]);
    for (const std::string& entry : entries) {
        const std::string rest = "\"rule\": \"custom\", " + entry;
        // The same entry is read once inside a set document and once inside a depot document.
        expect_same_reads(set_with("set", with_colors(rest.c_str()).c_str()));
        expect_same_reads(set_with("depot", with_colors(rest.c_str()).c_str()));
    }
}

// Texts that the one-pass reader leaves to the full reader, or refuses the same way.
TEST(QuickRead, OddAndBrokenDocumentsGiveTheSameMessages)
{
    const QByteArray set = written("set", {odd_record(3)});
    PaletteRecord nan_time = odd_record(1);
    nan_time.time.first = std::numeric_limits<double>::quiet_NaN();
    // Two nesting depths, 40 and 300 levels, placed inside an unknown member.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    const std::string deeper = std::string(300, '[') + std::string(300, ']');
    // The texts cover a BOM, trailing text or commas, broken UTF-8, lone surrogate escapes, a raw
    // tab in a string, header members that are wrong, missing or repeated, and empty or wrongly
    // shaped palette lists. They also cover bad rules, colour members and numbers, unfinished
    // literals and deep nesting.
    const QByteArray cases[] = {
        written("depot", {nan_time}), // NaN is written, but it is no JSON
        "\xEF\xBB\xBF" + set,
        set + " x",
        set + ",",
        replaced(set, "]\n}", "],\n}"),
        replaced(set, "triad", "tri\xC3"),
        replaced(set, "triad", "\xED\xA0\x80"),
        replaced(set, "\"name\": \"", "\"name\": \"\\ud800"),
        replaced(set, "\"name\": \"", "\"name\": \"\\udc00"),
        replaced(set, "\"name\": \"", "\"name\": \"\t"),
        replaced(set, "\"version\": \"v2.8.27-x2d3s3-pre\"", "\"version\": 2"),
        replaced(set, "\"version\": \"v2.8.27-x2d3s3-pre\",", ""),
        replaced(set, "\"version\": \"v2.8.27-x2d3s3-pre\"", "\"version\": \"v2.8.27-x2d9s9-pre\""),
        replaced(set, "\"site\"", "\"version\": \"v2.8.27-x2d3s3-pre\", \"site\""),
        replaced(set, "\"type\": \"set\"", "\"type\": null"),
        replaced(set, "\"type\": \"set\",", ""),
        replaced(set, "\"palettes\": [", "\"palettes\": [7, "),
        replaced(set, "\"palettes\": [", "\"palettes\": {\"a\": ["),
        "{\"version\": \"v2.8.27-x2d3s3-pre\", \"type\": \"depot\", \"palettes\": []}",
        "{\"version\": \"v2.8.27-x2d3s3-pre\", \"type\": \"set\", \"palettes\": []}",
        "[]",
        "",
        replaced(set, "\"rule\": \"custom\"", "\"rule\": \"nothing\""),
        replaced(set, "\"rule\": \"custom\",", ""),
        replaced(set, "\"rule\": \"custom\"", "\"rule\": \"custom\", \"rule\": \"triad\""),
        replaced(set, "\"name\"", "\"desc\": 1, \"name\""),
        replaced(set, "\"color_0\"", "\"color_9\""),
        replaced(set, "\"hsv\"", "\"rgb\": [], \"hsv\""),
        replaced(set, "\"hsv\"", "\"hsv\": [1, 2, 3], \"hsv\""),
        replaced(set, "\"hsv\": [", "\"hsv\": [1, "),
        replaced(set, "\"hsv\": [", "\"hsv\": [\"1\", "),
        replaced(set, "\"hsv\": [", "\"hsv\": [true, "),
        replaced(set, "\"hex_code\": \"", "\"hex_code\": \"GG"),
        set_with("set", with_colors("\"rule\": \"triad\", \"time\": [99999999999999999999, 1e400]").c_str()),
        set_with("set", with_colors("\"rule\": \"triad\", \"time\": [1e-400, 01]").c_str()),
        set_with("set", with_colors("\"rule\": \"triad\", \"x\": 1.").c_str()),
        set_with("set", with_colors("\"rule\": \"triad\", \"x\": -").c_str()),
        set_with("set", with_colors("\"rule\": \"triad\", \"x\": tru").c_str()),
        set_with("set", with_colors(("\"rule\": \"triad\", \"x\": " + deep).c_str()).c_str()),
        set_with("set", with_colors(("\"rule\": \"triad\", \"x\": " + deeper).c_str()).c_str()),
        set_with("set", "\"color_0\": {\"hsv\": [1, 2, 3]}, \"rule\": \"triad\""),
    };
    for (const QByteArray& text : cases)
        expect_same_reads(text);
    // Cut anywhere, the text is broken; both readers say so in the same words.
    const QByteArray depot = written("depot", odd_records());
    // Cuts fall every 53 bytes from the empty text upward; the whole text itself is never among
    // them.
    for (int length = 0; length < depot.size(); length += 53)
        expect_same_reads(depot.left(length));
}

// The quick depot reader gives up on the whole document where a single entry needs the full
// reader, which then keeps the good entries and names the discarded ones.
TEST(QuickRead, DepotWithADiscardedEntryIsReadInFull)
{
    QByteArray depot = written("depot", odd_records());
    // Rules cycle through four names by k % 4, so only the record with k = 2 holds "shades", and
    // exactly one entry becomes unreadable.
    depot.replace("\"rule\": \"shades\"", "\"rule\": 3");
    // One bad entry makes the one-pass scan refuse the whole document.
    ASSERT_FALSE(quick_scan_document(depot.constData(), depot.constData() + depot.size()));
    const DepotReadResult read = read_depot_json(depot);
    ASSERT_TRUE(read.message);
    EXPECT_EQ(read.message->number, 14);
    // Six records less the one discarded give five, returned with message 14.
    EXPECT_EQ(read.records.size(), 5u);
    expect_same_reads(depot);
}

} // namespace
