// The declaration of every setting of Args: key, default, conversion and check, written once.

#include <optional>
#include <string>
#include <type_traits>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "pacore/state/args.h"
#include "pacore/check.h"
#include "pacore/state/setting_value.h"

namespace {

using Json = nlohmann::ordered_json;

// ---- Writing a field as JSON -------------------------------------------------------------------

Json encode(bool v) { return v; }
Json encode(int v) { return v; }
Json encode(double v) { return v; }
// Texts are written as UTF-8 strings.
Json encode(const QString& v) { return v.toStdString(); }

Json encode(const QStringList& v)
{
    Json out = Json::array();
    for (const QString& item : v)
        out.push_back(item.toStdString());
    return out;
}

// Arrays encode item by item through the matching overload, so std::array<int, 3> gives [r, g, b]
// and std::array<QString, 3> three texts, in order.
template <typename T, size_t N>
Json encode(const std::array<T, N>& v)
{
    Json out = Json::array();
    for (const T& item : v)
        out.push_back(encode(item));
    return out;
}

Json encode(const Keymap& v) { return keymap_to_json(v); }

// ---- Reading a value ---------------------------------------------------------------------------

template <typename T>
using Reader = std::function<std::optional<T>(const Args&, const Json&)>;

// Inclusive bounds: " 0.5 " read as text gives 0.5 for [0, 1], while 1.5 gives no value.
std::optional<double> real_in(const Json& value, double low, double high)
{
    const std::optional<double> v = value_to_real(value);
    if (!v || *v < low || *v > high)
        return std::nullopt;
    return *v;
}

// This reader never fails, so any JSON value is accepted and stored as its truth value.
Reader<bool> truth()
{
    return [](const Args&, const Json& value) { return std::optional<bool>(value_truth(value)); };
}

// Fractional numbers are cut toward zero before the range test, so 12.7 for circle_dist stores 12.
Reader<int> integer(long long low, long long high)
{
    return [low, high](const Args&, const Json& value) { return int_in(value, low, high); };
}

Reader<double> real(double low, double high)
{
    return [low, high](const Args&, const Json& value) { return real_in(value, low, high); };
}

// Only a JSON text matches, compared exactly with the choices; a number never matches, even if its
// printed form is one of them.
Reader<QString> one_of(const QStringList& choices)
{
    return [choices](const Args&, const Json& value) -> std::optional<QString> {
        if (!value.is_string())
            return std::nullopt;
        const QString text = QString::fromStdString(value.get_ref<const std::string&>());
        if (!choices.contains(text))
            return std::nullopt;
        return text;
    };
}

// A text naming an existing folder.
Reader<QString> folder()
{
    return [](const Args&, const Json& value) -> std::optional<QString> {
        if (!value.is_string())
            return std::nullopt;
        const QString path = QString::fromStdString(value.get_ref<const std::string&>());
        // The folder must exist when the value is read; an empty text or a path to a regular file
        // gives no value.
        if (path.isEmpty() || !QFileInfo(path).isDir())
            return std::nullopt;
        return path;
    };
}

// An ordered pair of reals, both within [low, high].
Reader<std::array<double, 2>> range(double low, double high)
{
    // The pair must be ordered: [0.5, 0.2] fails while [0.3, 0.3] passes.
    return [low, high](const Args&, const Json& value) -> std::optional<std::array<double, 2>> {
        if (!value.is_array() || value.size() != 2)
            return std::nullopt;
        const std::optional<double> first = real_in(value[0], low, high);
        const std::optional<double> second = real_in(value[1], low, high);
        if (!first || !second || *first > *second)
            return std::nullopt;
        return std::array<double, 2>{*first, *second};
    };
}

Reader<std::array<int, 3>> rgb()
{
    return [](const Args&, const Json& value) -> std::optional<std::array<int, 3>> {
        if (!value.is_array() || value.size() != 3)
            return std::nullopt;
        std::array<int, 3> out{};
        for (size_t i = 0; i < 3; ++i) {
            // One bad channel fails the whole color: 255.9 truncates to 255, but 256 gives no
            // value.
            const std::optional<int> channel = int_in(value[i], 0, 255);
            if (!channel)
                return std::nullopt;
            out[i] = *channel;
        }
        return out;
    };
}

// Exactly N texts.
template <size_t N>
Reader<std::array<QString, N>> texts()
{
    return [](const Args&, const Json& value) -> std::optional<std::array<QString, N>> {
        if (!value.is_array() || value.size() != N)
            return std::nullopt;
        std::array<QString, N> out;
        // Items are not converted: a number among them fails the whole list.
        for (size_t i = 0; i < N; ++i) {
            if (!value[i].is_string())
                return std::nullopt;
            out[i] = QString::fromStdString(value[i].template get_ref<const std::string&>());
        }
        return out;
    };
}

// At least three items; each of the first three an integer 0 to 3, else the current item stays.
Reader<std::array<int, 3>> info_flags(std::array<int, 3> Args::*member)
{
    // Reads the current value through the member pointer, so with {3, 3, 3} stored, [1, "x", 7, 2]
    // gives {1, 3, 3}: "x" and 7 keep their current items and the fourth item is ignored.
    return [member](const Args& args, const Json& value) -> std::optional<std::array<int, 3>> {
        if (!value.is_array() || value.size() < 3)
            return std::nullopt;
        std::array<int, 3> out = args.*member;
        for (size_t i = 0; i < 3; ++i)
            if (const std::optional<int> flags = int_in(value[i], 0, 3))
                out[i] = *flags;
        return out;
    };
}

// ---- Declaring -----------------------------------------------------------------------------------

template <typename T>
SettingDecl setting(const char* key, T Args::*member, Reader<T> read,
                    std::function<T(const Args&)> fallback, bool saved = true,
                    bool reset_by_defaults = true)
{
    // reset always writes the fallback, assign writes only when the reader gives a value and
    // reports false otherwise, and to_json is set only for saved settings, so unsaved ones leave
    // it empty.
    SettingDecl decl;
    decl.key = key;
    decl.saved = saved;
    decl.reset_by_defaults = reset_by_defaults;
    // The fallback receives the Args being reset, so defaults built from other fields, such as
    // _portable_default, use those fields' values at reset time.
    decl.reset = [member, fallback](Args& args) { args.*member = fallback(args); };
    decl.assign = [member, read](Args& args, const Json& value) {
        // The reader also gets the Args, which lets lang and info_flags consult current fields.
        std::optional<T> converted = read(args, value);
        if (!converted)
            return false;
        args.*member = std::move(*converted);
        return true;
    };
    if (saved)
        decl.to_json = [member](const Args& args) { return encode(args.*member); };
    return decl;
}

// A setting with a fixed default.
template <typename T>
SettingDecl fixed(const char* key, T Args::*member, Reader<T> read, T fallback)
{
    // The fallback is captured by value and copied out on each reset.
    return setting<T>(key, member, std::move(read), [fallback](const Args&) { return fallback; });
}

// Attaches a follow-up to the declaration; the table uses it for settings whose change must
// refresh other state.
SettingDecl with_after(SettingDecl decl, std::function<void(Args&)> after)
{
    decl.after_change = std::move(after);
    return decl;
}

} // namespace

