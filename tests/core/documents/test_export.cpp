/*
 * Tests reading and writing set (.zts) and depot (.ztc) documents and exchange files (ACO, ASE,
 * GPL, XML, text), along with the export color list, clipboard texts, message texts and the link
 * between documents and the shared program state. The Documents fixture gives each test a fresh
 * temporary folder and default DocumentSettings, and sample_record builds a five-color triad
 * record that carries multibyte text and fractional times. Most tests write through write_set_file
 * or write_depot_file and read back through read_set_file, read_depot_file or the document
 * readers. They then compare fields, exact text or message numbers; failed writes must leave the
 * previous file on disk.
 */
#include "pacore/documents/export.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "args_env.h"
#include "support/file_size_limit.h"

#include "pacore/state/args.h"
#include "pacore/documents/format_aco.h"
#include "pacore/json_writer.h"
#include "pacore/state/work_record.h"

namespace {

using Json = nlohmann::ordered_json;

// Five pure colors, rule triad, a description with multibyte UTF-8 characters and two distinct
// fractional times, so round trips show whether non-ASCII text and exact doubles survive.
PaletteRecord sample_record(const QString& name = QStringLiteral("Sky"))
{
    PaletteRecord record;
    const Rgb rgbs[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}};
    for (size_t i = 0; i < 5; ++i)
        record.colors[i] = Color(Triple(rgbs[i]), "rgb");
    record.rule = QStringLiteral("triad");
    record.name = name;
    record.desc = QString::fromUtf8("Beschreibung \xe2\x80\x94 \xe5\xa4\xa9");
    record.time = {1600000000.5, 1600000100.25};
    return record;
}

// Returns empty bytes when the file is absent or unreadable, so a test can compare contents
// without checking for existence first.
QByteArray bytes_or_empty(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT only returns from this helper, since it returns void, so a caller keeps going even if
// the file could not be opened.
void write_all(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList hexes(const std::array<Color, 5>& colors)
{
    QStringList out;
    for (const Color& color : colors)
        out.append(QString::fromStdString(color.hec()));
    return out;
}

QString fixture_path(const char* name)
{
    return QStringLiteral(PALLISTO_TEST_DATA "/") + QString::fromLatin1(name);
}

class Documents : public ::testing::Test
{
protected:
    // Each test gets its own folder, removed with the fixture, so file names can repeat across
    // tests without clashing.
    QTemporaryDir dir;
    DocumentSettings settings;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Wraps one entry in a set document carrying the version the writer emits, so a test can alter
    // a single key and see only that key's effect on the reader.
    Json set_document(const Json& entry) const
    {
        return Json{{"version", "v2.8.27-x2d3s3-pre"}, {"type", "set"}, {"palettes", Json::array({entry})}};
    }

    // A valid entry exactly as the writer produces it: the first element of the export list for
    // sample_record.
    static Json good_entry()
    {
        Json entry = export_list({sample_record()})[0];
        return entry;
    }
};

// Pins the exact text: four-space indent, document keys in the order version, site, type,
// palettes, and the entry's color keys in the order 2, 1, 0, 3, 4, followed by the grid keys.
TEST_F(Documents, SetDocumentLayout)
{
    PaletteRecord record = sample_record();
    record.colors[0] = Color(Triple(120, 0.3, 1), "hsv");
    settings.site = QStringLiteral("https://example.org/pallisto");
    ASSERT_FALSE(write_set_file(path("a.zts"), record, settings));
    const QByteArray text = bytes_or_empty(path("a.zts"));
    EXPECT_TRUE(text.startsWith("{\n    \"version\": \"v2.8.27-x2d3s3-pre\",\n    \"site\": \"https://example.org/pallisto\",\n"
                                "    \"type\": \"set\",\n    \"palettes\": [\n        {\n            \"rule\": \"triad\",\n"));
    // Saturation 0.3 is held as a float and written as that float's double value, so the text
    // shows 0.30000001192092896 rather than 0.3.
    EXPECT_TRUE(text.contains("0.30000001192092896"));
    EXPECT_TRUE(text.contains(record.desc.toUtf8())); // non-ASCII written as it is

    const Json document = Json::parse(text.constData());
    std::vector<std::string> keys;
    for (const auto& item : document["palettes"][0].items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"rule", "name", "desc", "time", "color_2", "color_1", "color_0",
                                              "color_3", "color_4", "grid_locations", "grid_assitlocs", "grid_list",
                                              "grid_values"}));
    EXPECT_EQ(document["palettes"][0]["time"], Json::array({1600000000.5, 1600000100.25}));

    // A file named with the TEMP extension is written with both times as zero, here 1600000000.5
    // and 1600000100.25 become 0.0 and 0.0.
    ASSERT_FALSE(write_set_file(path("a.TEMP"), record, settings));
    EXPECT_EQ(Json::parse(bytes_or_empty(path("a.TEMP")).constData())["palettes"][0]["time"], Json::array({0.0, 0.0}));

    // An empty depot is still written, with an empty palettes array rather than a refusal.
    ASSERT_FALSE(write_depot_file(path("empty.ztc"), {}, settings));
    EXPECT_TRUE(bytes_or_empty(path("empty.ztc")).contains("\"palettes\": []"));
}

TEST_F(Documents, SetRoundTripKeepsColorsRuleAndLayout)
{
    PaletteRecord record = sample_record();
    // A hue with five decimals checks that HSV values come back equal through every document
    // extension, not only through hex.
    record.colors[3] = Color(Triple(200.12345, 0.5, 0.25), "hsv");
    record.grid_locations[1] = {0.25, 0.75};
    record.grid_assitlocs[2] = {{0.1, -0.2, 30, -0.1, 0, true}, {0, 0, 120, 0.5, 0.5, false}};
    record.grid_list = {{"FF0000", "00FF00"}, {"red", ""}};
    record.grid_values.col = 5;
    record.grid_values.ctp = "hv";
    record.grid_values.rev_grid = true;
    // The same record goes through .zts, .json and .temp; every field but time must come back
    // equal, and after the loop the .temp copy is checked for zero times.
    for (const char* name : {"set.zts", "set.json", "set.temp"}) {
        ASSERT_FALSE(write_set_file(path(QString::fromLatin1(name)), record, settings)) << name;
        const SetReadResult read = read_set_file(path(QString::fromLatin1(name)), settings);
        ASSERT_TRUE(read.record) << name;
        EXPECT_EQ(read.record->colors, record.colors);
        EXPECT_EQ(read.record->rule, record.rule);
        EXPECT_EQ(read.record->grid_locations, record.grid_locations);
        EXPECT_EQ(read.record->grid_assitlocs, record.grid_assitlocs);
        EXPECT_EQ(read.record->grid_list, record.grid_list);
        EXPECT_EQ(read.record->grid_values, record.grid_values);
        EXPECT_EQ(read.record->name, record.name);
        EXPECT_EQ(read.record->desc, record.desc);
    }
    EXPECT_EQ(read_set_file(path("set.zts"), settings).record->time, record.time);
    EXPECT_EQ(read_set_file(path("set.temp"), settings).record->time, std::make_pair(0.0, 0.0));
}

