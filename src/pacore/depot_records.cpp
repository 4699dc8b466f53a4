/*
 * Copies the depot between the shared state's legacy cells and PaletteRecords in both directions,
 * keeping their order: each cell's five HSV triples become colors in "hsv" notation and come back
 * from each color's hsv() as doubles, with rule, name, description and time copied field by field.
 */
#include "pacore/depot_records.h"

#include "pacore/args.h"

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
            cell.hsv_set[i] = {double(hsv[0]), double(hsv[1]), double(hsv[2])};
        }
        cell.hm_rule = record.rule;
        cell.name = record.name;
        cell.desc = record.desc;
        cell.time = record.time;
        cells.push_back(std::move(cell));
    }
    // The new list is built in full and then moved into args in one assignment.
    args.stab_ucells = std::move(cells);
}
