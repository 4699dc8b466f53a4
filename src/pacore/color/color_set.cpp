/*
 * Keeps a set of five colors obeying a harmony rule. Every hue, saturation and value read or write
 * goes through shift, diff, component and set_component, which pick the RGB, RYB or OKHSV
 * arithmetic from dep_wtp at each call. The constructor checks and stores the ranges, applies the
 * overflow mode to all five colors and then draws them with initialize(). create() rebuilds colors
 * 1-4 from color 0. modify() sends an edit either to modify_by_rule or, when synchronization is
 * non-zero, to modify_synchronized, which uses rotate and the gradual and symmetrical helpers.
 */
#include "pacore/color/color_set.h"

#include <cmath>
#include <string>

#include "pacore/error.h"
#include "pacore/json_writer.h"
#include "pacore/color/okhsv.h"
#include "pacore/color/uniform.h"

namespace {

constexpr int kS = 1; // index of saturation in an HSV triple
constexpr int kV = 2; // index of value

// Prints every element of the vector, not just the first two, so an error message shows the
// rejected range exactly as it was passed.
std::string range_text(const std::vector<double>& range)
{
    std::string text = "[";
    for (std::size_t i = 0; i < range.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += format_double(range[i]);
    }
    return text + "]";
}

std::string ranges_text(const std::vector<double>& h, const std::vector<double>& s,
                        const std::vector<double>& v)
{
    return range_text(h) + ", " + range_text(s) + ", " + range_text(v);
}

// Reads only elements 0 and 1; set_hsv_ranges checks that each range has at least two elements
// before calling this.
bool finite_pair(const std::vector<double>& range)
{
    return std::isfinite(range[0]) && std::isfinite(range[1]);
}

// True only for an ascending pair inside [0, high]: with high 360, {0, 360} passes, while {10, 5}
// and {-1, 20} fail.
bool pair_within(const std::vector<double>& range, double high)
{
    return 0.0 <= range[0] && range[0] <= range[1] && range[1] <= high;
}

// Valid indices are 0 to count - 1; the message text hard-codes 0 ~ 4 to match count = 5.
void check_index(int idx)
{
    if (idx < 0 || idx >= ColorSet::count)
        throw InvalidArgument("expect idx in range 0 ~ 4: " + std::to_string(idx) + ".");
}

} // namespace

ColorSet::ColorSet(const std::vector<double>& h_range, const std::vector<double>& s_range,
                   const std::vector<double>& v_range, std::string_view overflow, int dep_wtp)
    : dep_wtp(dep_wtp)
{
    // The size and finiteness checks must run before pair_within, which indexes [0] and [1]
    // without checking the length. If a bounds check throws after this, no object is constructed.
    set_hsv_ranges(h_range, s_range, v_range);
    if (!pair_within(h_range, 360.0) || !pair_within(s_range, 1.0) || !pair_within(v_range, 1.0))
        throw InvalidArgument("expect h, s, v ranges ascending within [0, 360], [0, 1], [0, 1]: " +
                              ranges_text(h_range, s_range, v_range) + ".");
    // Set before initialize() so the first random colors already pass through the chosen overflow
    // mode.
    set_overflow(overflow);
    initialize();
}

void ColorSet::set_hsv_ranges(const std::vector<double>& h_range,
                              const std::vector<double>& s_range,
                              const std::vector<double>& v_range)
{
    if (h_range.size() < 2 || s_range.size() < 2 || v_range.size() < 2)
        throw InvalidArgument("expect h, s, v ranges in tuple or list type: " +
                              ranges_text(h_range, s_range, v_range) + ".");
    // A non-finite bound would make every later initialize() fail half-way.
    if (!finite_pair(h_range) || !finite_pair(s_range) || !finite_pair(v_range))
        throw InvalidArgument(
            "expect finite h, s, v ranges: " + ranges_text(h_range, s_range, v_range) + ".");
    _h_range = {h_range[0], h_range[1]};
    _s_range = {s_range[0], s_range[1]};
    _v_range = {v_range[0], v_range[1]};
}

void ColorSet::set_overflow(std::string_view mode)
{
    Color::parse_overflow(mode); // throws before any color changes
    for (Color& color : _colors)
        color.set_overflow(mode);
}

