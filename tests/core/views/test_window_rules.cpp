/*
 * Checks the rules behind the main window that need no live window: filling {} places in text, the
 * status text each view builds from an integer vector, color names, the dock mask, where a window
 * goes when its saved top-left is off every screen, image-or-document sorting of paths, file
 * dialog setups, held-key states, which keys a focused control keeps, and what the clipboard may
 * carry as colors. Each test feeds fixed inputs and compares the returned value. Only the paste
 * test touches the file system, through a temporary directory.
 */
#include "pacore/views/window_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "pacore/documents/doc_dialog.h"
#include "pacore/fill_places.h"
#include "support/printers.h"

namespace {

using namespace window_rules;

TEST(WindowRules, FillPlaces)
{
    // Places are filled left to right, one argument each. A spare argument is dropped, and a
    // missing one leaves its {} as written.
    EXPECT_EQ(fill_places("{} x {}.", {"3", "4"}), "3 x 4.");
    EXPECT_EQ(fill_places("{} ({})", {"a {}", "b"}), "a {} (b)"); // filled text is not re-scanned
    EXPECT_EQ(fill_places("{} and {}", {"one"}), "one and {}");
    EXPECT_EQ(fill_places("none", {"x"}), "none");
}

TEST(WindowRules, StatusMessages)
{
    struct Case
    {
        View view;
        QVector<int> value;
        std::optional<QString> expected;
    };
    // A vector too short for its view gives nullopt rather than a partial text. The board's mode 1
    // without its count falls back to the hidden-points text, as mode 2 does.
    const std::vector<Case> cases = {
        {WheelView, {9, 2}, QStringLiteral("Current Color: Vivid Red.")},
        {WheelView, {0, 0}, QStringLiteral("Current Color: Deep Black.")},
        {WheelView, {1}, std::nullopt},
        {ImageView, {640, 480}, QStringLiteral("Image Size: 640 x 480.")},
        {ImageView, {640, 480, 12, 100}, QStringLiteral("Image Size: 640 x 480. Position: 12 %, 100 %.")},
        {ImageView, {640, 480, 12, 100, 4, 6},
         QStringLiteral("Image Size: 640 x 480. Position: 12 %, 100 %. Current Color: Grey Blue.")},
        {ImageView, {640}, std::nullopt},
        // The board's index is shown counted from 1.
        {BoardView, {0, 3, 3, 7, 0}, QStringLiteral("Board Volume: Row 3, Col 3; Total 7, Index 1.")},
        {BoardView, {1, 5}, QStringLiteral("Assistant Points Count for Current Control Points: 5.")},
        {BoardView, {2}, QStringLiteral("Hide Control Points (Press Space to Show).")},
        {BoardView, {1}, QStringLiteral("Hide Control Points (Press Space to Show).")},
        // The depot's index already counts from 1.
        {DepotView, {4, 3, 10, 2}, QStringLiteral("Depot Volume: Row 4, Col 3; Total 10, Index 2.")},
        {DepotView, {4, 3}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(status_message(c.view, c.value), c.expected) << "view " << c.view;
}

TEST(WindowRules, ColorNameOutOfRange)
{
    // An index out of range in either argument, 10 in the first or -1 in the second, gives an
    // empty name.
    EXPECT_EQ(color_name(8, 9), "Dark Pink");
    EXPECT_EQ(color_name(10, 0), "");
    EXPECT_EQ(color_name(0, -1), "");
}

TEST(WindowRules, DockMask)
{
    // 200 acts like 72: Rule (bit 6) and Script (bit 3).
    std::vector<int> shown;
    // 200 is 128 + 64 + 8, so bits 3, 6 and 7 are set. Only bits 0 to 6 are read, and bit 7 reads
    // false even in 255, so 200 shows the same docks as 64 + 8 = 72.
    for (int bit = 0; bit < 7; ++bit)
        if (dock_bit_set(200, bit))
            shown.push_back(bit);
    EXPECT_EQ(shown, (std::vector<int>{3, 6}));
    EXPECT_FALSE(dock_bit_set(255, 7));
    EXPECT_FALSE(dock_bit_set(0, 0));
}

TEST(WindowRules, ReachablePosition)
{
    const std::vector<QRect> two = {QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
    const QSize window(900, 640);
    struct Case
    {
        QPoint top_left;
        std::vector<QRect> screens;
        std::optional<QPoint> expected;
    };
    // The fallback centres the 900 x 640 window on the first screen listed: ((1920 - 900) / 2,
    // (1040 - 640) / 2) = (510, 200). On 1001 x 641 the gaps 101 and 1 halve down to 50 and 0. On
    // 801 x 500 both gaps are negative and clamp to 0. With no screens nothing is proposed.
    const std::vector<Case> cases = {
        {{100, 100}, two, std::nullopt},
        {{2000, 50}, two, std::nullopt},                    // on the second screen
        {{2000, 50}, {two[0]}, QPoint(510, 200)},           // the second screen is gone
        {{0, 100}, two, QPoint(510, 200)},                  // exactly on the left edge: outside
        {{100, 1040}, {two[0]}, QPoint(510, 200)},          // exactly on the bottom edge
        {{1919, 1039}, {two[0]}, std::nullopt},             // the last inner pixel
        {{-5, -5}, {QRect(0, 0, 801, 500)}, QPoint(0, 0)},  // larger than the screen: 0, not negative
        {{-5, -5}, {QRect(0, 0, 1001, 641)}, QPoint(50, 0)}, // halves are rounded down
        {{-5, -5}, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reachable_position(c.top_left, window, c.screens), c.expected)
            << c.top_left.x() << ", " << c.top_left.y();
}

TEST(WindowRules, InputKind)
{
    // Only the last extension of the file name counts, compared without case: dir.x/b.JpEg is an
    // image, while dir.png/file, x.png.txt and a bare png are documents.
    for (const char* image : {"a.png", "a.PNG", "dir.x/b.JpEg", "c.tiff", "d.webp", "e.bmp"})
        EXPECT_EQ(input_kind(image), InputKind::Image) << image;
    for (const char* document : {"a.zts", "b.ztc", "c.json", "png", "dir.png/file", "x.png.txt"})
        EXPECT_EQ(input_kind(document), InputKind::Document) << document;
}

TEST(DocDialog, Specs)
{
    const QDate day(2023, 6, 25);
    // Save and Export propose a file in the given folder, named by document kind and the day as
    // year_month_day, with their own format first in the filter. Open starts at the folder itself,
    // and Open and Import lead their filters with an all-acceptable pattern.
    const FileDialogSpec save = file_dialog_spec(FileCommand::Save, "/colors", day);
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.title, "Save");
    EXPECT_EQ(save.start, "/colors/Pallisto_Depot_2023_06_25.ztc");
    EXPECT_EQ(save.filter, "Pallisto Depot File (*.ztc);;Plain Text File (*.txt);;Adobe Swatch File "
                           "(*.aco);;Adobe Exchange File (*.ase);;GIMP Palette File (*.gpl);;"
                           "Pencil Palette File (*.xml)");

    const FileDialogSpec exported = file_dialog_spec(FileCommand::Export, "/colors", QDate(2024, 1, 2));
    EXPECT_TRUE(exported.save);
    EXPECT_EQ(exported.title, "Export");
    EXPECT_EQ(exported.start, "/colors/Pallisto_Set_2024_01_02.zts");
    EXPECT_TRUE(exported.filter.startsWith("Pallisto Set File (*.zts);;Plain Text File (*.txt)"));

    const FileDialogSpec open = file_dialog_spec(FileCommand::Open, "/colors", day);
    EXPECT_FALSE(open.save);
    EXPECT_EQ(open.title, "Open");
    EXPECT_EQ(open.start, "/colors");
    EXPECT_EQ(open.filter, "All Acceptable Files (*.ztc *.json);;Pallisto Depot File (*.ztc);;"
                           "Pallisto Json File (*.json)");

    const FileDialogSpec imported = file_dialog_spec(FileCommand::Import, "/colors", day);
    EXPECT_FALSE(imported.save);
    EXPECT_EQ(imported.title, "Import");
    EXPECT_EQ(imported.filter,
              "All Acceptable Files (*.zts *.json *.txt *.aco *.ase *.gpl *.xml);;Pallisto Set "
              "File (*.zts);;Pallisto Json File (*.json);;Plain Text File (*.txt);;Adobe Swatch File "
              "(*.aco);;Adobe Exchange File (*.ase);;GIMP Palette File (*.gpl);;Pencil Palette File "
              "(*.xml)");
}

TEST(DocDialog, ChosenFolder)
{
    EXPECT_EQ(chosen_folder("/a/b/c.zts"), "/a/b");
    // A bare file name has no folder part, yet the result is still an absolute path.
    EXPECT_TRUE(QDir::isAbsolutePath(chosen_folder("relative.zts")));
}

} // namespace

// These tests lie outside the unnamed namespace, where its using-directive does not reach, so
// window_rules names are qualified.
TEST(WindowRules, HeldKeyState)
{
    struct Case
    {
        int key;
        bool with_space;
        int state;
    };
    // Shift gives 1, Control 2 and Alt 4. Space gives 3 only when with_space is set and 0
    // otherwise. Meta and other keys give 0.
    const Case cases[] = {{Qt::Key_Shift, false, 1}, {Qt::Key_Control, false, 2},
                          {Qt::Key_Alt, true, 4},    {Qt::Key_Space, true, 3},
                          {Qt::Key_Space, false, 0}, {Qt::Key_Meta, true, 0},
                          {Qt::Key_A, false, 0},     {Qt::Key_Delete, true, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(window_rules::held_key_state(c.key, c.with_space), c.state) << c.key;
}

TEST(WindowRules, FocusedControlKeepsNavigationKeys)
{
    // A navigation key is kept when no modifier or only the keypad modifier is held. With Control
    // or Shift it is not kept.
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp,
                    Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End}) {
        EXPECT_TRUE(window_rules::control_keeps_key(key, Qt::NoModifier)) << key;
        EXPECT_TRUE(window_rules::control_keeps_key(key, Qt::KeypadModifier)) << key;
        EXPECT_FALSE(window_rules::control_keeps_key(key, Qt::ControlModifier)) << key;
        EXPECT_FALSE(window_rules::control_keeps_key(key, Qt::ShiftModifier)) << key;
    }
    for (int key : {Qt::Key_Space, Qt::Key_A, Qt::Key_Delete, Qt::Key_Insert, Qt::Key_F1})
        EXPECT_FALSE(window_rules::control_keeps_key(key, Qt::NoModifier)) << key;
}

TEST(WindowRules, AcceptedColorFile)
{
    // Extensions are compared without case. .ztc, images, a name without an extension, a folder
    // named like a palette and the empty path are refused.
    for (const char* path : {"a.zts", "b.JSON", "/x/c.Gpl", "d.aco", "e.ase", "f.txt", "g.xml"})
        EXPECT_TRUE(window_rules::accepted_color_file(path)) << path;
    for (const char* path : {"a.ztc", "b.png", "noext", "dir.gpl/file", ""})
        EXPECT_FALSE(window_rules::accepted_color_file(path)) << path;
}

// The clipboard of the wheel and the board: an accepted, existing file by its path, a pasted set
// document as parsed; nothing else.
TEST(WindowRules, PastedColors)
{
    // The palette must really exist, because a path is accepted only when its file is there;
    // gone.gpl below is refused for that reason alone.
    QTemporaryDir dir;
    const QString palette = dir.filePath("warm.gpl");
    QFile file(palette);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("GIMP Palette\n255 0 0 red\n");
    file.close();
    const auto with_url = [](const QString& path) {
        auto mime = std::make_unique<QMimeData>();
        mime->setUrls({QUrl::fromLocalFile(path)});
        return mime;
    };
    const auto with_text = [](const QString& text) {
        auto mime = std::make_unique<QMimeData>();
        mime->setText(text);
        return mime;
    };

    // A file gives a source by path with direct false, to be loaded later. Text gives the parsed
    // document itself with direct true.
    const std::optional<DocSource> from_file = window_rules::pasted_colors(with_url(palette).get());
    ASSERT_TRUE(from_file.has_value());
    EXPECT_FALSE(from_file->direct);
    EXPECT_EQ(from_file->path, palette);
    EXPECT_FALSE(window_rules::pasted_colors(with_url(dir.filePath("gone.gpl")).get()));
    EXPECT_FALSE(window_rules::pasted_colors(with_url(dir.filePath("x.png")).get()));

    const std::optional<DocSource> from_text = window_rules::pasted_colors(
        with_text(R"({"type": "set", "palettes": [{"color_0": {"hex_code": "FF0000"}}]})").get());
    ASSERT_TRUE(from_text.has_value());
    EXPECT_TRUE(from_text->direct);
    EXPECT_EQ(from_text->document["type"], "set");
    // Only a set document counts. A depot document, plain text that is not JSON and a null mime
    // pointer each give nothing.
    EXPECT_FALSE(window_rules::pasted_colors(with_text(R"({"type": "depot", "palettes": []})").get()));
    EXPECT_FALSE(window_rules::pasted_colors(with_text("FF0000").get()));
    EXPECT_FALSE(window_rules::pasted_colors(nullptr));

    // Only a local file counts: a web address names none.
    EXPECT_EQ(window_rules::first_local_path(with_url(palette).get()), palette);
    auto remote = std::make_unique<QMimeData>();
    remote->setUrls({QUrl(QStringLiteral("https://example.org/warm.gpl"))});
    EXPECT_EQ(window_rules::first_local_path(remote.get()), QString());
    EXPECT_FALSE(window_rules::pasted_colors(remote.get()));
    EXPECT_EQ(window_rules::first_local_path(with_text("warm.gpl").get()), QString());
}