TEST_F(Documents, DepotRoundTripKeepsEveryRecord)
{
    std::vector<PaletteRecord> records = {sample_record(QStringLiteral("One")), sample_record(QStringLiteral("Two"))};
    records[1].rule = QStringLiteral("shades");
    records[1].grid_assitlocs[0] = {{0.5, 0.5, 10, 0.1, 0.1, true}};
    ASSERT_FALSE(write_depot_file(path("d.ztc"), records, settings));
    const DepotReadResult read = read_depot_file(path("d.ztc"));
    ASSERT_FALSE(read.message);
    ASSERT_EQ(read.records.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Colors compare as hex codes here, while the set round trip above compares the Color
        // values themselves.
        EXPECT_EQ(hexes(read.records[i].colors), hexes(records[i].colors));
        EXPECT_EQ(read.records[i].rule, records[i].rule);
        EXPECT_EQ(read.records[i].name, records[i].name);
        EXPECT_EQ(read.records[i].time, records[i].time);
        EXPECT_EQ(read.records[i].grid_assitlocs, records[i].grid_assitlocs);
    }
}

// The document text is written straight from the records; it must stay byte for byte what the
// JSON value of the same records gives through write_json.
TEST_F(Documents, DocumentTextEqualsTheWrittenJsonValue)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<PaletteRecord> records;
    // The names cover an empty string, quotes and a backslash, control characters, a lone
    // surrogate and 3000 characters: the cases document_text must escape exactly as write_json
    // does.
    const QString names[] = {
        QString(),
        QStringLiteral("Sky"),
        QString::fromUtf8("\xe6\x99\x9a\xe9\x9c\x9e \"quoted\" back\\slash \xf0\x9f\x8e\xa8"),
        QStringLiteral("tab\tnew\nline\rcr\bbell\x01\x1f end"),
        QString(QChar(0xd800)) + QStringLiteral("lone surrogate"),
        QString(3000, QLatin1Char('x')),
    };
    for (size_t k = 0; k < std::size(names); ++k) {
        PaletteRecord record = sample_record(names[k]);
        // Each record gets one HSV color at a different slot, with hue just under 360, a
        // nine-digit saturation and a tiny value, so number formatting is exercised at every color
        // key.
        record.colors[k % 5] = Color(Triple(359.99999 - k, 0.123456789, 1e-5 * double(k)), "hsv");
        record.rule = k % 2 ? QStringLiteral("custom") : QStringLiteral("pentad");
        record.desc = names[(k + 2) % std::size(names)];
        // Record 0 gets times of -1. The others get up to 5e300 and the smallest subnormal 5e-324,
        // the extremes of double text formatting.
        record.time = k == 0 ? std::make_pair(-1.0, -1.0) : std::make_pair(1e300 * double(k), 5e-324);
        record.grid_locations[k % 5] = {0.1 + 0.2, 1.0 / 3.0};
        // Negative zero, 1e-7, 1e16, NaN and -infinity in assistant locations test how non-finite
        // and extreme numbers are written, which must match write_json byte for byte.
        record.grid_assitlocs[k % 5] = {{-0.0, 1e-7, 1e16, nan, -inf, k % 2 == 0},
                                        {1e15, 123456789012.5, -2.5, 0.0001, 1e-5, true}};
        if (k % 2)
            record.grid_list = {{"FF0000", "ABCDEF"}, {"r\xc3\xb6t \"x\"", std::string("\xff\xfe bytes")}};
        record.grid_values.col = int(k) * 10 + 1;
        record.grid_values.ctp = k % 2 ? "hv" : "";
        record.grid_values.sum_factor = inf;
        record.grid_values.dim_factor = 0.30000000000000004;
        record.grid_values.rev_grid = k % 3 == 0;
        records.push_back(record);
    }
    settings.site = QString::fromUtf8("https://example.org/\xe5\xa4\xa9?q=\"a\"");
    // Every combination of zero_time, document type and zero, one or all records is compared, so
    // the empty palettes array is covered too.
    for (const bool zero_time : {false, true}) {
        for (const char* type : {"set", "depot"}) {
            const QString t = QString::fromLatin1(type);
            for (const auto& sets : {std::vector<PaletteRecord>{}, std::vector<PaletteRecord>{records[2]}, records})
                EXPECT_EQ(document_text(t, sets, settings, zero_time),
                          write_json(document_json(t, sets, settings, zero_time), 4))
                    << type << " " << sets.size() << " " << zero_time;
        }
    }
}

struct SetErrorCase
{
    const char* document;
    int number;
    const char* detail;
};

