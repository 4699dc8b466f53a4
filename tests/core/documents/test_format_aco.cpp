/*
 * Tests the ACO swatch codec and the color export and import built on it. write_aco emits
 * big-endian 16-bit words as a version 1 section followed by a version 2 section that adds names.
 * read_aco parses either layout and throws InvalidArgument rather than reading past the end.
 * export_aco_colors and import_aco_colors map colors to the four components of each color space
 * and back. be16 builds expected byte streams by hand, and list_of builds export lists with
 * generated names.
 */
#include "pacore/documents/format_aco.h"

#include <gtest/gtest.h>

#include <QFile>

#include "pacore/error.h"
#include "support/test_files.h"

namespace {

// Writes each value as its high byte then its low byte, so be16({1, 258}) gives 00 01 01 02. Bits
// above 16 are dropped by the masks.
QByteArray be16(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values) {
        out.append(static_cast<char>((v >> 8) & 0xFF));
        out.append(static_cast<char>(v & 0xFF));
    }
    return out;
}

TEST(AcoCodec, WritesBothSectionsWithExactLayout)
{
    const std::vector<AcoSwatch> swatches = {{0, {0, 65535, 32896, 0}, QStringLiteral("Ab")},
                                             {8, {9999, 0, 0, 0}, QString()}};
    const QByteArray bytes = write_aco(swatches);
    // First section: version 1, count 2, then space and four components per swatch. Second
    // section: version 2, count 2, then the same words plus 0, a length of characters plus one,
    // the characters and a closing 0. An empty name is 0, 1, 0.
    const QByteArray expected = be16({1, 2, 0, 0, 65535, 32896, 0, 8, 9999, 0, 0, 0,
                                      2, 2, 0, 0, 65535, 32896, 0, 0, 3, 'A', 'b', 0,
                                      8, 9999, 0, 0, 0, 0, 1, 0});
    EXPECT_EQ(bytes.toHex(), expected.toHex());
    // 8 + 26 N bytes plus two per name character.
    EXPECT_EQ(bytes.size(), 8 + 26 * 2 + 2 * 2);
}

TEST(AcoCodec, RoundTripKeepsRecordsAndNames)
{
    std::vector<AcoSwatch> swatches;
    // Covers space codes 0 to 8 through i % 9, and names with a non-ASCII character, across 300
    // records.
    for (int i = 0; i < 300; ++i) {
        swatches.push_back({static_cast<std::uint16_t>(i % 9),
                            {static_cast<std::uint16_t>(i * 211), 1, 65535, static_cast<std::uint16_t>(i)},
                            QString::fromUtf8("Farbe \xc3\xbc %1").arg(i)});
    }
    EXPECT_EQ(read_aco(write_aco(swatches)), swatches);
    // An empty list still round-trips, giving an empty vector.
    EXPECT_TRUE(read_aco(write_aco({})).empty());
}

