/*
 * Defines the fixed table of 58 keyboard actions: each action's label, where its shortcut acts,
 * and its default keys, all indexed the same way. It also reads and writes a keymap in
 * settings.json. parse_keymap() rebuilds a keymap from stored JSON on top of a current one and
 * removes repeated keys. keymap_to_json() writes the same array-of-arrays shape back. Index order
 * links the label, use and default tables to stored files, so an entry inserted anywhere but the
 * end would shift every stored entry after it.
 */
#include "pacore/state/keymap.h"

#include <algorithm>

#include <QSet>

#include "pacore/check.h"

// The labels are also the source texts of the settings dialog's Shortcuts tab (context
// "SettingsDialog"), marked here so that the translation tools find them.
const std::array<const char*, keymap_size> global_keymap_labels = {
    QT_TRANSLATE_NOOP("SettingsDialog", "Homepage"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Update"),
    QT_TRANSLATE_NOOP("SettingsDialog", "About"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Settings"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Close"),
    QT_TRANSLATE_NOOP("SettingsDialog", "No_Save_Close"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Open"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Save"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Import"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Export"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Create"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Locate"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Derive"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Attach"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Clipboard_Cur_RGB"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Clipboard_Cur_HSV"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Clipboard_Cur_Hec"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Clipboard_All_RGB"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Clipboard_All_HSV"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Clipboard_All_Hec"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Clipboard_Set_RGB"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Clipboard_Set_HSV"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Clipboard_Set_Hec"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Activate_Color_2"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Activate_Color_1"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Activate_Color_0"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Activate_Color_3"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Activate_Color_4"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Move_Up"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Move_Down"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Move_Left"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Move_Right"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Zoom_In"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Zoom_Out"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Reset_Home"),
    QT_TRANSLATE_NOOP("SettingsDialog", "End"),
    QT_TRANSLATE_NOOP("SettingsDialog", "PageUp"),
    QT_TRANSLATE_NOOP("SettingsDialog", "PageDown"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Insert"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Delete"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Delete_Ver"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Show_Info"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Switch"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Show_Hide"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Gen_Clear"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Copy"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Paste"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Withdraw"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Win_On_Top"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Show_Hide_All"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Support Pallisto!"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Gen_Assit"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Wheel_View"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Image_View"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Board_View"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Depot_View"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Redo"),
    QT_TRANSLATE_NOOP("SettingsDialog", "Pick_Screen"),
};

namespace {

// There is one bit per view, in the order wheel, image, board, depot, so an entry can name several
// views by OR-ing them.
constexpr unsigned wheel_view = key_view_bit(0);
constexpr unsigned image_view = key_view_bit(1);
constexpr unsigned board_view = key_view_bit(2);
constexpr unsigned depot_view = key_view_bit(3);
// These are short names for the three scopes; view() also carries the set of views where the
// shortcut is live.
constexpr KeyUse action{KeyScope::Action};
constexpr KeyUse window{KeyScope::Window};
constexpr KeyUse view(unsigned views) { return KeyUse{KeyScope::View, views}; }

} // namespace

// Entries follow the label order exactly; the trailing comments give the label indices each group
// covers.
const std::array<KeyUse, keymap_size> global_keymap_uses = {
    action, action, action, action,                         // 0-3 Homepage .. Settings
    window, window,                                         // 4-5 Close, No_Save_Close
    action, action, action, action,                         // 6-9 Open .. Export
    action, action, action, action,                         // 10-13 Create .. Attach
    window, window, window, window, window, window,         // 14-19 Clipboard_Cur_*, _All_*
    view(board_view | depot_view), view(board_view | depot_view),
    view(board_view | depot_view),                          // 20-22 Clipboard_Set_*
    window, window, window, window, window,                 // 23-27 Activate_Color_*
    window, window, window, window, window, window, window, // 28-34 Move_*, Zoom_*, Reset_Home
    view(depot_view), view(depot_view), view(depot_view),   // 35-37 End, PageUp, PageDown
    view(wheel_view | board_view | depot_view),             // 38 Insert
    view(wheel_view | board_view | depot_view),             // 39 Delete
    view(wheel_view | board_view | depot_view),             // 40 Delete_Ver
    view(board_view | depot_view),                          // 41 Show_Info
    view(board_view), view(board_view), view(board_view),   // 42-44 Switch, Show_Hide, Gen_Clear
    view(wheel_view | image_view | board_view | depot_view), // 45 Copy
    view(wheel_view | image_view | board_view | depot_view), // 46 Paste
    window, window,                                         // 47-48 Withdraw, Win_On_Top
    action, action,                                         // 49-50 Show_Hide_All, Support
    view(board_view),                                       // 51 Gen_Assit
    action, action, action, action,                         // 52-55 the four views
    window,                                                 // 56 Redo
    action,                                                 // 57 Pick_Screen
};

// Compares label text rather than pointers, so any equal string finds its entry. A label not in
// the table gives -1.
int keymap_index(const char* label)
{
    for (int i = 0; i < keymap_size; ++i)
        if (qstrcmp(global_keymap_labels[size_t(i)], label) == 0)
            return i;
    return -1;
}

const Keymap& default_keymap()
{
    // Built once on the first call and shared afterwards. An entry may list several keys: Zoom_In
    // answers to "=", "+" and "*". The Activate_Color entries follow the label order 2, 1, 0, 3,
    // 4, so keys 1 and 6 activate color 2.
    static const Keymap keymap = {
        {"F1", "Alt+H"},        // 0 Homepage
        {"F2", "Alt+U"},        // 1 Update
        {"F3", "Alt+B"},        // 2 About
        {"`", "Alt+T"},         // 3 Settings
        {"Esc"},                // 4 Close
        {"Alt+Q"},              // 5 No_Save_Close
        {"Ctrl+O", "Alt+O"},    // 6 Open
        {"Ctrl+S", "Alt+S"},    // 7 Save
        {"Ctrl+I", "Alt+I"},    // 8 Import
        {"Ctrl+E", "Alt+E"},    // 9 Export
        {"Ctrl+W", "Alt+C"},    // 10 Create
        {"Ctrl+G", "Alt+L"},    // 11 Locate
        {"Ctrl+B", "Alt+D"},    // 12 Derive
        {"Ctrl+D", "Alt+A"},    // 13 Attach
        {"R"},                  // 14 Clipboard_Cur_RGB
        {"H"},                  // 15 Clipboard_Cur_HSV
        {"X"},                  // 16 Clipboard_Cur_Hec
        {"Shift+R"},            // 17 Clipboard_All_RGB
        {"Shift+H"},            // 18 Clipboard_All_HSV
        {"Shift+X"},            // 19 Clipboard_All_Hec
        {"Ctrl+R"},             // 20 Clipboard_Set_RGB
        {"Ctrl+H"},             // 21 Clipboard_Set_HSV
        {"Ctrl+X"},             // 22 Clipboard_Set_Hec
        {"1", "6"},             // 23 Activate_Color_2
        {"2", "7"},             // 24 Activate_Color_1
        {"3", "8"},             // 25 Activate_Color_0
        {"4", "9"},             // 26 Activate_Color_3
        {"5", "0"},             // 27 Activate_Color_4
        {"Up"},                 // 28 Move_Up
        {"Down"},               // 29 Move_Down
        {"Left"},               // 30 Move_Left
        {"Right"},              // 31 Move_Right
        {"=", "+", "*"},        // 32 Zoom_In
        {"-", "_", "/"},        // 33 Zoom_Out
        {"Home"},               // 34 Reset_Home
        {"End"},                // 35 End
        {"PgUp"},               // 36 PageUp
        {"PgDown"},             // 37 PageDown
        {"Insert", "I"},        // 38 Insert
        {"Del"},                // 39 Delete
        {"D"},                  // 40 Delete_Ver
        {"F"},                  // 41 Show_Info
        {"Tab", "S"},           // 42 Switch
        {"Space", "Ctrl+Space"}, // 43 Show_Hide
        {"Shift+Tab"},          // 44 Gen_Clear
        {"Ctrl+C"},             // 45 Copy
        {"Ctrl+V"},             // 46 Paste
        {"Ctrl+Z", "U"},        // 47 Withdraw
        {"Ctrl+T"},             // 48 Win_On_Top
        {"Ctrl+A"},             // 49 Show_Hide_All
        {"F4", "Alt+Z"},        // 50 Support
        {"Ctrl+Tab"},           // 51 Gen_Assit
        {"F5"},                 // 52 Wheel_View
        {"F6"},                 // 53 Image_View
        {"F7"},                 // 54 Board_View
        {"F8"},                 // 55 Depot_View
        {"Shift+Z", "Z"},       // 56 Redo
        {"Ctrl+P"},             // 57 Pick_Screen
    };
    return keymap;
}

std::optional<Keymap> parse_keymap(const nlohmann::ordered_json& value, const Keymap& current)
{
    // The accepted length runs from min(current size, keymap_first_size) up to the current size.
    // With 58 current entries, a stored array of 57 or 58 passes, while 56 or 59 is refused.
    if (!value.is_array() || value.size() > current.size() ||
        value.size() < std::min(current.size(), size_t(keymap_first_size)))
        return std::nullopt;
    Keymap keymap;
    keymap.reserve(current.size());
    QSet<QString> taken;
    for (size_t i = 0; i < current.size(); ++i) {
        // A static null value serves for indices past the end of a short array. Being static, it
        // outlives the reference, and as a non-array it makes the entry keep its current keys.
        static const nlohmann::ordered_json absent;
        const nlohmann::ordered_json& entry = i < value.size() ? value[i] : absent;
        QStringList candidates;
        // A stored array is used as written after check_key filtering, so an empty array leaves
        // the action with no keys. Any other stored value keeps current[i] without running
        // check_key on it.
        if (entry.is_array()) {
            for (const auto& name : entry)
                if (const std::optional<QString> key = check_key(name))
                    candidates.append(*key);
        } else {
            candidates = current[i];
        }
        QStringList kept;
        // The first use of a key wins across the whole map, since keys enter taken in index order.
        // If entry 0 holds F1 and entry 3 lists F1 and `, entry 3 keeps only `. An action can end
        // up with no keys.
        for (const QString& key : candidates) {
            if (taken.contains(key))
                continue;
            taken.insert(key);
            kept.append(key);
        }
        keymap.push_back(kept);
    }
    return keymap;
}

nlohmann::ordered_json keymap_to_json(const Keymap& keymap)
{
    // Each action becomes an array of its key names in index order, empty actions included, which
    // is the shape parse_keymap reads.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const QStringList& keys : keymap) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::array();
        for (const QString& key : keys)
            entry.push_back(key.toStdString());
        out.push_back(std::move(entry));
    }
    return out;
}
