/*
 * Checks json_nesting_within, which counts bracket depth only outside JSON strings, honours
 * escapes, ignores closers that have no opener and compares the deepest level against a limit.
 * Without a limit argument it uses json_nesting_limit.
 */
#include "pacore/json_depth.h"

#include <gtest/gtest.h>

TEST(JsonDepth, CountsOnlyBracketsOutsideStrings)
{
    struct Case
    {
        QByteArray text;
        int limit;
        bool within;
    };
    const Case cases[] = {
        {"", 0, true},
        {"1", 0, true},
        {"[]", 0, false},
        {"[[]]", 2, true},
        {"[[[]]]", 2, false},
        {"{\"a\": {\"b\": [1]}}", 3, true},
        {"{\"a\": {\"b\": [1]}}", 2, false},
        {"[[], [], []]", 1, false},
        {"[[], [], []]", 2, true},
        {"\"[[[[[[\"", 1, true},
        {"[\"\\\"[[[[\"]", 1, true},      // an escaped quote does not end the string
        {"[\"\\\\\", [[[]]]]", 3, false}, // an escaped backslash does
        {"]]]]]][[", 2, true},            // stray closers do not lend depth
        {"[\"unterminated \\", 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(json_nesting_within(c.text, c.limit), c.within) << c.text.constData();
    EXPECT_FALSE(json_nesting_within(QByteArray(100000, '[') + "\"key\": 1"));
    // Exactly json_nesting_limit levels still pass, so the limit itself is allowed.
    EXPECT_TRUE(json_nesting_within(QByteArray(json_nesting_limit, '[') +
                                    QByteArray(json_nesting_limit, ']')));
}
