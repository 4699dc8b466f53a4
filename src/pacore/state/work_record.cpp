/*
 * Moves data between Args and the records used for documents and the depot: document_settings and
 * color_text_prefixes copy export-related settings out, current_record snapshots the current set
 * with a timestamp, and apply_imported_set writes a record back and clears the assit state.
 */
#include "pacore/state/work_record.h"

#include <QDateTime>
#include <QtGlobal>

#include "pacore/color/white_ref.h"
#include "pacore/state/args.h"

DocumentSettings document_settings(const Args& args)
{
    DocumentSettings settings;
    settings.version = Args::info_version_en;
    settings.site = args.info_main_site;
    settings.overflow = args.overflow;
    settings.swatch_ctp = args.export_swatch_ctp;
    settings.ase_type = args.export_ase_type;
    settings.grid_extns = args.export_grid_extns;
    // qBound clamps the stored indexes, with the column limited to 0 or 1, so a value such as 25
    // picks the last row instead of reading past the table.
    const size_t row = static_cast<size_t>(qBound(0, args.white_illuminant, int(global_white_ref.size()) - 1));
    const size_t column = static_cast<size_t>(qBound(0, args.white_observer, 1));
    settings.white_ref = global_white_ref[row][column];
    return settings;
}

ColorTextPrefixes color_text_prefixes(const Args& args)
{
    return ColorTextPrefixes{args.r_prefix, args.rgb_prefix, args.hec_prefix, args.lst_prefix};
}

PaletteRecord current_record(const Args& args)
{
    PaletteRecord record;
    record.colors = args.sys_color_set.colors();
    record.rule = args.hm_rule;
    // Milliseconds become seconds; created and modified both get this moment.
    const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    record.time = {now, now};
    record.grid_locations = args.sys_grid_locations;
    record.grid_assitlocs = args.sys_grid_assitlocs;
    record.grid_list = args.sys_grid_list;
    record.grid_values = args.sys_grid_values;
    return record;
}

void apply_imported_set(Args& args, const PaletteRecord& record)
{
    args.hm_rule = record.rule;
    args.sys_color_set.recover(record.colors);
    args.sys_grid_locations = record.grid_locations;
    args.sys_grid_assitlocs = record.grid_assitlocs;
    args.sys_grid_list = record.grid_list;
    args.sys_grid_values = record.grid_values;
    // -1 clears the activated index, and each of the five sys_assit_color_locs lists is resized to
    // its record's grid_assitlocs count and filled with no value.
    args.sys_activated_assit_idx = -1;
    for (size_t i = 0; i < 5; ++i)
        args.sys_assit_color_locs[i].assign(record.grid_assitlocs[i].size(), std::nullopt);
}
