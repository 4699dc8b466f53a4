#include "pacore/color/grid.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QString>
#include <QStringList>

#include "pacore/error.h"
#include "pacore/json_writer.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kMainPoints = 45; // five main points, each with its eight periodic copies
constexpr int kMaxCol = 51;

// A JSON number as a double; true and false count as 1 and 0. NaN is never a number here.
std::optional<double> number_or_flag(const Json& value)
{
    if (value.is_boolean())
        return value.get<bool>() ? 1.0 : 0.0;
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    if (std::isnan(number))
        return std::nullopt;
    return number;
}

// A plain JSON number (not a flag), NaN excluded.
std::optional<double> plain_number(const Json& value)
{
    if (value.is_boolean())
        return std::nullopt;
    return number_or_flag(value);
}

// Whether a value counts as true: nonzero numbers, true, non-empty texts and containers.
bool truthy(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return value.get<double>() != 0.0;
    case Json::value_t::string:
    case Json::value_t::array:
    case Json::value_t::object:
        return !value.empty();
    default:
        return false;
    }
}

double clamp_unit(double x, double low, double high)
{
    return std::min(std::max(x, low), high);
}

std::optional<GridLocations> read_locations(const Json& value)
{
    if (!value.is_array() || value.size() != 5)
        return std::nullopt;
    GridLocations locations;
    for (std::size_t i = 0; i < 5; ++i) {
        const Json& point = value[i];
        if (!point.is_array() || point.size() != 2)
            return std::nullopt;
        const auto x = number_or_flag(point[0]);
        const auto y = number_or_flag(point[1]);
        if (!x || !y)
            return std::nullopt;
        locations[i] = grid_point_of(*x, *y);
    }
    return locations;
}

std::optional<AssistRecord> read_record(const Json& value)
{
    if (!value.is_array())
        return std::nullopt;
    const auto dx = value.size() >= 2 ? number_or_flag(value[0]) : std::nullopt;
    const auto dy = value.size() >= 2 ? number_or_flag(value[1]) : std::nullopt;
    if (!dx || !dy)
        return std::nullopt;
    if (value.size() == 6) {
        const auto h = number_or_flag(value[2]);
        const auto s = number_or_flag(value[3]);
        const auto v = number_or_flag(value[4]);
        if (!h || !s || !v)
            return std::nullopt;
        return assist_record_of(*dx, *dy, *h, *s, *v, truthy(value[5]));
    }
    if (value.size() == 4) {
        // The older form names one relative component and its difference.
        const Json& component = value[2];
        const auto amount = number_or_flag(value[3]);
        if (!amount || !component.is_string())
            return std::nullopt;
        const std::string& name = component.get_ref<const std::string&>();
        if (name != "h" && name != "s" && name != "v")
            return std::nullopt;
        return assist_record_of(*dx, *dy, name == "h" ? *amount : 0.0, name == "s" ? *amount : 0.0,
                                name == "v" ? *amount : 0.0, true);
    }
    return std::nullopt;
}

std::optional<GridAssitLocs> read_assitlocs(const Json& value)
{
    if (!value.is_array() || value.size() != 5)
        return std::nullopt;
    GridAssitLocs assitlocs;
    for (std::size_t i = 0; i < 5; ++i) {
        if (!value[i].is_array())
            return std::nullopt;
        for (const Json& item : value[i]) {
            const auto record = read_record(item);
            if (!record)
                return std::nullopt;
            assitlocs[i].push_back(*record);
        }
    }
    return assitlocs;
}

// The first line of a name entry that is not blank, trimmed; vertical tab, bell, form feed, line
// feed, carriage return and tab all end a line.
std::string first_name_line(const Json& entry)
{
    const QString text = value_text(entry);
    QString piece;
    for (int i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const ushort c = end ? 0 : text.at(i).unicode();
        if (end || c == '\v' || c == '\a' || c == '\f' || c == '\n' || c == '\r' || c == '\t') {
            const QString trimmed = piece.trimmed();
            if (!trimmed.isEmpty())
                return trimmed.toStdString();
            piece.clear();
        } else {
            piece.append(text.at(i));
        }
    }
    return {};
}

