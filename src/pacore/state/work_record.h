#pragma once

#include "pacore/documents/export.h"

class Args;

// The shared state as the document functions see it: what they read of the settings, and the
// current set as a record.

// The values of `args` that the document functions read: version text, home page, overflow mode,
// swatch color space and type, grid companion suffix and the chosen reference white.
DocumentSettings document_settings(const Args& args);

// The four clipboard prefix settings of `args`.
ColorTextPrefixes color_text_prefixes(const Args& args);

// The current set as a record: the shared color set and rule, empty name and description, the
// current time as both times and the board layout data.
PaletteRecord current_record(const Args& args);

// Makes a set read from a document the current set: its rule, colors (recovered in the set's own
// mode) and board layout; no activated assistant point and no image locations for any assistant
// point. Name, description and time are not used.
void apply_imported_set(Args& args, const PaletteRecord& record);