// A non-object gives 2, a missing version 4, and an unknown version 3. A missing type or palettes
// gives 12 with the detail "type; palettes" whichever one is absent. A depot type gives 16, an
// unknown type 11, and palettes that is not a list or holds a non-object gives 5.
TEST_F(Documents, SetDocumentMessages)
{
    const SetErrorCase cases[] = {
        {R"([1, 2])", 2, ""},
        {R"({"type": "set", "palettes": []})", 4, ""},
        {R"({"version": "v3", "type": "set", "palettes": []})", 3, ""},
        {R"({"version": "v2.8.27-x2d3s4-pre", "type": "set", "palettes": []})", 3, ""},
        {R"({"version": "v2.8.27-x2d3s3-pre", "palettes": []})", 12, "type; palettes"},
        {R"({"version": "v2.8.27-x2d3s3-pre", "type": "set"})", 12, "type; palettes"},
        {R"({"version": "v2.8.27-x2d3s3-pre", "type": "depot", "palettes": []})", 16, ""},
        {R"({"version": "v2.8.27-x2d3s3-pre", "type": "other", "palettes": []})", 11, ""},
        {R"({"version": "v2.8.27-x2d3s3-pre", "type": "set", "palettes": {}})", 5, "\"palettes\" holds no color set."},
        {R"({"version": "v2.8.27-x2d3s3-pre", "type": "set", "palettes": [5]})", 5, "\"palettes\" holds no color set."},
    };
    for (const SetErrorCase& c : cases) {
        const SetReadResult read = read_set_document(Json::parse(c.document), settings);
        EXPECT_FALSE(read.record) << c.document;
        ASSERT_TRUE(read.message) << c.document;
        EXPECT_EQ(*read.message, (DocumentMessage{c.number, QString::fromUtf8(c.detail)})) << c.document;
    }
}

TEST_F(Documents, SetEntryMessages)
{
    struct Case
    {
        const char* key;
        Json value; // null: remove the key
        int number;
        const char* detail;
    };
    const Case cases[] = {
        {"color_3", Json(), 7, "color_3"},
        {"color_0", Json{{"hsv", {1, 2}}}, 5, "expect hsv color in length 3 and float: [1, 2]."},
        {"color_0", Json{{"rgb", "red"}, {"hex_code", "FF0000"}}, 5, "expect rgb color in length 3 and int: \"red\"."},
        {"color_1", Json{{"hex_code", "#FF0000"}}, 5, "expect hec color in hex type and length 6: #FF0000."},
        {"color_1", Json{{"name", "x"}}, 6, "hsv"},
        {"color_1", Json(5), 6, "hsv"},
        {"rule", Json(), 9, "rule"},
        {"rule", Json("spiral"), 8, "spiral"},
        {"rule", Json(3), 8, "3"},
    };
    // Each case breaks one key of a valid entry. A missing color key gives 7 naming it, and
    // malformed values give 5 quoting the value. rgb is checked before hex_code, so a bad rgb
    // fails even beside a good hex. A dict with no known color key gives 6 naming hsv, a missing
    // rule 9, and an unknown or non-string rule 8.
    for (const Case& c : cases) {
        Json entry = good_entry();
        if (c.value.is_null())
            entry.erase(c.key);
        else
            entry[c.key] = c.value;
        const SetReadResult read = read_set_document(set_document(entry), settings);
        ASSERT_TRUE(read.message) << c.key;
        EXPECT_EQ(*read.message, (DocumentMessage{c.number, QString::fromUtf8(c.detail)})) << c.key;
    }
}

TEST_F(Documents, ColorKeysPrecedenceAndOverflow)
{
    Json entry = good_entry();
    entry["color_0"] = Json{{"hex code", "00ff00"}};                        // the older key
    entry["color_1"] = Json{{"hex_code", "0000FF"}, {"rgb", {255, 0, 0}}};  // rgb comes first
    entry["color_2"] = Json{{"hsv", {400, 1.5, -0.2}}, {"rgb", {1, 2, 3}}}; // hsv comes first
    // With overflow set to "return", the out-of-range HSV (400, 1.5, -0.2) comes back as (40, 0.5,
    // 0.2), and the color keeps that overflow mode.
    settings.overflow = QStringLiteral("return");
    const SetReadResult read = read_set_document(set_document(entry), settings);
    ASSERT_TRUE(read.record);
    EXPECT_EQ(read.record->colors[0].hec(), "00FF00");
    EXPECT_EQ(read.record->colors[1].hec(), "FF0000");
    EXPECT_EQ(read.record->colors[2].hsv(), (Hsv{40.0f, 0.5f, 0.2f}));
    EXPECT_EQ(read.record->colors[2].get_overflow(), "return");

    // In a depot the same color is clamped.
    const Json depot{{"version", "v2.8.27-x2d3s3-pre"}, {"type", "depot"}, {"palettes", Json::array({entry})}};
    // The depot reader, called here without settings, clamps instead: saturation 1.5 becomes 1 and
    // value -0.2 becomes 0, while the hue is still reduced from 400 to 40.
    const DepotReadResult depot_read = read_depot_document(depot);
    ASSERT_EQ(depot_read.records.size(), 1u);
    EXPECT_EQ(depot_read.records[0].colors[2].hsv(), (Hsv{40.0f, 1.0f, 0.0f}));
}

TEST_F(Documents, VersionAcceptance)
{
    struct Case
    {
        const char* version;
        bool set_ok;
        bool depot_ok;
    };
    const Case cases[] = {
        {"v2.8.27-x2d3s3-pre", true, true},
        {"v2.2.8", true, true},
        {"v2.1", true, true},
        {"v2.3.0-x1d4s1-pre", true, false},
        {"v2.3.0-x1d1s0-pre", false, true},
        {"v3", false, false},
        {"2.8.27-x2d3s3-pre", false, false},
    };
    // Sets and depots accept different versions. Plain v2 versions pass both readers, each tagged
    // v2.3.0 version passes only one of them, and major version 3 or a missing "v" fails both. A
    // refused depot version always gives message 3.
    for (const Case& c : cases) {
        Json set = set_document(good_entry());
        set["version"] = c.version;
        Json depot = set;
        depot["type"] = "depot";
        const SetReadResult set_read = read_set_document(set, settings);
        EXPECT_EQ(bool(set_read.record), c.set_ok) << c.version;
        const DepotReadResult depot_read = read_depot_document(depot);
        EXPECT_EQ(!depot_read.message, c.depot_ok) << c.version;
        if (!c.depot_ok) {
            EXPECT_EQ(depot_read.message->number, 3);
        }
    }
}

