/*
 * These tests cover the settings dialog's form model. fields() lists the dialog's rows, and
 * shown_value reads each row's displayed value from Args. apply writes a vector of row values back
 * into Args and returns an Applied that flags the keymap, rule, language and theme changes and
 * names any refused settings. Key texts go through check_key_fields first, and its accepted list
 * becomes apply's third argument. An optional fourth argument, the values as the dialog was
 * filled, lets rows the user left untouched skip writing altogether.
 */
#include "pacore/views/settings_form.h"

#include <gtest/gtest.h>

#include <cmath>

#include "args_env.h"
#include "pacore/state/args.h"
#include "pacore/state/keymap.h"

namespace {

namespace form = settings_form;
using Json = nlohmann::ordered_json;

class SettingsFormTest : public ::testing::Test
{
protected:
    // Declared before args on purpose: members are built in declaration order and args is built
    // from env.resources().
    ArgsEnv env;
    Args args{env.resources(), true};

    // What the dialog shows when it is filled.
    std::vector<Json> shown() const
    {
        // One value per row, in fields() order, so an index from row() addresses the same row
        // here.
        std::vector<Json> values;
        for (const form::Field& field : form::fields())
            values.push_back(form::shown_value(args, field));
        return values;
    }
    static size_t row(const char* key, int entry = -1)
    {
        const auto& fields = form::fields();
        // Several rows can share a key (one per element of an array setting); entry picks the row
        // whose count equals it, and -1 takes the first row with the key.
        for (size_t i = 0; i < fields.size(); ++i)
            if (qstrcmp(fields[i].key, key) == 0 && (entry < 0 || fields[i].count == entry))
                return i;
        // A missing key records a failure but still returns 0, so the test goes on and reports its
        // own mismatches instead of indexing out of range.
        ADD_FAILURE() << "no row for " << key;
        return 0;
    }
};

TEST_F(SettingsFormTest, ApplyingWhatWasShownChangesNothing)
{
    // Values with line breaks, tabs and several font names make the round trip go through the
    // escaping of prefixes and the splitting of font families.
    args.modify_settings("r_prefix", Json::array({"a\nb", "\t"}));
    args.modify_settings("font_family", Json::array({"LXGW WenKai", "Noto Sans"}));
    const std::string before = args.settings_text("now");
    // An empty key list leaves the keymap alone, so applied.keymap must stay false.
    const form::Applied applied = form::apply(args, shown(), {});
    EXPECT_EQ(args.settings_text("now"), before);
    EXPECT_FALSE(applied.keymap || applied.rule || applied.lang || applied.theme);
    EXPECT_TRUE(applied.refused.isEmpty());
}

// The dialog shows decimal settings with two decimals; what it shows when filled is rounded.
std::vector<Json> as_two_decimal_boxes(std::vector<Json> values)
{
    // std::round rounds halves away from zero, e.g. 0.125 gives 12.5 hundredths, rounds to 13 and
    // becomes 0.13; 0.875 becomes 0.88.
    const auto round2 = [](const Json& v) { return Json(std::round(v.get<double>() * 100.0) / 100.0); };
    const auto& fields = form::fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        // A Range row holds a two-element array, and each end is rounded on its own.
        if (fields[i].kind == form::Kind::Real)
            values[i] = round2(values[i]);
        else if (fields[i].kind == form::Kind::Range)
            values[i] = Json::array({round2(values[i][0]), round2(values[i][1])});
    }
    return values;
}

