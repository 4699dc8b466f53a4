/*
 * Converts the legacy depot value into LegacyCell records: read_legacy_cells walks each set, reads
 * every color with read_triple and stops that set's colors at the first triple in_range rejects,
 * then reads the optional name, description and time pair through the shared value readers. A
 * structural error returns the cells gathered so far, while a wrong color count or an unknown rule
 * only skips that one set.
 */
#include "pacore/state/legacy_cells.h"

#include <optional>

#include "pacore/check.h"
#include "pacore/state/setting_value.h"

namespace {

using Json = nlohmann::ordered_json;

// A triple of reals, or no value when the item is no sequence of three numbers.
std::optional<std::array<double, 3>> read_triple(const Json& item)
{
    // Each item goes through value_to_real, so numeric texts such as " 12.5" count as numbers
    // here.
    if (!item.is_array() || item.size() != 3)
        return std::nullopt;
    std::array<double, 3> triple{};
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<double> part = value_to_real(item[i]);
        if (!part)
            return std::nullopt;
        triple[i] = *part;
    }
    return triple;
}

// Bounds are inclusive: (360, 1, 0) passes, (361, 0.5, 0.5) fails.
bool in_range(const std::array<double, 3>& hsv)
{
    return hsv[0] >= 0.0 && hsv[0] <= 360.0 && hsv[1] >= 0.0 && hsv[1] <= 1.0 && hsv[2] >= 0.0 &&
           hsv[2] <= 1.0;
}

} // namespace

std::vector<LegacyCell> read_legacy_cells(const Json& value, const QStringList& rules)
{
    std::vector<LegacyCell> cells;
    if (!value.is_array())
        return cells;
    for (const Json& set : value) {
        if (!set.is_array() || set.size() < 2 || !set[0].is_array())
            return cells;
        std::vector<std::array<double, 3>> colors;
        for (const Json& item : set[0]) {
            const std::optional<std::array<double, 3>> triple = read_triple(item);
            if (!triple)
                return cells;
            // An out-of-range triple ends only this set's colors; with six triples whose third is
            // out of range, two colors are kept and the set is later skipped for not having five.
            if (!in_range(*triple))
                break;
            colors.push_back(*triple);
        }
        LegacyCell cell;
        if (set.size() > 2)
            cell.name = value_text(set[2]);
        if (set.size() > 3)
            cell.desc = value_text(set[3]);
        if (set.size() > 4) {
            const Json& time = set[4];
            if (!time.is_array() || time.size() < 2)
                return cells;
            const std::optional<double> created = value_to_real(time[0]);
            const std::optional<double> modified = value_to_real(time[1]);
            if (!created || !modified)
                return cells;
            cell.time = {*created, *modified};
        }
        // The rule and color count are checked only after the name, description and time, so a bad
        // time pair ends the whole read even for a set that would be skipped.
        const Json& rule = set[1];
        if (colors.size() != 5 || !rule.is_string() ||
            !rules.contains(QString::fromStdString(rule.get_ref<const std::string&>())))
            continue;
        for (size_t i = 0; i < 5; ++i)
            cell.hsv_set[i] = colors[i];
        cell.hm_rule = QString::fromStdString(rule.get_ref<const std::string&>());
        cells.push_back(cell);
    }
    return cells;
}