// The squared distance raised to the power sum_factor: products and a square root for multiples of
// 0.5 (the default 1.0 among them), exp(e log d2) otherwise, which is faster than pow and exact
// to a few units in the last place, far below what an 8-bit channel shows.
struct DistancePower
{
    double exponent;
    int whole = 0;      // exponent's whole part when it is a multiple of 0.5 up to 5
    bool half = false;  // whether a square root is applied on top
    bool exact = false; // whether the fast form applies

    explicit DistancePower(double e) : exponent(e)
    {
        const double twice = e * 2.0;
        if (twice >= 0.0 && twice <= 10.0 && twice == std::floor(twice)) {
            exact = true;
            whole = static_cast<int>(twice) / 2;
            half = static_cast<int>(twice) % 2 == 1;
        }
    }

    double operator()(double d2) const
    {
        if (!exact)
            return std::exp(exponent * std::log(d2));
        double result = half ? std::sqrt(d2) : 1.0;
        for (int i = 0; i < whole; ++i)
            result *= d2;
        return result;
    }
};

// The fast form with its shape fixed at compile time, so that a row of cells runs as one vector
// loop; the same operations in the same order as DistancePower's.
template <int Whole, bool Half> struct FixedPower
{
    double operator()(double d2) const
    {
        double result = Half ? std::sqrt(d2) : 1.0;
        for (int i = 0; i < Whole; ++i)
            result *= d2;
        return result;
    }
};

// Calls `f` with the power as a FixedPower where the exponent allows, else as `power` itself.
template <typename F> void with_power(const DistancePower& power, F&& f)
{
    if (!power.exact)
        return f(power);
    switch (power.whole * 2 + int(power.half)) {
    case 0: return f(FixedPower<0, false>());
    case 1: return f(FixedPower<0, true>());
    case 2: return f(FixedPower<1, false>());
    case 3: return f(FixedPower<1, true>());
    case 4: return f(FixedPower<2, false>());
    case 5: return f(FixedPower<2, true>());
    case 6: return f(FixedPower<3, false>());
    case 7: return f(FixedPower<3, true>());
    case 8: return f(FixedPower<4, false>());
    case 9: return f(FixedPower<4, true>());
    case 10: return f(FixedPower<5, false>());
    default: return f(power);
    }
}

// A point's place and weight in the blend.
struct Weighted
{
    double x, y, factor;
    std::array<double, 3> value; // top - the point's channel value
};

// On x86-64 the row loop below is also built for AVX2 and AVX (four lanes instead of two) and the
// processor picks the form it runs. Besides the width this matters here: where the program's other
// code leaves the upper vector registers in use, every plain SSE instruction waits on them, which
// made the SSE form of this loop fifteen times slower. No FMA is enabled, so all forms round
// alike.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GRID_VECTOR_CLONES __attribute__((target_clones("avx2", "avx", "default")))
#else
#define GRID_VECTOR_CLONES
#endif

// Adds every point's weight w(p, c) = factor / max(power(d2), 0.001) and w * value to the cells
// at (xs[c], ys[c]), the points taken in order; each cell's sums are then those of a
// point-by-point loop. Many rows make one loop, so that few cells miss the vector width.
template <typename Power>
GRID_VECTOR_CLONES void add_weights(const std::vector<Weighted>& weighted, const double* xs,
                                    const double* ys, int cells, Power power, double* sums,
                                    double* products0, double* products1, double* products2)
{
    for (const Weighted& point : weighted) {
        const double px = point.x;
        const double py = point.y;
        const double factor = point.factor;
        const double v0 = point.value[0];
        const double v1 = point.value[1];
        const double v2 = point.value[2];
#pragma omp simd
        for (int i = 0; i < cells; ++i) {
            const double ddx = xs[i] - px;
            const double ddy = ys[i] - py;
            const double d = std::max(power(ddx * ddx + ddy * ddy), 0.001);
            const double w = factor / d;
            sums[i] += w;
            products0[i] += w * v0;
            products1[i] += w * v1;
            products2[i] += w * v2;
        }
    }
}