TEST_F(SettingsFormTest, UntouchedRowsKeepValuesTheBoxesCannotShow)
{
    ASSERT_TRUE(args.modify_settings("volum_ratio", 0.855));
    ASSERT_TRUE(args.modify_settings("s_tag_radius", 0.095));
    ASSERT_TRUE(args.modify_settings("s_range", Json::array({0.125, 0.875})));
    const std::string before = args.settings_text("now");
    // filled stands for what the boxes hold after the dialog opens, so it differs from the stored
    // values wherever rounding changed them.
    const std::vector<Json> filled = as_two_decimal_boxes(shown());

    // OK without touching anything: nothing is written, not even the rounded numbers.
    form::apply(args, filled, {}, filled);
    EXPECT_EQ(args.settings_text("now"), before);

    // A touched box writes its value; one touched end of a range leaves the other end as stored;
    // the untouched rows beside them stay exact.
    std::vector<Json> values = filled;
    // wheel_ratio is the touched row; volum_ratio and s_tag_radius stay as filled, so their exact
    // stored values must survive.
    values[row("wheel_ratio")] = 0.5;
    // values still holds the rounded first end (0.13), but it equals filled, so the stored 0.125
    // is expected to stay: the comparison is made per end.
    values[row("s_range")][1] = 0.9;
    form::apply(args, values, {}, filled);
    EXPECT_DOUBLE_EQ(args.wheel_ratio, 0.5);
    EXPECT_DOUBLE_EQ(args.s_range[0], 0.125);
    EXPECT_DOUBLE_EQ(args.s_range[1], 0.9);
    EXPECT_DOUBLE_EQ(args.volum_ratio, 0.855);
    EXPECT_DOUBLE_EQ(args.s_tag_radius, 0.095);

    // A setting changed elsewhere while the dialog was open survives an untouched row.
    ASSERT_TRUE(args.modify_settings("color_sys", 2));
    // filled still holds the old color_sys, so an untouched row must not put it back.
    form::apply(args, filled, {}, filled);
    EXPECT_EQ(args.color_sys, 2);

    // Without the filled values every row is written, rounding included: the fault it mends.
    // (0.855 is 85.5 hundredths in binary too, so the box's two decimals give 0.85 or 0.86.)
    form::apply(args, filled, {});
    // Written from the rounded box value, so it lands within half a hundredth of 0.855 but not on
    // it.
    EXPECT_NE(args.volum_ratio, 0.855);
    EXPECT_NEAR(args.volum_ratio, 0.855, 0.0051);
}

TEST_F(SettingsFormTest, EveryRowEditsASettingOrIsAButton)
{
    for (const form::Field& field : form::fields()) {
        SCOPED_TRACE(field.key);
        if (field.kind == form::Kind::Button)
            continue;
        // find_setting gives nullptr for a key with no setting, so every row other than a button
        // must name a real setting.
        ASSERT_NE(Args::find_setting(field.key), nullptr);
        EXPECT_FALSE(form::shown_value(args, field).is_null());
    }
}

TEST_F(SettingsFormTest, ThemeChangeLeavesTheOutlineColorsToTheTheme)
{
    std::vector<Json> values = shown();
    // font_size is a row that counts as a theme change; the typed outline color beside it is
    // expected to be dropped in favour of the stored one.
    values[row("font_size")] = 20;
    values[row("positive_color")] = Json::array({1, 2, 3});
    const form::Applied applied = form::apply(args, values, {});
    EXPECT_EQ(args.font_size, 20);
    EXPECT_EQ(args.positive_color, (std::array<int, 3>{255, 255, 255}));
    EXPECT_TRUE(applied.theme);
    EXPECT_FALSE(applied.change_pn_colors);

    values = shown();
    values[row("positive_color")] = Json::array({1, 2, 3});
    // A change to the outline color alone is not a theme change, and the typed color is written.
    EXPECT_FALSE(form::apply(args, values, {}).theme);
    EXPECT_EQ(args.positive_color, (std::array<int, 3>{1, 2, 3}));

    values = shown();
    values[row("style_id")] = 2;
    const form::Applied style = form::apply(args, values, {});
    // A style change raises theme and also change_pn_colors.
    EXPECT_TRUE(style.theme && style.change_pn_colors);
    EXPECT_EQ(args.style_id, 2);
}

