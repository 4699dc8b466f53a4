#pragma once

#include <utility>

// The info-point setting of one view packs two check boxes into 0-3: bit 0 the major (main point)
// info, bit 1 the minor (assistant point) info.

inline int info_code(bool major, bool minor)
{
    return (major ? 1 : 0) + (minor ? 2 : 0);
}

// (major, minor) of a stored entry; values outside 0-3 show neither.
inline std::pair<bool, bool> info_flags(int entry)
{
    return {entry == 1 || entry == 3, entry == 2 || entry == 3};
}
