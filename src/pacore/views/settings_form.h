#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include "pacore/state/keymap.h"

class Args;

// The settings dialog as data: which control edits which setting, on which tab and in which
// group, and how a control's value turns into the setting's value and back. The dialog builds its
// pages from this table alone, so a new setting needs one row here and nothing else.
namespace settings_form {

using Json = nlohmann::ordered_json;

enum class Kind
{
    Int,       // a spin box: a whole number in [low, high]
    Real,      // a decimal spin box (two decimals) in [low, high] by `step`
    Check,     // a check box
    Choice,    // a list; its value is the item's position (see ChoiceMap)
    Rgb,       // three spin boxes 0-255
    Range,     // two decimal spin boxes, "to" between them
    Text,      // a text field holding the setting's text as it is
    Texts,     // N text fields; line breaks and tabs shown as \n and \t
    FontList,  // a text field holding a list of names joined by "; "
    InfoFlags, // two check boxes, major and minor, for one entry of show_info_pts
    Button,    // a button that asks the main window for something; edits no setting
};

// How a list's position becomes the setting's value.
enum class ChoiceMap
{
    Position,     // the position itself
    PositionPlus, // the position plus one
    Values,       // the text at that position of `values`
    Language,     // the id of the installed language at that position
};

struct Field
{
    const char* tab = "";   // "Interface", "Rule", "System"
    const char* group = ""; // the group box's title
    const char* label = ""; // the row's label; for InfoFlags the major box's text
    const char* key = "";   // the setting's key (for Button: what it asks for)
    Kind kind = Kind::Int;
    double low = 0;
    double high = 0;
    double step = 1;
    int count = 0;          // Texts: how many fields; InfoFlags: the entry of show_info_pts
    QStringList items;      // Choice: the shown texts (untranslated); Button: the button text;
                            // InfoFlags: the minor box's text
    ChoiceMap map = ChoiceMap::Position;
    QStringList values;     // Choice with ChoiceMap::Values: the setting's value per position
};

// Every row of the Interface, Rule and System tabs, in the order they are shown.
const std::vector<Field>& fields();

// The tabs of the dialog in order; the last, "Shortcuts", is built from shortcut_groups().
const std::array<const char*, 4>& tabs();

// A control's value for `field` from the shared state, as the dialog shows it: a number for Int,
// Real and Choice (the position), a boolean for Check, [r, g, b] for Rgb, [low, high] for Range, a
// text for Text and FontList, N texts for Texts, [major, minor] for InfoFlags; null for Button.
Json shown_value(const Args& args, const Field& field);

// The setting's value that a control's value stands for, given to Args::modify_settings.
Json setting_value(const Args& args, const Field& field, const Json& shown);

// The list items of a Choice whose items depend on the state (the installed languages); empty
// for a fixed list.
QStringList language_ids(const Args& args);

// Prefix texts: a line break shows as the two characters \ and n, a tab as \ and t; and back.
QString escape_text(const QString& text);
QString unescape_text(const QString& text);

// The font family field: names split at vertical tab, bell, form feed, line feed, carriage return,
// tab, "[", "]", "(", ")", ",", ";", ":" and "#", empty pieces dropped.
QStringList split_font_family(const QString& text);

// ---- Applying ----

// What an application changed, for the signals the dialog emits.
struct Applied
{
    bool keymap = false;
    bool rule = false;
    bool lang = false;
    bool theme = false;
    bool change_pn_colors = false; // with theme: the background or the style changed
    QStringList refused;           // labels of the rows whose value failed its check (kept as it was)
};

// Writes the shown values (one per row of fields(), in that order) into the shared state through
// modify_settings. `accepted_keys` is the key check's list (three per keymap entry) or empty when no
// key field was touched. `filled` holds the values the controls showed when the dialog was filled
// (same order), or is empty: a row whose value is still the filled one was not touched and is not
// written, so that a stored value a control cannot show exactly (0.855 in a two-decimal box) and a
// change made elsewhere while the dialog was open stay as they are; of a range only the touched end
// is written. The theme's five values are written only when one of them changed, and then the
// outline colors are left to the theme; otherwise the outline colors are written.
Applied apply(Args& args, const std::vector<Json>& shown, const std::vector<QString>& accepted_keys,
              const std::vector<Json>& filled = {});

// ---- Shortcuts tab ----

struct ShortcutGroup
{
    const char* title;
    std::vector<int> entries; // keymap indices, one row each
};

// "General", "Operation", "Clipboard", "Activation", "Transformation", "Storage".
const std::vector<ShortcutGroup>& shortcut_groups();

// Key fields shown per keymap entry; keys beyond these are not shown and are lost when a key
// change is applied.
constexpr int keys_per_entry = 3;

// The key fields' texts of `keymap`, keys_per_entry per entry in entry order.
std::vector<QString> key_field_texts(const Keymap& keymap);

// The check of the typed keys: one accepted name per field ("" for empty, invalid or repeated
// fields) and the fields to mark as wrong (invalid names, and every field holding a name that
// appears more than once). A repeated name stays with the field that held it when the dialog was
// filled (`filled`, the texts then); a name new to all its fields stays with the first of them.
struct KeyCheck
{
    std::vector<QString> accepted;
    std::vector<bool> wrong;
    // For a field whose name appears more than once: the field that keeps it (itself when it is
    // that field); -1 for every other field.
    std::vector<int> keeper;
};
KeyCheck check_key_fields(const std::vector<QString>& texts, const std::vector<QString>& filled = {});

// The keymap setting's value for an accepted list: one array of names per entry, empty names left
// out.
Json keymap_value(const std::vector<QString>& accepted);

} // namespace settings_form