TEST_F(SettingsFormTest, ListsAndCheckBoxesMapToTheirSettings)
{
    std::vector<Json> values = shown();
    values[row("color_sys")] = 3; // "Rev RYB Space"
    values[row("hm_rule")] = 2;   // "Triad"
    // List rows carry the chosen index, and apply maps it to the stored form: index 2 of hm_rule
    // to "triad", index 0 of font_weight to 1, index 3 of export_swatch_ctp to "lab".
    values[row("font_weight")] = 0;
    values[row("export_swatch_ctp")] = 3;
    values[row("show_info_pts", 2)] = Json::array({false, true}); // only minor info on the board
    const form::Applied applied = form::apply(args, values, {});
    EXPECT_EQ(args.color_sys, 3);
    EXPECT_EQ(args.hm_rule, "triad");
    EXPECT_TRUE(applied.rule);
    EXPECT_EQ(args.font_weight, 1);
    EXPECT_EQ(args.export_swatch_ctp, "lab");
    // Only the third element is expected to change; the other two keep their stored values.
    EXPECT_EQ(args.show_info_pts, (std::array<int, 3>{3, 3, 2}));
}

TEST_F(SettingsFormTest, PrefixesShowLineBreaksAndTabsAsEscapes)
{
    args.modify_settings("lst_prefix", Json::array({"[\n", ",\n", "]"}));
    // shown_value turns real line breaks into the two characters backslash and n.
    EXPECT_EQ(form::shown_value(args, form::fields()[row("lst_prefix")]),
              Json::array({"[\\n", ",\\n", "]"}));
    std::vector<Json> values = shown();
    values[row("hec_prefix")] = Json::array({"#", "\\t"});
    form::apply(args, values, {});
    // apply reverses the escaping, so the typed "\\t" becomes a real tab, while the untouched
    // lst_prefix keeps its real line break.
    EXPECT_EQ(args.hec_prefix[1], "\t");
    EXPECT_EQ(args.lst_prefix[0], "[\n");
}

TEST_F(SettingsFormTest, FontFamilySplitsAtSeparators)
{
    // Pieces are cut at ';', ',', '[', ']', tab and '#', trimmed, and empty pieces dropped: ",["
    // yields nothing between its two separators.
    EXPECT_EQ(form::split_font_family("LXGW WenKai; Noto Sans,[Mono]\t#x"),
              (QStringList{"LXGW WenKai", "Noto Sans", "Mono", "x"}));
    std::vector<Json> values = shown();
    values[row("font_family")] = "A;B";
    EXPECT_TRUE(form::apply(args, values, {}).theme);
    EXPECT_EQ(args.font_family, (QStringList{"A", "B"}));
}

TEST_F(SettingsFormTest, RefusedValuesKeepTheOldOneAndAreNamed)
{
    const QString folder = args.usr_color;
    std::vector<Json> values = shown();
    values[row("usr_color")] = "/no/such/folder";
    const form::Applied applied = form::apply(args, values, {});
    EXPECT_EQ(args.usr_color, folder);
    // A refused setting is named with spaces in place of underscores, and its stored value is
    // kept.
    EXPECT_EQ(applied.refused, QStringList{"usr color"});
}

