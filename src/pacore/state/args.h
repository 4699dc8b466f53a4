#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include "pacore/check.h"
#include "pacore/color/color_set.h"
#include "pacore/documents/export.h"
#include "pacore/color/grid.h"
#include "pacore/state/keymap.h"
#include "pacore/state/languages.h"
#include "pacore/state/legacy_cells.h"
#include "pacore/color/white_ref.h"

class Args;

// One setting of Args, declared once: its key in settings.json, how it returns to its default,
// how a value is converted and checked before it is assigned, and how it is written. Loading,
// saving, restoring defaults and the settings dialog all go through this table.
struct SettingDecl
{
    const char* key;
    bool saved;             // written to settings.json, in table order
    bool reset_by_defaults; // init_settings() returns it to its default
    std::function<void(Args&)> reset;
    // Converts and checks `value`; assigns it and returns true, or leaves the field and returns false.
    std::function<bool(Args&, const nlohmann::ordered_json&)> assign;
    std::function<nlohmann::ordered_json(const Args&)> to_json; // empty when not saved
    std::function<void(Args&)> after_change;                     // empty when nothing depends on it
};

// The shared state of the program: constants, fixed tables, every setting with its default and
// check, values derived from settings (dep_), the live work (sys_, stab_ucells), the folders and
// the temporary folder of the run. It also owns settings.json.
//
// Threads: Args belongs to the GUI thread and takes no lock. The local result service never
// touches it from its own thread: it asks the GUI thread through a blocking queued call and waits
// for the answer, so the rule, the set, the activated index, the board data and sys_choice_stat are
// only ever read and changed on the GUI thread.
class Args
{
public:
    // Information constants.
    static inline const QString info_version_en = QStringLiteral("v2.8.27-x2d3s3-pre");
    static inline const QString info_version_zh = QStringLiteral("v2.8.27-x2d3s3-预览版");
    static inline const QString info_date_en = QStringLiteral("June 25, 2023");
    static inline const QString info_date_zh = QStringLiteral("2023年6月25日");
    static inline const QString info_author_en = QStringLiteral("The Pallisto developers");
    static inline const QString info_author_zh = QStringLiteral("Pallisto 开发者");
    static inline const QString info_update_site = QString::fromLatin1(info_update_site_address);
    QString info_main_site; // home page, chosen by lang
    QString info_aucc_site; // support page, chosen by lang

    // Fixed tables. Index order matters: docks and the settings dialog list them in this order.
    static inline const QStringList global_hm_rules = {
        "analogous", "monochromatic", "triad", "tetrad", "pentad", "complementary", "shades",
        "custom"};
    static inline const QStringList global_overflows = {"cutoff", "return", "repeat"};
    static inline const QStringList global_swatch_ctps = {"rgb", "hsv", "cmyk", "lab", "gray"};
    static inline const QStringList global_ase_types = {"spot", "global", "process"};
    // Simulated color vision, in the order of vision::Deficiency.
    static inline const QStringList global_vision_sims = {"normal", "protan", "deutan", "tritan",
                                                          "achromat"};
    std::vector<InstalledLang> usr_langs; // (41, "default") first, then the langs folder's files

    // Folders and paths.
    QString resources;     // the resource folder
    QString usr_store;     // Documents/Pallisto of the user
    QString geometry_args; // geometry.ini in the store folder; empty when settings were not read
    std::unique_ptr<QTemporaryDir> global_temp_dir; // set by the main window after construction
    int load_settings_failed = 0; // 0 read or absent, 1 broken, 2 wrong version, 3 no version

    // Settings, in the order of settings.json. Each is checked by modify_settings().
    QString usr_color;    // existing folder of the color-document dialogs
    QString usr_image;    // existing folder of the image dialogs
    bool store_loc;       // portable mode: the store folder is the resource folder
    QString hm_rule;      // one of global_hm_rules
    QString overflow;     // one of global_overflows
    QString lang;         // one of the ids of usr_langs
    bool press_move;
    int color_sys; // 0 RGB, 1 Rev RGB, 2 RYB, 3 Rev RYB, 4 OKHSV, 5 Rev OKHSV
    bool show_rgb;
    bool show_hsv;
    std::array<int, 3> show_info_pts;  // wheel, image, board: bit 0 major, bit 1 minor info
    std::array<double, 2> h_range;     // degrees, 0 <= low <= high <= 360
    std::array<double, 2> s_range;     // 0 <= low <= high <= 1
    std::array<double, 2> v_range;     // 0 <= low <= high <= 1
    double wheel_ratio;                // [0, 1]
    double volum_ratio;                // [0, 1]
    double cubic_ratio;                // [0, 1]
    double coset_ratio;                // [0, 1]
    bool rev_direct;
    double s_tag_radius;               // [0, 0.2]
    double v_tag_radius;               // [0, 0.2]
    double zoom_step;                  // [1, 10]
    int move_step;                     // pixels, 1 to 100
    int rand_num;                      // samples, 0 to 1e9
    int circle_dist;                   // pixels, 0 to 50
    int positive_wid;                  // pixels, 0 to 20
    int negative_wid;                  // pixels, 0 to 20
    int wheel_ed_wid;                  // pixels, 0 to 20
    std::array<int, 3> positive_color; // RGB 0 to 255
    std::array<int, 3> negative_color;
    std::array<int, 3> wheel_ed_color;
    int stab_column = 3;               // depot columns 1 to 12; kept by restoring defaults
    int max_history_files;             // 0 to 1000
    int max_history_steps;             // 0 to 1000
    QString export_grid_extns;         // file-name-safe suffix; empty: no grid companion file
    QString export_swatch_ctp;         // one of global_swatch_ctps
    std::array<QString, 2> r_prefix;   // before and after each number
    std::array<QString, 3> rgb_prefix; // opening, separator, closing of one color
    std::array<QString, 2> hec_prefix; // before and after a hex code
    std::array<QString, 3> lst_prefix; // opening, separator, closing of a list of colors
    bool win_on_top;
    int font_size;                     // pixels, 4 to 64
    int font_weight;                   // hundreds, 1 to 9
    QStringList font_family;           // in order of preference
    int bakgd_id;                      // 0 to 16
    int style_id;                      // 0 to 16
    int white_illuminant;              // row of global_white_ref, 0 to 19
    int white_observer;                // column of global_white_ref, 0 to 1
    QString export_ase_type;           // one of global_ase_types
    QString vision_sim;                // one of global_vision_sims: what the views paint
    int vision_severity;               // percent, 0 to 100 (deficiencies other than achromatopsia
                                       // are graded; achromatopsia blends to gray likewise)
    Keymap shortcut_keymaps;           // 57 entries
    QString main_win_state;            // legacy, read and not used
    QString main_win_geometry;         // legacy, read and not used

