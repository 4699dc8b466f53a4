// Feeds arbitrary bytes, read as JSON, to the four board layout normalisers: none may throw, and
// what they give must be valid layout data that reads back unchanged from its written form.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "pacore/color/grid.h"

namespace {

using Json = nlohmann::ordered_json;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool in_range(double x, double low, double high)
{
    return x >= low && x <= high;
}

void check_locations(const GridLocations& locations, const GridAssitLocs& assitlocs)
{
    for (const GridPoint& p : locations)
        require(in_range(p.x, 0, 1) && in_range(p.y, 0, 1));
    for (const auto& records : assitlocs) {
        for (const AssistRecord& r : records) {
            require(in_range(r.dx, -1, 1) && in_range(r.dy, -1, 1));
            require(std::isfinite(r.h) && std::isfinite(r.s) && std::isfinite(r.v));
        }
    }
}

void check_values(const GridValues& v)
{
    require(v.col >= 1 && v.col <= 51);
    require(v.ctp == "r" || v.ctp == "g" || v.ctp == "b" || v.ctp == "rg" || v.ctp == "rb" ||
            v.ctp == "gb" || v.ctp == "rgb" || v.ctp == "h" || v.ctp == "s" || v.ctp == "v" ||
            v.ctp == "hs" || v.ctp == "hv" || v.ctp == "sv" || v.ctp == "hsv");
    require(in_range(v.sum_factor, 0, 5) && in_range(v.dim_factor, 0, 1) &&
            in_range(v.assist_factor, 0, 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Json value = Json::parse(data, data + size, nullptr, false);
    if (value.is_discarded())
        return 0;
    const Json copy = value;

    // Whole input, and its first two items as locations and assistant locations.
    const Json first = value.is_array() && !value.empty() ? value[0] : Json();
    const Json second = value.is_array() && value.size() > 1 ? value[1] : Json();
    for (const auto& [locs, assits] :
         {std::make_pair(value, value), std::make_pair(first, second)}) {
        const auto [locations, assitlocs] = norm_grid_locations(locs, assits);
        check_locations(locations, assitlocs);
        require(
            norm_grid_locations(grid_locations_json(locations), grid_assitlocs_json(assitlocs)) ==
            std::make_pair(locations, assitlocs));
    }

    const GridList list = norm_grid_list(value);
    require(list.colors.size() == list.names.size());
    for (const std::string& hec : list.colors)
        require(Color::fmt_hec(hec) == hec);
    require(norm_grid_list(grid_list_json(list)) == list);

    const GridValues values = norm_grid_values(value);
    check_values(values);
    require(norm_grid_values(grid_values_json(values)) == values);

    // A small grid from the normalised data never throws either.
    if (!list.colors.empty() || values.col <= 9) {
        const std::array<Color, 5> colors{};
        const auto [locations, assitlocs] = norm_grid_locations(first, second);
        const RgbArray grid = gen_color_grid(colors, locations, assitlocs, &list, values);
        require(grid.height == values.col && grid.width == values.col);
    }

    require(value == copy); // the inputs are left as they were
    return 0;
}
