/*
 * Turns the vision settings into a simulation and builds the Contrast dock's table. In it, each of
 * the five colors, reordered for display, is rated as text on the five colors and on white and
 * black. Each cell holds the WCAG ratio with its levels and the APCA Lc, plus the same measures of
 * the simulated colors while a simulation is active. The formatting helpers turn these numbers
 * into cell texts. conflicted() turns the pairs from vision::conflicts into one mark per color.
 */
#include "pacore/views/vision_check.h"

#include <cmath>

#include <QtGlobal>

#include "pacore/state/args.h"

namespace vision_check {

vision::Deficiency deficiency_of(const QString& vision_sim)
{
    const int index = int(Args::global_vision_sims.indexOf(vision_sim));
    // The position in Args::global_vision_sims is cast straight to the enum, so that list must
    // follow the order of vision::Deficiency. A missing value gives -1 and so normal vision.
    return index < 0 ? vision::Deficiency::Normal : vision::Deficiency(index);
}

vision::Simulation simulation_of(const Args& args)
{
    return vision::Simulation(deficiency_of(args.vision_sim), args.vision_severity);
}

const std::array<const char*, vision::deficiency_count>& kind_names()
{
    static const std::array<const char*, vision::deficiency_count> names{
        QT_TRANSLATE_NOOP("Contrast", "Normal Vision"),
        QT_TRANSLATE_NOOP("Contrast", "Protan (Red-Weak)"),
        QT_TRANSLATE_NOOP("Contrast", "Deutan (Green-Weak)"),
        QT_TRANSLATE_NOOP("Contrast", "Tritan (Blue-Weak)"),
        QT_TRANSLATE_NOOP("Contrast", "Achromatopsia (No Color)")};
    return names;
}

std::optional<const char*> status_note(const vision::Simulation& simulation)
{
    if (!simulation.active())
        return std::nullopt;
    return QT_TRANSLATE_NOOP("Contrast", "Simulated vision: %1, %2 %");
}

namespace {

contrast::Rgb wide(const Rgb& c) { return {c[0], c[1], c[2]}; }

} // namespace

Table contrast_table(const std::array<Rgb, 5>& colors, const vision::Simulation& simulation)
{
    Table t;
    // The rows show set index 2 first, then 1, 0, 3 and 4, so the main color sits in the middle
    // row.
    t.order = {2, 1, 0, 3, 4};
    t.simulated = simulation.active();
    for (int r = 0; r < 5; ++r) {
        t.colors[r] = colors[t.order[r]];
        t.seen[r] = simulation.map(t.colors[r]);
    }
    std::array<Rgb, ground_count> grounds{};
    std::array<Rgb, ground_count> seen_grounds{};
    for (int c = 0; c < 5; ++c) {
        grounds[c] = t.colors[c];
        seen_grounds[c] = t.seen[c];
    }
    // White and black look the same with or without a simulation.
    grounds[5] = seen_grounds[5] = {255, 255, 255};
    grounds[6] = seen_grounds[6] = {0, 0, 0};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < ground_count; ++c) {
            Cell& cell = t.cells[r][c];
            cell.ratio = contrast::ratio(wide(t.colors[r]), wide(grounds[c]));
            cell.levels = contrast::levels(cell.ratio);
            cell.lc = contrast::apca_lc(wide(t.colors[r]), wide(grounds[c]));
            // Without a simulation, seen_ratio and seen_lc stay empty.
            if (t.simulated) {
                cell.seen_ratio = contrast::ratio(wide(t.seen[r]), wide(seen_grounds[c]));
                cell.seen_lc = contrast::apca_lc(wide(t.seen[r]), wide(seen_grounds[c]));
            }
        }
    // Conflicts are computed on the colors in set order, not row order, so their indexes are set
    // indexes, as conflicted() expects.
    t.conflicts = vision::conflicts(std::vector<Rgb>(colors.begin(), colors.end()));
    return t;
}

QString ratio_text(double ratio)
{
    // The values are cut, not rounded. The 1e-9 keeps a product such as 0.29 * 100, which comes
    // out just below 29, from dropping to 0.28.
    return QString::number(std::floor(ratio * 100.0 + 1e-9) / 100.0, 'f', 2);
}

QString lc_text(double lc)
{
    return QStringLiteral("Lc %1").arg(lc, 0, 'f', 1);
}

const char* level_name(const contrast::Levels& levels, bool large)
{
    if (large ? levels.aaa_large : levels.aaa_normal)
        return "AAA";
    if (large ? levels.aa_large : levels.aa_normal)
        return "AA";
    return QT_TRANSLATE_NOOP("Contrast", "fail");
}

std::array<bool, 5> conflicted(const std::vector<vision::Conflict>& conflicts)
{
    std::array<bool, 5> out{};
    for (const vision::Conflict& c : conflicts) {
        // Indexes outside 0 to 4 are ignored.
        if (c.a >= 0 && c.a < 5)
            out[c.a] = true;
        if (c.b >= 0 && c.b < 5)
            out[c.b] = true;
    }
    return out;
}

} // namespace vision_check