std::string ColorSet::get_overflow() const
{
    // set_overflow and recover give all five colors the same mode, so color 0 speaks for the set.
    return _colors[0].get_overflow();
}

Color& ColorSet::operator[](int i)
{
    check_index(i);
    return _colors[i];
}

const Color& ColorSet::operator[](int i) const
{
    check_index(i);
    return _colors[i];
}

std::string ColorSet::str() const
{
    std::string text = "ColorSet(";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ", ";
        text += _colors[i].str();
    }
    return text + ")";
}

std::array<Color, ColorSet::count> ColorSet::backup() const
{
    return _colors; // each copy keeps its color's mode, which is the set's mode
}

void ColorSet::recover(const std::array<Color, count>& colors)
{
    // Every copy takes the set's mode, not the mode of its source.
    const std::string mode = get_overflow();
    for (int i = 0; i < count; ++i)
        _colors[i] = Color(colors[i], "color", mode);
}

void ColorSet::recover(const std::array<FakeColor, count>& colors)
{
    const std::string mode = get_overflow();
    for (int i = 0; i < count; ++i)
        _colors[i] = Color(colors[i], "color", mode);
}

void ColorSet::recover(const std::vector<Color>& colors)
{
    if (colors.size() != count)
        throw InvalidArgument("expect 5 colors to recover: " + std::to_string(colors.size()) + ".");
    recover(std::array<Color, count>{colors[0], colors[1], colors[2], colors[3], colors[4]});
}

void ColorSet::recover(const std::vector<FakeColor>& colors)
{
    if (colors.size() != count)
        throw InvalidArgument("expect 5 colors to recover: " + std::to_string(colors.size()) + ".");
    recover(std::array<FakeColor, count>{colors[0], colors[1], colors[2], colors[3], colors[4]});
}

bool ColorSet::parse_rule(std::string_view name, Rule& rule)
{
    // The position in harmony_rules is cast to Rule, so the name array and the enum must list the
    // rules in the same order. On an unknown name, rule is left untouched and false is returned.
    for (std::size_t i = 0; i < harmony_rules.size(); ++i) {
        if (harmony_rules[i] == name) {
            rule = static_cast<Rule>(i);
            return true;
        }
    }
    return false;
}

double ColorSet::shift(double h, double d) const
{
    // No wrapping is done here. For RYB the hue is converted to the RYB circle, moved, then
    // converted back to an RGB hue.
    if (dep_wtp == hue_rgb || dep_wtp == hue_okhsv)
        return h + d;
    return Color::sys_ryb2rgb(Color::sys_rgb2ryb(h) + d);
}

double ColorSet::diff(double a, double b) const
{
    if (dep_wtp == hue_rgb || dep_wtp == hue_okhsv)
        return a - b;
    // Paired with shift: on RYB, shift(b, diff(a, b)) converts back from the same RYB hue as a.
    return Color::sys_rgb2ryb(a) - Color::sys_rgb2ryb(b);
}

double ColorSet::component(const Color& color, int index) const
{
    // On OKHSV the stored HSV is converted on every read, so nothing extra is cached per color.
    if (dep_wtp == hue_okhsv)
        return hsv_to_okhsv(Triple(color.hsv()))[std::size_t(index)];
    return double(color.hsv()[std::size_t(index)]);
}

void ColorSet::set_component(Color& color, int index, double value) const
{
    // On OKHSV one OKHSV component is replaced and the whole triple is written back as HSV.
    // Otherwise any index other than 0 or kS sets V.
    if (dep_wtp == hue_okhsv)
        color.set_hsv(hsv_with_okhsv(Triple(color.hsv()), index, value, color.get_overflow()));
    else if (index == 0)
        color.set_h(value);
    else if (index == kS)
        color.set_s(value);
    else
        color.set_v(value);
}

void ColorSet::initialize()
{
    for (Color& color : _colors) {
        // Draws h, s, v in that order for each color in turn. For RYB the hue is drawn on the RYB
        // circle and converted to RGB. For OKHSV the whole triple is drawn in OKHSV and converted.
        double h = uniform(_h_range[0], _h_range[1]);
        const double s = uniform(_s_range[0], _s_range[1]);
        const double v = uniform(_v_range[0], _v_range[1]);
        if (dep_wtp == hue_okhsv) {
            color.set_hsv(okhsv_to_hsv({h, s, v}));
            continue;
        }
        if (dep_wtp != hue_rgb)
            h = Color::sys_ryb2rgb(h);
        color.set_hsv({h, s, v});
    }
}

