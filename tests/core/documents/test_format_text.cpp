#include "pacore/documents/format_gpl.h"
#include "pacore/documents/format_txt.h"
#include "pacore/documents/format_xml.h"
#include "pacore/documents/palette_text.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <limits>

#include "pacore/error.h"
#include "support/test_files.h"

namespace {

ExportColorList sample_list(const QStringList& names)
{
    ExportColorList list;
    const Rgb rgbs[] = {{255, 128, 0}, {0, 0, 0}, {18, 52, 86}, {255, 255, 255}};
    for (int i = 0; i < names.size(); ++i) {
        list.colors.emplace_back(rgbs[i % 4], "rgb");
        list.names.append(names[i]);
    }
    return list;
}

TEST(GplFormat, WritesPaddedRedAndGreenThenTabAndName)
{
    // Readers keep everything after the one separator that ends the blue value as the name.
    const ExportColorList list = sample_list({"Sunset Orange", "", QString::fromUtf8("Tief\xc3\xa9 See")});
    EXPECT_EQ(export_gpl_colors(list), QByteArray("GIMP Palette\n"
                                                  "255  128  0\tSunset Orange\n"
                                                  "0    0    0\n"
                                                  "18   52   86\tTief\xc3\xa9 See\n"));
    // The palette's name goes into the header, on one line; other programs show it.
    const QByteArray named = export_gpl_colors(list, QStringLiteral("Warm\nEvening "));
    EXPECT_TRUE(named.startsWith("GIMP Palette\nName: Warm Evening\n255  128  0\tSunset Orange\n"))
        << named.toStdString();
    EXPECT_EQ(import_gpl_colors(named).colors.size(), 3); // the header is no color
}

TEST(GplFormat, ReadsColorLinesAndSkipsHeadersAndComments)
{
    const NamedColors read =
        import_gpl_colors(QByteArray("GIMP Palette\r\nName: My Palette Here\nColumns: 4\n"
                                     "# a comment of several words\n"
                                     "  #indented comment 1 2 3\n"
                                     "255 128 0\tSunset   Orange \n"
                                     "  18 52 86\r"
                                     "1 2\n"
                                     "0 0 0 # not a comment\n"
                                     "zz yy xx unreadable\n"));
    EXPECT_EQ(read.colors, (QStringList{"FF8000", "123456", "000000", "FFFFFF"}));
    // A name is kept as written after the three numbers, its runs of spaces included.
    EXPECT_EQ(read.names, (QStringList{"Sunset   Orange", "", "# not a comment", "unreadable"}));
}

TEST(TextEncodings, InvalidUtf8IsReadAsLatin1WithANoteByGplAndXml)
{
    struct Case
    {
        QByteArray bytes;
        QString name; // as read; empty: the text is refused
    };
    const Case cases[] = {
        {QByteArray("R\xe9" "d"), QString::fromUtf8("R\xc3\xa9" "d")}, // Latin-1
        {QByteArray("\xc0\xaf"), QString::fromUtf8("\xc3\x80\xc2\xaf")}, // overlong "/"
        {QByteArray("\xed\xa0\x80"), QString::fromLatin1("\xed\xa0\x80")}, // an encoded surrogate
        {QByteArray("\xf4\x90\x80\x80"), QString::fromLatin1("\xf4\x90\x80\x80")}, // beyond U+10FFFF
        {QByteArray("\xe2\x82"), QString::fromLatin1("\xe2\x82")},   // cut at the end
        {QByteArray("a\0b", 3), QString()},                        // a 0 byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QByteArray gpl = "GIMP Palette\n255 0 0 " + c.bytes + "\n";
        const QByteArray xml = "<colour rgb='ff0000' name='" + c.bytes + "'/>";
        if (c.name.isEmpty()) {
            EXPECT_THROW(import_gpl_colors(gpl), InvalidArgument);
            EXPECT_THROW(import_xml_colors(xml), InvalidArgument);
            continue;
        }
        for (const NamedColors& read : {import_gpl_colors(gpl), import_xml_colors(xml)}) {
            EXPECT_EQ(read.colors, QStringList{QStringLiteral("FF0000")});
            EXPECT_EQ(read.names, QStringList{c.name});
            ASSERT_EQ(read.notes.size(), 1);
            EXPECT_TRUE(read.notes[0].contains(QLatin1String("Latin-1")));
        }
    }
    // UTF-16 with an unpaired surrogate is still refused.
    EXPECT_THROW(import_gpl_colors(QByteArray("\xff\xfe" "2\0\0\xd8", 6)), InvalidArgument);
    // Valid multi-byte text of every length reads, without a note.
    const NamedColors valid = import_gpl_colors(QByteArray("255 0 0 \xc3\xa9\xe2\x82\xac\xf0\x9f\x8c\x9e\n"));
    EXPECT_EQ(valid.names, QStringList{QString::fromUtf8("\xc3\xa9\xe2\x82\xac\xf0\x9f\x8c\x9e")});
    EXPECT_TRUE(valid.notes.isEmpty());
}

TEST(GplFormat, RoundTripKeepsColorsAndNamesOnOneLine)
{
    const ExportColorList list = sample_list({"A b", "two\nlines", QString::fromUtf8("\xe6\xb5\xb7"), "x"});
    const NamedColors read = import_gpl_colors(export_gpl_colors(list));
    EXPECT_EQ(read.colors, (QStringList{"FF8000", "000000", "123456", "FFFFFF"}));
    EXPECT_EQ(read.names, (QStringList{"A b", "two lines", QString::fromUtf8("\xe6\xb5\xb7"), "x"}));
}

TEST(XmlFormat, WritesAlignedAttributesAndEscapedNames)
{
    // Characters of every UTF-8 length; a control character that XML does not allow becomes a space.
    const QString mixed = QString::fromUtf8("\xc3\xa9\x01\xe6\xb5\xb7 & \xf0\x9f\x8e\xa8\t");
    const QByteArray text = export_xml_colors(sample_list({"Tom & Jerry's <b>", "plain", mixed}));
    EXPECT_EQ(text, QByteArray("<!DOCTYPE PencilPalette>\n<palette>\n"
                               "    <colour red='255' green='128' blue='0'   alpha='255' name='Tom &amp; Jerry&#39;s &lt;b>'/>\n"
                               "    <colour red='0'   green='0'   blue='0'   alpha='255' name='plain'/>\n"
                               "    <colour red='18'  green='52'  blue='86'  alpha='255' "
                               "name='\xc3\xa9 \xe6\xb5\xb7 &amp; \xf0\x9f\x8e\xa8\t'/>\n"
                               "</palette>\n"));
}

TEST(XmlFormat, RoundTripKeepsColorsAndNames)
{
    const QStringList names = {"Tom & Jerry's <b>", "", QString::fromUtf8("\xe7\xba\xa2\xe8\x89\xb2 \"q\""), "x"};
    const NamedColors read = import_xml_colors(export_xml_colors(sample_list(names)));
    EXPECT_EQ(read.colors, (QStringList{"FF8000", "000000", "123456", "FFFFFF"}));
    EXPECT_EQ(read.names, names);
}

TEST(XmlFormat, ReadsLenientlyColoursBeforeColors)
{
    const NamedColors read = import_xml_colors(QByteArray(
        "<Palette><COLOR R='0' G='255' B='0' name='late'/>"
        "<colour r='255' g='0' b='0'/>"
        "<colour name='only a name'/>"
        "<colour red='1' r='200' green='2' blue='3' h='9' name='long wins'/>"
        "<colour hue='120' saturation='1.0' value='1.0' name='hsv'>"
        "<colour rgb='#0000ff' name='nested'></colour></colour>"
        "<colour red='0.5' green='0.5' blue='0.5' name='fractions are hsv'/>"
        "<colour rgb='nothing' name='unreadable'/></PALETTE>"));
    EXPECT_EQ(read.colors, (QStringList{"FF0000", "010203", "00FF00", "0000FF", "804040", "FFFFFF", "00FF00"}));
    EXPECT_EQ(read.names, (QStringList{"", "long wins", "hsv", "nested", "fractions are hsv", "unreadable", "late"}));
}

TEST(XmlFormat, NoNetworkNoEntitiesNoCrashOnJunk)
{
    const NamedColors read = import_xml_colors(QByteArray(
        "<!DOCTYPE p [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><colour rgb='ff0000' name='&x;'/>"));
    ASSERT_EQ(read.colors.size(), 1);
    EXPECT_FALSE(read.names[0].contains(QStringLiteral("root")));
    EXPECT_TRUE(import_xml_colors(QByteArray()).colors.isEmpty());
    EXPECT_THROW(import_xml_colors(QByteArray("\0\xff\xfe<", 4)), InvalidArgument);
    EXPECT_THROW(import_xml_colors(QByteArray(100000, '<')), InvalidArgument);
}

TEST(XmlFormat, RefusesATextCutOffBeforeItsEnd)
{
    const QByteArray whole = "<?xml version='1.0'?>\n<!-- a < b -->\n<palette>\n"
                             "  <colour red='255' green='0' blue='0' name='a'/>\n"
                             "  <colour red='0' green='255' blue='0' name='b'/>\n</palette>\n";
    EXPECT_EQ(import_xml_colors(whole).colors.size(), 2);
    EXPECT_EQ(import_xml_colors(QByteArray(whole).replace("</palette>", "</ PALETTE >")).colors.size(), 2);
    EXPECT_EQ(import_xml_colors("<colour rgb='ff0000'/>").colors.size(), 1); // the root closes itself
    // Cut at every place after the root's start tag: between elements, inside one, inside the end tag.
    const int root_end = whole.indexOf("<palette>") + 9;
    for (int size = root_end; size < whole.indexOf("</palette>") + 10; ++size) {
        SCOPED_TRACE(size);
        EXPECT_THROW(import_xml_colors(whole.left(size)), InvalidArgument);
    }
}

TEST(TxtFormat, FindsHexCodesInOrder)
{
    const NamedColors read = import_txt_colors(QByteArray("ff0000, 00ff00ab; 12345 #abcdef"));
    EXPECT_EQ(read.colors, (QStringList{"FF0000", "00FF00", "ABCDEF"}));
    EXPECT_EQ(read.names, (QStringList{"", "", ""}));
}

TEST(TxtFormat, ArgbLayoutReadsItsCodesAndNamesTheOtherLines)
{
    struct Case
    {
        QByteArray text;
        QStringList colors;
        QString note; // a part of the remark; empty: no remark
    };
    const Case cases[] = {
        // Comments and blank lines around codes: read as ARGB, the comment's example is no color.
        {";example FF00FF00\n\nFFFF8000\r\n  80123456  \n", {"FF8000", "123456"}, ""},
        // The first line is a code: one line that is not a single code is left out and named.
        {"FFFF8000\n80123456 x\n", {"FF8000"}, "line 2."},
        {"FFFF8000\r\n#123456\r\nFF00FF00\r\n", {"FF8000", "00FF00"}, "line 2."},
        // Codes outnumber the other lines although the first is none.
        {"junk\nFFFF8000\nFF00FF00\n", {"FF8000", "00FF00"}, "line 1."},
        // Neither: every six-digit hex code of the text counts, as in any text.
        {"FFFF800\n", {"FFFF80"}, ""},
        {"# Name\nFF8000 123456\nFFFF8000\n", {"FF8000", "123456", "FFFF80"}, ""},
        // Only comments: the old rule finds the example.
        {";FF00FF00\n", {"FF00FF"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const NamedColors read = import_txt_colors(c.text);
        EXPECT_EQ(read.colors, c.colors);
        if (c.note.isEmpty()) {
            EXPECT_TRUE(read.notes.isEmpty());
        } else {
            ASSERT_EQ(read.notes.size(), 1);
            EXPECT_TRUE(read.notes[0].contains(c.note)) << read.notes[0].toStdString();
        }
    }
}

TEST(TextFormats, Fixtures)
{
    const NamedColors gpl = import_gpl_colors(fixture("palette.gpl"));
    EXPECT_EQ(gpl.colors, (QStringList{"FF8000", "123456", "FFFFFF"}));
    EXPECT_EQ(gpl.names.at(0), QStringLiteral("Sunset Orange"));
    const NamedColors xml = import_xml_colors(fixture("palette.xml"));
    EXPECT_EQ(xml.colors, gpl.colors);
    EXPECT_EQ(xml.names, gpl.names);
    // A broken GPL file still reads what it can: unreadable lines give white or are skipped. The
    // broken XML file stops in the middle of a tag: its first colors are not the whole file.
    const NamedColors broken_gpl = import_gpl_colors(fixture("broken.gpl"));
    EXPECT_EQ(broken_gpl.colors, (QStringList{"FFFFFF", "FF8000"}));
    EXPECT_THROW(import_xml_colors(fixture("broken.xml")), InvalidArgument);
    EXPECT_EQ(import_txt_colors(fixture("palette.txt")).colors, gpl.colors);
    EXPECT_TRUE(import_txt_colors(fixture("broken.txt")).colors.isEmpty());
}

} // namespace

// The report's HSV columns: three decimals exactly as Qt writes them, with the exact halves (which
// Qt rounds up and to_chars to even) and the values beside them, every saturation and value the
// conversion gives (five decimals, stored as floats) and hues in thousandths.
TEST(TxtFormat, ThreeDecimalsAsQtWritesThem)
{
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.0625,
                                  0.1875,
                                  0.3125,
                                  0.5625,
                                  0.9375,
                                  2.5,
                                  359.9995,
                                  -1.25,
                                  -0.0001,
                                  1e20,
                                  1e-320,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity()};
    for (int k = 0; k <= 100000; ++k)
        values.push_back(double(float(k / 100000.0)));
    for (int k = 0; k <= 360000; ++k)
        values.push_back(double(float(k / 1000.0)));
    for (int k = 1; k < 360 * 16; k += 2) {
        const double half = k / 16.0;
        values.insert(values.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 1e9)});
    }
    for (const double value : values) {
        QByteArray text = "x";
        append_fixed3(text, value);
        ASSERT_EQ(text, "x" + QByteArray::number(value, 'f', 3)) << value;
    }
}
