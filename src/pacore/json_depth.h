#pragma once

#include <QByteArray>

// How deep arrays and objects may nest in any JSON the program reads. No document, setting or
// payload of the program comes near it; the check runs before the parser, whose memory and
// stack use grow with the depth of what it is given.
inline constexpr int json_nesting_limit = 256;

// True when no array or object in the JSON text nests deeper than `limit`. A single pass over
// the bytes without recursion; brackets inside strings do not count. Says nothing about whether
// the text is valid JSON otherwise.
bool json_nesting_within(const char* begin, const char* end, int limit = json_nesting_limit);

inline bool json_nesting_within(const QByteArray& bytes, int limit = json_nesting_limit)
{
    return json_nesting_within(bytes.constData(), bytes.constData() + bytes.size(), limit);
}
