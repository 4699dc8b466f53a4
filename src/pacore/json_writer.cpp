/*
 * Serializes JSON in two ways. write_json walks an nlohmann ordered_json tree recursively, while
 * JsonTextWriter builds the same text step by step from open, key, value and close calls. Both
 * share the string escaping and append_double, and both write empty containers as "{}" or "[]", so
 * their output agrees. A negative indent puts everything on one line with ", " between items;
 * otherwise each item starts a new line indented by indent times its depth.
 */
#include "pacore/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

void write_string(std::string& out, std::string_view text)
{
    // plain marks where the current run of unescaped bytes begins. Bytes from 0x20 up, including
    // UTF-8 sequences, are copied unchanged.
    out += '"';
    // Runs of characters that need no escape are copied at once.
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            }
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

void newline(std::string& out, int indent, int depth)
{
    out += '\n';
    out.append(static_cast<size_t>(indent) * static_cast<size_t>(depth), ' ');
}

void write_value(std::string& out, const nlohmann::ordered_json& value, int indent, int depth)
{
    using value_t = nlohmann::ordered_json::value_t;
    switch (value.type()) {
    case value_t::null:
    // Discarded and binary values have no JSON text and are written as null.
    case value_t::discarded: out += "null"; return;
    case value_t::boolean: out += value.get<bool>() ? "true" : "false"; return;
    case value_t::number_integer: out += std::to_string(value.get<std::int64_t>()); return;
    case value_t::number_unsigned: out += std::to_string(value.get<std::uint64_t>()); return;
    case value_t::number_float: append_double(out, value.get<double>()); return;
    case value_t::string: write_string(out, value.get_ref<const std::string&>()); return;
    case value_t::binary: out += "null"; return;
    case value_t::array:
    case value_t::object: break;
    }

    const bool is_object = value.is_object();
    if (value.empty()) {
        out += is_object ? "{}" : "[]";
        return;
    }
    out += is_object ? '{' : '[';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first)
            out += indent >= 0 ? "," : ", ";
        first = false;
        if (indent >= 0)
            newline(out, indent, depth + 1);
        if (is_object) {
            write_string(out, it.key());
            out += ": ";
        }
        write_value(out, *it, indent, depth + 1);
    }
    if (indent >= 0)
        newline(out, indent, depth);
    out += is_object ? '}' : ']';
}

} // namespace

void append_double(std::string& out, double value)
{
    // NaN and the infinities are written as bare words rather than numbers.
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }

    // Shortest-and-closest digits in scientific form, e.g. "-3.0000001192092896e-01".
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const char* const end = res.ptr;
    const char* e_pos = buf;
    while (e_pos < end && *e_pos != 'e')
        ++e_pos;
    int exponent = 0;
    // The '+' of the exponent is skipped because from_chars for integers accepts only a leading
    // '-'.
    std::from_chars(e_pos + 1 + (e_pos[1] == '+' ? 1 : 0), end, exponent);

    const char* mantissa = buf;
    if (*mantissa == '-') {
        out += '-';
        ++mantissa;
    }
    // A shortest round-trip double has at most 17 significant digits, so 32 is enough.
    char digits[32];
    size_t count = 0;
    for (const char* c = mantissa; c < e_pos; ++c)
        if (*c != '.')
            digits[count++] = *c;

    // Fixed notation is used for exponents from -4 to 15. Examples: 0.5 ("5e-01") becomes "0.5",
    // 100 ("1e+02") becomes "100.0", and 1e16 stays "1e+16".
    if (exponent >= -4 && exponent < 16) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out.append(digits, count);
        } else {
            const size_t int_len = static_cast<size_t>(exponent) + 1;
            if (count <= int_len) {
                out.append(digits, count);
                out.append(int_len - count, '0');
                out += ".0";
            } else {
                out.append(digits, int_len);
                out += '.';
                out.append(digits + int_len, count - int_len);
            }
        }
        return;
    }
    out += digits[0];
    if (count > 1) {
        out += '.';
        out.append(digits + 1, count - 1);
    }
    char exp_buf[16];
    // The exponent is written with at least two digits, so 1.5e-5 becomes "1.5e-05".
    std::snprintf(exp_buf, sizeof exp_buf, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += exp_buf;
}

std::string format_double(double value)
{
    std::string out;
    append_double(out, value);
    return out;
}

std::string write_json(const nlohmann::ordered_json& value, int indent)
{
    std::string out;
    write_value(out, value, indent, 0);
    return out;
}

// Strings come back without quotes and numbers as their bare text. Arrays, objects, booleans and
// null are written as single-line JSON.
QString value_text(const nlohmann::ordered_json& value)
{
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string&>());
    case nlohmann::ordered_json::value_t::number_integer:
        return QString::number(value.get<long long>());
    case nlohmann::ordered_json::value_t::number_unsigned:
        return QString::number(value.get<unsigned long long>());
    case nlohmann::ordered_json::value_t::number_float:
        return QString::fromStdString(format_double(value.get<double>()));
    default:
        return QString::fromStdString(write_json(value, -1));
    }
}


// Called before every item. An item directly after a key gets no separator, because key() already
// went through here. At top level, with no container open, nothing is added. _empty holds one flag
// per open container that stays true until that container receives its first item, and its size is
// the current depth.
void JsonTextWriter::element()
{
    if (_after_key) {
        _after_key = false;
        return;
    }
    if (_empty.empty())
        return;
    if (!_empty.back())
        _out += _indent >= 0 ? "," : ", ";
    _empty.back() = false;
    if (_indent >= 0)
        newline(_out, _indent, static_cast<int>(_empty.size()));
}

void JsonTextWriter::open(char bracket)
{
    element();
    _out += bracket;
    _empty.push_back(true);
}

// Must follow a matching open. The bracket passed is written as given and is not checked against
// the one that was opened.
void JsonTextWriter::close(char bracket)
{
    const bool empty = _empty.back();
    _empty.pop_back();
    if (empty) {
        // write_json writes an empty container as "{}" or "[]".
        _out += bracket;
        return;
    }
    if (_indent >= 0)
        newline(_out, _indent, static_cast<int>(_empty.size()));
    _out += bracket;
}

void JsonTextWriter::key(std::string_view name)
{
    element();
    write_string(_out, name);
    _out += ": ";
    // The flag makes the next value or open skip its separator and line break, keeping the value
    // on the key's line.
    _after_key = true;
}

void JsonTextWriter::value(double number)
{
    element();
    append_double(_out, number);
}

void JsonTextWriter::value(std::int64_t number)
{
    element();
    char buf[24];
    // The longest int64, "-9223372036854775808", has 20 characters, so 24 bytes are enough.
    const auto res = std::to_chars(buf, buf + sizeof buf, number);
    _out.append(buf, res.ptr);
}

void JsonTextWriter::value(bool flag)
{
    element();
    _out += flag ? "true" : "false";
}

void JsonTextWriter::value(std::string_view text)
{
    element();
    write_string(_out, text);
}

void JsonTextWriter::value(const QString& text)
{
    // The text is converted to UTF-8 and then escaped as bytes like any other string.
    const QByteArray utf8 = text.toUtf8();
    value(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}
