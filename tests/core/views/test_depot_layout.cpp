// The depot's grid without a screen: layout at a size, hits, activation clamping, navigation,
// scrolling into view, Home and End, the move dead zone and slots, insertion places and moving
// items; and the cell rules: boxes, text normalisation, taking the result, the generated
// description and what a dropped file becomes.

#include "pacore/views/depot_cell.h"
#include "pacore/views/depot_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace depot_layout;

TEST(DepotLayout, GridAtSize)
{
    struct Case
    {
        int width, bar, columns, cells, visible;
        Grid expected;
    };
    const Case cases[] = {
        // Seven sets and the blank cell in three columns: three rows.
        {920, 16, 3, 8, 500, {300, 3, 3, 900, 900}},
        // Short depot: the contents fill the visible height.
        {920, 16, 3, 2, 500, {300, 3, 1, 900, 500}},
        {920, 16, 12, 1, 500, {75, 12, 1, 900, 500}},
        // Column counts outside 1-12 are limited.
        {920, 16, 0, 2, 10, {900, 1, 2, 900, 1800}},
        {920, 16, 40, 13, 10, {75, 12, 2, 900, 150}},
        // A view narrower than its scroll bar still has cells of one pixel.
        {10, 16, 3, 4, 0, {1, 3, 2, 3, 2}},
    };
    for (const Case& c : cases) {
        const Grid g = grid_at(c.width, c.bar, c.columns, c.cells, c.visible);
        EXPECT_EQ(g.cell, c.expected.cell) << c.width << " " << c.columns;
        EXPECT_EQ(g.columns, c.expected.columns);
        EXPECT_EQ(g.rows, c.expected.rows);
        EXPECT_EQ(g.contents_width, c.expected.contents_width);
        EXPECT_EQ(g.contents_height, c.expected.contents_height);
    }
    EXPECT_EQ(cell_origin(7, 3, 100).x, 100.0);
    EXPECT_EQ(cell_origin(7, 3, 100).y, 200.0);
}

TEST(DepotLayout, ColumnsByResizeAndZoom)
{
    EXPECT_EQ(columns_for_width(900, 300), 3);
    EXPECT_EQ(columns_for_width(1250, 300), 4); // wider window, more columns of the same size
    EXPECT_EQ(columns_for_width(250, 300), 1);
    EXPECT_EQ(columns_for_width(9000, 300), 12);
    EXPECT_EQ(columns_for_width(900, 0), 1);

    EXPECT_EQ(zoomed_columns(3, 1.25), 2);
    EXPECT_EQ(zoomed_columns(3, 0.8), 4);
    EXPECT_EQ(zoomed_columns(3, 1.0), 3);
    EXPECT_EQ(zoomed_columns(1, 2.0), 1);
    EXPECT_EQ(zoomed_columns(12, 0.5), 12);
}

TEST(DepotLayout, HitTest)
{
    // Three columns of 100, seven sets and the blank cell.
    struct Case
    {
        double x, y;
        Hit::Kind kind;
        int index;
    };
    const Case cases[] = {
        {0, 0, Hit::Cell, 0},
        {299.9, 0, Hit::Cell, 2},
        {300, 0, Hit::OutsideColumns, -1},
        {150, 250, Hit::Cell, 7}, // the blank cell
        {250, 250, Hit::PastLastCell, 8},
        {50, 350, Hit::PastLastCell, 9},
    };
    for (const Case& c : cases) {
        const Hit hit = hit_test(c.x, c.y, 100, 3, 8);
        EXPECT_EQ(hit.kind, c.kind) << c.x << "," << c.y;
        EXPECT_EQ(hit.index, c.index) << c.x << "," << c.y;
    }
}

TEST(DepotLayout, ActivationAndNavigation)
{
    EXPECT_EQ(clamp_index(std::nullopt, 8), std::nullopt);
    EXPECT_EQ(clamp_index(-3, 8), 0);
    EXPECT_EQ(clamp_index(20, 8), 7);
    EXPECT_EQ(clamp_index(0, 0), std::nullopt);

    struct Case
    {
        std::optional<int> current;
        int dx, dy, expected;
    };
    // Three columns, eight cells (index 7 the blank).
    const Case cases[] = {
        {std::nullopt, 1, 0, 0},
        {std::nullopt, 0, 1, 0},
        {0, -1, 0, 0},
        {0, 1, 0, 1},
        {7, 1, 0, 7},
        {6, 1, 0, 7},
        {1, 0, -1, 0},
        {4, 0, -1, 1},
        {5, 0, 1, 7},
        {3, 1, 1, 4}, // dx wins over dy
    };
    for (const Case& c : cases)
        EXPECT_EQ(navigate(c.current, c.dx, c.dy, 3, 8), c.expected)
            << c.current.value_or(-1) << " " << c.dx << " " << c.dy;
}