struct GridPointColor
{
    double x;
    double y;
    std::array<double, 3> value; // RGB channels, or (hue relative to color 0, S, V)
};

RgbArray fixed_grid(const GridList& grid_list, int col)
{
    RgbArray grid(col, col);
    std::fill(grid.data.begin(), grid.data.end(), std::uint8_t{255});
    const std::size_t cells = static_cast<std::size_t>(col) * col;
    const std::size_t count = std::min(cells, grid_list.colors.size());
    for (std::size_t k = 0; k < count; ++k) {
        const Rgb rgb = Color::hec2rgb(grid_list.colors[k]);
        for (int c = 0; c < 3; ++c)
            grid.data[k * 3 + c] = rgb[c];
    }
    return grid;
}

} // namespace

GridLocations default_grid_locations()
{
    return {GridPoint{0.5, 0.5}, GridPoint{0.85, 0.85}, GridPoint{0.15, 0.85},
            GridPoint{0.85, 0.15}, GridPoint{0.15, 0.15}};
}

std::pair<GridLocations, GridAssitLocs> norm_grid_locations(const Json& grid_locations,
                                                            const Json& grid_assitlocs)
{
    const auto locations = read_locations(grid_locations);
    if (!locations)
        return {default_grid_locations(), GridAssitLocs{}};
    return {*locations, read_assitlocs(grid_assitlocs).value_or(GridAssitLocs{})};
}

GridList norm_grid_list(const Json& grid_list)
{
    GridList result;
    if (!grid_list.is_array() || grid_list.empty())
        return result;
    const Json& colors = grid_list[0].is_array() ? grid_list[0] : grid_list;
    const Json* names = grid_list.size() >= 2 && grid_list[1].is_array() ? &grid_list[1] : nullptr;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const auto color = Color::stri2color(value_text(colors[i]).toStdString());
        if (!color) {
            result.colors.push_back("FFFFFF");
            result.names.emplace_back();
            continue;
        }
        result.colors.push_back(color->hec());
        result.names.push_back(names && i < names->size() ? first_name_line((*names)[i]) : "");
    }
    return result;
}

GridValues norm_grid_values(const Json& grid_values)
{
    GridValues values;
    if (!grid_values.is_object())
        return values;
    auto number = [&grid_values](const char* key) -> std::optional<double> {
        const auto it = grid_values.find(key);
        return it == grid_values.end() ? std::nullopt : plain_number(*it);
    };
    for (const char* key : {"col", "sum_factor", "dim_factor", "assist_factor"}) {
        if (const auto value = number(key))
            set_grid_number(values, key, *value);
    }
    if (const auto it = grid_values.find("ctp"); it != grid_values.end() && it->is_array()) {
        std::string present;
        for (const char* channel : {"r", "g", "b", "h", "s", "v"}) {
            if (std::find(it->begin(), it->end(), Json(channel)) != it->end())
                present += channel;
        }
        values.ctp = grid_channels_of(present);
    }
    if (const auto it = grid_values.find("rev_grid");
        it != grid_values.end() && (it->is_boolean() || it->is_number()))
        values.rev_grid = truthy(*it);
    return values;
}

GridPoint grid_point_of(double x, double y)
{
    return {clamp_unit(x, 0.0, 1.0), clamp_unit(y, 0.0, 1.0)};
}

std::optional<AssistRecord> assist_record_of(double dx, double dy, double h, double s, double v, bool relative)
{
    // Colors are not clamped, so they must be finite to give a color at all.
    if (!std::isfinite(h) || !std::isfinite(s) || !std::isfinite(v))
        return std::nullopt;
    AssistRecord record;
    record.dx = clamp_unit(dx, -1.0, 1.0);
    record.dy = clamp_unit(dy, -1.0, 1.0);
    record.h = h;
    record.s = s;
    record.v = v;
    record.relativity = relative;
    return record;
}

