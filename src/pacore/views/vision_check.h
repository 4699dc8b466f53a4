#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QString>

#include "pacore/color/contrast.h"
#include "pacore/color/vision.h"

class Args;

// The rules of the accessibility checks: which simulation the views paint through, what the
// Contrast dock shows in each cell, and which of the five colors the result table marks as
// looking alike to some eye. Texts are untranslated sources of the context "Contrast".
namespace vision_check {

// The simulation of the vision_sim and vision_severity settings; normal vision for a value that
// is not one of Args::global_vision_sims.
vision::Deficiency deficiency_of(const QString& vision_sim);
vision::Simulation simulation_of(const Args& args);

// The menu and settings texts of the five kinds, in the order of vision::Deficiency.
const std::array<const char*, vision::deficiency_count>& kind_names();
// The severities the View menu offers, in percent.
constexpr std::array<int, 4> menu_severities{25, 50, 75, 100};

// The status bar's note while a simulation is on ("%1" the kind's name, "%2" the severity), or
// no note for normal vision.
std::optional<const char*> status_note(const vision::Simulation& simulation);

// One cell of the contrast table: a text color on a ground.
struct Cell
{
    double ratio = 1.0;         // WCAG 2, 1 to 21, symmetric
    contrast::Levels levels;    // of `ratio`
    double lc = 0.0;            // APCA Lc of this text on this ground
    std::optional<double> seen_ratio; // the same for the simulated colors, under a simulation
    std::optional<double> seen_lc;
};

// Grounds of a row: the five colors in display order, then white and black.
constexpr int ground_count = 7;

struct Table
{
    std::array<int, 5> order{};           // set index of each row and of the first five columns
    std::array<Rgb, 5> colors{};          // by row
    std::array<Rgb, 5> seen{};            // by row, as the simulation shows them
    bool simulated = false;
    std::array<std::array<Cell, ground_count>, 5> cells{};
    std::vector<vision::Conflict> conflicts; // set indexes, see vision::conflicts
};

// The table of `colors` (set order, index 0 the main color) under `simulation`.
Table contrast_table(const std::array<Rgb, 5>& colors, const vision::Simulation& simulation);

// "4.49": two decimals, cut (not rounded) so that a shown 4.50 always passes AA.
QString ratio_text(double ratio);
// "Lc 62.3" / "Lc -71.0", one decimal.
QString lc_text(double lc);
// The best level a ratio passes for normal or large text: "AAA", "AA" or "fail".
const char* level_name(const contrast::Levels& levels, bool large);

// Per set index: whether the color looks alike to another one under some deficiency.
std::array<bool, 5> conflicted(const std::vector<vision::Conflict>& conflicts);

} // namespace vision_check
