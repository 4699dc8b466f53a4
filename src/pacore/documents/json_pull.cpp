/*
 * Reads JSON text between `_p` and `_end` one value at a time, either building an
 * nlohmann::ordered_json (`value`) or only consuming it (`skip_value`). Objects and arrays run the
 * same loop: `next` is called before each element and reports whether one follows, while `string`,
 * `number` and `literal` read the scalars. Every reader returns false on malformed input and
 * leaves `_p` where it stopped. Nesting deeper than `max_depth` fails, which bounds the recursion.
 */
#include "pacore/documents/json_pull.h"

#include <charconv>
#include <cstring>

namespace {

// Appends code point `c` (at most U+10FFFF, not a surrogate) in UTF-8.
void append_utf8(std::string& out, unsigned c)
{
    // The byte count follows from the code point's size; for example U+00E9 is below 0x800 and
    // becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at `p` that starts with a byte >= 0x80 (RFC 3629:
// no overlong forms, no surrogates, nothing above U+10FFFF), or 0.
int utf8_length(const unsigned char* p, const unsigned char* end)
{
    // `in(k, lo, hi)` is true only when byte k exists before `end` and lies in the range. The
    // narrowed second-byte ranges exclude overlong forms (E0, F0), surrogates (ED up to 9F) and
    // values above U+10FFFF (F4 up to 8F). Lead bytes C0, C1, F5 and above, and stray continuation
    // bytes, give 0.
    const auto in = [&](int k, unsigned lo, unsigned hi) { return end - p > k && p[k] >= lo && p[k] <= hi; };
    const unsigned b = p[0];
    if (b >= 0xC2 && b <= 0xDF)
        return in(1, 0x80, 0xBF) ? 2 : 0;
    if (b == 0xE0)
        return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
        return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (b == 0xED)
        return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (b == 0xF0)
        return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3)
        return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (b == 0xF4)
        return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    return 0;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// Any kind other than Integer and Unsigned, which means Float, returns the double.
nlohmann::ordered_json JsonPull::Number::json() const
{
    switch (kind) {
    case Kind::Integer: return nlohmann::ordered_json(integer);
    case Kind::Unsigned: return nlohmann::ordered_json(unsigned_value);
    default: return nlohmann::ordered_json(real);
    }
}

// Callers loop `while (next(...) && more)` and then return `!more`. Finding `close` consumes it
// and ends the loop with success. The first element needs no comma, and it fails only when peek
// gives '\0'. Any later element needs a comma, so a false return with `more` set fails the
// container. For "[]" the first call sees ']', so `more` ends false and the result is true.
bool JsonPull::next(char close, bool& first, bool& more)
{
    const char c = peek();
    if (c == close) {
        ++_p;
        more = false;
        return true;
    }
    if (first) {
        first = false;
        more = true;
        return c != '\0';
    }
    // After a comma an element must follow: the element's reader refuses a closing bracket.
    more = true;
    return take(',');
}

// Reads exactly four hex digits, most significant first; "00e9" gives 0xE9. Fewer than four bytes
// left fails without consuming anything. A bad digit fails after consuming the digits read up to
// and including it.
bool JsonPull::hex4(unsigned& out)
{
    if (_end - _p < 4)
        return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = *_p++;
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        out = out * 16 + digit;
    }
    return true;
}

// ASCII runs are appended in bulk. Bytes of 0x80 and above must form well-formed UTF-8 and are
// copied unchanged. Raw control characters and an unterminated string fail.
bool JsonPull::string(std::string& out)
{
    if (!take('"'))
        return false;
    out.clear();
    for (;;) {
        // The plain run up to a quote, a backslash, a control character or a byte outside ASCII.
        const char* run = _p;
        while (_p != _end) {
            const auto c = static_cast<unsigned char>(*_p);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
                break;
            ++_p;
        }
        out.append(run, static_cast<std::size_t>(_p - run));
        if (_p == _end)
            return false;
        const auto c = static_cast<unsigned char>(*_p);
        if (c == '"') {
            ++_p;
            return true;
        }
        if (c < 0x20)
            return false;
        if (c >= 0x80) {
            const int length = utf8_length(reinterpret_cast<const unsigned char*>(_p),
                                           reinterpret_cast<const unsigned char*>(_end));
            if (length == 0)
                return false;
            out.append(_p, static_cast<std::size_t>(length));
            _p += length;
            continue;
        }
        // A backslash.
        if (++_p == _end)
            return false;
        switch (*_p++) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            unsigned code = 0;
            if (!hex4(code))
                return false;
            if (code >= 0xDC00 && code <= 0xDFFF)
                return false; // a low surrogate on its own
            if (code >= 0xD800 && code <= 0xDBFF) {
                unsigned low = 0;
                if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u')
                    return false;
                _p += 2;
                if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                    return false;
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            append_utf8(out, code);
            break;
        }
        default: return false;
        }
    }
}