bool set_grid_number(GridValues& values, std::string_view key, double number)
{
    if (key == "col")
        values.col = static_cast<int>(clamp_unit(number, 1.0, kMaxCol));
    else if (key == "sum_factor")
        values.sum_factor = clamp_unit(number, 0.0, 5.0);
    else if (key == "dim_factor")
        values.dim_factor = clamp_unit(number, 0.0, 1.0);
    else if (key == "assist_factor")
        values.assist_factor = clamp_unit(number, 0.0, 1.0);
    else
        return false;
    return true;
}

std::string grid_channels_of(std::string_view present)
{
    std::string ctp;
    for (const char channel : {'r', 'g', 'b'}) {
        if (present.find(channel) != std::string_view::npos)
            ctp += channel;
    }
    if (ctp.empty()) {
        for (const char channel : {'h', 's', 'v'}) {
            if (present.find(channel) != std::string_view::npos)
                ctp += channel;
        }
    }
    return ctp.empty() ? "rgb" : ctp;
}

Json grid_locations_json(const GridLocations& grid_locations)
{
    Json result = Json::array();
    for (const GridPoint& point : grid_locations)
        result.push_back(Json::array({point.x, point.y}));
    return result;
}

Json grid_assitlocs_json(const GridAssitLocs& grid_assitlocs)
{
    Json result = Json::array();
    for (const auto& records : grid_assitlocs) {
        Json list = Json::array();
        for (const AssistRecord& r : records)
            list.push_back(Json::array({r.dx, r.dy, r.h, r.s, r.v, r.relativity}));
        result.push_back(std::move(list));
    }
    return result;
}

Json grid_list_json(const GridList& grid_list)
{
    return Json::array({Json(grid_list.colors), Json(grid_list.names)});
}

Json grid_values_json(const GridValues& values)
{
    Json ctp = Json::array();
    for (char channel : values.ctp)
        ctp.push_back(std::string(1, channel));
    Json result = Json::object();
    result["col"] = values.col;
    result["ctp"] = std::move(ctp);
    result["sum_factor"] = values.sum_factor;
    result["dim_factor"] = values.dim_factor;
    result["assist_factor"] = values.assist_factor;
    result["rev_grid"] = values.rev_grid;
    return result;
}

Color gen_assit_color(const Color& curr_color, double assit_h, double assit_s, double assit_v,
                      bool relativity)
{
    Color color;
    color.set_overflow(curr_color.get_overflow());
    if (relativity) {
        const Hsv& hsv = curr_color.hsv();
        color.set_hsv(Triple(hsv[0] + assit_h, hsv[1] + assit_s, hsv[2] + assit_v));
    } else {
        color.set_hsv(Triple(assit_h, assit_s, assit_v));
    }
    return color;
}

std::array<double, 3> gen_assit_args(const Color& curr_color, const Color& assit_color,
                                     bool relativity)
{
    const Hsv& a = assit_color.hsv();
    if (!relativity)
        return {double(a[0]), double(a[1]), double(a[2])};
    const Hsv& m = curr_color.hsv();
    return {double(a[0]) - double(m[0]), double(a[1]) - double(m[1]), double(a[2]) - double(m[2])};
}

