/*
 * Checks the JSON writer. format_double prints the shortest text that reads back to the same
 * double, keeps ".0" on integral values, and spells NaN and infinities as words. write_json lays
 * out an ordered_json document either indented or on one line, and the text it writes must parse
 * back to equal values.
 */
#include "pacore/json_writer.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct NumberCase
{
    double value;
    const char* text;
};

// Integral values keep a ".0" up to 1e+16, where the exponent form starts. Small values switch to
// an exponent with at least two digits below 0.0001.
TEST(JsonWriter, DoublesInShortestRoundTripForm)
{
    const NumberCase cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0, "1.0"},
        {0.1, "0.1"},
        {1e-07, "1e-07"},
        {1e+16, "1e+16"},
        {1000000000000000.0, "1000000000000000.0"},
        {999999999999999.0, "999999999999999.0"},
        {1600000000.0, "1600000000.0"},
        {-30.0, "-30.0"},
        {4503599627370496.0, "4503599627370496.0"},
        {1.2345678901234568e+17, "1.2345678901234568e+17"},
        {1.5e+300, "1.5e+300"},
        {5e-324, "5e-324"},
        {0.0001, "0.0001"},
        {1e-05, "1e-05"},
        {-2.5, "-2.5"},
        // Widened floats: the closest of the shortest digits, where nlohmann prints ...813.
        {static_cast<double>(0.3f), "0.30000001192092896"},
        {static_cast<double>(0.7907f), "0.7907000184059143"},
        {static_cast<double>(209.88235f), "209.88235473632812"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_double(c.value), c.text) << c.text;
}

TEST(JsonWriter, IndentedAndOneLineLayouts)
{
    // ordered_json keeps insertion order, so "zeta" is written before "alpha".
    nlohmann::ordered_json doc;
    doc["zeta"] = {1, 2.5, "Grün \"q\"\n"};
    doc["alpha"] = nlohmann::ordered_json::object();
    doc["list"] = nlohmann::ordered_json::array();
    doc["flag"] = true;
    doc["none"] = nullptr;

    // Empty containers stay as {} and [] even in the indented layout; non-ASCII text is written
    // raw while quotes and newlines are escaped.
    EXPECT_EQ(write_json(doc, 4), "{\n"
                                  "    \"zeta\": [\n"
                                  "        1,\n"
                                  "        2.5,\n"
                                  "        \"Grün \\\"q\\\"\\n\"\n"
                                  "    ],\n"
                                  "    \"alpha\": {},\n"
                                  "    \"list\": [],\n"
                                  "    \"flag\": true,\n"
                                  "    \"none\": null\n"
                                  "}");
    // An indent of -1 gives one line with a space after every comma and colon.
    EXPECT_EQ(write_json(doc, -1), "{\"zeta\": [1, 2.5, \"Grün \\\"q\\\"\\n\"], \"alpha\": {}, "
                                   "\"list\": [], \"flag\": true, \"none\": null}");
}

TEST(JsonWriter, WrittenTextReadsBackToTheSameValues)
{
    // A widened float and a control character must come back bit for bit and byte for byte through
    // the library's own parser.
    nlohmann::ordered_json doc = {{"h", static_cast<double>(359.99f)}, {"ctl", "\x01"}};
    const auto back = nlohmann::ordered_json::parse(write_json(doc));
    EXPECT_EQ(back["h"].get<double>(), static_cast<double>(359.99f));
    EXPECT_EQ(back["ctl"].get<std::string>(), "\x01");
}

} // namespace
