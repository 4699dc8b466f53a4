// The boxes of a fixed board: insertion, switching, the two-step delete and its last white box,
// the color box dialog's store with moves, names from typed text, and the fixed and reference
// boards built from a gradient.

#include <gtest/gtest.h>

#include "pacore/views/board_boxes.h"

namespace {

// Builds a GridList whose names run n0, n1, ... alongside the given hex colors, so later checks
// can follow each box by its name after moves and deletes.
GridList boxes(std::vector<std::string> colors)
{
    GridList list;
    // The names are sized before the loop so each index can be assigned. The colors are moved only
    // after the loop because the loop still reads their size.
    list.names.assign(colors.size(), std::string());
    for (std::size_t k = 0; k < colors.size(); ++k)
        list.names[k] = "n" + std::to_string(k);
    list.colors = std::move(colors);
    return list;
}

TEST(BoardBoxes, InsertAppendSwitch)
{
    GridList list = boxes({"111111", "222222"});
    // Index 1 lies inside the two-box list, so AAAAAA goes between the two boxes with an empty
    // name. Index 4 is beyond the three boxes then present and is refused.
    EXPECT_TRUE(insert_box(list, 1, "AAAAAA"));
    EXPECT_FALSE(insert_box(list, 4, "BBBBBB"));
    append_box(list, "CCCCCC", "c");
    EXPECT_EQ(list.colors, (std::vector<std::string>{"111111", "AAAAAA", "222222", "CCCCCC"}));
    EXPECT_EQ(list.names, (std::vector<std::string>{"n0", "", "n1", "c"}));

    EXPECT_TRUE(switch_boxes(list, 0, 3));
    EXPECT_EQ(list.colors[0], "CCCCCC");
    EXPECT_EQ(list.names[0], "c");
    EXPECT_EQ(list.names[3], "n0");
    EXPECT_FALSE(switch_boxes(list, 2, 2));
    EXPECT_FALSE(switch_boxes(list, 2, 4)); // the empty slot holds no color
    // A negative index is refused, like an equal pair or the empty slot.
    EXPECT_FALSE(switch_boxes(list, -1, 2));

    // A list read with fewer names than colors still takes edits.
    GridList short_names{{"111111", "222222"}, {}};
    // switch_boxes fills in the missing names, so names ends up as long as colors.
    EXPECT_TRUE(switch_boxes(short_names, 0, 1));
    EXPECT_EQ(short_names.names.size(), 2u);
}

TEST(BoardBoxes, SelectionOutlineStandsOutFromTheBox)
{
    const GridList list = boxes({"FFFFFF", "202020", "FFF8C0"});
    const std::array<int, 3> white{255, 255, 255};
    const std::array<int, 3> black{0, 0, 0};
    struct Case
    {
        const char* what;
        int idx;
        std::array<int, 3> outline, expected;
    };
    // White or the dark default 59 is replaced by black on white, pale or empty slots and by white
    // on dark boxes. The grey 89 is kept as given.
    const Case cases[] = {
        {"the empty slot after the last box is white", 3, white, black},
        {"past the grid's end too", 9, white, black},
        {"a white box", 0, white, black},
        {"a pale yellow box", 2, white, black},
        {"a dark box keeps the white outline", 1, white, white},
        {"a visible theme color is kept", 3, {89, 89, 89}, {89, 89, 89}},
        {"the dark default outline on a dark box", 1, {59, 59, 59}, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(box_outline(list, c.idx, c.outline), c.expected);
    }
}

TEST(BoardBoxes, DeleteWhitensFirstAndKeepsTheLastWhiteBox)
{
    GridList list = boxes({"111111", "222222"});
    // The third argument is the board's column count. Deleting a colored box first only turns it
    // white and clears its name, and deleting the same white box again removes it.
    EXPECT_EQ(delete_box(list, 0, 9, false), BoxDeletion::Whitened);
    EXPECT_EQ(list.colors[0], "FFFFFF");
    EXPECT_EQ(list.names[0], "");
    EXPECT_EQ(delete_box(list, 0, 9, false), BoxDeletion::Removed);
    EXPECT_EQ(list.colors, std::vector<std::string>{"222222"});
    // Once only one box is left, it is whitened and then kept. Neither mode removes the last white
    // box.
    EXPECT_EQ(delete_box(list, 0, 9, false), BoxDeletion::Whitened);
    EXPECT_EQ(delete_box(list, 0, 9, false), BoxDeletion::None); // the last white box stays
    EXPECT_EQ(delete_box(list, 0, 9, true), BoxDeletion::None);
    EXPECT_EQ(list.colors, std::vector<std::string>{"FFFFFF"});

    GridList direct = boxes({"111111", "222222", "333333", "444444", "555555"});
    // With the last argument true, a colored box is removed at once and the later names shift down
    // by one.
    EXPECT_EQ(delete_box(direct, 1, 9, true), BoxDeletion::Removed);
    EXPECT_EQ(direct.names, (std::vector<std::string>{"n0", "n2", "n3", "n4"}));
    EXPECT_EQ(delete_box(direct, 4, 9, true), BoxDeletion::None); // the empty slot
    EXPECT_EQ(delete_box(direct, 3, 1, true), BoxDeletion::None); // not on a 1 x 1 board
    GridList single{{"123456"}, {"x"}};
    EXPECT_EQ(delete_box(single, 0, 9, true), BoxDeletion::Removed); // a colored last box goes
    EXPECT_TRUE(single.colors.empty());
}

TEST(BoardBoxes, NameFromTypedText)
{
    // Only the text before the first line break or vertical tab counts, trimmed of surrounding
    // whitespace. A blank first piece gives an empty name rather than falling through to the next
    // line.
    const std::pair<std::string, std::string> cases[] = {
        {"  Sky blue  ", "Sky blue"},
        {"\n\t Dusk \r\nsecond", "Dusk"},
        {"", ""},
        {"\n\n", ""},
        {"   \nnext", ""}, // the first piece is blank
        {"a\vb", "a"},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(box_name_from_text(text), name) << text;
}

TEST(BoardBoxes, DialogStoreReplacesMovesAndAppends)
{
    GridList list = boxes({"111111", "222222", "333333", "444444"});
    // Equal from and to indexes replace the color and name in place.
    EXPECT_TRUE(apply_box_edit(list, 1, 1, "ABCDEF", "edited"));
    EXPECT_EQ(list.colors[1], "ABCDEF");
    EXPECT_EQ(list.names[1], "edited");

    // Box 3 (index 2) typed to position 1 moves to the front; the others shift by one.
    EXPECT_TRUE(apply_box_edit(list, 2, 0, "333333", "moved"));
    EXPECT_EQ(list.colors, (std::vector<std::string>{"333333", "111111", "ABCDEF", "444444"}));
    EXPECT_EQ(list.names, (std::vector<std::string>{"moved", "n0", "edited", "n3"}));

    // Moving the front box to index 3 shifts the three boxes after it forward by one.
    EXPECT_TRUE(apply_box_edit(list, 0, 3, "333333", "back"));
    EXPECT_EQ(list.colors, (std::vector<std::string>{"111111", "ABCDEF", "444444", "333333"}));

    // An index equal to the list size, four, appends a new box with the given name.
    EXPECT_TRUE(apply_box_edit(list, 4, 4, "FFFFFF", "new"));
    EXPECT_EQ(list.colors.size(), 5u);
    EXPECT_EQ(list.names.back(), "new");

    // Indexes that no longer fit the list store nothing.
    const GridList before = list;
    EXPECT_FALSE(apply_box_edit(list, 7, 7, "000000", ""));
    EXPECT_FALSE(apply_box_edit(list, 5, 1, "000000", ""));
    EXPECT_FALSE(apply_box_edit(list, 1, 5, "000000", ""));
    EXPECT_EQ(list, before);
}

TEST(BoardBoxes, FixedBoardFromGrid)
{
    // The twelve bytes are read as four RGB triples in data order, and each becomes an uppercase
    // hex box with an empty name. For example, 18, 52, 171 gives 1234AB.
    RgbArray grid(2, 2);
    grid.data = {255, 0, 0, 0, 255, 0, 0, 0, 255, 18, 52, 171};
    const GridList list = fixed_board_from_grid(grid);
    EXPECT_EQ(list.colors, (std::vector<std::string>{"FF0000", "00FF00", "0000FF", "1234AB"}));
    EXPECT_EQ(list.names, std::vector<std::string>(4));
}

TEST(BoardBoxes, ReferenceBoard)
{
    std::array<Color, 5> colors;
    for (int i = 0; i < 5; ++i)
        colors[std::size_t(i)] = Color(Triple(std::array<double, 3>{60.0 * i, 0.5, 0.5}), "hsv");
    GridAssitLocs assits{};
    // One assistant record on main color 0 gives exactly one reference box, named "Reference Color
    // 0-0".
    assits[0].push_back({0.1, 0.1, 30, 0.1, 0, true});
    const GridList list = reference_board(colors, assits, "Main Color", "Reference Color");

    ASSERT_EQ(list.colors.size(), 12u); // 5 + 1 + 5 + 1
    ASSERT_EQ(list.names.size(), 12u);
    // The main colors appear first in display order (2, 1, 0, 3, 4), then a white separator box
    // with an empty name. After that they appear again, each followed by its reference colors.
    const std::vector<std::string> names{"Main Color 2",        "Main Color 1", "Main Color 0",
                                         "Main Color 3",        "Main Color 4", "",
                                         "Main Color 2",        "Main Color 1", "Main Color 0",
                                         "Reference Color 0-0", "Main Color 3", "Main Color 4"};
    EXPECT_EQ(list.names, names);
    EXPECT_EQ(list.colors[0], colors[2].hec());
    EXPECT_EQ(list.colors[5], "FFFFFF");
    EXPECT_EQ(list.colors[8], colors[0].hec());
    // The reference box is generated from main color 0 using the record's last four fields. The
    // next check shows it differs from the main color itself.
    EXPECT_EQ(list.colors[9], gen_assit_color(colors[0], 30, 0.1, 0, true).hec());
    EXPECT_NE(list.colors[9], colors[0].hec());
}

} // namespace
