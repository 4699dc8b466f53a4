// Palette files in the layouts that other programs write (tests/data/palettes, made by
// make_corpus.py there), each with the colors and names an import must give, or the message that
// must refuse it.
#include "pacore/documents/export.h"

#include <gtest/gtest.h>

namespace {

// Files are looked up under the directory that the PALLISTO_TEST_DATA macro names when the test is
// built.
QString corpus(const char* name)
{
    return QStringLiteral(PALLISTO_TEST_DATA "/palettes/") + QString::fromLatin1(name);
}

// A case with a refusal number expects no colours or names; those lists are left empty.
struct Case
{
    const char* file;
    QStringList colors;
    QStringList names;
    int refused = 0; // the message number when the file must be refused
    const char* note = nullptr; // a word that the reader's remark must hold; none: no remark
};

TEST(PaletteCorpus, EveryLayoutReadsItsColorsAndNames)
{
    const QString yellow_in_chinese = QString::fromUtf8("\xe9\xbb\x84\xe8\x89\xb2");
    // The refusal number follows the file's layout: 19 for text, 20 for ASE and ACO, 21 for GPL
    // and 22 for XML.
    const Case cases[] = {
        {"gimp_comments.gpl", {"FF8000", "123456", "000000"}, {"Sunset Orange", "Deep Sea", ""}},
        {"gimp_bom.gpl", {"FF0000", "00FF00"}, {"Rot", QString::fromUtf8("Gr\xc3\xbcn")}},
        {"gimp_utf16le.gpl", {"0000FF", "FFFF00"}, {"Blau", yellow_in_chinese}},
        {"gimp_padded.gpl", {"FF8000", "000000"}, {"Sunset Orange", ""}},
        {"gimp_utf16_no_bom.gpl", {}, {}, 21},
        {"gimp_latin1.gpl",
         {"FF0000", "00FF00", "0000FF"},
         {"Rot", QString::fromUtf8("Gr\xc3\xbcn"), QString::fromUtf8("Bleu fonc\xc3\xa9")},
         0,
         "Latin-1"},
        {"gimp_spaced_names.gpl", {"000000", "808080"}, {"black (  0   0   0)", "mid  grey"}},
        {"text_utf16be.txt", {"FF8000", "123456"}, {"", ""}},
        {"argb_lines.txt", {"FF8000", "123456", "00FF00"}, {"", "", ""}},
        {"argb_one_bad_line.txt", {"FF8000", "123456", "00FF00"}, {"", "", ""}, 0, "line 5"},
        {"text_utf16_no_bom.txt", {}, {}, 19},
        {"groups.ase", {"FF8000", "FFFFFF", "000000"}, {"Orange", "Paper", "Ink"}},
        {"only_a_group.ase", {}, {}, 20},
        {"names_without_nul.aco", {"FF8000", "000000"}, {"Sunset Orange", "Night"}},
        {"surrogate_pairs.aco",
         {"FFFF00", "123456"},
         {QString::fromUtf8("Sun \xf0\x9f\x8c\x9e"), "Sea"}},
        {"cmyk_swatches.xml",
         {"000000", "FF00FF", "FF0000", "7FFFFF"},
         {"Black", "Magenta", "Red", "Half cyan"}},
        {"pencil_crlf.xml", {"FF8000", "123456"}, {"Sunset Orange", "Deep Sea"}},
        {"pencil_utf16le.xml", {"0000FF"}, {"Blau"}},
        {"pencil_cut.xml", {}, {}, 22},
        {"picture.gpl", {}, {}, 21},
        {"picture.txt", {}, {}, 19},
        {"picture.xml", {}, {}, 22},
        {"picture.aco", {}, {}, 20},
        {"picture.ase", {}, {}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Default settings are used for every file; the result carries either a message or a list
        // of colours.
        const PaletteReadResult read = read_palette_file(corpus(c.file), DocumentSettings());
        // A refused file must give the expected number and a non-empty detail, and nothing else is
        // checked for it.
        if (c.refused) {
            ASSERT_TRUE(read.message);
            EXPECT_EQ(read.message->number, c.refused);
            EXPECT_FALSE(read.message->detail.isEmpty());
            continue;
        }
        // The streamed detail is built only when the assertion fails, which is exactly when a
        // message is present.
        ASSERT_FALSE(read.message) << read.message->detail.toStdString();
        EXPECT_EQ(read.list.colors, c.colors);
        EXPECT_EQ(read.list.names, c.names);
        // A note word expects exactly one remark holding it; without one, any remark at all fails
        // the case.
        if (c.note) {
            ASSERT_EQ(read.list.notes.size(), 1);
            EXPECT_TRUE(read.list.notes[0].contains(QLatin1String(c.note)))
                << read.list.notes[0].toStdString();
        } else {
            EXPECT_TRUE(read.list.notes.isEmpty()) << read.list.notes.join(' ').toStdString();
        }
    }
}

} // namespace