    double board_ratio = 0.9; // share of the board view's smaller side; fixed

    // Derived from the settings above; see update_derived().
    int dep_circle_dist_2 = 0;
    int dep_circle_dist_wid = 0;
    int dep_circle_dist_wid_2 = 0;
    int dep_rtp = 0; // 1 for the reversed spaces: the wheel's radius shows value
    int dep_wtp = 0; // 0 RGB wheel, 1 RYB wheel, 2 OKHSV wheel (ColorSet::hue_*)
    QString dep_wtp_s;     // letter of the radial component, "s" or "v"
    int dep_wtp_n = 1;     // its HSV index, 1 or 2
    QString dep_wtp_rev_s; // letter of the bar component
    int dep_wtp_rev_n = 2;

    // Live work.
    ColorSet sys_color_set;           // the current five colors
    int sys_activated_idx = 0;        // 0 to 4
    int sys_activated_assit_idx = -1; // -1: no assistant point
    GridLocations sys_grid_locations = default_grid_locations(); // board points, units 0-1
    GridAssitLocs sys_grid_assitlocs{};                          // assistant records per color
    GridList sys_grid_list{};                                    // fixed board colors and names
    GridValues sys_grid_values{};                                // gradient parameters
    std::array<ImageLocation, 5> sys_color_locs{};
    std::array<std::vector<ImageLocation>, 5> sys_assit_color_locs{};
    int sys_category = 0;
    int sys_channel = 0;
    std::array<bool, 2> sys_link_colors{false, false}; // board, depot
    QStringList sys_choice_stat; // pending choice requests of the local result service
    // The depot's sets in order. Filled by the depot document reader and by settings files of
    // earlier versions; the depot view builds its cells from it.
    std::vector<PaletteRecord> stab_ucells;

    // Reads settings.json from the store folder unless `resetall`; then applies `uselang` when it
    // names an installed language.
    Args(const QString& resources, bool resetall = false, const QString& uselang = QString());
    Args(const Args&) = delete;
    Args& operator=(const Args&) = delete;
    ~Args();

    // The declaration of every setting, in the order of settings.json.
    static const std::vector<SettingDecl>& settings();
    static const SettingDecl* find_setting(const std::string& key);

    // Every setting except stab_column back to its default; derived values, addresses, portable
    // mode and the default folders follow.
    void init_settings();
    // The checked way to change a setting. Returns false when the key is unknown or the value
    // failed its check (the current value then stays).
    bool modify_settings(const std::string& item, const nlohmann::ordered_json& value);

    // Loads a settings file; sets load_settings_failed and backs up a file it refuses.
    void load_settings(const QString& path);
    // Moves `path` to its backup name (settings.json -> settings_bak.json), replacing an old one.
    static void backup_settings(const QString& path);
    // Writes settings.json (see the implementation for portable mode); false when a write failed.
    bool save_settings();
    // The one-line text of settings.json with `date` as its "date" entry.
    std::string settings_text(const QString& date) const;

    // The store folder: the resource folder in portable mode, usr_store otherwise.
    QString store_folder() const;
    // True when global_temp_dir is set, valid and names an existing folder.
    bool check_temp_dir() const;
    // Removes the temporary folder and everything in it; ignores every error.
    void remove_temp_dir();

    // Recomputes the dep_ values from circle_dist, the two widths and color_sys.
    void update_derived();
    // Sets info_main_site and info_aucc_site for lang.
    void update_sites();
    // Passes overflow, the three ranges and dep_wtp to sys_color_set. Done at start (after the
    // file is read) and when defaults are restored, so the set never edits by other settings than
    // the ones in force.
    void apply_to_color_set();

private:
    bool _portable_default = false; // the resource folder's settings.json asks for portable mode
    QString _default_lang;
};