void ColorSet::rotate(double dh, double ds, double dv)
{
    // Each step reads the color as left by the previous step, so S and V are offset after the hue
    // has moved.
    for (Color& color : _colors) {
        set_hue(color, shift(hue(color), dh));
        set_component(color, kS, component(color, kS) + ds);
        set_component(color, kV, component(color, kV) + dv);
    }
}

void ColorSet::random_spread()
{
    // Four draws are always taken, in a fixed order. Components below 0.5 spread upward and the
    // others downward, so the results stay within [0, 1]. With s0 = 0.3, u1 = 0.4 and u2 = 0.5: us
    // = 0.6 and ls = 0.375.
    const double s0 = component(_colors[0], kS);
    const double v0 = component(_colors[0], kV);
    const double u1 = uniform();
    const double u2 = uniform();
    const double u3 = uniform();
    const double u4 = uniform();

    double us, ls, uv, lv;
    if (s0 < 0.5) {
        us = s0 + 0.2 + 0.25 * u1;
        ls = s0 + 0.15 * u2;
    } else {
        us = s0 - 0.2 - 0.25 * u1;
        ls = s0 - 0.15 * u2;
    }
    if (v0 < 0.5) {
        uv = v0 + 0.2 + 0.25 * u3;
        lv = v0 + 0.15 * u4;
    } else {
        uv = v0 - 0.2 - 0.25 * u3;
        lv = v0 - 0.15 * u4;
    }

    // Colors 1 and 2 share the upper saturation and 3 and 4 the lower. Value pairs them the other
    // way: 1 and 3 get the upper, 2 and 4 the lower.
    set_component(_colors[1], kS, us);
    set_component(_colors[2], kS, us);
    set_component(_colors[3], kS, ls);
    set_component(_colors[4], kS, ls);
    set_component(_colors[1], kV, uv);
    set_component(_colors[2], kV, lv);
    set_component(_colors[3], kV, uv);
    set_component(_colors[4], kV, lv);
}

void ColorSet::create(std::string_view rule_name)
{
    Rule rule;
    if (!parse_rule(rule_name, rule))
        throw InvalidArgument("expect harmony rule in list 'analogous', 'monochromatic', etc.: " +
                              std::string(rule_name) + ".");

    // Read once, before any color is changed.
    const double h0 = hue(_colors[0]);
    switch (rule) {
    case Rule::Analogous: {
        // Not wrapped: hues 350 and 10 give 170, which the divisions bring within 30 degrees.
        double a = diff(hue(_colors[3]), hue(_colors[1])) / 2.0;
        // a is half the hue gap between colors 3 and 1. A gap of 100 gives a = 50, then 33.3, then
        // 22.2. Colors are then placed at ±a and ±2a from h0.
        while (a > 30.0 || a < -30.0)
            a /= 1.5;
        set_hue(_colors[1], shift(h0, -a));
        set_hue(_colors[2], shift(h0, -2.0 * a));
        set_hue(_colors[3], shift(h0, a));
        set_hue(_colors[4], shift(h0, 2.0 * a));
        break;
    }
    case Rule::Monochromatic:
        // Only the hue is shared; random_spread then varies S and V.
        for (int i = 1; i < count; ++i)
            set_hue(_colors[i], h0);
        random_spread();
        break;
    case Rule::Triad:
        set_hue(_colors[1], shift(h0, -120.0));
        set_hue(_colors[2], shift(h0, -120.0));
        set_hue(_colors[3], shift(h0, 120.0));
        set_hue(_colors[4], shift(h0, 120.0));
        break;
    case Rule::Tetrad:
        set_hue(_colors[1], shift(h0, -90.0));
        set_hue(_colors[2], shift(h0, -180.0));
        set_hue(_colors[3], shift(h0, 90.0));
        set_hue(_colors[4], shift(h0, 180.0));
        break;
    case Rule::Pentad:
        set_hue(_colors[1], shift(h0, -72.0));
        set_hue(_colors[2], shift(h0, -144.0));
        set_hue(_colors[3], shift(h0, 72.0));
        set_hue(_colors[4], shift(h0, 144.0));
        break;
    case Rule::Complementary:
        // Colors 1 and 3 stay on h0 and colors 2 and 4 go to the opposite hue. Both pairs are then
        // spread in S and V.
        set_hue(_colors[1], h0);
        set_hue(_colors[3], h0);
        set_hue(_colors[2], shift(h0, 180.0));
        set_hue(_colors[4], shift(h0, 180.0));
        random_spread();
        break;
    case Rule::Shades: {
        // Copies color 0 whole, then steps V on the active circle while H and S stay as copied.
        const Hsv hsv0 = _colors[0].hsv();
        for (int i = 1; i < count; ++i)
            _colors[i].set_hsv(hsv0);
        set_component(_colors[1], kV, 0.15);
        set_component(_colors[2], kV, 0.4);
        set_component(_colors[3], kV, 0.65);
        set_component(_colors[4], kV, 0.9);
        break;
    }
    case Rule::Custom:
        break;
    }
}