TEST_F(Documents, DepotMessagesAndPartialReads)
{
    Json missing = good_entry();
    missing.erase("color_3");
    Json bad_rule = good_entry();
    bad_rule["rule"] = "spiral";
    Json no_keys = good_entry();
    no_keys["color_4"] = Json{{"x", 1}};
    Json bad_hsv = good_entry();
    bad_hsv["color_0"] = Json{{"hsv", "red"}};
    const Json depot{{"version", "v2.8.27-x2d3s3-pre"},
                     {"type", "depot"},
                     {"palettes", Json::array({good_entry(), missing, 5, bad_rule, no_keys, bad_hsv, good_entry()})}};
    // Good entries are kept, and each broken one is reported as "[id N] reason", with ids counting
    // from 1 within palettes. The reasons are joined with "; " into a single message 14, and the
    // non-dict 5 is quoted as "5 ...".
    const DepotReadResult read = read_depot_document(depot);
    EXPECT_EQ(read.records.size(), 2u);
    ASSERT_TRUE(read.message);
    EXPECT_EQ(read.message->number, 14);
    EXPECT_EQ(read.message->detail,
              QStringLiteral("[id 2] \"color_3\" is not found in color dict.; [id 3] \"5 ...\" is not a dict.; "
                             "[id 4] color rule is not found.; [id 5] hsv value is not found.; "
                             "[id 6] expect hsv color in length 3 and float: \"red\"."));

    const Json set_type{{"version", "v2.8.27-x2d3s3-pre"}, {"type", "set"}, {"palettes", Json::array()}};
    // A set-type document handed to the depot reader gives 15, the mirror of 16 for a depot handed
    // to the set reader.
    EXPECT_EQ(read_depot_document(set_type).message->number, 15);
    Json not_list = set_type;
    not_list["type"] = "depot";
    // A 200-character palettes string is quoted cut to 100 characters plus " ..." in message 13.
    not_list["palettes"] = std::string(200, 'x');
    EXPECT_EQ(*read_depot_document(not_list).message,
              (DocumentMessage{13, QStringLiteral("\"%1 ...\" is not a list.").arg(QString(100, QLatin1Char('x')))}));
    // An empty palettes list is a valid empty depot: no message and no records.
    Json none = not_list;
    none["palettes"] = Json::array();
    const DepotReadResult empty = read_depot_document(none);
    EXPECT_FALSE(empty.message);
    EXPECT_TRUE(empty.records.empty());
}

TEST_F(Documents, DescriptionPlaceholdersOnlyInDepots)
{
    Json entry = good_entry();
    entry["desc"] = "$curr_path$$os_sep$a.png";
    const Json depot{{"version", "v2.8.27-x2d3s3-pre"}, {"type", "depot"}, {"palettes", Json::array({entry})}};
    write_all(path("d.ztc"), QByteArray::fromStdString(write_json(depot)));
    // Only the depot reader replaces $curr_path$ and $os_sep$. Read from a file, they give the
    // file's folder and the native separator; with "F" passed in, the text becomes "F/a.png". The
    // set reader keeps the text as written.
    EXPECT_EQ(read_depot_file(path("d.ztc")).records.at(0).desc, dir.path() + QDir::separator() + QStringLiteral("a.png"));
    EXPECT_EQ(read_depot_document(depot, QStringLiteral("F")).records.at(0).desc, QStringLiteral("F/a.png"));
    EXPECT_EQ(read_set_document(set_document(entry), settings).record->desc, QStringLiteral("$curr_path$$os_sep$a.png"));
}

TEST_F(Documents, BrokenFilesAndFixtures)
{
    // An absent file, truncated JSON and 5000 levels of nested brackets all give message 1.
    EXPECT_EQ(read_set_file(path("missing.zts"), settings).message->number, 1);
    write_all(path("broken.zts"), "{\"version\": ");
    EXPECT_EQ(read_set_file(path("broken.zts"), settings).message->number, 1);
    write_all(path("deep.ztc"), QByteArray(5000, '[') + QByteArray(5000, ']'));
    EXPECT_EQ(read_depot_file(path("deep.ztc")).message->number, 1);
    // Far deeper, then another key: refused before the parser could exhaust its stack.
    const QByteArray hostile = "{\"palettes\": " + QByteArray(100000, '[') +
                               QByteArray(100000, ']') + ", \"type\": \"set\"}";
    write_all(path("hostile.zts"), hostile);
    write_all(path("hostile.ztc"), hostile);
    EXPECT_EQ(read_set_file(path("hostile.zts"), settings).message->number, 1);
    EXPECT_EQ(read_depot_file(path("hostile.ztc")).message->number, 1);

    const SetReadResult set = read_set_file(fixture_path("set.zts"), settings);
    ASSERT_TRUE(set.record);
    EXPECT_EQ(hexes(set.record->colors), (QStringList{"FF8000", "123456", "FFFFFF", "000000", "00FF00"}));
    // The broken set fixture gives 7. The broken depot fixture gives 14 and still yields its one
    // good set.
    EXPECT_EQ(read_set_file(fixture_path("broken.zts"), settings).message->number, 7);
    const DepotReadResult depot = read_depot_file(fixture_path("depot.ztc"));
    EXPECT_FALSE(depot.message);
    EXPECT_EQ(depot.records.size(), 2u);
    EXPECT_EQ(read_depot_file(fixture_path("broken.ztc")).message->number, 14);
    EXPECT_EQ(read_depot_file(fixture_path("broken.ztc")).records.size(), 1u);
}

