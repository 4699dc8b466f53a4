/*
 * Exercises the ASE swatch codec at two levels. The raw level is write_ase and read_ase over
 * AseEntry lists. The colour level is export_ase_colors, which turns an ExportColorList into ASE
 * bytes for a chosen colour model and swatch type, and import_ase_colors, which reads hex codes
 * and names back. Broken inputs are either built by hand from header and block bytes or made by
 * patching bytes of a freshly written file at fixed offsets. Every refusal, in writing or reading,
 * is expected as InvalidArgument.
 */
#include "pacore/documents/format_ase.h"

#include <gtest/gtest.h>

#include <QFile>

#include "pacore/error.h"
#include "support/test_files.h"

namespace {

// The name length here is 2 for the single letter A, because it counts the terminating zero as one
// more UTF-16 unit.
TEST(AseCodec, WritesTheBlockLayout)
{
    const QByteArray bytes = write_ase({{QStringLiteral("A"), QStringLiteral("Spot"), QStringLiteral("Gray"), {0.5}}});
    // signature, version 1.0, one block; color block of 2 + 4 + 4 + 4 + 2 bytes.
    EXPECT_EQ(bytes.toHex(), QByteArray("41534546" "00010000" "00000001"
                                        "0001" "00000010" "0002" "00410000" "47726179" "3f000000" "0001"));
}

TEST(AseCodec, RoundTripOfEveryModeAndType)
{
    // Covers four modes with 3, 4, 3 and 1 values, all three types, a non-ASCII name and an empty
    // one. Every value is a binary fraction that a 4-byte float holds exactly, so the entries can
    // compare equal after the trip.
    const std::vector<AseEntry> entries = {
        {QStringLiteral("Red"), QStringLiteral("Process"), QStringLiteral("RGB"), {1.0, 0.0, 0.0}},
        {QString::fromUtf8("\xe7\xba\xa2 Sky"), QStringLiteral("Global"), QStringLiteral("CMYK"), {0.25, 0.5, 0.75, 1.0}},
        {QString(), QStringLiteral("Spot"), QStringLiteral("LAB"), {0.5, -20.5, 64.0}},
        {QStringLiteral("G"), QStringLiteral("Process"), QStringLiteral("Gray"), {0.125}},
    };
    EXPECT_EQ(read_ase(write_ase(entries)), entries);
}

TEST(AseCodec, RefusesWhatItCannotWrite)
{
    // HSV is not a mode the writer knows.
    EXPECT_THROW(write_ase({{QString(), QStringLiteral("Process"), QStringLiteral("HSV"), {1, 2, 3}}}), InvalidArgument);
    // RGB needs three values, so two are refused.
    EXPECT_THROW(write_ase({{QString(), QStringLiteral("Process"), QStringLiteral("RGB"), {1, 2}}}), InvalidArgument);
    // The type is matched with its case here, unlike export_ase_colors below, which accepts
    // "GLOBAL".
    EXPECT_THROW(write_ase({{QString(), QStringLiteral("process"), QStringLiteral("RGB"), {1, 2, 3}}}), InvalidArgument);
    // Entries sharing their texts with a good one are still checked for their values and names.
    const AseEntry good{QStringLiteral("a"), QStringLiteral("Process"), QStringLiteral("RGB"), {1, 2, 3}};
    AseEntry short_values = good;
    short_values.values = {1, 2};
    EXPECT_THROW(write_ase({good, short_values}), InvalidArgument);
    AseEntry long_name = good;
    // 0xFFFF characters plus the terminating zero make 65536 UTF-16 units, one more than the
    // two-byte name length can hold.
    long_name.name = QString(0xFFFF, QLatin1Char('x'));
    EXPECT_THROW(write_ase({good, long_name}), InvalidArgument);
    // A 12-byte header, then 30 bytes per block: 6 for kind and length, 2 for name length, 4 for
    // "a" and its zero, 4 for mode, 12 for three floats and 2 for type. That gives 12 + 3 * 30 =
    // 102, so identical entries are each written.
    EXPECT_EQ(write_ase({good, good, good}).size(), 12 + 3 * (6 + 2 + 2 * 2 + 4 + 12 + 2));
}

TEST(AseCodec, BrokenFilesFail)
{
    QByteArray good = write_ase({{QStringLiteral("Red"), QStringLiteral("Process"), QStringLiteral("RGB"), {1, 0, 0}}});
    QByteArray more_blocks = good;
    // Header bytes 8 to 11 hold the block count big-endian, so byte 11 is its low byte.
    more_blocks[11] = 2; // promises a second block
    QByteArray long_block = good;
    // The first block starts at byte 12, with its kind at 12 and 13 and its length at 14 to 17.
    long_block[17] = 120; // block length past the end
    QByteArray long_name = good;
    // Bytes 18 and 19 hold the name length in UTF-16 units.
    long_name[19] = 90; // name longer than its block
    // The cases are an empty text, a signature with no version or count, a wrong signature with an
    // otherwise full header, the three patched files, and a good file missing its last byte.
    const QByteArray cases[] = {QByteArray(),
                                QByteArray("ASEF"),
                                QByteArray("ASEX\0\1\0\0\0\0\0\0", 12),
                                more_blocks,
                                long_block,
                                long_name,
                                good.left(good.size() - 1)};
    for (const QByteArray& bytes : cases)
        EXPECT_THROW(read_ase(bytes), InvalidArgument) << bytes.toHex().toStdString();
}

TEST(AseCodec, ReadsColorsInsideGroupsAndSkipsOtherBlocks)
{
    const QByteArray red = write_ase(
        {{QStringLiteral("Red"), QStringLiteral("Process"), QStringLiteral("RGB"), {1, 0, 0}}});
    // Everything after the 12-byte header is the one colour block, reused twice below.
    const QByteArray red_block = red.mid(12);
    QByteArray bytes = red.left(12);
    // Six blocks follow: group start, colour, group end, an unknown kind, colour again, and a
    // stray group end.
    bytes[11] = 6;
    // The group start's length of 6 covers the name length 2 and the four bytes of "G" with its
    // zero.
    bytes.append(QByteArray("\xC0\x01\0\0\0\x06\0\x02\0G\0\0", 12)); // group "G"
    bytes.append(red_block);
    bytes.append(QByteArray("\xC0\x02\0\0\0\0", 6));     // its end
    bytes.append(QByteArray("\x00\x07\0\0\0\x02xy", 8)); // unknown kind
    bytes.append(red_block);
    bytes.append(QByteArray("\xC0\x02\0\0\0\0", 6)); // an end without a start
    const auto entries = read_ase(bytes);
    // Only the two colour blocks give entries; group markers and the unknown block give none.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, QStringLiteral("Red"));
    // A group block cut short is still a broken file.
    QByteArray cut = bytes.left(12 + 8);
    EXPECT_THROW(read_ase(cut), InvalidArgument);
}

TEST(AseCodec, Fixtures)
{
    const auto entries = read_ase(fixture("palette.ase"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, QStringLiteral("Sunset Orange"));
    EXPECT_THROW(read_ase(fixture("broken.ase")), InvalidArgument);
}

// Black, white and a near-black grey sit beside two hues. The index in each name is taken before
// the append, so the names run 0 to 4.
ExportColorList sample_list()
{
    ExportColorList list;
    for (const Rgb& rgb : {Rgb{255, 128, 0}, Rgb{18, 52, 86}, Rgb{0, 0, 0}, Rgb{255, 255, 255}, Rgb{10, 10, 10}}) {
        list.colors.emplace_back(rgb, "rgb");
        list.names.append(QString::fromUtf8("Name \xc3\xa9 %1").arg(list.names.size()));
    }
    return list;
}

TEST(AseColors, ModesTypesAndRoundTrip)
{
    const ExportColorList list = sample_list();
    const auto entries = read_ase(export_ase_colors(list, QStringLiteral("cmyk"), QStringLiteral("spot")));
    EXPECT_EQ(entries[0].mode, QStringLiteral("CMYK"));
    EXPECT_EQ(entries[0].type, QStringLiteral("Spot"));
    // HSV has no ASE mode, so it is written as RGB, and the type here is matched without case.
    EXPECT_EQ(read_ase(export_ase_colors(list, QStringLiteral("hsv"), QStringLiteral("GLOBAL")))[0].mode, QStringLiteral("RGB"));
    EXPECT_EQ(read_ase(export_ase_colors(list, QStringLiteral("hsv"), QStringLiteral("GLOBAL")))[0].type, QStringLiteral("Global"));
    EXPECT_THROW(export_ase_colors(list, QStringLiteral("rgb"), QStringLiteral("other")), InvalidArgument);

    for (const char* ctp : {"rgb", "hsv", "cmyk", "lab", "gray"}) {
        const NamedColors read = import_ase_colors(export_ase_colors(list, QString::fromLatin1(ctp), QStringLiteral("process")));
        EXPECT_EQ(read.names, list.names) << ctp;
        // Gray keeps only lightness, so only black and white come back exactly.
        if (QByteArray(ctp) == "gray") {
            EXPECT_EQ(read.colors.at(2), QStringLiteral("000000"));
            EXPECT_EQ(read.colors.at(3), QStringLiteral("FFFFFF"));
        } else {
            EXPECT_EQ(read.colors, (QStringList{"FF8000", "123456", "000000", "FFFFFF", "0A0A0A"})) << ctp;
        }
    }
}

TEST(AseColors, ReadingModesAndBrokenValues)
{
    const std::vector<AseEntry> entries = {
        {QStringLiteral("a"), QStringLiteral("Process"), QStringLiteral("Gray"), {0.5}},
        {QStringLiteral("b"), QStringLiteral("Process"), QStringLiteral("RGB"), {2.0, -1.0, 0.5}},
    };
    // Gray 0.5 times 255 is 127.5, which rounds to 0x80. RGB values are clamped, so 2 gives FF, -1
    // gives 00 and 0.5 gives 80.
    EXPECT_EQ(import_ase_colors(write_ase(entries)).colors, (QStringList{"808080", "FF0080"}));

    // An unknown model reads as white; a known one with too few values or a NaN fails.
    QByteArray unknown = write_ase({entries[1]});
    // The mode field is four characters, hence the trailing space.
    unknown.replace(QByteArray("RGB "), QByteArray("HSB "));
    EXPECT_EQ(import_ase_colors(unknown).colors, QStringList{QStringLiteral("FFFFFF")});
    QByteArray nan = write_ase({entries[0]});
    // These are the four bytes of the value 0.5, as the first test shows them.
    nan.replace(QByteArray("\x3f\x00\x00\x00", 4), QByteArray("\x7f\xc0\x00\x00", 4));
    EXPECT_THROW(import_ase_colors(nan), InvalidArgument);
}

} // namespace