// Built once, on the first call, as a function-local static; the push order fixes the table order
// that find_setting walks.
const std::vector<SettingDecl>& Args::settings()
{
    // Declared inside a member so that the defaults can read the private start-up facts.
    static const std::vector<SettingDecl> table = [] {
        // Shared by circle_dist, positive_wid and negative_wid.
        const auto derived = [](Args& args) { args.update_derived(); };
        // The wheel's hue circle also decides how the current set moves its colors.
        const auto color_system = [](Args& args) {
            // update_derived runs before dep_wtp is handed to set_color_system.
            args.update_derived();
            args.sys_color_set.set_color_system(args.dep_wtp);
        };
        std::vector<SettingDecl> t;
        t.push_back(setting<QString>("usr_color", &Args::usr_color, folder(), [](const Args& a) {
            // Both choices use a "MyColors" folder, under resources when _portable_default is set,
            // else under usr_store.
            return QDir(a._portable_default ? a.resources : a.usr_store).filePath("MyColors");
        }));
        t.push_back(setting<QString>("usr_image", &Args::usr_image, folder(), [](const Args& a) {
            if (a._portable_default)
                return QDir(a.resources).filePath("samples");
            // Qt gives an empty text when the pictures location cannot be determined.
            return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        }));
        t.push_back(setting<bool>("store_loc", &Args::store_loc, truth(),
                                  [](const Args& a) { return a._portable_default; }));
        // The same rule list is passed to read_legacy_cells for stab_ucells below.
        t.push_back(fixed<QString>("hm_rule", &Args::hm_rule, one_of(global_hm_rules), "analogous"));
        t.push_back(fixed<QString>("overflow", &Args::overflow, one_of(global_overflows), "return"));
        t.push_back(with_after(
            setting<QString>(
                "lang", &Args::lang,
                [](const Args& a, const Json& value) -> std::optional<QString> {
                    // Only an id matching an installed language exactly is accepted, so usr_langs
                    // must be filled before lang is read, or every value is refused.
                    if (!value.is_string())
                        return std::nullopt;
                    const QString id = QString::fromStdString(value.get_ref<const std::string&>());
                    for (const InstalledLang& installed : a.usr_langs)
                        if (installed.id == id)
                            return id;
                    return std::nullopt;
                },
                [](const Args& a) { return a._default_lang; }),
            [](Args& a) { a.update_sites(); }));
        t.push_back(fixed<bool>("press_move", &Args::press_move, truth(), true));
        t.push_back(
            with_after(fixed<int>("color_sys", &Args::color_sys, integer(0, 5), 0), color_system));
        t.push_back(fixed<bool>("show_rgb", &Args::show_rgb, truth(), true));
        t.push_back(fixed<bool>("show_hsv", &Args::show_hsv, truth(), true));
        t.push_back(fixed<std::array<int, 3>>("show_info_pts", &Args::show_info_pts,
                                              info_flags(&Args::show_info_pts), {3, 3, 3}));
        t.push_back(fixed<std::array<double, 2>>("h_range", &Args::h_range, range(0.0, 360.0),
                                                 {0.0, 360.0}));
        t.push_back(fixed<std::array<double, 2>>("s_range", &Args::s_range, range(0.0, 1.0),
                                                 {0.2, 0.5}));
        t.push_back(fixed<std::array<double, 2>>("v_range", &Args::v_range, range(0.0, 1.0),
                                                 {0.8, 1.0}));
        t.push_back(fixed<double>("wheel_ratio", &Args::wheel_ratio, real(0.0, 1.0), 0.8));
        t.push_back(fixed<double>("volum_ratio", &Args::volum_ratio, real(0.0, 1.0), 0.8));
        t.push_back(fixed<double>("cubic_ratio", &Args::cubic_ratio, real(0.0, 1.0), 0.9));
        t.push_back(fixed<double>("coset_ratio", &Args::coset_ratio, real(0.0, 1.0), 0.8));
        t.push_back(fixed<bool>("rev_direct", &Args::rev_direct, truth(), true));
        t.push_back(fixed<double>("s_tag_radius", &Args::s_tag_radius, real(0.0, 0.2), 0.09));
        t.push_back(fixed<double>("v_tag_radius", &Args::v_tag_radius, real(0.0, 0.2), 0.09));
        t.push_back(fixed<double>("zoom_step", &Args::zoom_step, real(1.0, 10.0), 1.1));
        t.push_back(fixed<int>("move_step", &Args::move_step, integer(1, 100), 5));
        t.push_back(fixed<int>("rand_num", &Args::rand_num, integer(0, 1000000000), 10000));
        t.push_back(with_after(fixed<int>("circle_dist", &Args::circle_dist, integer(0, 50), 12),
                               derived));
        t.push_back(with_after(fixed<int>("positive_wid", &Args::positive_wid, integer(0, 20), 3),
                               derived));
        t.push_back(with_after(fixed<int>("negative_wid", &Args::negative_wid, integer(0, 20), 3),
                               derived));
        t.push_back(fixed<int>("wheel_ed_wid", &Args::wheel_ed_wid, integer(0, 20), 3));
        t.push_back(fixed<std::array<int, 3>>("positive_color", &Args::positive_color, rgb(),
                                              {255, 255, 255}));
        t.push_back(fixed<std::array<int, 3>>("negative_color", &Args::negative_color, rgb(),
                                              {59, 59, 59}));
        t.push_back(fixed<std::array<int, 3>>("wheel_ed_color", &Args::wheel_ed_color, rgb(),
                                              {64, 64, 64}));
        // The sixth argument sets reset_by_defaults to false, which no other entry built through
        // setting or fixed does.
        t.push_back(setting<int>("stab_column", &Args::stab_column, integer(1, 12),
                                 [](const Args&) { return 3; }, true, false));
        t.push_back(fixed<int>("max_history_files", &Args::max_history_files, integer(0, 1000), 10));
        t.push_back(fixed<int>("max_history_steps", &Args::max_history_steps, integer(0, 1000), 20));
        t.push_back(fixed<QString>(
            "export_grid_extns", &Args::export_grid_extns,
            [](const Args&, const Json& value) { return std::optional<QString>(check_file_name(value)); },
            "_Grid"));
        t.push_back(fixed<QString>("export_swatch_ctp", &Args::export_swatch_ctp,
                                   one_of(global_swatch_ctps), "rgb"));
        t.push_back(fixed<std::array<QString, 2>>("r_prefix", &Args::r_prefix, texts<2>(),
                                                  {"", ""}));
        t.push_back(fixed<std::array<QString, 3>>("rgb_prefix", &Args::rgb_prefix, texts<3>(),
                                                  {"(", ", ", ")"}));
        t.push_back(fixed<std::array<QString, 2>>("hec_prefix", &Args::hec_prefix, texts<2>(),
                                                  {"'#", "'"}));
        t.push_back(fixed<std::array<QString, 3>>("lst_prefix", &Args::lst_prefix, texts<3>(),
                                                  {"[", ", ", "]"}));
        t.push_back(fixed<bool>("win_on_top", &Args::win_on_top, truth(), false));
        t.push_back(fixed<int>("font_size", &Args::font_size, integer(4, 64), 12));
        t.push_back(fixed<int>("font_weight", &Args::font_weight, integer(1, 9), 6));
        t.push_back(fixed<QStringList>(
            "font_family", &Args::font_family,
            [](const Args&, const Json& value) {
                return std::optional<QStringList>(check_nonempt_str_lst(value));
            },
            QStringList{"LXGW WenKai"}));
        t.push_back(fixed<int>("bakgd_id", &Args::bakgd_id, integer(0, 16), 0));
        t.push_back(fixed<int>("style_id", &Args::style_id, integer(0, 16), 4));
        // white_illuminant and white_observer index global_white_ref in document_settings, which
        // clamps them again.
        t.push_back(fixed<int>("white_illuminant", &Args::white_illuminant, integer(0, 19), 5));
        t.push_back(fixed<int>("white_observer", &Args::white_observer, integer(0, 1), 0));
        t.push_back(fixed<QString>("export_ase_type", &Args::export_ase_type,
                                   one_of(global_ase_types), "process"));
        t.push_back(fixed<QString>("vision_sim", &Args::vision_sim, one_of(global_vision_sims),
                                   "normal"));
        t.push_back(fixed<int>("vision_severity", &Args::vision_severity, integer(0, 100), 100));
        // The current keymaps are passed to parse_keymap together with the value.
        t.push_back(fixed<Keymap>(
            "shortcut_keymaps", &Args::shortcut_keymaps,
            [](const Args& a, const Json& value) { return parse_keymap(value, a.shortcut_keymaps); },
            default_keymap()));

        // Read but never written: the depot of earlier versions and two unused window keys.
        SettingDecl cells;
        // Not saved and not reset by defaults, and it has no to_json, so it is only ever read.
        cells.key = "stab_ucells";
        cells.saved = false;
        cells.reset_by_defaults = false;
        cells.reset = [](Args& a) { a.stab_ucells.clear(); };
        cells.assign = [](Args& a, const Json& value) {
            // Cleared first and assign returns true whatever the value, so a malformed value
            // leaves only the sets read before the error, possibly none.
            a.stab_ucells.clear();
            for (const LegacyCell& cell : read_legacy_cells(value, global_hm_rules)) {
                PaletteRecord record;
                for (size_t i = 0; i < cell.hsv_set.size(); ++i)
                    record.colors[i] = Color(cell.hsv_set[i], "hsv", a.overflow.toStdString());
                record.rule = cell.hm_rule;
                record.name = cell.name;
                record.desc = cell.desc;
                record.time = cell.time;
                a.stab_ucells.push_back(record);
            }
            return true;
        };
        t.push_back(cells);
        // Accepts any value, turned into text by value_text.
        const Reader<QString> any_text = [](const Args&, const Json& value) {
            return std::optional<QString>(value_text(value));
        };
        // The false fifth argument leaves the window keys unsaved while their values are still
        // read.
        t.push_back(setting<QString>("main_win_state", &Args::main_win_state, any_text,
                                     [](const Args&) { return QString(); }, false));
        t.push_back(setting<QString>("main_win_geometry", &Args::main_win_geometry, any_text,
                                     [](const Args&) { return QString(); }, false));
        return t;
    }();
    return table;
}

// Exact-key linear search; the returned pointer points into the static table and stays valid for
// the program's life, and an unknown key gives nullptr.
const SettingDecl* Args::find_setting(const std::string& key)
{
    for (const SettingDecl& decl : settings())
        if (key == decl.key)
            return &decl;
    return nullptr;
}