TEST_F(Documents, ExtensionsAndWriteFailures)
{
    // The extension must suit the writer: a set can't be written as .abc or .ztc, nor a depot as
    // .zts. Each gives message 10 with no detail, and the .abc file is never created.
    EXPECT_EQ(write_set_file(path("a.abc"), sample_record(), settings), (DocumentMessage{10, QString()}));
    EXPECT_EQ(write_depot_file(path("a.zts"), {}, settings), (DocumentMessage{10, QString()}));
    EXPECT_EQ(write_set_file(path("a.ztc"), sample_record(), settings), (DocumentMessage{10, QString()}));
    EXPECT_FALSE(QFile::exists(path("a.abc")));

    // A folder that does not exist gives 23 with a non-empty detail.
    const auto missing_folder = write_set_file(path("no/such/folder/a.zts"), sample_record(), settings);
    ASSERT_TRUE(missing_folder);
    EXPECT_EQ(missing_folder->number, 23);
    EXPECT_FALSE(missing_folder->detail.isEmpty());

    // A name that a swatch file cannot hold (longer than its 16-bit length field) fails the
    // export and keeps the previous file.
    write_all(path("keep.aco"), "previous");
    const auto failed =
        write_set_file(path("keep.aco"), sample_record(QString(70000, QLatin1Char('a'))), settings);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->number, 23);
    EXPECT_EQ(bytes_or_empty(path("keep.aco")), QByteArray("previous"));

    // A full disk (a file-size limit here) fails every kind of file and keeps the old one whole,
    // however small the new one is.
    std::vector<PaletteRecord> depot(3, sample_record());
    // Each suffix is tried for a set and a three-record depot, the depot using .ztc where the set
    // uses .zts. The 64-byte limit lives only inside the inner block, so the later reads of the
    // old contents run without it.
    for (const char* suffix : {"zts", "json", "temp", "txt", "aco", "ase", "gpl", "xml"}) {
        SCOPED_TRACE(suffix);
        const QString target = path(QStringLiteral("full.") + suffix);
        const QString depot_target = QString(suffix) == "zts" ? path("full.ztc") : target;
        write_all(target, "previous");
        write_all(depot_target, "previous");
        std::optional<DocumentMessage> set_failed;
        std::optional<DocumentMessage> depot_failed;
        {
            const FileSizeLimit limit(64);
            set_failed = write_set_file(target, sample_record(), settings);
            depot_failed = write_depot_file(depot_target, depot, settings);
        }
        ASSERT_TRUE(set_failed);
        EXPECT_EQ(set_failed->number, 23);
        EXPECT_FALSE(set_failed->detail.isEmpty());
        ASSERT_TRUE(depot_failed);
        EXPECT_EQ(depot_failed->number, 23);
        EXPECT_EQ(bytes_or_empty(target), QByteArray("previous"));
        EXPECT_EQ(bytes_or_empty(depot_target), QByteArray("previous"));
    }
}

TEST_F(Documents, ExchangeFilesRoundTripWithCompanions)
{
    PaletteRecord record = sample_record();
    record.grid_values.col = 3;
    // An exchange file reads back as a custom set named after the file stem, with a description
    // naming the file. Every format except txt also gets a _Grid companion holding 9 grid colors
    // and keeping col 3.
    for (const char* ext : {"aco", "ase", "gpl", "xml", "txt"}) {
        const QString file = path(QStringLiteral("my.colors.%1").arg(QString::fromLatin1(ext)));
        ASSERT_FALSE(write_set_file(file, record, settings)) << ext;
        const SetReadResult read = read_set_file(file, settings);
        ASSERT_TRUE(read.record) << ext;
        EXPECT_EQ(read.record->colors, record.colors) << ext;
        EXPECT_EQ(read.record->rule, QStringLiteral("custom"));
        EXPECT_EQ(read.record->name, QStringLiteral("my.colors"));
        EXPECT_EQ(read.record->desc, QStringLiteral("This color set is imported from file at %1.").arg(file));
        const bool companion = QFile::exists(path(QStringLiteral("my.colors_Grid.%1").arg(QString::fromLatin1(ext))));
        EXPECT_EQ(companion, QByteArray(ext) != "txt") << ext;
        if (companion) {
            const SetReadResult grid = read_set_file(path(QStringLiteral("my.colors_Grid.%1").arg(QString::fromLatin1(ext))), settings);
            ASSERT_TRUE(grid.record);
            EXPECT_EQ(grid.record->grid_list.colors.size(), 9u) << ext;
            EXPECT_EQ(grid.record->grid_values.col, 3);
        }
    }
    // With no grid suffix, a depot written as GPL leaves just that one file in a fresh folder.
    settings.grid_extns.clear();
    QTemporaryDir other;
    ASSERT_FALSE(write_depot_file(other.filePath(QStringLiteral("d.gpl")), {record, record}, settings));
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList{QStringLiteral("d.gpl")});
}

TEST_F(Documents, NamesWithPercentSequencesAndEmojiSurviveEveryFormat)
{
    // Each name as the exchange formats must write it back: the sequences are the user's text.
    const QString names[] = {QStringLiteral("50%1 off"), QStringLiteral("%2 and %3 x"),
                             QStringLiteral("100% %L1 %%9 y"),
                             QString::fromUtf8("Sun \xf0\x9f\x8c\x9e")};
    // Each name holds %1-style sequences that QString::arg would treat as markers, or an emoji
    // outside the basic plane, and must come back literally in every exchange format.
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        PaletteRecord record = sample_record(name);
        record.grid_assitlocs[0] = {{0, 0, 30, 0, 0, true}};
        record.grid_list = {{"FF0000"}, {"%1 red"}};
        for (const char* ext : {"aco", "ase", "gpl", "xml"}) {
            const QString file = path(QStringLiteral("p.") + QLatin1String(ext));
            ASSERT_FALSE(write_set_file(file, record, settings)) << ext;
            const PaletteReadResult read = read_palette_file(file, settings);
            ASSERT_FALSE(read.message) << ext;
            // The first six names are the five colors in display order (numbered 1-3, 1-2, 1-1,
            // 1-4, 1-5) and then the name alone. In the second block, positions 8 and 9 are color
            // 1-1 and its one assistant, 1-1-1.
            EXPECT_EQ(read.list.names.mid(0, 6),
                      (QStringList{name + " 1-3", name + " 1-2", name + " 1-1", name + " 1-4",
                                   name + " 1-5", name}))
                << ext;
            EXPECT_EQ(read.list.names.mid(8, 2), (QStringList{name + " 1-1", name + " 1-1-1"}))
                << ext;
            const PaletteReadResult grid =
                read_palette_file(path(QStringLiteral("p_Grid.") + QLatin1String(ext)), settings);
            ASSERT_FALSE(grid.message) << ext;
            // The companion holds the grid list, and its single name joins the set name, the set
            // number and the entry name.
            EXPECT_EQ(grid.list.names, QStringList{name + " 1: %1 red"}) << ext;
        }
        // The report heads each set with "# Name: ", the name and the set's 1-based number, so the
        // depot's second copy shows " 2".
        ASSERT_FALSE(write_set_file(path("p.txt"), record, settings));
        EXPECT_TRUE(bytes_or_empty(path("p.txt")).contains(("\n# Name: " + name + " 1\n").toUtf8()));
        ASSERT_FALSE(write_depot_file(path("d.txt"), {record, record}, settings));
        EXPECT_TRUE(bytes_or_empty(path("d.txt")).contains(("\n# Name: " + name + " 2\n").toUtf8()));
    }
    // Several records number the grid colors by record too.
    EXPECT_EQ(get_export_color_list(
                  {sample_record(QStringLiteral("a%1b")), sample_record(QStringLiteral("b"))}, true)
                  .names.first(),
              QStringLiteral("a%1b 1-1-1"));
}

