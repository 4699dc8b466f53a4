#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include <nlohmann/json.hpp>

// The one JSON writer of the program, for the settings file and every document. nlohmann keeps
// the key order and does the reading; its own number output is not used because it does not
// always give the shortest-and-closest digits, which stored files rely on to read back exactly.
//
// Keys keep their order, text outside ASCII is written as it is, and a double is written in its
// shortest round-trip form (0.30000001192092896, 1.0, 1e-07). With indent >= 0 every element goes
// on its own line indented by that many spaces per level; with indent < 0 the value is written on
// one line with ", " between elements and ": " after keys.
std::string write_json(const nlohmann::ordered_json& value, int indent = 4);

// Writes JSON text element by element, without building a value first, in exactly the layout of
// write_json with the same indent: for documents of thousands of sets, where the value itself
// would cost more than the text. Containers are opened and closed in order; inside an object every
// element is preceded by key().
class JsonTextWriter
{
public:
    explicit JsonTextWriter(std::string& out, int indent = 4) : _out(out), _indent(indent) {}

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }
    void key(std::string_view name);

    void value(double number);
    void value(std::int64_t number);
    void value(int number) { value(static_cast<std::int64_t>(number)); }
    void value(bool flag);
    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    // A QString as its UTF-8 text.
    void value(const QString& text);

private:
    void element();
    void open(char bracket);
    void close(char bracket);

    std::string& _out;
    int _indent;
    std::vector<bool> _empty; // per open container: nothing written in it yet
    bool _after_key = false;
};

// A double in its shortest round-trip form: fixed notation for decimal exponents -4 to 15 with
// ".0" after whole numbers, otherwise exponent notation such as 1e-07 or 1.5e+300. NaN and the
// infinities are written NaN, Infinity and -Infinity.
std::string format_double(double value);

// The same appended to `out`.
void append_double(std::string& out, double value);

// The text of any value: a string as it stands, a number in its shortest round-trip form ("3",
// "2.5"), true/false/null as written in JSON and a sequence or map as its one-line JSON text.
QString value_text(const nlohmann::ordered_json& value);
