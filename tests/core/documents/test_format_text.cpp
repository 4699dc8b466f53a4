#include "pacore/documents/format_gpl.h"
#include "pacore/documents/format_txt.h"
#include "pacore/documents/format_xml.h"

#include <gtest/gtest.h>

#include <QFile>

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
    const QByteArray text = export_gpl_colors(sample_list({"Sunset Orange", "", QString::fromUtf8("Tief\xc3\xa9 See")}));
    EXPECT_EQ(text, QByteArray("GIMP Palette\n"
                               "255  128  0\tSunset Orange\n"
                               "0    0    0\n"
                               "18   52   86\tTief\xc3\xa9 See\n"));
}

TEST(GplFormat, ReadsColorLinesAndSkipsHeadersAndComments)
{
    const NamedColors read =
        import_gpl_colors(QByteArray("GIMP Palette\r\nName: My Palette Here\nColumns: 4\n"
                                     "# a comment of several words\n"
                                     "  #indented comment 1 2 3\n"
                                     "255 128 0\tSunset   Orange\n"
                                     "  18 52 86\r"
                                     "1 2\n"
                                     "0 0 0 # not a comment\n"
                                     "zz yy xx unreadable\n"));
    EXPECT_EQ(read.colors, (QStringList{"FF8000", "123456", "000000", "FFFFFF"}));
    EXPECT_EQ(read.names, (QStringList{"Sunset Orange", "", "# not a comment", "unreadable"}));
}

TEST(TextEncodings, InvalidUtf8IsRefusedByGplAndXml)
{
    const QByteArray cases[] = {
        QByteArray("GIMP Palette\n255 0 0 R\xe9d\n"), // Latin-1
        QByteArray("255 0 0 \xc0\xaf\n"),             // overlong "/"
        QByteArray("255 0 0 \xed\xa0\x80\n"),         // an encoded surrogate
        QByteArray("255 0 0 \xf4\x90\x80\x80\n"),     // beyond U+10FFFF
        QByteArray("255 0 0 \xe2\x82"),               // cut at the end
        QByteArray("255 0 0 a\0b\n", 12),             // a 0 byte
        QByteArray("\xff\xfe"
                   "2\0\0\xd8",
                   6), // UTF-16 with an unpaired surrogate
    };
    for (const QByteArray& bytes : cases) {
        EXPECT_THROW(import_gpl_colors(bytes), InvalidArgument) << bytes.toHex().toStdString();
        EXPECT_THROW(import_xml_colors("<colour rgb='ff0000' name='" + bytes + "'/>"),
                     InvalidArgument)
            << bytes.toHex().toStdString();
    }
    // Valid multi-byte text of every length reads.
    const QByteArray valid("255 0 0 \xc3\xa9\xe2\x82\xac\xf0\x9f\x8c\x9e\n");
    EXPECT_EQ(import_gpl_colors(valid).names,
              QStringList{QString::fromUtf8("\xc3\xa9\xe2\x82\xac\xf0\x9f\x8c\x9e")});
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
    const QByteArray text = export_xml_colors(sample_list({"Tom & Jerry's <b>", "plain"}));
    EXPECT_EQ(text, QByteArray("<!DOCTYPE PencilPalette>\n<palette>\n"
                               "    <colour red='255' green='128' blue='0'   alpha='255' name='Tom &amp; Jerry&#39;s &lt;b>'/>\n"
                               "    <colour red='0'   green='0'   blue='0'   alpha='255' name='plain'/>\n"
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
        "<colour rgb='nothing' name='unreadable'/>"));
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
    EXPECT_TRUE(import_xml_colors(QByteArray(100000, '<')).colors.isEmpty());
}

TEST(TxtFormat, FindsHexCodesInOrder)
{
    const NamedColors read = import_txt_colors(QByteArray("ff0000, 00ff00ab; 12345 #abcdef"));
    EXPECT_EQ(read.colors, (QStringList{"FF0000", "00FF00", "ABCDEF"}));
    EXPECT_EQ(read.names, (QStringList{"", "", ""}));
}

TEST(TxtFormat, ArgbLinesOnlyWhenEveryLineIsOneCode)
{
    struct Case
    {
        QByteArray text;
        QStringList colors;
    };
    const Case cases[] = {
        // Comments and blank lines around codes: read as ARGB, the comment's example is no color.
        {";example FF00FF00\n\nFFFF8000\r\n  80123456  \n", {"FF8000", "123456"}},
        // One line that is not a single eight-digit code: every hex code of the text counts.
        {"FFFF8000\n80123456 x\n", {"FFFF80", "801234"}},
        {"FFFF8000\n#123456\n", {"FFFF80", "123456"}},
        {"FFFF800\n", {"FFFF80"}},
        // Only comments: the old rule finds the example.
        {";FF00FF00\n", {"FF00FF"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(import_txt_colors(c.text).colors, c.colors) << c.text.toStdString();
}

TEST(TextFormats, Fixtures)
{
    const NamedColors gpl = import_gpl_colors(fixture("palette.gpl"));
    EXPECT_EQ(gpl.colors, (QStringList{"FF8000", "123456", "FFFFFF"}));
    EXPECT_EQ(gpl.names.at(0), QStringLiteral("Sunset Orange"));
    const NamedColors xml = import_xml_colors(fixture("palette.xml"));
    EXPECT_EQ(xml.colors, gpl.colors);
    EXPECT_EQ(xml.names, gpl.names);
    // Broken text files still read what they can: unreadable lines give white or are skipped.
    const NamedColors broken_gpl = import_gpl_colors(fixture("broken.gpl"));
    EXPECT_EQ(broken_gpl.colors, (QStringList{"FFFFFF", "FF8000"}));
    EXPECT_EQ(import_xml_colors(fixture("broken.xml")).colors, QStringList{QStringLiteral("FF0000")});
    EXPECT_EQ(import_txt_colors(fixture("palette.txt")).colors, gpl.colors);
    EXPECT_TRUE(import_txt_colors(fixture("broken.txt")).colors.isEmpty());
}

} // namespace
