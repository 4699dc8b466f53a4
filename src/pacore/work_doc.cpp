/*
 * Copies values between the shared Args state and the record and settings types that the document
 * functions work with. document_settings and current_record only read Args, while apply_record and
 * replace_depot write into it. Depot cells keep five HSV triples with rule, name, description and
 * times, so depot_records and replace_depot convert between those triples and Color objects, and
 * depot records carry default board layout.
 */
#include "pacore/work_doc.h"

#include "pacore/args.h"
#include "pacore/white_ref.h"

DocumentSettings document_settings(const Args& args)
{
    DocumentSettings settings;
    settings.version = Args::info_version_en;
    settings.site = args.info_main_site;
    settings.overflow = args.overflow;
    settings.swatch_ctp = args.export_swatch_ctp;
    settings.ase_type = args.export_ase_type;
    settings.grid_extns = args.export_grid_extns;
    // The white reference is looked up by illuminant, then by observer, in the global table, so
    // both settings must lie in its range.
    settings.white_ref = global_white_ref[size_t(args.white_illuminant)][size_t(args.white_observer)];
    return settings;
}

PaletteRecord current_record(const Args& args, double now)
{
    PaletteRecord record;
    record.colors = args.sys_color_set.colors();
    record.rule = args.hm_rule;
    record.time = {now, now};
    record.grid_locations = args.sys_grid_locations;
    record.grid_assitlocs = args.sys_grid_assitlocs;
    record.grid_list = args.sys_grid_list;
    record.grid_values = args.sys_grid_values;
    return record;
}

void apply_record(Args& args, const PaletteRecord& record)
{
    args.hm_rule = record.rule;
    args.sys_color_set.recover(record.colors);
    args.sys_grid_locations = record.grid_locations;
    args.sys_grid_assitlocs = record.grid_assitlocs;
    args.sys_grid_list = record.grid_list;
    args.sys_grid_values = record.grid_values;
    // No assistant point stays activated, since the new record may have fewer points than the old
    // index reached.
    args.sys_activated_assit_idx = -1;
    // Each color gets one empty image location per assistant record of the new record, keeping the
    // two lists parallel; record.grid_assitlocs needs an entry for every index of
    // sys_assit_color_locs.
    for (size_t i = 0; i < args.sys_assit_color_locs.size(); ++i)
        args.sys_assit_color_locs[i].assign(record.grid_assitlocs[i].size(), ImageLocation());
}

std::vector<PaletteRecord> depot_records(const Args& args)
{
    std::vector<PaletteRecord> records;
    records.reserve(args.stab_ucells.size());
    for (const LegacyCell& cell : args.stab_ucells) {
        PaletteRecord record;
        for (size_t i = 0; i < 5; ++i)
            record.colors[i] = Color(Triple(cell.hsv_set[i]), "hsv");
        record.rule = cell.hm_rule;
        record.name = cell.name;
        record.desc = cell.desc;
        record.time = cell.time;
        records.push_back(std::move(record));
    }
    return records;
}

void replace_depot(Args& args, const std::vector<PaletteRecord>& records)
{
    std::vector<LegacyCell> cells;
    cells.reserve(records.size());
    for (const PaletteRecord& record : records) {
        LegacyCell cell;
        for (size_t i = 0; i < 5; ++i) {
            const Hsv& hsv = record.colors[i].hsv();
            // Only the HSV of each color goes into the cell; the record's board layout is not
            // stored.
            cell.hsv_set[i] = {double(hsv[0]), double(hsv[1]), double(hsv[2])};
        }
        cell.hm_rule = record.rule;
        cell.name = record.name;
        cell.desc = record.desc;
        cell.time = record.time;
        cells.push_back(std::move(cell));
    }
    args.stab_ucells = std::move(cells);
}
