/*
 * Checks about_html, which builds the HTML about box from one translated text per AboutText slot.
 * The language decides between the Chinese and the English forms of the version, date and program
 * title, and whether the machine-translation note in slot 13 is shown. The version and update
 * dates come from the Args info constants. The second test fixes the order of the pieces, with the
 * rule before the later texts.
 */
#include "pacore/state/app_info.h"

#include <gtest/gtest.h>

#include "pacore/state/args.h"

namespace {

// Recognisable stand-ins for the translated texts, in the order of app_info::AboutText.
QStringList about_texts()
{
    // Every slot is "[i]", so its position can be found in the output. The four overwritten slots
    // contain {} placeholders, which about_html fills in.
    QStringList texts;
    for (int i = 0; i < app_info::AboutTextCount; ++i)
        texts << QString("[%1]").arg(i);
    texts[app_info::AboutVersion] = "Version: {}";
    texts[app_info::AboutAuthor] = "Author: {}";
    texts[app_info::AboutUpdate] = "Update: {}";
    texts[app_info::AboutQt] = "Qt {} / {}";
    return texts;
}

TEST(AppInfo, AboutBoxByLanguage)
{
    struct Case
    {
        const char* lang;
        bool chinese_forms;
        bool machine_note;
    };
    // "default" is the untranslated English interface: no note on machine translations.
    const Case cases[] = {{"en", false, false}, {"default", false, false},
                          {"zh", true, false},  {"zh_TW", true, false},
                          {"ja", true, true},   {"pt_BR", false, true}};
    // zh and zh_TW take the Chinese forms. ja and pt_BR show the machine-translation note, while
    // en and the untranslated default do not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        const QString html = app_info::about_html(about_texts(), c.lang, "5.15.8", "5.15.9");
        // The box is a complete HTML document opening with a heading and closing on a paragraph.
        EXPECT_TRUE(html.startsWith("<html><body><h2>"));
        EXPECT_TRUE(html.endsWith("</p></body></html>"));
        const QString version = c.chinese_forms ? Args::info_version_zh : Args::info_version_en;
        const QString date = c.chinese_forms ? Args::info_date_zh : Args::info_date_en;
        EXPECT_TRUE(html.contains("Version: " + version + "<br/>"));
        EXPECT_TRUE(html.contains("Update: " + date + "<br/>"));
        EXPECT_EQ(html.contains(QString::fromUtf8("（调色板软件）")), c.chinese_forms);
        EXPECT_EQ(html.contains("Pallisto (Color Palette Generator)"), !c.chinese_forms);
        EXPECT_TRUE(html.contains("Qt 5.15.8 / 5.15.9"));
        EXPECT_EQ(html.contains("[13]"), c.machine_note);
    }
}

TEST(AppInfo, AboutBoxOrder)
{
    const QString html = app_info::about_html(about_texts(), "en", "a", "b");
    const QStringList order = {"Version:", "Author:", "Update:", "[4]",     "<hr/>",
                               "[5]",      "[9]",     "[10]",    "Qt a / b"};
    // at moves to each piece found, so every piece must appear after the one before it. A missing
    // piece gives -1, fails EXPECT_GE and leaves at where it was.
    int at = 0;
    for (const QString& piece : order) {
        const int found = html.indexOf(piece, at);
        EXPECT_GE(found, at) << piece.toStdString();
        at = found < 0 ? at : found;
    }
}

} // namespace
