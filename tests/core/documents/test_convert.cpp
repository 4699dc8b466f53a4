/*
 * Tests the conversion layer, which maps file paths and names to palette formats, reads the bytes
 * of any readable format into a palette source, and writes a source into another format's bytes,
 * sometimes with a grid companion. The helpers load fixtures through format_of_path and
 * read_palette_source. Results are compared either as the JSON text of the records or as the
 * colors and names an exchange format can hold. The round-trip test sends each sample through
 * every target and reads it back. The export test checks the bytes against the program's own file
 * writers, and the last two tests cover refused input and picking one set of a depot.
 */
#include "pacore/documents/convert.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "pacore/json_writer.h"
#include "support/test_files.h"

namespace {

// Joins the test data folder (a string-literal macro, so the concatenation happens at compile
// time) with a relative name; a name may climb out of it with "..", as the shipped sample depot
// does.
QString data_path(const char* name)
{
    return QStringLiteral(PALLISTO_TEST_DATA "/") + QLatin1String(name);
}

// Reads a fixture the way the program would open it, with the format taken from the extension. A
// read that yields no source, or any message at all (even one alongside a source), fails the test.
// When there is no source, an empty PaletteSource is returned so the later expectations still run
// and report.
PaletteSource source_of(const QString& path, const DocumentSettings& settings = {})
{
    const std::optional<PaletteFormat> format = format_of_path(path);
    EXPECT_TRUE(format) << path.toStdString();
    SourceRead read = read_palette_source(*format, read_file(path), path, settings);
    EXPECT_TRUE(read.source) << path.toStdString() << ": "
                             << (read.message ? document_message_text(*read.message).toStdString() : "");
    EXPECT_FALSE(read.message);
    return read.source ? *read.source : PaletteSource{};
}

// Everything a document keeps of the records.
std::string document_text(const std::vector<PaletteRecord>& records)
{
    // Two record lists count as equal when their JSON export lists, written with an indent of 4,
    // are identical text; that covers everything a document keeps.
    return write_json(export_list(records), 4);
}

// Each color's hec() text in order, so a converted palette's colors can be compared with a
// QStringList of hex codes.
QStringList hexes(const std::vector<Color>& colors)
{
    QStringList out;
    for (const Color& color : colors)
        out.append(QString::fromStdString(color.hec()));
    return out;
}

// What the exchange formats hold of a source: a palette's own colors and names, or the sets'
// export color list.
NamedColors exchanged(const PaletteSource& source)
{
    // A palette source already holds the colors and names an exchange file keeps, so it is
    // returned as is. A set or depot is flattened through get_export_color_list, and the remaining
    // member is left default-constructed.
    if (source.kind == PaletteSource::Kind::Palette)
        return source.palette;
    const ExportColorList list = get_export_color_list(source.records);
    return {hexes(list.colors), list.names, {}};
}

} // namespace