TEST(AcoCodec, SectionDetection)
{
    // Only a version 1 section: names are empty.
    const QByteArray v1 = be16({1, 1, 0, 257, 514, 771, 0});
    // Layout: header 1, 1, then space 0 and components 257, 514, 771, 0.
    ASSERT_EQ(read_aco(v1).size(), 1u);
    EXPECT_EQ(read_aco(v1)[0], (AcoSwatch{0, {257, 514, 771, 0}, QString()}));

    // A file that starts directly with version 2 reads its names.
    const QByteArray v2 = be16({2, 1, 7, 5000, 65436, 100, 0, 0, 2, 'Q', 0});
    ASSERT_EQ(read_aco(v2).size(), 1u);
    EXPECT_EQ(read_aco(v2)[0], (AcoSwatch{7, {5000, 65436, 100, 0}, QStringLiteral("Q")}));

    // A length that leaves out the closing 0, with no 0 written: the whole name is read and the
    // next record follows it.
    const QByteArray unterminated =
        be16({2, 2, 0, 1, 2, 3, 0, 0, 2, 'Q', 'r', 0, 4, 5, 6, 0, 0, 0, 1, 0});
    // Length 2 covers 'Q' and 'r', so the following 0 is read as the second record's space, not as
    // a terminator.
    const auto read = read_aco(unterminated);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, QStringLiteral("Qr"));
    EXPECT_EQ(read[1], (AcoSwatch{0, {4, 5, 6, 0}, QString()}));

    // An unpaired surrogate (a damaged name) becomes the replacement character.
    const QByteArray damaged = be16({2, 1, 0, 1, 2, 3, 0, 0, 3, 'a', 0xD800, 0});
    EXPECT_EQ(read_aco(damaged)[0].name, QStringLiteral("a") + QChar(QChar::ReplacementCharacter));

    // A name block that does not start with 0 leaves the name empty and skips nothing.
    const QByteArray unnamed = be16({2, 2, 0, 1, 2, 3, 0, 9, 4, 5, 6, 0, 0, 1, 0});
    // The 9 after the first record's components is not a name block, so it becomes the second
    // record's space.
    ASSERT_EQ(read_aco(unnamed).size(), 2u);
    EXPECT_EQ(read_aco(unnamed)[1], (AcoSwatch{9, {4, 5, 6, 0}, QString()}));
}

TEST(AcoCodec, ShortFilesFailInsteadOfReadingPastTheEnd)
{
    const QByteArray cases[] = {
        QByteArray(),
        be16({1}),
        be16({1, 3, 0, 1, 2, 3, 0}),          // promises three records, holds one
        be16({2, 1, 0, 1, 2, 3, 0, 0, 40, 'a'}), // promises a 39-character name
        be16({2, 1, 0, 1, 2, 3, 0}),          // version 2 record without its name block
        be16({1, 0, 2}) + '\0',               // second section without its count
        be16({1, 0, 2, 65535}),               // second section promising 65535 records
    };
    // Every case must throw, and the hex dump shows which one failed.
    for (const QByteArray& bytes : cases)
        EXPECT_THROW(read_aco(bytes), InvalidArgument) << bytes.toHex().toStdString();
}

TEST(AcoCodec, NamesBeyondSixteenBitsAsSurrogatePairs)
{
    // The final character lies beyond 16 bits, so it must be written as two UTF-16 units.
    const std::vector<AcoSwatch> emoji = {
        {0, {1, 2, 3, 0}, QString::fromUtf8("Sun \xf0\x9f\x8c\x9e")}};
    const QByteArray bytes = write_aco(emoji);
    // Length 7: four characters, two surrogates and the closing 0.
    EXPECT_EQ(bytes.mid(14).toHex(), QByteArray("0002"
                                                "0001"
                                                "0000"
                                                "0001"
                                                "0002"
                                                "0003"
                                                "0000"
                                                "0000"
                                                "0007"
                                                "0053"
                                                "0075"
                                                "006e"
                                                "0020"
                                                "d83c"
                                                "df1e"
                                                "0000"));
    EXPECT_EQ(read_aco(bytes), emoji);
}

TEST(AcoCodec, Fixtures)
{
    // The palette fixture holds three swatches. The broken one must be rejected with
    // InvalidArgument, not read partially.
    const auto swatches = read_aco(fixture("palette.aco"));
    ASSERT_EQ(swatches.size(), 3u);
    EXPECT_EQ(swatches[0].name, QStringLiteral("Sunset Orange"));
    EXPECT_THROW(read_aco(fixture("broken.aco")), InvalidArgument);
}

// Names are c0, c1 and so on, taken from the count before each append.
ExportColorList list_of(std::initializer_list<Color> colors)
{
    ExportColorList list;
    for (const Color& color : colors) {
        list.colors.push_back(color);
        list.names.append(QStringLiteral("c%1").arg(list.names.size()));
    }
    return list;
}