void ColorSet::modify(std::string_view rule_name, int idx, const Color& color, bool do_sync)
{
    Rule rule;
    if (!parse_rule(rule_name, rule))
        throw InvalidArgument("unexpect harmony rule name for modify: " + std::string(rule_name) +
                              ".");
    check_index(idx);
    // The rule and index are checked even on the synchronized path, which does not use the rule.
    if (do_sync && synchronization != 0)
        modify_synchronized(idx, color);
    else
        modify_by_rule(rule, idx, color);
}

void ColorSet::modify_by_rule(Rule rule, int idx, const Color& color)
{
    // Old hues are read before anything moves, because rotate and set_hue change the colors in
    // place.
    const double eh = hue(color);
    const double old_h0 = hue(_colors[0]);
    const double old_h_idx = hue(_colors[idx]);

    // The rotation that an edit of the main color means for the rules that keep their shape.
    const auto rotate_by_main = [&] {
        rotate(diff(eh, old_h0), component(color, kS) - component(_colors[0], kS),
               component(color, kV) - component(_colors[0], kV));
    };

    switch (rule) {
    case Rule::Analogous:
        if (idx == 0) {
            rotate_by_main();
        } else {
            // Colors 1 and 2 lie on the negative side, so their step is old_h0 - eh. Colors 2 and
            // 4 sit two steps out, so their gap is wrapped and halved. With old_h0 = 10 and color
            // 4 edited to 350 on RGB: a = 340, then -20, then -10, so colors 3 and 4 go to 0 and
            // -10.
            double a = (idx == 1 || idx == 2) ? diff(old_h0, eh) : diff(eh, old_h0);
            if (idx == 2 || idx == 4) {
                if (a > 180.0)
                    a -= 360.0;
                if (a < -180.0)
                    a += 360.0;
                a /= 2.0;
            }
            set_hue(_colors[1], shift(old_h0, -a));
            set_hue(_colors[2], shift(old_h0, -2.0 * a));
            set_hue(_colors[3], shift(old_h0, a));
            set_hue(_colors[4], shift(old_h0, 2.0 * a));
        }
        break;
    case Rule::Monochromatic:
        // Every hue becomes the edited hue; S and V stay as they were.
        for (Color& c : _colors)
            set_hue(c, eh);
        break;
    case Rule::Triad:
    case Rule::Pentad:
    case Rule::Complementary:
        if (idx == 0) {
            rotate_by_main();
        } else {
            // Moves all five colors by the edited color's hue change, so their spacing is kept.
            const double d = diff(eh, old_h_idx);
            for (Color& c : _colors)
                set_hue(c, shift(hue(c), d));
        }
        break;
    case Rule::Tetrad:
        if (idx == 0) {
            rotate_by_main();
        } else {
            // Colors 0, 2, 4 and colors 1, 3 form the two opposite pairs of the square.
            const double d = diff(eh, old_h_idx);
            const std::array<int, 3> pair_with_main{0, 2, 4};
            const std::array<int, 2> side_pair{1, 3};
            // Editing color 2 or 4 also moves color 0, by the same d.
            if (idx == 2 || idx == 4) {
                for (int i : pair_with_main)
                    set_hue(_colors[i], shift(hue(_colors[i]), d));
            } else {
                for (int i : side_pair)
                    set_hue(_colors[i], shift(hue(_colors[i]), d));
            }
        }
        break;
    case Rule::Shades:
        for (Color& c : _colors) {
            set_hue(c, eh);
            set_component(c, kS, component(color, kS));
        }
        break;
    case Rule::Custom:
        // The set keeps its own object; RGB and hex follow from the copied HSV.
        _colors[idx].set_hsv(color.hsv());
        return;
    }
    // The edited color becomes a copy of the input in the set's mode, so its exact values replace
    // whatever the steps above gave it.
    _colors[idx] = Color(color, "color", get_overflow());
}

