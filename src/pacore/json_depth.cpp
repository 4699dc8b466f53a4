/*
 * Tracks nesting with one counter. It skips string contents and the byte after each backslash in a
 * string, so an escaped quote does not end the string. Extra closing brackets never push the depth
 * below zero, so unbalanced text passes unless an opening bracket exceeds the limit.
 */
#include "pacore/json_depth.h"

bool json_nesting_within(const char* begin, const char* end, int limit)
{
    int depth = 0;
    bool in_string = false;
    for (const char* p = begin; p != end; ++p) {
        const char c = *p;
        if (in_string) {
            if (c == '\\') {
                if (++p == end)
                    break;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            in_string = true;
            break;
        case '[':
        case '{':
            if (++depth > limit)
                return false;
            break;
        case ']':
        case '}':
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return true;
}