// Detection goes by the last extension, without regard to case, except that ".tokens.json" is
// recognized before plain ".json". A dot in a folder name ("dir.gpl/file") gives no format, and
// format_named also ignores case.
TEST(Convert, FormatsByNameAndPath)
{
    const struct
    {
        const char* path;
        std::optional<PaletteFormat> format;
    } cases[] = {
        {"a.zts", PaletteFormat::Set},       {"dir.d/A.ZTC", PaletteFormat::Depot},
        {"a.json", PaletteFormat::Json},     {"theme.tokens.json", PaletteFormat::Tokens},
        {"theme.TOKENS", PaletteFormat::Tokens}, {"a.css", PaletteFormat::Css},
        {"a.scss", PaletteFormat::Scss},     {"my.colors.gpl", PaletteFormat::Gpl},
        {"a.aco", PaletteFormat::Aco},       {"a.ase", PaletteFormat::Ase},
        {"a.xml", PaletteFormat::Xml},       {"a.txt", PaletteFormat::Txt},
        {"-", std::nullopt},                 {"noext", std::nullopt},
        {"a.set", std::nullopt},             {"a.png", std::nullopt},
        {"dir.gpl/file", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_of_path(QString::fromUtf8(c.path)), c.format) << c.path;
    EXPECT_EQ(format_named("SET"), PaletteFormat::Set);
    EXPECT_EQ(format_named("depot"), PaletteFormat::Depot);
    EXPECT_EQ(format_named("tokens"), PaletteFormat::Tokens);
    EXPECT_FALSE(format_named("png"));
    // CSS, SCSS and token outputs are only written: format_readable is false for them, which is
    // why the round-trip target list below leaves them out.
    for (PaletteFormat format : {PaletteFormat::Css, PaletteFormat::Scss, PaletteFormat::Tokens})
        EXPECT_FALSE(format_readable(format));
}

// Every sample through every format the program reads, and back: whatever the target can hold
// of the colors and names comes back.
TEST(Convert, SamplesRoundTripThroughEveryFormat)
{
    const char* const samples[] = {"palette.gpl", "palette.aco", "palette.ase", "palette.xml", "set.zts",
                                   "depot.ztc", "../../resources/samples/sample_depot.ztc"};
    const PaletteFormat formats[] = {PaletteFormat::Set, PaletteFormat::Depot, PaletteFormat::Json,
                                     PaletteFormat::Aco, PaletteFormat::Ase,   PaletteFormat::Gpl,
                                     PaletteFormat::Xml, PaletteFormat::Txt};
    const DocumentSettings settings;
    for (const char* sample : samples) {
        const PaletteSource source = source_of(data_path(sample), settings);
        ASSERT_FALSE(source.records.empty()) << sample;
        for (PaletteFormat format : formats) {
            // The read-back bytes are labelled with the target's extension; the same name
            // identifies the case in the scoped trace.
            const QString back_name = QStringLiteral("back.") + format_name(format);
            SCOPED_TRACE(std::string(sample) + " -> " + back_name.toStdString());
            const Converted out = convert_palette(source, format, settings);
            // A set file holds one set, so converting a depot of several sets to Set must fail,
            // and its failure text must mention the --set=N option.
            if (format == PaletteFormat::Set && source.records.size() > 1) {
                EXPECT_TRUE(out.failure.contains("--set=N")) << out.failure.toStdString();
                continue;
            }
            ASSERT_TRUE(out.failure.isEmpty()) << out.failure.toStdString();
            const SourceRead back = read_palette_source(format, out.bytes, back_name, settings);
            ASSERT_TRUE(back.source);
            const PaletteSource& again = *back.source;
            // What survives depends on the target: document formats keep every record field, the
            // text report keeps only its color tables, and the other exchange formats keep exactly
            // what exchanged() describes.
            switch (format) {
            case PaletteFormat::Set:
            case PaletteFormat::Depot:
            case PaletteFormat::Json:
                // Documents keep the sets whole; a palette lives on as the board grid of its set.
                EXPECT_EQ(again.kind == PaletteSource::Kind::Depot,
                          format == PaletteFormat::Depot ||
                              (format == PaletteFormat::Json && source.kind == PaletteSource::Kind::Depot));
                EXPECT_EQ(document_text(again.records), document_text(source.records));
                // A plain palette lives in a document as the first record's grid_list, so its
                // colors and names must come back one to one.
                if (source.kind == PaletteSource::Kind::Palette) {
                    QStringList colors, names;
                    for (size_t i = 0; i < again.records[0].grid_list.colors.size(); ++i) {
                        colors.append(QString::fromStdString(again.records[0].grid_list.colors[i]));
                        names.append(QString::fromStdString(again.records[0].grid_list.names[i]));
                    }
                    EXPECT_EQ(colors, source.palette.colors);
                    EXPECT_EQ(names, source.palette.names);
                }
                break;
            case PaletteFormat::Txt: {
                // The report holds no names; its table lists each set's five colors in display order.
                const PaletteRecord& first = source.records[0];
                QStringList five;
                // display_order gives the record's color indexes in the order the report's table
                // rows list them. Walking it over the first record rebuilds the five colors that
                // must open the reread palette.
                for (int index : display_order)
                    five.append(QString::fromStdString(first.colors[size_t(index)].hec()));
                EXPECT_EQ(again.palette.colors.mid(0, 5), five);
                break;
            }
            default:
                EXPECT_EQ(again.palette, exchanged(source));
            }
        }
    }
}

// Written to a file, a set or a depot is byte for byte what the program's own export writes,
// grid companion included.
TEST(Convert, WritesWhatTheProgramExports)
{
    // Non-default swatch type, ASE type and site make the comparison meaningful. convert_palette
    // must apply the same settings the file writers read, or the bytes would differ.
    QTemporaryDir dir;
    DocumentSettings settings;
    settings.swatch_ctp = QStringLiteral("lab");
    settings.ase_type = QStringLiteral("spot");
    settings.site = QStringLiteral("https://example.org/");
    for (const char* sample : {"set.zts", "depot.ztc"}) {
        const PaletteSource source = source_of(data_path(sample));
        const bool depot = source.kind == PaletteSource::Kind::Depot;
        for (PaletteFormat format : {PaletteFormat::Set, PaletteFormat::Depot, PaletteFormat::Aco, PaletteFormat::Ase,
                                     PaletteFormat::Gpl, PaletteFormat::Xml, PaletteFormat::Txt}) {
            if (format == (depot ? PaletteFormat::Set : PaletteFormat::Depot))
                continue; // the program writes a depot as ztc and a set as zts only
            const QString path = dir.filePath(QStringLiteral("out.") + format_name(format));
            SCOPED_TRACE(std::string(sample) + " -> " + path.toStdString());
            // The program's own writer produces the reference file first. convert_palette is then
            // given that same path, so its bytes and its companion can be compared with what
            // actually landed on disk.
            const std::optional<DocumentMessage> refused = depot ? write_depot_file(path, source.records, settings)
                                                                 : write_set_file(path, source.records[0], settings);
            ASSERT_FALSE(refused);
            const Converted out = convert_palette(source, format, settings, false, path);
            EXPECT_EQ(out.bytes, read_file(path));
            // The companion name comes from the path and the grid suffix in the settings.
            // convert_palette must produce a companion exactly when the writer left a file under
            // that name.
            const QString companion = grid_companion_path(path, settings.grid_extns);
            EXPECT_EQ(out.companion.has_value(), QFile::exists(companion));
            if (out.companion) {
                EXPECT_EQ(*out.companion, read_file(companion));
            }
        }
    }
    // An empty grid suffix turns companions off, even for a set converted to an exchange format
    // that would otherwise get one.
    settings.grid_extns.clear();
    EXPECT_FALSE(convert_palette(source_of(data_path("set.zts")), PaletteFormat::Gpl, settings).companion);
    // A palette is written as itself, without a companion.
    settings.grid_extns = QStringLiteral("_Grid");
    const Converted palette = convert_palette(source_of(data_path("palette.gpl")), PaletteFormat::Gpl, settings);
    EXPECT_FALSE(palette.companion);
    EXPECT_TRUE(palette.bytes.contains("Sunset Orange"));
}

// Each malformed input yields no source and the program's message number; the number depends on
// the format as well as the content. A truncated set and 300 unclosed "[" in JSON both give 1,
// while an exchange file with nothing usable gives that format's own number (20 for ACO and ASE,
// 21 for GPL, 22 for XML, 19 for text).
TEST(Convert, RefusedInputGivesTheProgramsMessage)
{
    const DocumentSettings settings;
    const struct
    {
        PaletteFormat format;
        QByteArray bytes;
        int message;
    } cases[] = {
        {PaletteFormat::Set, "{\"version\": ", 1},
        {PaletteFormat::Json, "[1, 2]", 2},
        {PaletteFormat::Depot, R"({"type": "depot", "palettes": []})", 4},
        {PaletteFormat::Json, R"({"version": "v2.8.27-x2d3s3-pre", "type": "board", "palettes": []})", 11},
        {PaletteFormat::Depot, R"({"version": "v2.8.27-x2d3s3-pre", "type": "depot", "palettes": 5})", 13},
        {PaletteFormat::Aco, "\x00\x01", 20},
        {PaletteFormat::Ase, "ASEF", 20},
        {PaletteFormat::Gpl, "GIMP Palette\n", 21},
        {PaletteFormat::Xml, "<palette/>", 22},
        {PaletteFormat::Txt, "no colors here", 19},
        {PaletteFormat::Json, QByteArray(300, '['), 1},
    };
    for (const auto& c : cases) {
        const SourceRead read = read_palette_source(c.format, c.bytes, QStringLiteral("in"), settings);
        EXPECT_FALSE(read.source) << c.bytes.toStdString();
        ASSERT_TRUE(read.message) << c.bytes.toStdString();
        EXPECT_EQ(read.message->number, c.message) << c.bytes.toStdString();
    }

    // A depot with a broken set keeps its good sets and names the broken one.
    const SourceRead partial = read_palette_source(
        PaletteFormat::Depot, R"({"version": "v2.8.27-x2d3s3-pre", "type": "depot", "palettes": [5]})",
        QStringLiteral("in"), settings);
    // A depot whose only entry is broken is still a source: the caller gets an empty record list
    // together with message 14.
    ASSERT_TRUE(partial.source);
    EXPECT_TRUE(partial.source->records.empty());
    ASSERT_TRUE(partial.message);
    EXPECT_EQ(partial.message->number, 14);
}

TEST(Convert, PickingOneSetOfADepot)
{
    PaletteSource depot = source_of(data_path("depot.ztc"));
    ASSERT_EQ(depot.records.size(), 2u);
    const PaletteRecord second = depot.records[1];
    // pick_depot_set counts sets from 1 and returns true when it refuses. Here 3 is past the two
    // sets and 0 is below the range; neither removes a set, so picking 2 still works afterwards.
    EXPECT_TRUE(pick_depot_set(depot, 3));
    EXPECT_TRUE(pick_depot_set(depot, 0));
    // Picking 2 returns false and leaves only the second record. The source then converts to Set
    // without the --set=N refusal, and a further pick is refused because the depot has become a
    // set.
    EXPECT_FALSE(pick_depot_set(depot, 2));
    EXPECT_EQ(document_text(depot.records), document_text({second}));
    EXPECT_TRUE(convert_palette(depot, PaletteFormat::Set, {}).failure.isEmpty());
    // Now a set: there is nothing left to choose from.
    EXPECT_TRUE(pick_depot_set(depot, 1));
}