void ColorSet::modify_synchronized(int idx, const Color& color)
{
    // Codes 1 to 6 are valid; 2 ("S Locked") only falls through to the hue rotation at the end.
    if (synchronization < 1 || synchronization > 6)
        throw InvalidArgument("unexpect synchronization code for special rule: " +
                              std::to_string(synchronization) + ".");

    // All deltas are measured against color idx before any change.
    const double d = diff(hue(color), hue(_colors[idx]));
    const double es = component(color, kS);
    const double ev = component(color, kV);
    const double ds = es - component(_colors[idx], kS);
    const double dv = ev - component(_colors[idx], kV);

    switch (synchronization) {
    case 1: // H Locked
        // Offsets S and V on every color and returns, skipping the final hue rotation.
        rotate(0.0, ds, dv);
        return;
    case 2: // S Locked
        break;
    case 3: // Equidistant
        // Moves all three components of every color by one call, then returns.
        rotate(d, ds, dv);
        return;
    case 4: // Equal
        // Every color takes the edited S and V, including colors that are not being edited.
        for (Color& c : _colors) {
            set_component(c, kS, es);
            set_component(c, kV, ev);
        }
        break;
    case 5: // Gradual
        // S and V are handled one after the other; each call reads only its own component.
        gradual_component(idx, kS, es);
        gradual_component(idx, kV, ev);
        break;
    case 6: // Symmetrical
        set_component(_colors[idx], kS, es);
        set_component(_colors[idx], kV, ev);
        symmetrical_component(idx, kS);
        symmetrical_component(idx, kV);
        break;
    }
    // Cases 2, 4, 5 and 6 end here: every hue moves by the edited color's hue change.
    rotate(d, 0.0, 0.0);
}

// Keeps one component in arithmetic progression from the main color outwards on each side
// (2, 1, 0 and 0, 3, 4), each assignment reading the values already updated.
void ColorSet::gradual_component(int idx, int component, double value)
{
    const auto get = [&](int i) { return this->component(_colors[i], component); };
    const auto set = [&](int i, double x) { set_component(_colors[i], component, x); };

    set(idx, value);
    // From color 1 or 3 the outer colors are extrapolated: with S 0.6 on color 1 and 0.4 on color
    // 0, color 2 gets 0.8. From color 0, 2 or 4, colors 1 and 3 become midpoints.
    if (idx == 1 || idx == 3) {
        set(2, 2.0 * get(1) - get(0));
        set(4, 2.0 * get(3) - get(0));
    } else {
        set(1, (get(2) + get(0)) / 2.0);
        set(3, (get(4) + get(0)) / 2.0);
    }
}

// Mirrors one component across the main color; the edited color already holds the new value.
void ColorSet::symmetrical_component(int idx, int component)
{
    const auto get = [&](int i) { return this->component(_colors[i], component); };
    const auto set = [&](int i, double x) { set_component(_colors[i], component, x); };

    // For an edit of color 0, pairs 1/3 and 2/4 first take their averages. Color 1 at 0.2 and
    // color 3 at 0.6 both end at 0.4, because set(3, get(1)) reads the updated color 1.
    if (idx == 1 || idx == 2) {
        set(3, get(1));
        set(4, get(2));
    } else if (idx == 3 || idx == 4) {
        set(1, get(3));
        set(2, get(4));
    } else {
        set(1, (get(1) + get(3)) / 2.0);
        set(2, (get(2) + get(4)) / 2.0);
        set(3, get(1));
        set(4, get(2));
    }
}
