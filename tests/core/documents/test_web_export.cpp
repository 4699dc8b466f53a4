#include "pacore/documents/web_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include "support/test_files.h"

namespace {

// Two sets of the same name, the first with one assistant color on its main color.
std::vector<PaletteRecord> two_skies()
{
    std::vector<PaletteRecord> records(2);
    const Rgb rgbs[] = {{255, 128, 0}, {16, 32, 48}, {0, 0, 0}, {255, 255, 255}, {200, 10, 90}};
    for (PaletteRecord& record : records) {
        for (size_t i = 0; i < 5; ++i)
            record.colors[i] = Color(Triple(rgbs[i]), "rgb");
        record.name = QStringLiteral("Sky");
    }
    records[0].grid_assitlocs[0].push_back(AssistRecord{0.1, 0.1, 10.0, -0.2, 0.0, true});
    return records;
}

} // namespace

TEST(WebExport, IdentifiersFollowTheDocumentedRule)
{
    const struct
    {
        const char* name;
        const char* identifier;
    } cases[] = {
        {"Sky 1-3", "sky-1-3"},
        {"  Sky__Blue!! ", "sky-blue"},              // "_" is a separator: SCSS reads it as "-"
        {"\xc3\x89t\xc3\xa9 / Noon", "\xc3\xa9t\xc3\xa9-noon"}, // letters of any script stay
        {"E\xcc\x81te", "\xc3\xa9te"},               // composed first: the accent is no separator
        {"\xe5\xa4\xa9\xe7\xa9\xba 1-3", "\xe5\xa4\xa9\xe7\xa9\xba-1-3"},
        {"\xf0\x90\x90\x80x", "\xf0\x90\x90\xa8x"}, // a letter beyond 16 bits, lower-cased
        {"\xf0\x9f\x8e\xa8 Art", "art"},             // a symbol is no letter
        {"3D", "color-3d"},
        {"\xd9\xa3 apples", "color-\xd9\xa3-apples"}, // any script's digits
        {"--x--", "x"},
        {"", "color"},
        {"!!!", "color-2"}, // "color" again
        {"a", "a"},
        {"A", "a-2"},
        {"a-2", "a-2-2"},
        {"a", "a-3"},
    };
    QStringList names;
    for (const auto& c : cases)
        names.append(QString::fromUtf8(c.name));
    const QStringList identifiers = web_identifiers(names);
    ASSERT_EQ(identifiers.size(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(identifiers[i].toStdString(), cases[i].identifier) << "name " << cases[i].name;
}

// The web list is the third part of what the exchange formats write of each set (its colors, each
// followed by its assistant colors), and with `grid` what their grid companions hold.
TEST(WebExport, ColorListsMatchTheExchangeFormats)
{
    const std::vector<PaletteRecord> records = two_skies();
    const ExportColorList web = web_color_list(records);
    const ExportColorList exchange = get_export_color_list(records);
    ExportColorList expected;
    for (size_t i = 0; i < exchange.colors.size();) {
        const size_t record_length = i == 0 ? 6 + 6 : 6 + 5; // the first set has one assistant
        for (size_t j = i + 6; j < i + record_length; ++j) {
            expected.colors.push_back(exchange.colors[j]);
            expected.names.append(exchange.names[int(j)]);
        }
        i += record_length;
    }
    ASSERT_EQ(web.colors.size(), 11u);
    EXPECT_EQ(web.names, expected.names);
    for (size_t i = 0; i < web.colors.size(); ++i)
        EXPECT_EQ(web.colors[i].hec(), expected.colors[i].hec()) << i;

    const ExportColorList grid = web_color_list(records, true);
    EXPECT_EQ(grid.names, get_export_color_list(records, true).names);
}

TEST(WebExport, FilesMatchTheirFixtures)
{
    const ExportColorList list = web_color_list(two_skies());
    EXPECT_EQ(export_css(list).toStdString(), fixture("web/skies.css").toStdString());
    EXPECT_EQ(export_scss(list).toStdString(), fixture("web/skies.scss").toStdString());
    EXPECT_EQ(export_design_tokens(list).toStdString(), fixture("web/skies.tokens.json").toStdString());

    ExportColorList empty;
    EXPECT_EQ(export_css(empty), ":root {\n}\n");
    EXPECT_EQ(export_scss(empty), "");
    EXPECT_EQ(export_design_tokens(empty), "{}\n");
}