TEST(DepotLayout, ScrollingIntoViewHomeAndEnd)
{
    // Visible 250 pixels, cells of 100.
    EXPECT_EQ(scroll_into_view(0, 100, 150, 250), 0);     // above: top to the top
    EXPECT_EQ(scroll_into_view(300, 400, 100, 250), 150); // below: bottom to the bottom
    EXPECT_EQ(scroll_into_view(200, 300, 100, 250), 100); // fully shown: unchanged
    EXPECT_EQ(scroll_into_view(100, 200, 100, 250), 100); // top exactly at the top

    EXPECT_TRUE(home_activates_first(99, 100));
    EXPECT_FALSE(home_activates_first(200, 100));
    // Blank cell's top at 900, visible 250: the end is shown beyond a scroll of 650.
    EXPECT_TRUE(end_activates_blank(700, 900, 250));
    EXPECT_FALSE(end_activates_blank(650, 900, 250));
}

TEST(DepotLayout, MoveDeadZoneAndSlots)
{
    EXPECT_FALSE(beyond_dead_zone({50, 50}, {60, 60}, 100)); // distance² 200 < 400
    EXPECT_TRUE(beyond_dead_zone({50, 50}, {70, 50}, 100));

    const Point kept = clamp_into_view({-30, 900}, 400, 300, 100);
    EXPECT_EQ(kept.x, 20.0);
    EXPECT_EQ(kept.y, 280.0);

    // Seven sets in three columns: the blank cell (7) and beyond are not slots.
    EXPECT_EQ(move_slot(150, 50, 100, 3, 7), 1);
    EXPECT_EQ(move_slot(50, 250, 100, 3, 7), 6);
    EXPECT_EQ(move_slot(150, 250, 100, 3, 7), std::nullopt);
    EXPECT_EQ(move_slot(350, 50, 100, 3, 7), std::nullopt);

    EXPECT_EQ(insertion_index(std::nullopt, 4), 4);
    EXPECT_EQ(insertion_index(-1, 4), 4);
    EXPECT_EQ(insertion_index(0, 4), 0);
    EXPECT_EQ(insertion_index(3, 4), 3);
    EXPECT_EQ(insertion_index(4, 4), 4);
    EXPECT_EQ(insertion_index(2, 0), 0);
}

TEST(DepotLayout, MoveItem)
{
    struct Case
    {
        int from, to;
        std::string expected;
    };
    const Case cases[] = {
        {0, 3, "bcdae"}, {4, 0, "eabcd"},  {1, 2, "acbde"},
        {2, 2, "abcde"}, {-1, 2, "abcde"}, {1, 5, "abcde"},
    };
    for (const Case& c : cases) {
        std::vector<char> items{'a', 'b', 'c', 'd', 'e'};
        move_item(items, c.from, c.to);
        EXPECT_EQ(std::string(items.begin(), items.end()), c.expected) << c.from << "->" << c.to;
    }
}

