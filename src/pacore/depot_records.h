#pragma once

#include <vector>

#include "pacore/export.h"

class Args;

// The depot's sets of the shared state as records, in order. The depot keeps no board layout yet,
// so theirs are the defaults.
std::vector<PaletteRecord> depot_records(const Args& args);

// Replaces the depot's sets by `records`, in order.
void replace_depot(Args& args, const std::vector<PaletteRecord>& records);