RgbArray gen_color_grid(const std::array<Color, 5>& color_set, const GridLocations& grid_locations,
                        const GridAssitLocs& grid_assitlocs, const GridList* grid_list,
                        const GridValues& values)
{
    const int col = values.col;
    if (col < 1 || col > kMaxCol)
        throw InvalidArgument("the grid needs 1 to 51 columns, got " + std::to_string(col) + ".");
    if (grid_list && !grid_list->colors.empty())
        return fixed_grid(*grid_list, col);

    const std::string& ctp = values.ctp;
    auto in_ctp = [&ctp](char channel) { return ctp.find(channel) != std::string::npos; };
    const bool rgb_mode = in_ctp('r') || in_ctp('g') || in_ctp('b');
    const Color& base = color_set[0];

    auto point_value = [&](const Color& color) -> std::array<double, 3> {
        if (rgb_mode)
            return {double(color.r()), double(color.g()), double(color.b())};
        return {base.ref_h(color.h()), double(color.s()), double(color.v())};
    };

    // Main points with their periodic copies first, then the assistant points.
    std::vector<GridPointColor> points;
    points.reserve(kMainPoints);
    for (int i = 0; i < 5; ++i) {
        const auto value = point_value(color_set[i]);
        for (int a = -1; a <= 1; ++a) {
            for (int b = -1; b <= 1; ++b)
                points.push_back({grid_locations[i].x + a, grid_locations[i].y + b, value});
        }
    }
    for (int i = 0; i < 5; ++i) {
        for (const AssistRecord& r : grid_assitlocs[i]) {
            const Color assist = gen_assit_color(color_set[i], r.h, r.s, r.v, r.relativity);
            points.push_back(
                {grid_locations[i].x + r.dx, grid_locations[i].y + r.dy, point_value(assist)});
        }
    }

    // Which channels blend, and from where: reversed channels count down from the top of their
    // range (255, or V = 1) so that dimming moves towards white. Hue and saturation never reverse;
    // in HSV mode the hue is relative to color 0's.
    const char* names = rgb_mode ? "rgb" : "hsv";
    const std::array<double, 3> base_value =
        rgb_mode ? std::array<double, 3>{double(base.r()), double(base.g()), double(base.b())}
                 : std::array<double, 3>{double(base.h()), double(base.s()), double(base.v())};
    std::array<bool, 3> blend{};
    std::array<double, 3> top{};
    for (int channel = 0; channel < 3; ++channel) {
        blend[channel] = in_ctp(names[channel]);
        const bool reversed = values.rev_grid && (rgb_mode || channel == 2);
        top[channel] = !reversed ? 0.0 : rgb_mode ? 255.0 : 1.0;
    }

    // The points x cells weight matrix times the points' channel values, one row of cells at a
    // time: sums[c] = sum over p of w(p, c) and products[channel][c] = sum over p of w(p, c) *
    // (top - value(p)), both summed in point order. Nothing of the size of the matrix is stored,
    // so a drag step at the largest board touches only small buffers.
    const std::size_t cells = static_cast<std::size_t>(col) * col;
    const std::size_t count = points.size();
    std::vector<Weighted> weighted(count);
    for (std::size_t p = 0; p < count; ++p) {
        weighted[p] = {points[p].x,
                       points[p].y,
                       p >= std::size_t(kMainPoints) ? values.assist_factor : 1.0,
                       {top[0] - points[p].value[0], top[1] - points[p].value[1],
                        top[2] - points[p].value[2]}};
    }
    std::vector<double> xs(cells), ys(cells);
    for (std::size_t c = 0; c < cells; ++c) {
        xs[c] = (static_cast<int>(c % col) + 0.5) / col;
        ys[c] = (static_cast<int>(c / col) + 0.5) / col;
    }
    std::vector<double> sums(cells, 0.0);
    std::array<std::vector<double>, 3> products{std::vector<double>(cells, 0.0),
                                                std::vector<double>(cells, 0.0),
                                                std::vector<double>(cells, 0.0)};
    // Whole rows at a time, as many as keep the tile's sums in the first-level cache (a small
    // board is one tile).
    const std::size_t tile = static_cast<std::size_t>(std::max(1, 512 / col) * col);
    with_power(DistancePower(values.sum_factor), [&](auto power) {
        for (std::size_t c = 0; c < cells; c += tile) {
            const int count = static_cast<int>(std::min(tile, cells - c));
            add_weights(weighted, &xs[c], &ys[c], count, power, &sums[c], &products[0][c],
                        &products[1][c], &products[2][c]);
        }
    });

    // Normalised weights sum to dim_factor in every cell.
    Array3<double> grid(col, col);
    for (std::size_t c = 0; c < cells; ++c) {
        const double scale = values.dim_factor / sums[c];
        for (int channel = 0; channel < 3; ++channel) {
            double& out = grid.data[c * 3 + channel];
            if (!blend[channel])
                out = base_value[channel];
            else
                out = top[channel] - scale * products[channel][c];
        }
        if (!rgb_mode && blend[0])
            grid.data[c * 3] += base_value[0];
    }
    return rgb_mode ? Color::fmt_rgb_array(grid) : Color::hsv2rgb_array(grid);
}