TEST(DepotCell, Boxes)
{
    const depot_cell::Boxes b = depot_cell::boxes(100, 100, 0.8);
    const Box expected[] = {
        {10, 10, 40, 40}, {50, 10, 40, 40}, {10, 50, 40, 40}, {50, 50, 40, 40}, {30, 30, 40, 40}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(b.boxes[size_t(i)], expected[i]) << i;
    EXPECT_DOUBLE_EQ(b.radius, 40.0 / 9.0);
    // The side is cut to whole pixels; a wide cell centres on its own middle.
    const depot_cell::Boxes wide = depot_cell::boxes(201, 75, 0.8);
    EXPECT_EQ(wide.boxes[3], (Box{100.5, 37.5, 30, 30}));
}

TEST(DepotCell, TextNormalisation)
{
    struct Case
    {
        QString in, name, desc;
    };
    const Case cases[] = {
        {"  First line \nsecond", "First line", "First line \nsecond"},
        {"\n\nAfter breaks", "After breaks", "After breaks"},
        {"Kept\fcut away", "Kept", "Kept"},
        {"\t \t", "", ""},
        {"Tab\there", "Tab", "Tab\there"},
        {"\v\aBell", "Bell", "Bell"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(depot_cell::norm_name(c.in), c.name) << c.in.toStdString();
        EXPECT_EQ(depot_cell::norm_desc(c.in), c.desc) << c.in.toStdString();
    }
}

PaletteRecord record_with_colors()
{
    PaletteRecord r;
    r.colors = {Color(Triple(0, 0, 255), "rgb"), Color(Triple(255, 0, 0), "rgb"),
                Color(Triple(0, 255, 0), "rgb"), Color(Triple(255, 255, 255), "rgb"),
                Color(Triple(0, 0, 0), "rgb")};
    r.rule = "triad";
    r.name = "Sea";
    r.desc = "Kept";
    r.time = {100.0, 200.0};
    return r;
}

TEST(DepotCell, CellRecordAndTakingTheResult)
{
    PaletteRecord read = record_with_colors();
    read.name = "Two\nlines";
    read.time = {-1.0, -1.0};
    const PaletteRecord cell = depot_cell::cell_record(read);
    EXPECT_EQ(cell.name, "Two");
    EXPECT_EQ(cell.time, (std::pair<double, double>{0.0, 0.0}));

    PaletteRecord kept = record_with_colors();
    PaletteRecord result = record_with_colors();
    result.colors[0] = Color(Triple(10, 20, 30), "rgb");
    result.rule = "custom";
    result.name = "ignored";
    result.grid_list = GridList{{"FFFFFF"}, {""}};
    result.grid_values.col = 5;
    depot_cell::take_result(kept, result, 500.0);
    EXPECT_EQ(kept.colors[0].hec(), "0A141E");
    EXPECT_EQ(kept.rule, "custom");
    EXPECT_EQ(kept.name, "Sea");
    EXPECT_EQ(kept.desc, "Kept");
    EXPECT_EQ(kept.grid_list, result.grid_list);
    EXPECT_EQ(kept.grid_values.col, 5);
    EXPECT_EQ(kept.time, (std::pair<double, double>{100.0, 500.0}));
}

TEST(DepotCell, GeneratedDescription)
{
    PaletteRecord r = record_with_colors();
    QStringList names;
    for (const int i : display_order)
        names << depot_cell::color_word(r.colors[size_t(i)]);
    const QString first = QStringLiteral("This color set includes: %1, %2, %3, %4 and %5.\n")
                              .arg(names[0], names[1], names[2], names[3], names[4]);
    EXPECT_FALSE(names[0].isEmpty());
    EXPECT_EQ(depot_cell::generated_description(r), first + "A gradient color board is attached.");

    const QString red = depot_cell::hsv_word(Color::hec2hsv("FF0000"));
    const QString white = depot_cell::hsv_word(Color::hec2hsv("FFFFFF"));
    struct Case
    {
        GridList list;
        QString sentence; // the second line, without its line break
    };
    const QString attached = QStringLiteral("A fixed color board is attached, including: ");
    const Case cases[] = {
        {{{"FF0000"}, {"Brick"}}, attached + "Brick."},
        {{{"FF0000"}, {""}}, attached + red + "."},
        {{{"FF0000", "FFFFFF"}, {"", ""}}, attached + red + " and " + white + "."},
        {{{"FF0000", "FFFFFF", "FF0000"}, {"a", "", "c"}}, attached + "a, " + white + " and c."},
        // One period ends the sentence, also after "etc." and after a name ending in one.
        {{{"FF0000", "FF0000", "FF0000", "FF0000", "FF0000", "FF0000", "FF0000"},
          {"1", "2", "3", "4", "5", "6", "7"}},
         attached + "1, 2, 3, 4, 5 etc."},
        {{{"FF0000", "FF0000"}, {"No. 1", "No. 2."}}, attached + "No. 1 and No. 2."},
    };
    for (const Case& c : cases) {
        r.grid_list = c.list;
        EXPECT_EQ(depot_cell::generated_description(r), first + c.sentence + "\n")
            << c.sentence.toStdString();
    }
}

TEST(DepotCell, IncomingFiles)
{
    using depot_cell::Incoming;
    const std::pair<const char*, Incoming> cases[] = {
        {"/a/b.ztc", Incoming::Depot},   {"/a/b.JSON", Incoming::Depot},
        {"/a/b.zts", Incoming::Set},     {"/a/b.Aco", Incoming::Set},
        {"/a/b.xml", Incoming::Set},     {"/a/b.png", Incoming::Refused},
        {"/a.ztc/b", Incoming::Refused}, {"/a/noext", Incoming::Refused},
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(depot_cell::incoming_kind(path), kind) << path;
}

} // namespace