TEST(AcoColors, ComponentsPerColorSpace)
{
    const Color orange({255, 128, 0}, "rgb");
    const auto first = [](const QByteArray& bytes) { return read_aco(bytes).at(0).comps; };
    using Comps = std::array<std::uint16_t, 4>;
    // 8-bit values scale by 257 here: 255 gives 65535 and 128 gives 32896.
    EXPECT_EQ(first(export_aco_colors(list_of({orange}), QStringLiteral("rgb"))), (Comps{65535, 32896, 0, 0}));
    EXPECT_EQ(read_aco(export_aco_colors(list_of({orange}), QStringLiteral("rgb")))[0].space, 0);
    // Unknown spaces write RGB.
    EXPECT_EQ(read_aco(export_aco_colors(list_of({orange}), QStringLiteral("xyz")))[0].space, 0);
    // Stored HSV, not HSV derived again from RGB: hue 359.5 truncates to 65443.
    const Color hue({359.5, 1, 1}, "hsv");
    EXPECT_EQ(first(export_aco_colors(list_of({hue}), QStringLiteral("hsv")))[0], 65443);
    // Gray is inverted on a 0 to 9999 scale: white writes 0 and black writes 9999.
    EXPECT_EQ(first(export_aco_colors(list_of({Color(Triple(255, 255, 255), "rgb")}), QStringLiteral("gray")))[0], 0);
    EXPECT_EQ(first(export_aco_colors(list_of({Color(Triple(0, 0, 0), "rgb")}), QStringLiteral("gray")))[0], 9999);
    // Red has no cyan or black, yet those are 65535, so 65535 stands for no ink.
    EXPECT_EQ(first(export_aco_colors(list_of({Color(Triple(255, 0, 0), "rgb")}), QStringLiteral("cmyk"))),
              (Comps{65535, 0, 0, 65535}));
    // Lab a and b are signed: blue has a negative b.
    const Comps lab = first(export_aco_colors(list_of({Color(Triple(0, 0, 255), "rgb")}), QStringLiteral("lab")));
    // Reinterpreting the stored word as int16 recovers the sign of b.
    EXPECT_LT(static_cast<std::int16_t>(lab[2]), -10000);
}

TEST(AcoColors, EverySpaceReadsBackTheSameColors)
{
    const ExportColorList list = list_of({Color(Triple(255, 128, 0), "rgb"), Color(Triple(18, 52, 86), "rgb"),
                                          Color(Triple(0, 0, 0), "rgb"), Color(Triple(255, 255, 255), "rgb"),
                                          Color(Triple(10, 10, 10), "rgb"), Color(Triple(200, 30, 250), "rgb")});
    // Each of these four spaces must decode back to the exact hex strings and keep the names in
    // order.
    for (const char* ctp : {"rgb", "hsv", "cmyk", "lab"}) {
        const NamedColors read = import_aco_colors(export_aco_colors(list, QString::fromLatin1(ctp)));
        EXPECT_EQ(read.colors, (QStringList{"FF8000", "123456", "000000", "FFFFFF", "0A0A0A", "C81EFA"})) << ctp;
        EXPECT_EQ(read.names, list.names) << ctp;
    }
    // Gray keeps only lightness, so only the black and white entries are checked.
    const NamedColors gray = import_aco_colors(export_aco_colors(list, QStringLiteral("gray")));
    EXPECT_EQ(gray.colors.at(2), QStringLiteral("000000"));
    EXPECT_EQ(gray.colors.at(3), QStringLiteral("FFFFFF"));
}

TEST(AcoColors, UnknownSpaceReadsAsWhite)
{
    // Space code 3 is not handled by the importer, so it falls back to white.
    const NamedColors read = import_aco_colors(write_aco({{3, {1, 2, 3, 4}, QStringLiteral("x")}}));
    EXPECT_EQ(read.colors, QStringList{QStringLiteral("FFFFFF")});
}

} // namespace
