#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// Reads JSON text front to back, one token at a time, without building a value: the lexer of the
// quick document reader. It takes exactly the text that nlohmann's parser takes and gives the same
// strings and numbers (a number without fraction and exponent is an integer, signed when negative,
// as nlohmann keeps it). Every reading function gives false on text that is not valid JSON and on
// the little valid text it leaves to the full parser: a byte-order mark, integers of more than 18
// digits, numbers that overflow or underflow a double, nesting deeper than `max_depth`. After a
// false the position is unspecified and the caller gives up.
class JsonPull
{
public:
    static constexpr int max_depth = 32;

    struct Number
    {
        enum class Kind { Integer, Unsigned, Float } kind = Kind::Unsigned;
        std::int64_t integer = 0;  // Kind::Integer (negative integers, and -0)
        std::uint64_t unsigned_value = 0; // Kind::Unsigned
        double real = 0.0;         // Kind::Float

        // As nlohmann's get<double>() gives it.
        double as_double() const
        {
            switch (kind) {
            case Kind::Integer: return static_cast<double>(integer);
            case Kind::Unsigned: return static_cast<double>(unsigned_value);
            default: return real;
            }
        }
        nlohmann::ordered_json json() const;
    };

    JsonPull(const char* begin, const char* end) : _p(begin), _end(end) {}

    // The first character of the next token (white space skipped), or 0 at the end of the text.
    char peek()
    {
        skip_space();
        return _p == _end ? '\0' : *_p;
    }
    // Takes `c` when it is the next token.
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++_p;
        return true;
    }
    // Inside an array or object after its opening bracket (or after the previous element): takes
    // the separating comma and sets `more`, or takes the closing bracket and clears it.
    bool next(char close, bool& first, bool& more);
    // An object's next key and its colon, after next() said there is one.
    bool key(std::string& out) { return string(out) && take(':'); }

    bool string(std::string& out);
    bool number(Number& out);
    // true or false.
    bool flag(bool& out);
    // Any value, checked and passed over.
    bool skip_value(int depth = 0);
    // Any value as nlohmann's parser would build it.
    bool value(nlohmann::ordered_json& out, int depth = 0);
    // Only white space is left.
    bool at_end()
    {
        skip_space();
        return _p == _end;
    }

    const char* position() const { return _p; }
    void rewind(const char* position) { _p = position; }

private:
    void skip_space()
    {
        while (_p != _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t'))
            ++_p;
    }
    bool literal(const char* word);
    bool hex4(unsigned& out);

    const char* _p;
    const char* _end;
};
