#include "pacore/views/theme.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <vector>

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "pacore/color/contrast.h"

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
    // The text colors of the accent surfaces: "Light Green" on "Black" puts the background's
    // light text on the theme's light green, so the dark grey takes its place; the dark work-area
    // color reads on the green selection and stays.
    EXPECT_EQ(theme::fill_style_sheet("$qc_face_char_over $qc_face_char $qc_selected_char",
                                      *theme::palette(7, 4), {}, 4, 9),
              "#1A1A1A #1A1A1A #262626");
    // Where the palette's own text reads, it is kept.
    EXPECT_EQ(theme::fill_style_sheet("$qc_face_char_over $qc_face_char $qc_selected_char", p, {}, 4, 9),
              "#FFFFFF #E5E5E5 #262626");
    // A quote inside a name would end the string and make Qt refuse the whole sheet.
    EXPECT_EQ(theme::fill_style_sheet("$qc_font_family", p, {"Bad\" } * {color:red"}, 4, 9),
              "\"Bad } * {color:red\"");
}

// ---- Every style on every background, through the real style-sheet template. ----

// The rules of a filled style sheet: selector -> property -> value, later rules winning.
using Rules = QMap<QString, QMap<QString, QString>>;

Rules parse_rules(QString sheet)
{
    sheet.remove(QRegularExpression(QStringLiteral("/\\*[\\s\\S]*?\\*/"))); // comments
    Rules rules;
    QRegularExpressionMatchIterator blocks =
        QRegularExpression(QStringLiteral("([^{}]+)\\{([^{}]*)\\}")).globalMatch(sheet);
    while (blocks.hasNext()) {
        const QRegularExpressionMatch block = blocks.next();
        for (QString selector : block.captured(1).split(QLatin1Char(','))) {
            selector = selector.simplified();
            for (const QString& declaration : block.captured(2).split(QLatin1Char(';'))) {
                const int colon = declaration.indexOf(QLatin1Char(':'));
                if (colon > 0)
                    rules[selector][declaration.left(colon).trimmed()] =
                        declaration.mid(colon + 1).trimmed();
            }
        }
    }
    return rules;
}

// The selector without its last state (":hover"), or itself.
QString base_of(const QString& selector)
{
    const QRegularExpressionMatch state =
        QRegularExpression(QStringLiteral("^(.*[^:]):[a-z-]+$")).match(selector);
    return state.hasMatch() ? state.captured(1) : selector;
}

// The first "#RRGGBB" of a value, as a color.
std::optional<contrast::Rgb> color_in(const QString& value)
{
    const QRegularExpressionMatch hex =
        QRegularExpression(QStringLiteral("#([0-9A-Fa-f]{6})")).match(value);
    if (!hex.hasMatch())
        return std::nullopt;
    const uint v = hex.captured(1).toUInt(nullptr, 16);
    return contrast::Rgb{int(v >> 16), int((v >> 8) & 0xFF), int(v & 0xFF)};
}

struct Pair
{
    QString what;
    contrast::Rgb text, ground;
    double needed;
};

