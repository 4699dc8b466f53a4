#pragma once

#include <vector>

#include "pacore/export.h"

class Args;

// The bridge between the shared state and the documents: what the document functions take from
// the settings, the current set as a record, and the records of the depot.
DocumentSettings document_settings(const Args& args);

// The current set: its colors and rule, empty name and description, (now, now) as its times in
// seconds since 1970, and the board layout data.
PaletteRecord current_record(const Args& args, double now);

// Makes `record` the current set: rule, colors and board layout; no assistant point activated and
// one empty image location per assistant record. Name, description and times are not used.
void apply_record(Args& args, const PaletteRecord& record);

// The depot's sets as records, in order; the depot keeps no board layout yet, so theirs are the
// defaults.
std::vector<PaletteRecord> depot_records(const Args& args);

// Replaces the depot's sets by `records`, in order.
void replace_depot(Args& args, const std::vector<PaletteRecord>& records);