TEST_F(Documents, ImportedPaletteBecomesCustomSetWithFixedGrid)
{
    // The first five file colors fill the slots in display order 2, 1, 0, 3, 4, so 010000 lands in
    // slot 2 and 030000 in slot 0. All seven stay in the grid list, laid out three columns wide.
    write_all(path("seven.gpl"), "GIMP Palette\n1 0 0 a\n2 0 0 b\n3 0 0 c\n4 0 0 d\n5 0 0 e\n6 0 0 f\n7 0 0 g\n");
    const SetReadResult seven = read_set_file(path("seven.gpl"), settings);
    ASSERT_TRUE(seven.record);
    EXPECT_EQ(hexes(seven.record->colors), (QStringList{"030000", "020000", "010000", "040000", "050000"}));
    EXPECT_EQ(seven.record->grid_list.colors.size(), 7u);
    EXPECT_EQ(seven.record->grid_list.names.at(6), "g");
    EXPECT_EQ(seven.record->grid_values.col, 3);

    write_all(path("two.gpl"), "GIMP Palette\n1 0 0 a\n2 0 0 b\n");
    const SetReadResult two = read_set_file(path("two.gpl"), settings);
    ASSERT_TRUE(two.record);
    // With only two colors, the unfilled slots 0, 3 and 4 are white.
    EXPECT_EQ(hexes(two.record->colors), (QStringList{"FFFFFF", "020000", "010000", "FFFFFF", "FFFFFF"}));

    // A broken exchange file gives its format's message.
    write_all(path("broken.aco"), QByteArray("\0\1\0\x09", 4));
    write_all(path("broken.ase"), QByteArray("ASEF"));
    // ACO and ASE give 20 both for bad content and, as above, for an empty file; absent GPL, XML
    // and text files give their formats' numbers 21, 22 and 19.
    EXPECT_EQ(read_set_file(path("broken.aco"), settings).message->number, 20);
    EXPECT_EQ(read_set_file(path("broken.ase"), settings).message->number, 20);
    EXPECT_EQ(read_set_file(path("absent.gpl"), settings).message->number, 21);
    EXPECT_EQ(read_set_file(path("absent.xml"), settings).message->number, 22);
    EXPECT_EQ(read_set_file(path("absent.txt"), settings).message->number, 19);

    // A file in which no color can be read fails; it does not become a set of whites.
    write_all(path("empty.gpl"), "GIMP Palette\nName: Nothing here\n# at all\n");
    const SetReadResult empty = read_set_file(path("empty.gpl"), settings);
    ASSERT_TRUE(empty.message);
    EXPECT_FALSE(empty.record);
    EXPECT_EQ(empty.message->number, 21);
    EXPECT_EQ(empty.message->detail, QStringLiteral("no color can be read from this file."));
}

TEST(ExportColorList, NamesAndOrderWithoutGrid)
{
    PaletteRecord record = sample_record(QStringLiteral("Sky 2"));
    // Without the grid, a record exports its five colors in display order, then its name alone
    // with white, then the five again with each color's assistants after it. The record name "Sky
    // 2" appears as "Sky".
    ExportColorList list = get_export_color_list({record});
    EXPECT_EQ(list.names, (QStringList{"Sky 1-3", "Sky 1-2", "Sky 1-1", "Sky 1-4", "Sky 1-5", "Sky", "Sky 1-3",
                                       "Sky 1-2", "Sky 1-1", "Sky 1-4", "Sky 1-5"}));
    EXPECT_EQ(list.colors[2].hec(), "FF0000");
    EXPECT_EQ(list.colors[5].hec(), "FFFFFF");

    record.grid_assitlocs[1] = {{0, 0, 30, 0, 0, true}, {0, 0, 0, 0, 1, false}};
    PaletteRecord second = sample_record(QStringLiteral("Pallisto Sea"));
    list = get_export_color_list({record, second});
    // 24 = 11 for each of the two records, plus the two assistants on record one's color 1-2.
    ASSERT_EQ(list.colors.size(), 24u);
    EXPECT_EQ(list.names.mid(6, 5), (QStringList{"Sky 1-3", "Sky 1-2", "Sky 1-2-1", "Sky 1-2-2", "Sky 1-1"}));
    EXPECT_EQ(list.colors[8].hec(), "00FF80"); // green turned by 30 degrees
    EXPECT_EQ(list.colors[9].hec(), "FFFFFF"); // absolute (0, 0, 1)
    // The second record's name appears as "Sea", numbered 2.
    EXPECT_EQ(list.names[13], QStringLiteral("Sea 2-3"));

    // A limit of 7 cuts the list after seven entries; the seventh is the first color of record
    // one's second block, "Sky 1-3".
    EXPECT_EQ(get_export_color_list({record, second}, false, 7).colors.size(), 7u);
    EXPECT_EQ(get_export_color_list({record, second}, false, 7).names.last(), QStringLiteral("Sky 1-3"));
}

TEST(ExportColorList, GridNames)
{
    PaletteRecord record = sample_record(QStringLiteral("Sky"));
    // With the grid flag, a record without a grid list exports 81 computed grid colors, named by
    // row and column from 1-1 to 9-9.
    ExportColorList list = get_export_color_list({record}, true);
    ASSERT_EQ(list.colors.size(), 81u);
    EXPECT_EQ(list.names.first(), QStringLiteral("Sky 1-1"));
    EXPECT_EQ(list.names.last(), QStringLiteral("Sky 9-9"));

    PaletteRecord listed = sample_record(QStringLiteral("A\"b"));
    listed.grid_list = {{"FF0000", "00FF00"}, {"Red 1", ""}};
    list = get_export_color_list({listed}, true);
    // A grid list replaces the 81 computed colors. Names become "<set> <n>: <entry>", double
    // quotes in the set name become single quotes, "Red 1" appears as "Red", and an empty entry
    // name gets a default word.
    EXPECT_EQ(list.names, (QStringList{"A'b 1: Red", "A'b 2: Pallisto"}));
    list = get_export_color_list({listed, record}, true);
    // With two records, numbers gain the record index (1-1, 2-1-1), and the count is 2 listed
    // colors + 81 computed = 83.
    EXPECT_EQ(list.names.mid(0, 3), (QStringList{"A'b 1-1: Red", "A'b 1-2: Pallisto", "Sky 2-1-1"}));
    EXPECT_EQ(list.colors.size(), 83u);

    // 800 sets of 81 grid colors are cut at 65,535.
    const std::vector<PaletteRecord> many(810, record);
    // 810 records of 81 colors would give 65,610; the list stops at 65,535.
    EXPECT_EQ(get_export_color_list(many, true).colors.size(), 65535u);
}

