#pragma once

#include <array>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// One depot set as settings files of earlier versions kept it under "stab_ucells": five colors as
// (hue in degrees [0, 360], saturation [0, 1], value [0, 1]), the rule, name, description and the
// (created, modified) time pair in seconds since 1970, (-1, -1) when the file gave none.
struct LegacyCell
{
    std::array<std::array<double, 3>, 5> hsv_set{};
    QString hm_rule;
    QString name;
    QString desc;
    std::pair<double, double> time{-1.0, -1.0};

    bool operator==(const LegacyCell& other) const
    {
        return hsv_set == other.hsv_set && hm_rule == other.hm_rule && name == other.name &&
               desc == other.desc && time == other.time;
    }
};

// Reads the legacy "stab_ucells" value: a sequence of [colors, rule, name?, desc?, time?]. Color
// triples are read in order up to the first one out of range; a set is kept when exactly five were
// read and the rule is one of `rules`. A malformed structure ends the reading, keeping the sets read
// so far.
std::vector<LegacyCell> read_legacy_cells(const nlohmann::ordered_json& value,
                                          const QStringList& rules);