// Every color put on a surface that the sheet paints: text on backgrounds (4.5:1) and the step
// arrows on their buttons (3:1, a mark rather than text).
std::vector<Pair> readable_pairs(const Rules& rules)
{
    const auto property = [&rules](const QString& selector, const char* name) -> std::optional<contrast::Rgb> {
        const auto rule = rules.find(selector);
        if (rule == rules.end() || !rule->contains(QLatin1String(name)))
            return std::nullopt;
        return color_in(rule->value(QLatin1String(name)));
    };
    const auto inherited = [&](const QString& selector, const char* name) {
        std::optional<contrast::Rgb> value = property(selector, name);
        if (!value)
            value = property(base_of(selector), name);
        return value;
    };
    static const QRegularExpression no_text(QStringLiteral(
        "separator|QScrollBar|::handle|::groove|::indicator|-button|::drop-down|-arrow"));
    std::vector<Pair> pairs;
    for (auto rule = rules.begin(); rule != rules.end(); ++rule) {
        const QString& selector = rule.key();
        if (const auto ground = property(selector, "selection-background-color"))
            pairs.push_back({selector + " selection", *property(selector, "selection-color"), *ground, 4.5});
        if (selector.contains(QLatin1String("-arrow"))) {
            const QString button = QString(selector).replace(
                QRegularExpression(QStringLiteral("::(up|down)-arrow")),
                selector.contains(QLatin1String("QComboBox")) ? QStringLiteral("::drop-down")
                                                              : QStringLiteral("::\\1-button"));
            const auto face = inherited(button, "background-color");
            // The arrow is a picture: its color is the one its file draws with.
            const QRegularExpressionMatch url = QRegularExpression(QStringLiteral("url\\(\"([^\"]+)\"\\)"))
                                                    .match(rule->value(QStringLiteral("image")));
            QFile picture(url.captured(1));
            const auto mark = url.hasMatch() && picture.open(QIODevice::ReadOnly)
                                  ? color_in(QString::fromUtf8(picture.readAll()))
                                  : std::nullopt;
            if (face && mark)
                pairs.push_back({selector, *mark, *face, 3.0});
            else
                ADD_FAILURE() << "an arrow without a face or a color: " << selector.toStdString();
            continue;
        }
        if (selector.contains(no_text))
            continue;
        const auto ground = inherited(selector, "background-color");
        if (!ground)
            continue; // transparent: lies on a surface checked by its own rule
        std::optional<contrast::Rgb> text = inherited(selector, "color");
        if (!text)
            text = property(QStringLiteral("*"), "color");
        pairs.push_back({selector, *text, *ground, 4.5});
    }
    return pairs;
}

QString read_template()
{
    QFile file(QStringLiteral(PALLISTO_TEST_DATA "/../../resources/styles/default.qss"));
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll())
                                                            : QString();
}

TEST(Theme, EveryStyleOnEveryBackgroundReads)
{
    const QString style_template = read_template();
    ASSERT_FALSE(style_template.isEmpty());
    const QTemporaryDir icons;
    ASSERT_TRUE(icons.isValid());
    // The surfaces the faults were met on must be among those checked.
    const QStringList must_check = {"QPushButton", "QPushButton:hover", "QPushButton:pressed",
                                    "QTabBar::tab:selected", "QMenu::item:selected",
                                    "QLineEdit selection", "QSpinBox::up-arrow",
                                    "QSpinBox::down-arrow", "QComboBox::down-arrow"};
    int combinations = 0;
    int unreadable = 0;
    for (int style = 1; style <= 16; ++style) {
        for (int background = 0; background <= 16; ++background) {
            ++combinations;
            const theme::Palette palette = *theme::palette(style, background);
            ASSERT_TRUE(theme::write_arrows(palette, icons.path()));
            const QString sheet =
                theme::fill_style_sheet(style_template, palette, {}, 4, 12, icons.path());
            ASSERT_FALSE(sheet.contains(QLatin1Char('$'))) << "a placeholder left";
            const std::vector<Pair> pairs = readable_pairs(parse_rules(sheet));
            QStringList checked;
            bool readable = true;
            for (const Pair& pair : pairs) {
                checked << pair.what;
                const double ratio = contrast::ratio(pair.text, pair.ground);
                if (ratio < pair.needed) {
                    readable = false;
                    ADD_FAILURE() << "style " << style << " on background " << background << ": "
                                  << pair.what.toStdString() << " has " << ratio;
                }
            }
            unreadable += readable ? 0 : 1;
            for (const QString& selector : must_check)
                EXPECT_TRUE(checked.contains(selector)) << selector.toStdString() << " not checked";
        }
    }
    EXPECT_EQ(combinations, 272);
    EXPECT_EQ(unreadable, 0);
}

} // namespace
