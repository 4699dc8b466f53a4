/*
 * Provides lenient, non-throwing readers that turn JSON values into truth values, integers and
 * reals, plus a nesting-depth check. Text inputs share number_span, which trims white space and
 * one "+", before std::from_chars parses the span, which must be consumed to its end. value_to_int
 * and value_to_real dispatch on the JSON type, and int_in narrows an integer reading to a caller's
 * range.
 */
#include "pacore/state/setting_value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The text between leading and trailing white space, without one leading "+".
std::pair<const char*, const char*> number_span(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && is_space(*begin))
        ++begin;
    while (end > begin && is_space(end[-1]))
        --end;
    // std::from_chars rejects a leading plus, so one is dropped here; "+-5" keeps its "+" and
    // still fails, and a lone "+" is kept and fails to parse.
    if (begin < end && *begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    return {begin, end};
}

std::optional<long long> text_to_int(const std::string& text)
{
    auto [begin, end] = number_span(text);
    if (begin == end)
        return std::nullopt;
    long long result = 0;
    const auto res = std::from_chars(begin, end, result);
    // A short ptr rejects trailing text, so "12abc" and "1.5" give no integer; ec catches overflow
    // such as "99999999999999999999".
    if (res.ec != std::errc() || res.ptr != end)
        return std::nullopt;
    return result;
}

std::optional<double> text_to_real(const std::string& text)
{
    auto [begin, end] = number_span(text);
    if (begin == end)
        return std::nullopt;
    double result = 0.0;
    const auto res = std::from_chars(begin, end, result, std::chars_format::general);
    // from_chars in general format accepts "inf" and "nan", so the finiteness test is what refuses
    // them.
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(result))
        return std::nullopt;
    return result;
}

} // namespace

bool value_truth(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded: return false;
    case Json::value_t::boolean: return value.get<bool>();
    case Json::value_t::number_integer: return value.get<long long>() != 0;
    case Json::value_t::number_unsigned: return value.get<unsigned long long>() != 0;
    case Json::value_t::number_float: return value.get<double>() != 0.0;
    case Json::value_t::string: return !value.get_ref<const std::string&>().empty();
    case Json::value_t::array:
    case Json::value_t::object:
    // Binary values count like containers: true unless empty.
    case Json::value_t::binary: return !value.empty();
    }
    return false;
}

std::optional<long long> value_to_int(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::boolean: return value.get<bool>() ? 1 : 0;
    case Json::value_t::number_integer: return value.get<long long>();
    case Json::value_t::number_unsigned: {
        const unsigned long long u = value.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return std::nullopt;
        return static_cast<long long>(u);
    }
    case Json::value_t::number_float: {
        // Truncation is toward zero: 2.9 becomes 2 and -2.7 becomes -2.
        const double d = std::trunc(value.get<double>());
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            return std::nullopt;
        return static_cast<long long>(d);
    }
    case Json::value_t::string: return text_to_int(value.get_ref<const std::string&>());
    default: return std::nullopt;
    }
}

std::optional<int> int_in(const Json& value, long long low, long long high)
{
    const std::optional<long long> number = value_to_int(value);
    // The range test runs on the long long before narrowing, so int_in(12.9, 0, 50) gives 12 and
    // int_in(-1, 0, 50) gives no value.
    if (!number || *number < low || *number > high)
        return std::nullopt;
    return static_cast<int>(*number);
}

std::optional<double> value_to_real(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::boolean: return value.get<bool>() ? 1.0 : 0.0;
    case Json::value_t::number_integer: return static_cast<double>(value.get<long long>());
    case Json::value_t::number_unsigned:
        // Large unsigned values may lose precision as doubles but stay finite, so no check is
        // needed.
        return static_cast<double>(value.get<unsigned long long>());
    case Json::value_t::number_float: {
        const double d = value.get<double>();
        if (!std::isfinite(d))
            return std::nullopt;
        return d;
    }
    case Json::value_t::string: return text_to_real(value.get_ref<const std::string&>());
    default: return std::nullopt;
    }
}

bool nesting_within(const Json& value, int max_depth)
{
    // An explicit stack of (node, depth) pairs; a container at depth d counts as level d + 1, so
    // [[1]] passes with max_depth 2 and fails with 1, and a bare scalar passes even with 0.
    std::vector<std::pair<const Json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured())
            continue;
        if (depth + 1 > max_depth)
            return false;
        for (const Json& child : *node)
            pending.emplace_back(&child, depth + 1);
    }
    return true;
}
