#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "pacore/check.h"
#include "pacore/color/color.h"
#include "pacore/color/grid.h"

class Args;

// One recorded step of the work: rule, the five colors, the board layout data and the image
// locations; independent copies, so later edits of the shared state never change it.
struct HistorySnapshot
{
    QString rule;
    std::array<Color, 5> colors;
    GridLocations grid_locations;
    GridAssitLocs grid_assitlocs;
    GridList grid_list;
    GridValues grid_values;
    std::array<ImageLocation, 5> color_locs;
    std::array<std::vector<ImageLocation>, 5> assit_color_locs;
};

// The ten-hex-digit fingerprint of the work that duplicate detection compares: rule, hex codes,
// board data and the number of colors without an image location (not the locations themselves).
std::string history_fingerprint(const HistorySnapshot& snapshot);

// The undo line: snapshots of the shared state's work, oldest first, at most max_history_steps + 1
// of them. Lives on the GUI thread and in memory only.
class History
{
public:
    explicit History(Args& args);

    // Records the current work as a new step unless it equals the last step; cuts the redo steps.
    void backup();
    // Writes the previous (undo) or next (redo) step back into the shared state.
    void undo();
    void redo();

    int size() const { return static_cast<int>(_history_line.size()); }
    int curr_idx() const { return _curr_idx; }

private:
    HistorySnapshot _snapshot() const;
    void _restore(const HistorySnapshot& snapshot);

    Args& _args;
    std::vector<std::pair<HistorySnapshot, std::string>> _history_line; // (snapshot, fingerprint)
    int _curr_idx = 0;
    bool _moving = false;    // a step is being written back: backup requests are ignored
    bool _recording = false; // a step is being taken: undo and redo are ignored
};