// Follows the JSON number grammar: an optional minus, then either a single 0 or digits starting
// with 1 to 9, then an optional fraction and an optional exponent. After a leading 0 only that
// digit is taken, so in "012" the characters "12" are left for the caller.
bool JsonPull::number(Number& out)
{
    skip_space();
    const char* start = _p;
    const bool negative = _p != _end && *_p == '-';
    if (negative)
        ++_p;
    if (_p == _end || !is_digit(*_p))
        return false;
    const char* digits = _p;
    if (*_p == '0')
        ++_p;
    else
        while (_p != _end && is_digit(*_p))
            ++_p;
    const char* digits_end = _p;
    bool whole = true;
    if (_p != _end && *_p == '.') {
        whole = false;
        ++_p;
        if (_p == _end || !is_digit(*_p))
            return false;
        while (_p != _end && is_digit(*_p))
            ++_p;
    }
    if (_p != _end && (*_p == 'e' || *_p == 'E')) {
        whole = false;
        ++_p;
        if (_p != _end && (*_p == '+' || *_p == '-'))
            ++_p;
        if (_p == _end || !is_digit(*_p))
            return false;
        while (_p != _end && is_digit(*_p))
            ++_p;
    }
    // At most 18 digits are accepted, because 10^18 - 1 is below 2^63. As a result, neither the
    // uint64 sum nor the negation to int64 can overflow. Longer integers return false. "-0" gives
    // Integer 0.
    if (whole) {
        if (digits_end - digits > 18)
            return false;
        std::uint64_t value = 0;
        for (const char* d = digits; d != digits_end; ++d)
            value = value * 10 + static_cast<std::uint64_t>(*d - '0');
        if (negative) {
            out.kind = Number::Kind::Integer;
            out.integer = -static_cast<std::int64_t>(value);
        } else {
            out.kind = Number::Kind::Unsigned;
            out.unsigned_value = value;
        }
        return true;
    }
    // Correctly rounded like strtod; overflow and underflow are left to the full parser.
    out.kind = Number::Kind::Float;
    // Parses from `start`, so the minus sign is included. The parse must end exactly where the
    // grammar scan ended.
    const auto result = std::from_chars(start, _p, out.real);
    return result.ec == std::errc() && result.ptr == _p;
}

// Compares the bytes exactly and advances only on a full match.
bool JsonPull::literal(const char* word)
{
    const std::size_t length = std::strlen(word);
    if (static_cast<std::size_t>(_end - _p) < length || std::memcmp(_p, word, length) != 0)
        return false;
    _p += length;
    return true;
}

// `out` is written before the word is checked, so it is set even when false is returned.
bool JsonPull::flag(bool& out)
{
    const char c = peek();
    out = c == 't';
    return (c == 't' && literal("true")) || (c == 'f' && literal("false"));
}

// Mirrors `value` but stores nothing. The depth grows by one for each object or array that is
// entered.
bool JsonPull::skip_value(int depth)
{
    switch (peek()) {
    case '{': {
        if (++depth > max_depth)
            return false;
        ++_p;
        bool first = true;
        bool more = false;
        std::string name;
        while (next('}', first, more) && more) {
            if (!key(name) || !skip_value(depth))
                return false;
        }
        // The loop ends either because the closing brace was found (`more` is false) or because
        // `next` failed with `more` still true.
        return !more;
    }
    case '[': {
        if (++depth > max_depth)
            return false;
        ++_p;
        bool first = true;
        bool more = false;
        while (next(']', first, more) && more) {
            if (!skip_value(depth))
                return false;
        }
        return !more;
    }
    case '"': {
        std::string text;
        return string(text);
    }
    case 't': return literal("true");
    case 'f': return literal("false");
    case 'n': return literal("null");
    default: {
        Number n;
        return number(n);
    }
    }
}

bool JsonPull::value(nlohmann::ordered_json& out, int depth)
{
    switch (peek()) {
    case '{': {
        if (++depth > max_depth)
            return false;
        ++_p;
        out = nlohmann::ordered_json::object();
        bool first = true;
        bool more = false;
        std::string name;
        // Each `key` call reads the member's name, presumably together with its colon, before the
        // member's value.
        while (next('}', first, more) && more) {
            if (!key(name))
                return false;
            // A repeated key keeps its first place and takes the last value, as in nlohmann.
            if (!value(out[name], depth))
                return false;
        }
        return !more;
    }
    case '[': {
        if (++depth > max_depth)
            return false;
        ++_p;
        out = nlohmann::ordered_json::array();
        bool first = true;
        bool more = false;
        while (next(']', first, more) && more) {
            // A null element is appended first and then parsed in place through `back()`, so
            // nothing is copied. If parsing fails, a partial element remains.
            out.push_back(nullptr);
            if (!value(out.back(), depth))
                return false;
        }
        return !more;
    }
    case '"': {
        std::string text;
        if (!string(text))
            return false;
        out = std::move(text);
        return true;
    }
    // The result is assigned before the literal is checked, so on a mismatch `out` already holds
    // that value.
    case 't': out = true; return literal("true");
    case 'f': out = false; return literal("false");
    case 'n': out = nullptr; return literal("null");
    default: {
        Number n;
        if (!number(n))
            return false;
        out = n.json();
        return true;
    }
    }
}
