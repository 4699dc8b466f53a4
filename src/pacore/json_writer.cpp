#include "pacore/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

void write_string(std::string& out, const std::string& text)
{
    out += '"';
    for (unsigned char c : text) {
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
            } else {
                out += static_cast<char>(c);
            }
        }
    }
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
    case value_t::discarded: out += "null"; return;
    case value_t::boolean: out += value.get<bool>() ? "true" : "false"; return;
    case value_t::number_integer: out += std::to_string(value.get<std::int64_t>()); return;
    case value_t::number_unsigned: out += std::to_string(value.get<std::uint64_t>()); return;
    case value_t::number_float: out += format_double(value.get<double>()); return;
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

std::string format_double(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";

    // Shortest-and-closest digits in scientific form, e.g. "-3.0000001192092896e-01".
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    const size_t e_pos = sci.find('e');
    std::string mantissa = sci.substr(0, e_pos);
    const int exponent = std::atoi(sci.c_str() + e_pos + 1);

    std::string sign;
    if (!mantissa.empty() && mantissa[0] == '-') {
        sign = "-";
        mantissa.erase(0, 1);
    }
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;

    std::string out = sign;
    if (exponent >= -4 && exponent < 16) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const size_t int_len = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= int_len) {
                out += digits;
                out.append(int_len - digits.size(), '0');
                out += ".0";
            } else {
                out += digits.substr(0, int_len);
                out += '.';
                out += digits.substr(int_len);
            }
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    char exp_buf[16];
    std::snprintf(exp_buf, sizeof exp_buf, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += exp_buf;
    return out;
}

std::string write_json(const nlohmann::ordered_json& value, int indent)
{
    std::string out;
    write_value(out, value, indent, 0);
    return out;
}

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

