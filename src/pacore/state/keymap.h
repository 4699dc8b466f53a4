#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QStringList>

#include <nlohmann/json.hpp>

// The keys of the keyboard actions: one list of key names per action, index 0 to 57, in the
// key-sequence notation that check_key accepts. A key serves at most one action.
using Keymap = std::vector<QStringList>;

constexpr int keymap_size = 58;
// The entries of the oldest keymaps in settings files; later entries were appended after them.
constexpr int keymap_first_size = 57;

// The settings dialog's label of each action ("Homepage", "Update", ...), in index order.
extern const std::array<const char*, keymap_size> global_keymap_labels;

// Where an entry acts: a menu action of the main window, a shortcut of the main window, or a
// shortcut of the views named by `views` (bits: wheel, image, board, depot), each of which is
// live only while its view is shown.
enum class KeyScope
{
    Action,
    Window,
    View,
};

struct KeyUse
{
    KeyScope scope;
    unsigned views = 0;
};

constexpr unsigned key_view_bit(int view_idx) { return 1u << view_idx; }

extern const std::array<KeyUse, keymap_size> global_keymap_uses;

// The index of the entry with this label, or -1.
int keymap_index(const char* label);

// The keymap of a fresh installation.
const Keymap& default_keymap();

// The keymap that `value` describes, built on `current`: a sequence of current.size() entries, each
// a sequence of key names (names that fail check_key are dropped; an entry that is no sequence
// keeps the current entry). A shorter sequence of at least keymap_first_size entries, written
// before the later entries existed, keeps the current entries after its own. A key already used
// by an earlier entry, or earlier in the same entry, is dropped. No value when `value` is not a
// sequence of such a length.
std::optional<Keymap> parse_keymap(const nlohmann::ordered_json& value, const Keymap& current);

// The keymap as a JSON array of arrays of key names, as stored in settings.json.
nlohmann::ordered_json keymap_to_json(const Keymap& keymap);
