/*
 * Builds, once, the table of rows the settings dialog shows, and converts each row between the
 * stored setting's JSON and the value its control holds. shown_value reads a setting through its
 * declared to_json and reshapes it for the control. setting_value turns a control's value back
 * into what Args::modify_settings takes. apply compares each shown value with the one captured
 * when the dialog was filled and works out whether the theme changes. It then writes the other
 * rows, and the theme rows last and only on a change. The shortcut half lays key fields out three
 * per keymap entry, resolves invalid and repeated names, and packs the accepted names into the
 * keymap setting.
 */
#include "pacore/views/settings_form.h"

#include <optional>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtGlobal>

#include "pacore/state/args.h"
#include "pacore/check.h"

namespace settings_form {

namespace {

// The base builder that every other builder starts from; it stores the pointers as given, so each
// argument must outlive the table (here they are all string literals).
Field row(const char* tab, const char* group, const char* label, const char* key, Kind kind)
{
    Field field;
    field.tab = tab;
    field.group = group;
    field.label = label;
    field.key = key;
    field.kind = kind;
    return field;
}

// The bounds go into the double fields low and high; the Int kind reads them as whole numbers.
Field int_field(const char* tab, const char* group, const char* label, const char* key, int low,
                int high)
{
    Field field = row(tab, group, label, key, Kind::Int);
    field.low = low;
    field.high = high;
    return field;
}

Field real_field(const char* tab, const char* group, const char* label, const char* key,
                 double low, double high, double step)
{
    Field field = row(tab, group, label, key, Kind::Real);
    field.low = low;
    field.high = high;
    field.step = step;
    return field;
}

// count only matters for Texts rows here (the number of text fields); the other kinds leave it at
// 0.
Field plain(const char* tab, const char* group, const char* label, const char* key, Kind kind,
            int count = 0)
{
    Field field = row(tab, group, label, key, kind);
    field.count = count;
    return field;
}

// values is read only with ChoiceMap::Values, where items and values pair up by position.
Field choice(const char* tab, const char* group, const char* label, const char* key,
             QStringList items, ChoiceMap map = ChoiceMap::Position, QStringList values = {})
{
    Field field = row(tab, group, label, key, Kind::Choice);
    field.items = std::move(items);
    field.map = map;
    field.values = std::move(values);
    return field;
}

// All three InfoFlags rows share the key show_info_pts and the fixed tab "Rule"; entry picks which
// element of that array the row edits, and the minor box's label rides in items.
Field info_flags(const char* group, const char* major, const char* minor, int entry)
{
    Field field = row("Rule", group, major, "show_info_pts", Kind::InfoFlags);
    field.count = entry;
    field.items = QStringList{QString::fromLatin1(minor)};
    return field;
}

// key holds the request the button sends, not a setting key, which is why apply skips Button rows.
Field button(const char* label, const char* request, const char* text)
{
    Field field = row("System", "Display", label, request, Kind::Button);
    field.items = QStringList{QString::fromLatin1(text)};
    return field;
}

// Sixteen names, used twice below behind a leading extra item, so color k of this list sits at
// list position k + 1.
QStringList color_names()
{
    return {QT_TRANSLATE_NOOP("SettingsDialog", "White"),
            QT_TRANSLATE_NOOP("SettingsDialog", "Light Grey"),
            QT_TRANSLATE_NOOP("SettingsDialog", "Dark Grey"),
            QT_TRANSLATE_NOOP("SettingsDialog", "Black"),
            QT_TRANSLATE_NOOP("SettingsDialog", "Light Red"),
            QT_TRANSLATE_NOOP("SettingsDialog", "Light Yellow"),
            QT_TRANSLATE_NOOP("SettingsDialog", "Light Green"),
            QT_TRANSLATE_NOOP("SettingsDialog", "Light Cyan"),
            QT_TRANSLATE_NOOP("SettingsDialog", "Light Blue"),
            QT_TRANSLATE_NOOP("SettingsDialog", "Light Magenta"),
            QT_TRANSLATE_NOOP("SettingsDialog", "Dark Red"),
            QT_TRANSLATE_NOOP("SettingsDialog", "Dark Yellow"),
            QT_TRANSLATE_NOOP("SettingsDialog", "Dark Green"),
            QT_TRANSLATE_NOOP("SettingsDialog", "Dark Cyan"),
            QT_TRANSLATE_NOOP("SettingsDialog", "Dark Blue"),
            QT_TRANSLATE_NOOP("SettingsDialog", "Dark Magenta")};
}

std::vector<Field> build_fields()
{
    // info_flags and button spell "Rule" and "System" as their own literals, so renaming a tab
    // here also needs those two builders changed.
    const char* I = QT_TRANSLATE_NOOP("SettingsDialog", "Interface");
    const char* R = QT_TRANSLATE_NOOP("SettingsDialog", "Rule");
    const char* S = QT_TRANSLATE_NOOP("SettingsDialog", "System");
    const char* general = QT_TRANSLATE_NOOP("SettingsDialog", "General");
    const char* wheel = QT_TRANSLATE_NOOP("SettingsDialog", "Wheel");
    const char* image = QT_TRANSLATE_NOOP("SettingsDialog", "Image");
    const char* board = QT_TRANSLATE_NOOP("SettingsDialog", "Board");
    const char* depot = QT_TRANSLATE_NOOP("SettingsDialog", "Depot");
    const char* display = QT_TRANSLATE_NOOP("SettingsDialog", "Display");
    const char* theme = QT_TRANSLATE_NOOP("SettingsDialog", "Theme");
    const char* output = QT_TRANSLATE_NOOP("SettingsDialog", "Output");

    QStringList backgrounds{QT_TRANSLATE_NOOP("SettingsDialog", "Colorful")};
    backgrounds << color_names();
    QStringList styles{QT_TRANSLATE_NOOP("SettingsDialog", "Default")};
    styles << color_names();
    // Nine items, "100" to "900"; with PositionPlus the stored weight is position + 1, so picking
    // "400" (position 3) stores 4.
    QStringList weights;
    for (int w = 100; w <= 900; w += 100)
        weights << QString::number(w);

    std::vector<Field> t;
    t.push_back(int_field(I, general, QT_TRANSLATE_NOOP("SettingsDialog", "positive wid"), "positive_wid", 0, 20));
    t.push_back(int_field(I, general, QT_TRANSLATE_NOOP("SettingsDialog", "negative wid"), "negative_wid", 0, 20));
    t.push_back(plain(I, general, QT_TRANSLATE_NOOP("SettingsDialog", "positive color"), "positive_color", Kind::Rgb));
    t.push_back(plain(I, general, QT_TRANSLATE_NOOP("SettingsDialog", "negative color"), "negative_color", Kind::Rgb));
    t.push_back(real_field(I, wheel, QT_TRANSLATE_NOOP("SettingsDialog", "cubic ratio"), "cubic_ratio", 0, 1, 0.1));
    t.push_back(real_field(I, wheel, QT_TRANSLATE_NOOP("SettingsDialog", "wheel ratio"), "wheel_ratio", 0, 1, 0.1));
    t.push_back(real_field(I, wheel, QT_TRANSLATE_NOOP("SettingsDialog", "volum ratio"), "volum_ratio", 0, 1, 0.1));
    t.push_back(real_field(I, wheel, QT_TRANSLATE_NOOP("SettingsDialog", "s tag radius"), "s_tag_radius", 0, 0.2, 0.02));
    t.push_back(real_field(I, wheel, QT_TRANSLATE_NOOP("SettingsDialog", "v tag radius"), "v_tag_radius", 0, 0.2, 0.02));
    t.push_back(int_field(I, wheel, QT_TRANSLATE_NOOP("SettingsDialog", "wheel ed wid"), "wheel_ed_wid", 0, 20));
    t.push_back(plain(I, wheel, QT_TRANSLATE_NOOP("SettingsDialog", "wheel ed color"), "wheel_ed_color", Kind::Rgb));
    t.push_back(int_field(I, image, QT_TRANSLATE_NOOP("SettingsDialog", "circle dist"), "circle_dist", 0, 50));
    t.push_back(real_field(I, depot, QT_TRANSLATE_NOOP("SettingsDialog", "coset ratio"), "coset_ratio", 0, 1, 0.1));
    const char* vision = QT_TRANSLATE_NOOP("SettingsDialog", "Color Vision");
    // With ChoiceMap::Values the shown items and Args::global_vision_sims must list the same
    // entries in the same order; a position past the end of values turns into a null setting
    // value.
    t.push_back(choice(I, vision, QT_TRANSLATE_NOOP("SettingsDialog", "vision sim"), "vision_sim",
                       {QT_TRANSLATE_NOOP("SettingsDialog", "Normal Vision"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Protan (Red-Weak)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Deutan (Green-Weak)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Tritan (Blue-Weak)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Achromatopsia (No Color)")},
                       ChoiceMap::Values, Args::global_vision_sims));
    // Bounds run 0 to 100.
    t.push_back(int_field(I, vision, QT_TRANSLATE_NOOP("SettingsDialog", "vision severity"), "vision_severity", 0, 100));

    t.push_back(choice(R, wheel, QT_TRANSLATE_NOOP("SettingsDialog", "hm rule"), "hm_rule",
                       {QT_TRANSLATE_NOOP("SettingsDialog", "Analogous"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Monochromatic"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Triad"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Tetrad"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Pentad"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Complementary"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Shades"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Custom")},
                       ChoiceMap::Values, Args::global_hm_rules));
    // No map is given, so the default Position map stores the list index itself, 0 for RGB to 5
    // for reversed OKHSV.
    t.push_back(choice(R, wheel, QT_TRANSLATE_NOOP("SettingsDialog", "color sys"), "color_sys",
                       {QT_TRANSLATE_NOOP("SettingsDialog", "RGB Space"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Rev RGB Space"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "RYB Space"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Rev RYB Space"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "OKHSV Space"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Rev OKHSV Space")}));
    t.push_back(choice(R, wheel, QT_TRANSLATE_NOOP("SettingsDialog", "overflow"), "overflow",
                       {QT_TRANSLATE_NOOP("SettingsDialog", "Cutoff"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Return"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Repeat")},
                       ChoiceMap::Values, Args::global_overflows));
    // low stays 0 from row(), so the hue range's two boxes run 0 to 360 in steps of 10.
    Field h_range = plain(R, wheel, QT_TRANSLATE_NOOP("SettingsDialog", "h range"), "h_range", Kind::Range);
    h_range.high = 360;
    h_range.step = 10;
    t.push_back(h_range);
    Field s_range = plain(R, wheel, QT_TRANSLATE_NOOP("SettingsDialog", "s range"), "s_range", Kind::Range);
    s_range.high = 1;
    s_range.step = 0.1;
    t.push_back(s_range);
    // Copying s_range keeps its bounds and step (0 to 1 by 0.1); only the label and key are
    // replaced.
    Field v_range = s_range;
    v_range.label = QT_TRANSLATE_NOOP("SettingsDialog", "v range");
    v_range.key = "v_range";
    t.push_back(v_range);
    t.push_back(plain(R, wheel, QT_TRANSLATE_NOOP("SettingsDialog", "press move"), "press_move", Kind::Check));
    t.push_back(plain(R, wheel, QT_TRANSLATE_NOOP("SettingsDialog", "show rgb"), "show_rgb", Kind::Check));
    t.push_back(plain(R, wheel, QT_TRANSLATE_NOOP("SettingsDialog", "show hsv"), "show_hsv", Kind::Check));
    t.push_back(info_flags(wheel, QT_TRANSLATE_NOOP("SettingsDialog", "show major info wheel"),
                           QT_TRANSLATE_NOOP("SettingsDialog", "show minor info wheel"), 0));
    t.push_back(real_field(R, image, QT_TRANSLATE_NOOP("SettingsDialog", "zoom step"), "zoom_step", 1, 10, 0.05));
    t.push_back(int_field(R, image, QT_TRANSLATE_NOOP("SettingsDialog", "move step"), "move_step", 1, 100));
    // The upper bound of one billion still fits in an int.
    t.push_back(int_field(R, image, QT_TRANSLATE_NOOP("SettingsDialog", "rand num"), "rand_num", 0, 1000000000));
    t.push_back(plain(R, image, QT_TRANSLATE_NOOP("SettingsDialog", "rev direct"), "rev_direct", Kind::Check));
    t.push_back(info_flags(image, QT_TRANSLATE_NOOP("SettingsDialog", "show major info image"),
                           QT_TRANSLATE_NOOP("SettingsDialog", "show minor info image"), 1));
    t.push_back(info_flags(board, QT_TRANSLATE_NOOP("SettingsDialog", "show major info board"),
                           QT_TRANSLATE_NOOP("SettingsDialog", "show minor info board"), 2));
    t.push_back(int_field(R, depot, QT_TRANSLATE_NOOP("SettingsDialog", "stab column"), "stab_column", 1, 12));

    // The items list is empty on purpose: with ChoiceMap::Language the entries come from
    // language_ids at run time.
    t.push_back(choice(S, display, QT_TRANSLATE_NOOP("SettingsDialog", "lang"), "lang", {}, ChoiceMap::Language));
    t.push_back(plain(S, display, QT_TRANSLATE_NOOP("SettingsDialog", "usr color"), "usr_color", Kind::Text));
    t.push_back(plain(S, display, QT_TRANSLATE_NOOP("SettingsDialog", "usr image"), "usr_image", Kind::Text));
    t.push_back(plain(S, display, QT_TRANSLATE_NOOP("SettingsDialog", "store loc"), "store_loc", Kind::Check));
    t.push_back(plain(S, display, QT_TRANSLATE_NOOP("SettingsDialog", "win on top"), "win_on_top", Kind::Check));
    t.push_back(button(QT_TRANSLATE_NOOP("SettingsDialog", "restore to original layout"), "restore_layout",
                       QT_TRANSLATE_NOOP("SettingsDialog", "restore")));
    t.push_back(button(QT_TRANSLATE_NOOP("SettingsDialog", "clean up all color sets (irrecoverable)"), "clean_up",
                       QT_TRANSLATE_NOOP("SettingsDialog", "clean up")));
    // Position map: "Colorful" is 0 and the color names follow from 1.
    t.push_back(choice(S, theme, QT_TRANSLATE_NOOP("SettingsDialog", "bakgd id"), "bakgd_id", backgrounds));
    t.push_back(choice(S, theme, QT_TRANSLATE_NOOP("SettingsDialog", "style id"), "style_id", styles));
    t.push_back(choice(S, theme, QT_TRANSLATE_NOOP("SettingsDialog", "font weight"), "font_weight", weights,
                       ChoiceMap::PositionPlus));
    t.push_back(int_field(S, theme, QT_TRANSLATE_NOOP("SettingsDialog", "font size"), "font_size", 4, 64));
    t.push_back(plain(S, theme, QT_TRANSLATE_NOOP("SettingsDialog", "font family"), "font_family", Kind::FontList));
    t.push_back(int_field(S, output, QT_TRANSLATE_NOOP("SettingsDialog", "max history files"), "max_history_files", 0, 1000));
    t.push_back(int_field(S, output, QT_TRANSLATE_NOOP("SettingsDialog", "max history steps"), "max_history_steps", 0, 1000));
    t.push_back(choice(S, output, QT_TRANSLATE_NOOP("SettingsDialog", "export ase type"), "export_ase_type",
                       {QT_TRANSLATE_NOOP("SettingsDialog", "Spot"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Global"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "Process")},
                       ChoiceMap::Values, Args::global_ase_types));
    // The shown items are the upper-case forms, while values keeps the original spelling, so the
    // stored text is unchanged by the display.
    QStringList swatch_items;
    for (const QString& ctp : Args::global_swatch_ctps)
        swatch_items << ctp.toUpper();
    t.push_back(choice(S, output, QT_TRANSLATE_NOOP("SettingsDialog", "export swatch ctp"), "export_swatch_ctp",
                       swatch_items, ChoiceMap::Values, Args::global_swatch_ctps));
    // Twenty illuminants stored by list position.
    t.push_back(choice(S, output, QT_TRANSLATE_NOOP("SettingsDialog", "white illuminant"), "white_illuminant",
                       {QT_TRANSLATE_NOOP("SettingsDialog", "A (Incandescent/tungsten)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "B (Old direct sunlight at noon)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "C (Old daylight)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "D50 (ICC profile PCS)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "D55 (Mid-morning daylight)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "D65 (Daylight, sRGB, Adobe-RGB)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "D75 (North sky daylight)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "E (Equal energy)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "F1 (Daylight Fluorescent)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "F2 (Cool fluorescent)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "F3 (White Fluorescent)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "F4 (Warm White Fluorescent)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "F5 (Daylight Fluorescent)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "F6 (Lite White Fluorescent)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "F7 (Daylight fluorescent, D65 simulator)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "F8 (Sylvania F40, D50 simulator)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "F9 (Cool White Fluorescent)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "F10 (Ultralume 50, Philips TL85)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "F11 (Ultralume 40, Philips TL84)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "F12 (Ultralume 30, Philips TL83)")}));
    t.push_back(choice(S, output, QT_TRANSLATE_NOOP("SettingsDialog", "white observer"), "white_observer",
                       {QT_TRANSLATE_NOOP("SettingsDialog", "2Ang (CIE 1931)"),
                        QT_TRANSLATE_NOOP("SettingsDialog", "10Ang (CIE 1964)")}));
    t.push_back(plain(S, output, QT_TRANSLATE_NOOP("SettingsDialog", "export grid extns"), "export_grid_extns", Kind::Text));
    // Texts rows: count is the number of text fields shown, two here and three for rgb_prefix and
    // lst_prefix.
    t.push_back(plain(S, output, QT_TRANSLATE_NOOP("SettingsDialog", "r prefix"), "r_prefix", Kind::Texts, 2));
    t.push_back(plain(S, output, QT_TRANSLATE_NOOP("SettingsDialog", "rgb prefix"), "rgb_prefix", Kind::Texts, 3));
    t.push_back(plain(S, output, QT_TRANSLATE_NOOP("SettingsDialog", "hec prefix"), "hec_prefix", Kind::Texts, 2));
    t.push_back(plain(S, output, QT_TRANSLATE_NOOP("SettingsDialog", "lst prefix"), "lst_prefix", Kind::Texts, 3));
    return t;
}

// The QString is stored as UTF-8 in a JSON string.
Json text_json(const QString& text)
{
    return text.toStdString();
}

// Any non-string JSON, null included, reads as an empty text.
QString json_text(const Json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// Non-numbers give the fallback, 0 unless another is passed.
double json_number(const Json& value, double fallback = 0)
{
    return value.is_number() ? value.get<double>() : fallback;
}

// Only a JSON true gives true; a number or string does not count.
bool json_bool(const Json& value)
{
    return value.is_boolean() && value.get<bool>();
}

template <typename T, size_t N>
Json array_json(const std::array<T, N>& values)
{
    Json out = Json::array();
    for (const T& v : values)
        out.push_back(v);
    return out;
}

// Each text is escaped first, so line breaks and tabs land in the JSON as the two-character forms.
template <size_t N>
Json escaped_texts(const std::array<QString, N>& values)
{
    Json out = Json::array();
    for (const QString& v : values)
        out.push_back(text_json(escape_text(v)));
    return out;
}

// The setting's current value as JSON, as settings.json holds it.
Json current(const Args& args, const char* key)
{
    // Unknown keys and declarations without a to_json both give null JSON, which then compares
    // unequal to any real value.
    const SettingDecl* decl = Args::find_setting(key);
    return decl && decl->to_json ? decl->to_json(args) : Json();
}

// is_one_of has overloads only for arrays of exactly five and three keys, so a key added to either
// list needs an overload for the new size.
const char* const theme_keys[] = {"bakgd_id", "style_id", "font_weight", "font_size", "font_family"};
const char* const outline_keys[] = {"positive_color", "negative_color", "wheel_ed_color"};

// Keys are compared by content through qstrcmp, not by pointer, so a copy of the key text still
// matches.
bool is_one_of(const char* key, const char* const (&keys)[5])
{
    for (const char* k : keys)
        if (qstrcmp(k, key) == 0)
            return true;
    return false;
}

bool is_one_of(const char* key, const char* const (&keys)[3])
{
    for (const char* k : keys)
        if (qstrcmp(k, key) == 0)
            return true;
    return false;
}

// What row `field` writes: the shown value, or nothing when it equals `filled`, the value shown when
// the dialog was filled. A range whose one end was touched keeps the stored value of the other.
std::optional<Json> touched_value(const Args& args, const Field& field, const Json& shown,
                                  const Json* filled)
{
    // Without a snapshot every row counts as touched and its shown value is written.
    if (!filled)
        return shown;
    // An untouched row writes nothing, even if the stored value differs from what the control
    // shows.
    if (shown == *filled)
        return std::nullopt;
    // Worked example: stored [0.855, 1], filled [0.86, 1] in the two-decimal boxes, shown [0.86,
    // 0.9]; the low end equals the filled one, so it takes the stored 0.855, giving [0.855, 0.9].
    if (field.kind == Kind::Range && shown.is_array() && shown.size() == 2 && filled->is_array() &&
        filled->size() == 2) {
        const Json stored = current(args, field.key);
        // When the stored range is not a pair, the shown pair is written whole.
        if (stored.is_array() && stored.size() == 2) {
            Json out = shown;
            for (size_t end = 0; end < 2; ++end)
                if (shown[end] == (*filled)[end])
                    out[end] = stored[end];
            return out;
        }
    }
    return shown;
}

} // namespace

const std::vector<Field>& fields()
{
    // Built on the first call as a function-local static and reused afterwards; its order is also
    // the index order of the shown and filled vectors passed to apply.
    static const std::vector<Field> table = build_fields();
    return table;
}

const std::array<const char*, 4>& tabs()
{
    // "Shortcuts" stays last; the rows of the first three tabs come from fields().
    static const std::array<const char*, 4> names = {
        QT_TRANSLATE_NOOP("SettingsDialog", "Interface"), QT_TRANSLATE_NOOP("SettingsDialog", "Rule"),
        QT_TRANSLATE_NOOP("SettingsDialog", "System"), QT_TRANSLATE_NOOP("SettingsDialog", "Shortcuts")};
    return names;
}

// Position k of a Language choice is the k-th entry of args.usr_langs, both when showing and when
// writing.
QStringList language_ids(const Args& args)
{
    QStringList ids;
    for (const InstalledLang& lang : args.usr_langs)
        ids << lang.id;
    return ids;
}

// Only line feed and tab are escaped; a backslash already present is left as it is.
QString escape_text(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    out.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return out;
}

QString unescape_text(const QString& text)
{
    QString out = text;
    // Each two-character form becomes its control character again, line breaks first, then tabs.
    out.replace(QLatin1String("\\n"), QLatin1String("\n"));
    out.replace(QLatin1String("\\t"), QLatin1String("\t"));
    return out;
}

QStringList split_font_family(const QString& text)
{
    // The pattern is compiled once. Every piece goes into a JSON array for check_nonempt_str_lst,
    // whose result is the list, so "Arial,Noto Sans;" first yields the pieces "Arial", "Noto Sans"
    // and "".
    static const QRegularExpression separators(QStringLiteral("[\\v\\a\\f\\n\\r\\t\\[\\]\\(\\),;:#]"));
    Json pieces = Json::array();
    for (const QString& piece : text.split(separators))
        pieces.push_back(piece.toStdString());
    return check_nonempt_str_lst(pieces);
}

Json shown_value(const Args& args, const Field& field)
{
    // Read through the setting's own to_json, so the control shows what settings.json would hold.
    const Json value = current(args, field.key);
    switch (field.kind) {
    case Kind::Int:
    case Kind::Real:
    case Kind::Check:
    case Kind::Rgb:
    case Kind::Range:
    case Kind::Text:
        return value;
    case Kind::Choice:
        switch (field.map) {
        case ChoiceMap::Position:
            return value;
        case ChoiceMap::PositionPlus:
            // The stored weight must be a number; a stored 4 shows as position 3, the "400" item.
            return value.get<int>() - 1;
        case ChoiceMap::Values:
            // A stored text missing from values gives indexOf -1, clamped to 0, so the first item
            // is shown instead.
            return std::max(0, int(field.values.indexOf(json_text(value))));
        case ChoiceMap::Language:
            // A current language that is not installed likewise shows as the first installed one.
            return std::max(0, int(language_ids(args).indexOf(args.lang)));
        }
        return 0;
    case Kind::Texts: {
        Json out = Json::array();
        // Each stored text is shown escaped; an item that is not a string shows as empty.
        for (const Json& item : value)
            out.push_back(text_json(escape_text(json_text(item))));
        return out;
    }
    case Kind::FontList:
        // Read from args.font_family directly rather than from the JSON value, joined with "; " so
        // split_font_family can take it apart again.
        return text_json(args.font_family.join(QLatin1String("; ")));
    case Kind::InfoFlags: {
        // Bit 1 of the entry is the major box and bit 2 the minor one, so a stored 3 shows as
        // [true, true] and 2 as [false, true].
        const int flags = args.show_info_pts[size_t(field.count)];
        return Json::array({(flags & 1) != 0, (flags & 2) != 0});
    }
    case Kind::Button:
        return Json();
    }
    return Json();
}

Json setting_value(const Args& args, const Field& field, const Json& shown)
{
    switch (field.kind) {
    case Kind::Int:
    case Kind::Real:
    case Kind::Check:
    case Kind::Rgb:
    case Kind::Range:
    case Kind::Text:
        return shown;
    case Kind::Choice: {
        // A non-number shown value counts as position 0 through json_number's fallback.
        const int position = int(json_number(shown));
        switch (field.map) {
        case ChoiceMap::Position:
            return position;
        case ChoiceMap::PositionPlus:
            return position + 1;
        case ChoiceMap::Values:
            // A position outside values gives null JSON, which is still handed to modify_settings.
            return position >= 0 && position < field.values.size()
                       ? text_json(field.values[position])
                       : Json();
        case ChoiceMap::Language: {
            const QStringList ids = language_ids(args);
            return position >= 0 && position < ids.size() ? text_json(ids[position]) : Json();
        }
        }
        return Json();
    }
    case Kind::Texts: {
        Json out = Json::array();
        // The reverse of shown_value: each field's text is unescaped before storing.
        for (const Json& item : shown)
            out.push_back(text_json(unescape_text(json_text(item))));
        return out;
    }
    case Kind::FontList: {
        Json out = Json::array();
        // The single text field becomes an array of names, split and filtered by
        // split_font_family.
        for (const QString& name : split_font_family(json_text(shown)))
            out.push_back(name.toStdString());
        return out;
    }
    case Kind::InfoFlags: {
        // The setting is the whole three-entry array, so the current entries are copied and only
        // this row's entry is replaced; since writes happen in turn, each InfoFlags row starts
        // from the array the previous one wrote.
        std::array<int, 3> flags = args.show_info_pts;
        const bool major = shown.is_array() && shown.size() == 2 && json_bool(shown[0]);
        const bool minor = shown.is_array() && shown.size() == 2 && json_bool(shown[1]);
        // Worked example: major checked and minor not gives 1 + 0 = 1.
        flags[size_t(field.count)] = (major ? 1 : 0) + (minor ? 2 : 0);
        return array_json(flags);
    }
    case Kind::Button:
        return Json();
    }
    return Json();
}

Applied apply(Args& args, const std::vector<Json>& shown, const std::vector<QString>& accepted_keys,
              const std::vector<Json>& filled)
{
    const std::vector<Field>& table = fields();
    // Both vectors are indexed by row position in fields(); the checks apply only in builds where
    // Q_ASSERT is active.
    Q_ASSERT(shown.size() == table.size());
    Q_ASSERT(filled.empty() || filled.size() == table.size());
    Applied applied;
    // The keymap is written before any settings row, and only when the key check produced a list.
    if (!accepted_keys.empty()) {
        args.modify_settings("shortcut_keymaps", keymap_value(accepted_keys));
        applied.keymap = true;
    }
    // Kept so the rule and language flags can be set by comparing after all writes.
    const QString rule_before = args.hm_rule;
    const QString lang_before = args.lang;
    // Every row's touched value is worked out before anything is written, so a Range row merges
    // with the stored value as it was before this apply.
    std::vector<std::optional<Json>> touched(table.size());
    for (size_t i = 0; i < table.size(); ++i)
        touched[i] = touched_value(args, table[i], shown[i], filled.empty() ? nullptr : &filled[i]);
    // A refused write leaves the setting as it was and records the row's untranslated label.
    const auto write = [&](size_t i) {
        if (!touched[i])
            return;
        if (!args.modify_settings(table[i].key, setting_value(args, table[i], *touched[i])))
            applied.refused << QString::fromLatin1(table[i].label);
    };

    // Whether the theme changes is decided before anything is written.
    for (size_t i = 0; i < table.size(); ++i) {
        // Only touched theme rows whose converted value differs from the stored one mark a theme
        // change; a touched row that converts back to the same value does not.
        if (!is_one_of(table[i].key, theme_keys) || !touched[i])
            continue;
        if (setting_value(args, table[i], *touched[i]) != current(args, table[i].key)) {
            applied.theme = true;
            const bool background_or_style = qstrcmp(table[i].key, "bakgd_id") == 0 ||
                                             qstrcmp(table[i].key, "style_id") == 0;
            applied.change_pn_colors = applied.change_pn_colors || background_or_style;
        }
    }

    // Buttons edit nothing and theme rows wait for the pass below; the outline colors are written
    // only when the theme stays the same.
    for (size_t i = 0; i < table.size(); ++i) {
        const Field& field = table[i];
        if (field.kind == Kind::Button || is_one_of(field.key, theme_keys))
            continue;
        // A theme change decides the outline colors itself.
        if (applied.theme && is_one_of(field.key, outline_keys))
            continue;
        write(i);
    }
    // The theme rows are written after all the others, and only when at least one of them changed.
    if (applied.theme) {
        for (size_t i = 0; i < table.size(); ++i)
            if (is_one_of(table[i].key, theme_keys))
                write(i);
    }
    // Both flags compare the state after every write with the copies taken before, so a refused
    // write leaves them false.
    applied.rule = args.hm_rule != rule_before;
    applied.lang = args.lang != lang_before;
    return applied;
}

const std::vector<ShortcutGroup>& shortcut_groups()
{
    // Each entry is a keymap index shown as one row; taken together the groups list every index
    // from 0 to 57 once, in display order rather than numeric order.
    static const std::vector<ShortcutGroup> groups = {
        {QT_TRANSLATE_NOOP("SettingsDialog", "General"), {0, 1, 2, 50, 3, 48, 49, 4, 5}},
        {QT_TRANSLATE_NOOP("SettingsDialog", "Operation"), {6, 7, 8, 9, 10, 11, 12, 13, 57}},
        {QT_TRANSLATE_NOOP("SettingsDialog", "Clipboard"), {14, 15, 16, 17, 18, 19, 20, 21, 22}},
        {QT_TRANSLATE_NOOP("SettingsDialog", "Activation"), {23, 24, 25, 26, 27, 52, 53, 54, 55}},
        {QT_TRANSLATE_NOOP("SettingsDialog", "Transformation"), {28, 29, 30, 31, 32, 33, 34, 35, 36, 37}},
        {QT_TRANSLATE_NOOP("SettingsDialog", "Storage"), {38, 39, 40, 41, 42, 43, 44, 51, 45, 46, 47, 56}},
    };
    return groups;
}

std::vector<QString> key_field_texts(const Keymap& keymap)
{
    // One slot per key field, keymap_size times keys_per_entry, left empty where the keymap has
    // fewer entries or keys; extra entries and keys are dropped. Example: entry 2 holding only
    // "Ctrl+C" fills slot 6 and leaves 7 and 8 empty.
    std::vector<QString> texts(size_t(keymap_size) * keys_per_entry);
    for (size_t entry = 0; entry < keymap.size() && entry < size_t(keymap_size); ++entry)
        for (int k = 0; k < keys_per_entry && k < keymap[entry].size(); ++k)
            texts[entry * keys_per_entry + size_t(k)] = keymap[entry][k];
    return texts;
}

KeyCheck check_key_fields(const std::vector<QString>& texts, const std::vector<QString>& filled)
{
    // accepted starts as empty texts, wrong as false and keeper as -1, so a field not touched
    // below keeps these.
    KeyCheck check;
    check.accepted.resize(texts.size());
    check.wrong.assign(texts.size(), false);
    check.keeper.assign(texts.size(), -1);
    std::vector<std::optional<QString>> names(texts.size());
    QHash<QString, std::vector<size_t>> holders;
    for (size_t i = 0; i < texts.size(); ++i) {
        // Empty fields are neither accepted nor marked wrong.
        if (texts[i].isEmpty())
            continue;
        // Repeats are found on the name check_key returns, not on the typed text, and fields are
        // added to holders in ascending index order.
        names[i] = check_key(texts[i]);
        if (names[i])
            holders[*names[i]].push_back(i);
        else
            check.wrong[i] = true;
    }
    // Each name is resolved on its own, so the hash's iteration order does not change the result.
    for (auto it = holders.cbegin(); it != holders.cend(); ++it) {
        const std::vector<size_t>& fields = it.value();
        // Without a match in filled, the lowest-numbered field holding the name keeps it.
        size_t keeper = fields.front();
        for (size_t i : fields)
            if (i < filled.size() && check_key(filled[i]) == it.key()) {
                keeper = i;
                break;
            }
        check.accepted[keeper] = it.key();
        // A name held by one field is accepted without being marked wrong.
        if (fields.size() > 1)
            for (size_t j : fields) {
                check.wrong[j] = true;
                check.keeper[j] = int(keeper);
            }
    }
    return check;
}

// Groups of keys_per_entry fields become one entry each; an entry whose three fields are all empty
// becomes an empty array, so entry positions stay aligned.
Json keymap_value(const std::vector<QString>& accepted)
{
    Json out = Json::array();
    for (size_t start = 0; start < accepted.size(); start += keys_per_entry) {
        Json entry = Json::array();
        for (size_t k = start; k < start + keys_per_entry && k < accepted.size(); ++k)
            if (!accepted[k].isEmpty())
                entry.push_back(accepted[k].toStdString());
        out.push_back(entry);
    }
    return out;
}

} // namespace settings_form