TEST(ExchangeFormats, SwatchFileSizeAndCompanionNames)
{
    // 8 + 26 N bytes plus two per name character; a set without assistant points gives N = 11.
    const QByteArray aco = export_swatch({sample_record(QStringLiteral("Sky"))});
    // The name characters are counted from the same export color list the writer uses, so the
    // expected size tracks the names exactly.
    const ExportColorList list = get_export_color_list({sample_record(QStringLiteral("Sky"))});
    int characters = 0;
    for (const QString& name : list.names)
        characters += name.size();
    EXPECT_EQ(list.colors.size(), 11u);
    EXPECT_EQ(aco.size(), 8 + 26 * 11 + 2 * characters);

    // The suffix goes in front of the last extension only, after any inner dots in the stem.
    EXPECT_EQ(grid_companion_path(QStringLiteral("/d/my.colors.aco"), QStringLiteral("_Grid")),
              QStringLiteral("/d/my.colors_Grid.aco"));
    EXPECT_EQ(grid_companion_path(QStringLiteral("x.gpl"), QStringLiteral("-g")), QStringLiteral("x-g.gpl"));
}

TEST(ExchangeFormats, TextReport)
{
    PaletteRecord record = sample_record(QStringLiteral("Sky"));
    // A negative time is shown as "Unknown", while time 0 is shown as an ordinary local time.
    record.time = {-1, 0};
    const QString text = export_text({record});
    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines[0], QStringLiteral("# Name: Sky 1"));
    EXPECT_EQ(lines[1], QStringLiteral("# Rule: Triad"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("# Time: Unknown; 19"))) << lines[2].toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("# Index R       G       B       H         S         V         Hex Code"));
    // Table rows follow display order, so color index 2 (blue) comes first and index 0 (red)
    // third.
    EXPECT_EQ(lines[4], QStringLiteral("  2     0       0       255     240.000   1.000     1.000     0000FF  "));
    EXPECT_EQ(lines[6], QStringLiteral("  0     255     0       0       0.000     1.000     1.000     FF0000  "));
    // After the table come the full colors in the same order, then nine rows of nine grid hex
    // codes, then three empty trailing lines.
    EXPECT_EQ(lines[10], QStringLiteral("# Full Colors"));
    EXPECT_EQ(lines[11], QStringLiteral("  0000FF 00FF00 FF0000 FFFF00 00FFFF"));
    EXPECT_EQ(lines[13], QStringLiteral("# Color Grid ..."));
    for (int row = 0; row < 9; ++row) {
        EXPECT_TRUE(lines[14 + row].startsWith(QStringLiteral("  ")));
        EXPECT_EQ(lines[14 + row].trimmed().split(QLatin1Char(' ')).size(), 9);
    }
    EXPECT_EQ(lines.mid(23), (QStringList{"", "", ""}));
    // Reading the report back: table, full colors, grid.
    EXPECT_EQ(import_text(text.toUtf8()).colors.size(), 5 + 5 + 81);
}

// The report's times are local times as Qt reckons them, in any zone, across daylight saving
// changes, on both sides of 1970 + 2^31 s and up to the largest time shown.
TEST(ExchangeFormats, TextReportTimesAreLocalTimes)
{
    // TZ is saved and restored around the test. tzset() follows every change so the C library's
    // local-time conversion, which Qt relies on, uses the new zone.
    const QByteArray saved = qgetenv("TZ");
    const bool had_zone = qEnvironmentVariableIsSet("TZ");
    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Shanghai", "Australia/Lord_Howe"}) {
        qputenv("TZ", zone);
        tzset();
        // 0.9996 s becomes 999 ms through the truncating cast, so the report must truncate too and
        // still show second 00. The list also reaches past 2^31 and up to very large values.
        for (double seconds : {0.0, 0.9996, 1616893199.0, 1616893200.5, 1635638399.0, 1635641999.999, 2147483648.0,
                               4102444800.0, 253402300799.0, 253402300800.0, 9.9e12}) {
            PaletteRecord record = sample_record(QStringLiteral("Sky"));
            record.time = {seconds, seconds};
            const QString expected = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(seconds * 1000))
                                         .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            EXPECT_EQ(export_text({record}).split(QLatin1Char('\n'))[2],
                      QStringLiteral("# Time: %1; %1").arg(expected))
                << zone << " " << seconds;
        }
    }
    if (had_zone)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
    tzset();
}

TEST(ClipboardText, DefaultsAndPrefixes)
{
    std::array<Color, 5> colors;
    const Rgb rgbs[] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 0}, {0, 255, 255}};
    for (size_t i = 0; i < 5; ++i)
        colors[i] = Color(Triple(rgbs[i]), "rgb");
    // The hec form lists colors in display order 2, 1, 0, 3, 4, so red at index 2 comes first and
    // blue at index 0 third.
    EXPECT_EQ(color_set_text(colors, QStringLiteral("hec")),
              QStringLiteral("['#FF0000', '#00FF00', '#0000FF', '#FFFF00', '#00FFFF']"));
    const Color deep(Triple(18, 52, 86), "rgb");
    // HSV components are rounded to five decimals with trailing zeros trimmed but one kept: 86/255
    // prints as 0.33725 and 240 as 240.0.
    EXPECT_EQ(color_text(deep, QStringLiteral("hsv")), QStringLiteral("(209.88235, 0.7907, 0.33725)"));
    EXPECT_EQ(color_text(colors[0], QStringLiteral("hsv")), QStringLiteral("(240.0, 1.0, 1.0)"));
    EXPECT_EQ(color_text(deep, QStringLiteral("rgb")), QStringLiteral("(18, 52, 86)"));

    // r_prefix wraps each component, rgb_prefix gives the opening, separator and closing of one
    // color, and lst_prefix does the same for the list, so five colors are joined by four "; ".
    ColorTextPrefixes prefixes;
    prefixes.r_prefix = {QStringLiteral("<"), QStringLiteral(">")};
    prefixes.rgb_prefix = {QStringLiteral("rgb("), QStringLiteral(","), QStringLiteral(")")};
    prefixes.lst_prefix = {QString(), QStringLiteral("; "), QString()};
    EXPECT_EQ(color_text(deep, QStringLiteral("rgb"), prefixes), QStringLiteral("rgb(<18>,<52>,<86>)"));
    EXPECT_EQ(color_set_text(colors, QStringLiteral("rgb"), prefixes).count(QStringLiteral("; ")), 4);
    // The form "lab" is refused with InvalidArgument.
    EXPECT_THROW(color_text(deep, QStringLiteral("lab")), InvalidArgument);

    // The texts read back as the same colors.
    for (const char* form : {"rgb", "hsv", "hec"})
        EXPECT_EQ(Color::stri2color(color_text(deep, QString::fromLatin1(form)).toStdString())->hec(), "123456");
}

