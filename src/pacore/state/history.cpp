/*
 * Keeps an in-memory undo line of snapshots of the work in Args. backup() copies the state,
 * fingerprints it and appends it unless it matches the last step, after cutting redo steps and
 * trimming the oldest steps. undo() and redo() move _curr_idx and write the chosen snapshot back
 * through _restore. The _moving and _recording flags stop a restore from recording itself and stop
 * a step being added from being undone.
 */
#include "pacore/state/history.h"

#include <algorithm>

#include <QByteArray>
#include <QCryptographicHash>

#include "pacore/state/args.h"
#include "pacore/json_writer.h"

namespace {

QByteArray md5_hex(const std::string& text)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5)
        .toHex();
}

} // namespace

// Each of the seven parts is hashed on its own, and the first ten hex digits of each are joined
// into 70 characters, which are hashed again and cut to ten digits. Only the count of unlocated
// colors enters, so moving a located color's position makes no new step.
std::string history_fingerprint(const HistorySnapshot& snapshot)
{
    std::string hex_codes;
    for (const Color& color : snapshot.colors)
        hex_codes += color.hec() + ' ';
    const auto unlocated = std::count_if(snapshot.color_locs.begin(), snapshot.color_locs.end(),
                                         [](const ImageLocation& loc) { return !loc.has_value(); });
    const std::string parts[] = {
        snapshot.rule.toStdString(),
        hex_codes,
        write_json(grid_locations_json(snapshot.grid_locations), -1),
        write_json(grid_assitlocs_json(snapshot.grid_assitlocs), -1),
        write_json(grid_list_json(snapshot.grid_list), -1),
        write_json(grid_values_json(snapshot.grid_values), -1),
        std::to_string(unlocated),
    };
    QByteArray joined;
    for (const std::string& part : parts)
        joined += md5_hex(part).left(10);
    return md5_hex(joined.toStdString()).left(10).toStdString();
}

History::History(Args& args) : _args(args) {}

HistorySnapshot History::_snapshot() const
{
    return {_args.hm_rule,
            _args.sys_color_set.backup(),
            _args.sys_grid_locations,
            _args.sys_grid_assitlocs,
            _args.sys_grid_list,
            _args.sys_grid_values,
            _args.sys_color_locs,
            _args.sys_assit_color_locs};
}

void History::_restore(const HistorySnapshot& snapshot)
{
    _args.hm_rule = snapshot.rule;
    _args.sys_color_set.recover(snapshot.colors); // keeps the set's own overflow mode
    _args.sys_grid_locations = snapshot.grid_locations;
    _args.sys_grid_assitlocs = snapshot.grid_assitlocs;
    _args.sys_grid_list = snapshot.grid_list;
    _args.sys_grid_values = snapshot.grid_values;
    _args.sys_color_locs = snapshot.color_locs;
    _args.sys_assit_color_locs = snapshot.assit_color_locs;
}

void History::backup()
{
    if (_moving)
        return;
    // An index off the end is clamped into range and every step after it is erased, so a backup
    // after undo drops the redo steps. For example, with five steps and index 2, steps 3 and 4 go.
    const int last = size() - 1;
    if (_curr_idx < last || _curr_idx > last) {
        _curr_idx = std::max(0, std::min(_curr_idx, last));
        if (size() > 0)
            _history_line.erase(_history_line.begin() + _curr_idx + 1, _history_line.end());
    }
    HistorySnapshot snapshot = _snapshot();
    std::string fingerprint = history_fingerprint(snapshot);
    // After the cut, the last step is the current one, so repeated requests on an unchanged state
    // add nothing.
    if (!_history_line.empty() && _history_line.back().second == fingerprint)
        return;
    // Trimmed only when a step is added, so a request that records nothing costs no old step.
    const int max_steps = std::max(0, _args.max_history_steps);
    // Trimming before the append leaves at most max_steps + 1 steps. With max_steps 3 and four
    // steps, the oldest step is dropped and the new one brings the count back to four.
    if (size() > max_steps) {
        const int dropped = size() - max_steps;
        _history_line.erase(_history_line.begin(), _history_line.begin() + dropped);
        _curr_idx -= dropped;
    }
    _recording = true;
    _history_line.emplace_back(std::move(snapshot), std::move(fingerprint));
    _curr_idx = size() - 1;
    _recording = false;
}

void History::undo()
{
    if (_recording)
        return;
    if (_curr_idx <= 0) {
        _curr_idx = 0;
        return;
    }
    _moving = true;
    --_curr_idx;
    _restore(_history_line[static_cast<size_t>(_curr_idx)].first);
    _moving = false;
}

void History::redo()
{
    if (_recording)
        return;
    const int last = size() - 1;
    // On an empty line, last is -1 and the index stays 0.
    if (_curr_idx >= last) {
        _curr_idx = std::max(0, last);
        return;
    }
    _moving = true;
    ++_curr_idx;
    _restore(_history_line[static_cast<size_t>(_curr_idx)].first);
    _moving = false;
}