TEST(KeyFieldCheck, MarksInvalidAndRepeatedKeys)
{
    struct Case
    {
        const char* what;
        std::vector<QString> texts;
        std::vector<QString> accepted;
        std::vector<bool> wrong;
        // keeper is the index of the field that keeps a repeated key, -1 where the key is not
        // repeated.
        std::vector<int> keeper;
    };
    // A refused or repeated key is blanked in accepted; every copy of a repeated key is marked
    // wrong, but only the keeper's text is accepted.
    const Case cases[] = {
        {"plain", {"Ctrl+S", "", "F9"}, {"Ctrl+S", "", "F9"}, {false, false, false}, {-1, -1, -1}},
        {"invalid", {"Ctrl+", "Hyper+Q", "F9"}, {"", "", "F9"}, {true, true, false}, {-1, -1, -1}},
        {"repeated: both marked, the first kept",
         {"Ctrl+S", "F2", "Ctrl+S"},
         {"Ctrl+S", "F2", ""},
         {true, false, true},
         {0, -1, 0}},
        {"three times", {"X", "X", "X"}, {"X", "", ""}, {true, true, true}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const form::KeyCheck check = form::check_key_fields(c.texts);
        EXPECT_EQ(check.accepted, c.accepted);
        EXPECT_EQ(check.wrong, c.wrong);
        EXPECT_EQ(check.keeper, c.keeper);
    }
    // A key typed into an earlier field stays with the field that held it when the dialog filled,
    // and the check says so: the keeper is that field, not the first place.
    const form::KeyCheck moved = form::check_key_fields({"Ctrl+S", "F2", "Ctrl+S"}, {"", "F2", "Ctrl+S"});
    EXPECT_EQ(moved.accepted, (std::vector<QString>{"", "F2", "Ctrl+S"}));
    EXPECT_EQ(moved.wrong, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(moved.keeper, (std::vector<int>{2, -1, 2}));
}

TEST_F(SettingsFormTest, KeyChangesKeepThreeKeysPerEntry)
{
    Keymap keymap = args.shortcut_keymaps;
    const int zoom_in = keymap_index("Zoom_In");
    keymap[size_t(zoom_in)] << "F12"; // a fourth key, as settings.json may hold
    ASSERT_TRUE(args.modify_settings("shortcut_keymaps", keymap_to_json(keymap)));
    ASSERT_EQ(args.shortcut_keymaps[size_t(zoom_in)].size(), 4);

    std::vector<QString> texts = form::key_field_texts(args.shortcut_keymaps);
    // Key fields are laid out entry by entry, keys_per_entry to an entry; this sets the second
    // field of Close.
    texts[size_t(keymap_index("Close")) * form::keys_per_entry + 1] = "F9";
    const form::KeyCheck check = form::check_key_fields(texts);
    const form::Applied applied = form::apply(args, shown(), check.accepted);
    EXPECT_TRUE(applied.keymap);
    EXPECT_EQ(args.shortcut_keymaps[size_t(keymap_index("Close"))], (QStringList{"Esc", "F9"}));
    // Applying the fields keeps only as many keys as an entry has fields, so the extra F12 is
    // dropped.
    EXPECT_EQ(args.shortcut_keymaps[size_t(zoom_in)], (QStringList{"=", "+", "*"}));
}

// The Shortcuts tab shows exactly the entries of its groups: an entry in none could not be
// rebound, one in two would show two sets of fields for one entry.
TEST(KeymapUses, EveryEntryStandsInExactlyOneShortcutGroup)
{
    // seen counts how many groups list each keymap entry.
    std::vector<int> seen(size_t(keymap_size), 0);
    for (const form::ShortcutGroup& group : form::shortcut_groups())
        for (int entry : group.entries) {
            ASSERT_GE(entry, 0);
            ASSERT_LT(entry, keymap_size);
            ++seen[size_t(entry)];
        }
    for (int entry = 0; entry < keymap_size; ++entry)
        EXPECT_EQ(seen[size_t(entry)], 1) << global_keymap_labels[size_t(entry)];
}

TEST(KeymapUses, EveryViewEntryNamesAView)
{
    int actions = 0;
    for (const KeyUse& use : global_keymap_uses) {
        // An entry has a nonzero views value exactly when its scope is View.
        EXPECT_EQ(use.scope == KeyScope::View, use.views != 0);
        actions += use.scope == KeyScope::Action;
    }
    // These fixed figures fail as soon as entries are added, removed or moved in the keymap table.
    EXPECT_EQ(actions, 19);
    EXPECT_EQ(keymap_index("Redo"), 56);
    EXPECT_EQ(keymap_index("nothing"), -1);
}

} // namespace