TEST(SharedState, CurrentSetThroughADocumentAndBack)
{
    ArgsEnv env;
    Args args(env.resources(), true);
    // document_settings takes the version, overflow mode, grid suffix and white reference from the
    // program arguments.
    const DocumentSettings settings = document_settings(args);
    EXPECT_EQ(settings.version, Args::info_version_en);
    EXPECT_EQ(settings.overflow, args.overflow);
    EXPECT_EQ(settings.grid_extns, QStringLiteral("_Grid"));
    EXPECT_EQ(settings.white_ref, (WhiteRef{95.047, 100.0, 108.883}));
    EXPECT_EQ(color_text_prefixes(args).hec_prefix[0], QStringLiteral("'#"));

    // Two assistant points on color 3 and four grid columns give the current record state beyond
    // its five colors, which the import must bring back.
    args.sys_grid_assitlocs[3] = {{0.1, 0.1, 30, 0, 0, true}, {0.2, 0.1, 60, 0, 0, true}};
    args.sys_grid_values.col = 4;
    const PaletteRecord current = current_record(args);
    EXPECT_EQ(current.colors, args.sys_color_set.colors());
    EXPECT_EQ(current.rule, args.hm_rule);
    EXPECT_TRUE(current.name.isEmpty());
    EXPECT_GT(current.time.first, 1.6e9);

    QTemporaryDir dir;
    ASSERT_FALSE(write_set_file(dir.filePath(QStringLiteral("now.zts")), current, settings));
    // The shared state is reset after saving, so only apply_imported_set can make the checks below
    // pass.
    const std::array<Color, 5> before = args.sys_color_set.colors();
    args.sys_color_set.initialize();
    args.hm_rule = QStringLiteral("custom");
    args.sys_grid_assitlocs = {};
    args.sys_activated_assit_idx = 1;
    const SetReadResult read = read_set_file(dir.filePath(QStringLiteral("now.zts")), settings);
    ASSERT_TRUE(read.record);
    // Importing restores colors, rule, assistants and column count. It sets the active assistant
    // index to -1 and gives color 3 two empty assistant location slots, one per imported
    // assistant. It also applies the program's overflow mode to the colors.
    apply_imported_set(args, *read.record);
    EXPECT_EQ(hexes(args.sys_color_set.colors()), hexes(before));
    EXPECT_EQ(args.hm_rule, current.rule);
    EXPECT_EQ(args.sys_grid_assitlocs, current.grid_assitlocs);
    EXPECT_EQ(args.sys_grid_values.col, 4);
    EXPECT_EQ(args.sys_activated_assit_idx, -1);
    EXPECT_EQ(args.sys_assit_color_locs[3].size(), 2u);
    EXPECT_FALSE(args.sys_assit_color_locs[3][0].has_value());
    EXPECT_EQ(args.sys_color_set[0].get_overflow(), args.overflow.toStdString());
}

TEST(ClipboardDocuments, PasteAndDragNames)
{
    const QString set_text = QString::fromStdString(write_json(document_json(QStringLiteral("set"), {sample_record()}, {})));
    // Pasted text counts as a document only when it parses as JSON holding both type and palettes;
    // each listed string, including an object with only one of them, is ignored.
    const auto pasted = pasted_document(set_text);
    ASSERT_TRUE(pasted);
    EXPECT_TRUE(read_set_document(*pasted, {}).record);
    for (const char* ignored : {"", "not json", "[1, 2]", "{\"type\": \"set\"}", "{\"palettes\": []}"})
        EXPECT_FALSE(pasted_document(QString::fromUtf8(ignored))) << ignored;

    // The drag name depends only on the bytes, so the same text gives the same numbered .zts name;
    // a depot drag gets the depot prefix and .ztc.
    const QString name = drag_document_name(false, set_text.toUtf8());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Pallisto_Set_\\d+\\.zts$")).match(name).hasMatch()) << name.toStdString();
    EXPECT_EQ(name, drag_document_name(false, set_text.toUtf8()));
    EXPECT_TRUE(drag_document_name(true, "x").startsWith(QStringLiteral("Pallisto_Depot_")));
    EXPECT_TRUE(drag_document_name(true, "x").endsWith(QStringLiteral(".ztc")));
}

TEST(Messages, Composition)
{
    // A message text is the source text for its number, followed by "\nDetail:\n" and the detail
    // when there is one. Unknown numbers give an empty source.
    EXPECT_EQ(document_message_text({10, QString()}), QStringLiteral("Export Color file error. Extension does not match."));
    EXPECT_EQ(document_message_text({12, QStringLiteral("type; palettes")}),
              QStringLiteral("Import color type error. Type does not exist.\nDetail:\ntype; palettes"));
    EXPECT_STREQ(document_message_source(23), "Export color file error.");
    EXPECT_STREQ(document_message_source(99), "");
    EXPECT_STREQ(settings_message_source(3), "Could not load settings. Version does not exist. Old settings file has "
                                             "been backed up as 'settings_bak.json'.");
    EXPECT_STREQ(settings_message_source(0), "");
}

} // namespace
