#include "pacore/views/theme.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QRegularExpression>

namespace {

using theme::Palette;

struct PaletteCase
{
    int style_id;
    int bakgd_id;
    Palette expected; // char, char_over, list, list_over, list_selected, workarea, workarea_over
};

TEST(Theme, PaletteFromThemeAndBackground)
{
    const PaletteCase cases[] = {
        // "Black", the default: the settings' default outline colors come from it.
        {4, 0, {"E5E5E5", "FFFFFF", "3B3B3B", "4F4F4F", "FFFFFF", "262626", "404040"}},
        {1, 0, {"1A1A1A", "000000", "EBEBEB", "D6D6D6", "595959", "FFFFFF", "F2F2F2"}},
        // A light tint: the selection hue lies 30 degrees before the theme's.
        {7, 0, {"1A1A1A", "000000", "B1FADC", "9CF7B3", "83E57A", "FFFFFF", "D7FCEA"}},
        // "Dark Red" on a white background: text and backgrounds white, accents dark red with
        // hues below zero wrapped.
        {11, 1, {"1A1A1A", "000000", "EBEBEB", "692127", "A33462", "FFFFFF", "F2F2F2"}},
        // The background "Colorful" overrides nothing.
        {11, 0, {"E5E5E5", "FFFFFF", "4A2012", "692127", "A33462", "000000", "1C0703"}},
    };
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style_id << " background " << c.bakgd_id);
        const std::optional<Palette> p = theme::palette(c.style_id, c.bakgd_id);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->qc_char, c.expected.qc_char);
        EXPECT_EQ(p->qc_char_over, c.expected.qc_char_over);
        EXPECT_EQ(p->qc_list, c.expected.qc_list);
        EXPECT_EQ(p->qc_list_over, c.expected.qc_list_over);
        EXPECT_EQ(p->qc_list_selected, c.expected.qc_list_selected);
        EXPECT_EQ(p->qc_workarea, c.expected.qc_workarea);
        EXPECT_EQ(p->qc_workarea_over, c.expected.qc_workarea_over);
    }
}

TEST(Theme, EveryIdGivesSixDigitColorsAndStyleZeroNone)
{
    EXPECT_FALSE(theme::palette(0, 3));
    EXPECT_FALSE(theme::palette(17, 0));
    EXPECT_FALSE(theme::palette(4, -1));
    for (int style = 1; style <= 16; ++style)
        for (int background = 0; background <= 16; ++background) {
            const std::optional<Palette> p = theme::palette(style, background);
            ASSERT_TRUE(p);
            for (const QString* hex : {&p->qc_char, &p->qc_char_over, &p->qc_list, &p->qc_list_over,
                                       &p->qc_list_selected, &p->qc_workarea, &p->qc_workarea_over})
                EXPECT_TRUE(QRegularExpression("^[0-9A-F]{6}$").match(*hex).hasMatch())
                    << hex->toStdString();
            // Accents never follow the background.
            EXPECT_EQ(p->qc_list_selected, theme::palette(style, 0)->qc_list_selected);
        }
}

TEST(Theme, OutlinesFollowThePalette)
{
    const theme::Outlines black = theme::outlines(theme::palette(4, 0));
    EXPECT_EQ(black.positive, (theme::Rgb{255, 255, 255}));
    EXPECT_EQ(black.negative, (theme::Rgb{59, 59, 59}));
    EXPECT_EQ(black.wheel_edge, (theme::Rgb{64, 64, 64}));
    const theme::Outlines platform = theme::outlines(std::nullopt);
    EXPECT_EQ(platform.positive, (theme::Rgb{80, 80, 80}));
    EXPECT_EQ(platform.negative, (theme::Rgb{245, 245, 245}));
    EXPECT_EQ(platform.wheel_edge, (theme::Rgb{255, 255, 255}));
}

TEST(Theme, StyleSheetPlaceholders)
{
    const Palette p = *theme::palette(4, 0);
    const QString sheet = theme::fill_style_sheet(
        "a{font-family:$qc_font_family;font-weight:$qc_font_weight;font-size:$qc_font_size}"
        "b{$qc_workarea_over $qc_workarea $qc_char_over $qc_char}"
        "c{$qc_list_selected $qc_list_over $qc_list}",
        p, {"LXGW WenKai", "Noto Sans"}, 6, 12);
    EXPECT_EQ(sheet, "a{font-family:\"LXGW WenKai\", \"Noto Sans\";font-weight:600;font-size:12px}"
                     "b{#404040 #262626 #FFFFFF #E5E5E5}"
                     "c{#FFFFFF #4F4F4F #3B3B3B}");

    EXPECT_EQ(theme::fill_style_sheet("$qc_font_family", p, {}, 4, 9), "\"\"");
    // A quote inside a name would end the string and make Qt refuse the whole sheet.
    EXPECT_EQ(theme::fill_style_sheet("$qc_font_family", p, {"Bad\" } * {color:red"}, 4, 9),
              "\"Bad } * {color:red\"");
}

} // namespace
