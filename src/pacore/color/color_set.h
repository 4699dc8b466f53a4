#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "pacore/color/color.h"

// The harmony rules by name, in the order the rule list shows them.
inline constexpr std::array<std::string_view, 8> harmony_rules{
    "analogous", "monochromatic", "triad", "tetrad", "pentad", "complementary", "shades", "custom"};

// The five colors of a result, index 0 the main color, kept obeying a harmony rule: create()
// builds colors 1-4 from color 0 and modify() moves the others when one is edited. Hue arithmetic
// runs on the RGB, the painter's RYB or the perceptual OKHSV hue circle; on the OKHSV circle the
// saturation and value arithmetic runs on OKHSV's S and V too. Every value goes through the
// Color setters, so the colors stay stored as RGB, HSV and hex.
class ColorSet
{
public:
    static constexpr int count = 5;
    // The hue systems (dep_wtp); a value outside the three counts as RYB, as it always has.
    static constexpr int hue_rgb = 0;
    static constexpr int hue_ryb = 1;
    static constexpr int hue_okhsv = 2;

    // Ranges are (low, high) pairs used by initialize(): hue in degrees within [0, 360],
    // saturation and value within [0, 1], low <= high; only the first two elements are kept.
    // Anything else is an InvalidArgument. dep_wtp: hue_rgb, hue_ryb or hue_okhsv.
    ColorSet(const std::vector<double>& h_range, const std::vector<double>& s_range,
             const std::vector<double>& v_range, std::string_view overflow = "cutoff",
             int dep_wtp = 1);

    // Each range needs at least two elements; the first two are kept as given (not ordered or
    // bounded here), but they must be finite.
    void set_hsv_ranges(const std::vector<double>& h_range, const std::vector<double>& s_range,
                        const std::vector<double>& v_range);
    const std::array<double, 2>& h_range() const { return _h_range; }
    const std::array<double, 2>& s_range() const { return _s_range; }
    const std::array<double, 2>& v_range() const { return _v_range; }

    void set_color_system(int dep_wtp) { this->dep_wtp = dep_wtp; }

    // The overflow mode of all five colors: "cutoff", "return" or "repeat".
    void set_overflow(std::string_view mode);
    std::string get_overflow() const;

    // The live color i, 0-4; another index is an InvalidArgument.
    Color& operator[](int i);
    const Color& operator[](int i) const;
    static constexpr int size() { return count; }
    // The five live colors, read-only, for code that takes them as one array.
    const std::array<Color, count>& colors() const { return _colors; }
    // "ColorSet(Color(hec ...), ...)" in index order.
    std::string str() const;

    // Independent copies of the five colors, in the set's overflow mode.
    std::array<Color, count> backup() const;
    // Replaces the five colors by copies in the set's current overflow mode; a list of another
    // length than five is an InvalidArgument.
    void recover(const std::array<Color, count>& colors);
    void recover(const std::array<FakeColor, count>& colors);
    void recover(const std::vector<Color>& colors);
    void recover(const std::vector<FakeColor>& colors);

    // Five random colors drawn from the ranges through uniform(): hue, saturation and value for
    // colors 0 to 4 in turn.
    void initialize();
    // Rebuilds colors 1-4 from color 0 by the rule; "custom" changes nothing.
    void create(std::string_view rule);
    // Color idx (0-4) was edited to `color`: updates the set by the synchronization mode when
    // do_sync is set and the mode is not 0, otherwise by the rule's own edit.
    void modify(std::string_view rule, int idx, const Color& color, bool do_sync = true);

    // 0 (no synchronization) to 6: "H Locked", "S Locked", "Equidistant", "Equal", "Gradual",
    // "Symmetrical". Written directly by the rule controls; not saved between runs.
    int synchronization = 0;
    // Hue system: hue_rgb, hue_okhsv, any other value the RYB circle.
    int dep_wtp = 1;

private:
    enum class Rule
    {
        Analogous,
        Monochromatic,
        Triad,
        Tetrad,
        Pentad,
        Complementary,
        Shades,
        Custom
    };

    static bool parse_rule(std::string_view name, Rule& rule);

    // Hue h moved by d degrees, and the hue difference a - b, on the active hue circle.
    double shift(double h, double d) const;
    double diff(double a, double b) const;

    // Component index (0 H, 1 S, 2 V) of a color on the active circle: the stored HSV, or OKHSV
    // on the OKHSV circle; setting one goes through the color's setters with its overflow mode.
    double component(const Color& color, int index) const;
    void set_component(Color& color, int index, double value) const;
    double hue(const Color& color) const { return component(color, 0); }
    void set_hue(Color& color, double h) const { set_component(color, 0, h); }

    void rotate(double dh, double ds, double dv);
    void random_spread();
    void modify_by_rule(Rule rule, int idx, const Color& color);
    void modify_synchronized(int idx, const Color& color);
    void gradual_component(int idx, int component, double value);
    void symmetrical_component(int idx, int component);

    std::array<Color, count> _colors;
    std::array<double, 2> _h_range{0.0, 360.0};
    std::array<double, 2> _s_range{0.0, 1.0};
    std::array<double, 2> _v_range{0.0, 1.0};
};
