/*
 * Checks the validators that turn loose JSON values or descriptor text into checked keys, file
 * names, digit strings, string lists, image paths with locations, set names and time pairs. Most
 * tests run a table of rows through one function and stream the input with each assertion, so a
 * new case is one new row. The image-descriptor fixture makes real files before each test, because
 * the checker looks at the file system.
 */
#include "pacore/check.h"

#include <gtest/gtest.h>

#include <limits>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using Json = nlohmann::ordered_json;

// Accepted keys must come back as the same text. The rows fix the grammar: one upper-case letter,
// symbol, space, F1 to F12 or named key, with at most one Shift, Ctrl or Alt prefix, and some
// pairings such as Ctrl+F1 or Alt+Up refused.
TEST(CheckKey, ValidAndInvalidNames)
{
    struct Case
    {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"R", true},           {"Shift+R", true},   {"Ctrl+Space", true},
        {"F12", true},         {"F1", true},        {"`", true},
        {"+", true},           {"Shift+ ", true},   {" ", true},
        {"~", true},           {"PgDown", true},    {"Alt+Del", true},
        {"Ctrl+Insert", true}, {"Alt+5", true},     {"r", false},
        {"Ctrl+F1", false},    {"Alt+Up", false},   {"Ctrl+Shift+S", false},
        {"Ctrl++", false},     {"F13", false},      {"F0", false},
        {"", false},           {"Shift+", false},   {"Shift+r", false},
        {"Meta+R", false},     {"ctrl+R", false},   {"Esc+R", false},
        {"Ctrl+Esc", false},   {"space", false},    {"\x7f", false},
        {"\t", false},         {"\xc3\xa9", false}, // é
    };
    for (const auto& c : cases) {
        const auto got = check_key(Json(c.name));
        EXPECT_EQ(got.has_value(), c.valid) << '"' << c.name << '"';
        if (got) {
            EXPECT_EQ(*got, QString::fromUtf8(c.name));
        }
    }
}

// Only JSON strings qualify; even an array or object holding the valid "R" gives no value.
TEST(CheckKey, ValuesThatAreNotTextGiveNoValue)
{
    for (const Json& value :
         {Json(5), Json(true), Json(nullptr), Json::array({"R"}), Json::object({{"R", 1}})})
        EXPECT_FALSE(check_key(value).has_value()) << value.dump();
}

// Characters outside ASCII letters, digits, space and the punctuation of the third row are
// dropped, path separators and UTF-8 bytes included, and the rest is trimmed. Other JSON values go
// in as their JSON text, so 12 gives "12" and null gives "null".
TEST(CheckFileName, KeepsSafeCharactersAndTrimsSpaces)
{
    const std::pair<Json, const char*> cases[] = {
        {"  My (set) #2!  ", "My (set) 2"},
        {"a/b\\c:d*e?f\"g<h>i|j", "abcdefghij"},
        {"[x]_y-z+1=2.3,4", "[x]_y-z+1=2.3,4"},
        {"Gr\xc3\xbcn \xe8\x89\xb2", "Grn"}, // letters outside ASCII are dropped
        {"\t tab \n", "tab"},
        {"#$%", ""},
        {12, "12"},
        {2.5, "2.5"},
        {nullptr, "null"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(check_file_name(value), QString(expected)) << value.dump();
}

// The second argument caps the length, with 0 or less meaning no cap, and the third lists the
// allowed digits. An empty text passes; a JSON integer is checked through its digits, while a
// float, a boolean or a minus sign fails.
TEST(CheckIsNum, LengthAndScope)
{
    EXPECT_TRUE(check_is_num("0101", 7, "01"));
    EXPECT_FALSE(check_is_num("0121", 7, "01"));
    EXPECT_TRUE(check_is_num("", 3));
    EXPECT_TRUE(check_is_num(""));
    EXPECT_FALSE(check_is_num("123", 2));
    EXPECT_TRUE(check_is_num("123", 3));
    EXPECT_TRUE(check_is_num("99999999999", 0));
    EXPECT_FALSE(check_is_num("12a"));
    EXPECT_FALSE(check_is_num("-1"));
    EXPECT_TRUE(check_is_num("1234", -1)); // a negative length sets no limit either
    EXPECT_TRUE(check_is_num(Json(8080), 5));
    EXPECT_FALSE(check_is_num(Json(1.5)));
    EXPECT_FALSE(check_is_num(Json(true)));
}

// Only a JSON array gives items; blank or "#"-only items are dropped and numbers become text.
TEST(CheckNonemptStrLst, SequencesOnly)
{
    EXPECT_EQ(check_nonempt_str_lst(Json::array({"Noto Sans", "  ", "#", "Mono (2)", 7})),
              QStringList({"Noto Sans", "Mono (2)", "7"}));
    EXPECT_TRUE(check_nonempt_str_lst(Json("Noto Sans")).isEmpty());
    EXPECT_TRUE(check_nonempt_str_lst(Json::object({{"a", "b"}})).isEmpty());
    EXPECT_TRUE(check_nonempt_str_lst(Json::array()).isEmpty());
    // Items that are no text do not become the words "null", "true" or "[1,2]".
    EXPECT_EQ(check_nonempt_str_lst(
                  Json::array({nullptr, "Noto Sans", true, Json::array({1, 2}), Json::object()})),
              QStringList({"Noto Sans"}));
}

// Each test gets its own temporary folder holding empty a.png, b.webp, c.PNG and d.gif, with png
// set to the full path of a.png; the files only need to exist.
class CheckImageDesc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"a.png", "b.webp", "c.PNG", "d.gif"}) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        png = dir.filePath("a.png");
    }

    QTemporaryDir dir;
    QString png;
};

// Items are separated by "::" and only items closed by one are read. The first item starting with
// "img" whose text after the first "=", trimmed, names an existing regular file ending in
// lower-case .png or .webp gives the path; text after a second "=" is ignored, and the key itself
// is not trimmed.
TEST_F(CheckImageDesc, FindsTheFirstExistingImage)
{
    const QString missing = dir.filePath("missing.png");
    const QString folder = dir.filePath("sub.png");
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub.png"));
    struct Case
    {
        QString desc;
        QString path;
    };
    const Case cases[] = {
        {"img=" + png, ""}, // no "::" at all
        {"img=" + png + "::", png},
        {"note::img = " + png + " ::x", png},
        {"img=" + missing + "::img=" + dir.filePath("b.webp"), dir.filePath("b.webp")},
        {"img=" + dir.filePath("c.PNG") + "::", ""}, // extensions are compared as written
        {"img=" + dir.filePath("d.gif") + "::", ""},
        {"img=" + folder + "::", ""},
        {"img=" + png + "=ignored::", png},
        {"image=" + png + "::", ""}, // "image" does not begin with "img"
        {"imgfile=" + png + "::", png},
        {"img" + png + "::", ""}, // no "="
        {" img=" + png + "::", ""},
        {"img=" + dir.path() + QChar(0) + "/a.png::", ""}, // no file name holds a NUL
    };
    for (const auto& c : cases) {
        const ImageDesc got = check_image_desc(c.desc);
        EXPECT_EQ(got.path, c.path) << c.desc.toStdString();
    }
}

// The first "loc=" item with five ";;"-separated parts gives one list per part, "N" giving a
// default location and "x,y" a point. A point outside 0..1 leaves its list empty, while an item
// with letters or no in-range point is passed over for the next. No item found gives five empty
// lists; a taken item with a malformed number gives no lists.
TEST_F(CheckImageDesc, ReadsLocations)
{
    using Lists = std::vector<std::vector<ImageLocation>>;
    const ImageLocation none;
    const Lists empty5(5);
    struct Case
    {
        QString locs;
        Lists expected;
    };
    const Case cases[] = {
        {"loc=0.5,0.5;;N;;0.1,0.9;;N;;N",
         {{QPointF(0.5, 0.5)}, {none}, {QPointF(0.1, 0.9)}, {none}, {none}}},
        // Empty parts are pieces of the wrong form: no lists at all.
        {"loc=0.5,0.5;;N;;0.1,0.9;0.2,0.2;;;;", {}},
        {"loc=1.5,0.5;;N;;0,1;;N;;N", {{}, {none}, {QPointF(0, 1)}, {none}, {none}}},
        {"loc=0.5,0.5;0.25,0.75;;;N;;N", empty5}, // four parts: not taken
        {"loc=0.1,0.1;;N;;N;;N::loc=0.5,0.5;;N;;N;;N;;N",
         {{QPointF(0.5, 0.5)}, {none}, {none}, {none}, {none}}},
        {"loc=1.5,1.5;;2,2;;3,3;;4,4;;5,5::loc=0.2,0.3;;N;;N;;N;;N",
         {{QPointF(0.2, 0.3)}, {none}, {none}, {none}, {none}}},
        {"loc=0.1,0.2;;N;;N;;N;;N::loc=0.3,0.4;;N;;N;;N;;N", // stops after the first found
         {{QPointF(0.1, 0.2)}, {none}, {none}, {none}, {none}}},
        {"loc=a,b;;N;;N;;N;;N::loc=0.5,0.5;;N;;N;;N;;N", // letters: item skipped
         {{QPointF(0.5, 0.5)}, {none}, {none}, {none}, {none}}},
        {"loc=0.1.2,0.5;;N;;N;;N;;N", {}},
        {"loc=.,0.5;;N;;N;;N;;N", {}},
        {"loc=0.5;;N;;N;;N;;N", {}},
        {"loc=0.5,0.5,0.5;;N;;N;;N;;N", {}},
        {"loc=NN;;N;;N;;N;;N", {}},
        {"loc= .5,1.;;N;;N;;N;;N ", {{QPointF(0.5, 1)}, {none}, {none}, {none}, {none}}},
        {"nothing", empty5},
    };
    for (const auto& c : cases) {
        const QString desc = "img=" + png + "::" + c.locs;
        const ImageDesc got = check_image_desc(desc);
        EXPECT_EQ(got.path, png) << desc.toStdString();
        EXPECT_EQ(got.locs, c.expected) << desc.toStdString();
    }
}

// Passing false skips the locations but keeps the path. Without an existing image nothing is read,
// and an empty descriptor gives an empty result.
TEST_F(CheckImageDesc, LocationsNeedAnImageAndTheFullParse)
{
    const QString locs = "loc=0.5,0.5;;N;;N;;N;;N";
    EXPECT_EQ(check_image_desc("img=" + png + "::" + locs, false), (ImageDesc{png, {}}));
    EXPECT_EQ(check_image_desc("img=" + dir.filePath("none.png") + "::" + locs),
              (ImageDesc{"", {}}));
    EXPECT_EQ(check_image_desc(""), (ImageDesc{"", {}}));
}

// Leading "Pallisto" words with their separators and a final number are stripped, so "Sea 7 Blue
// 8" keeps its inner 7 and "PallistoX" stays whole. When nothing is left, or the value is a
// number, the name is "Pallisto".
TEST(FmtName, StripsPrefixesAndTrailingNumbers)
{
    const std::pair<Json, const char*> cases[] = {
        {"Pallisto Set 12", "Set"},
        {"  Ocean-3: ", "Ocean"},
        {"2023", "Pallisto"},
        {"Pallisto", "Pallisto"},
        {"Pallisto: Pallisto-  Sky", "Sky"},
        {"Pallisto 42", "Pallisto"},
        {"PallistoX", "PallistoX"},
        {"Sea 7 Blue 8", "Sea 7 Blue"},
        {"", "Pallisto"},
        {"   ", "Pallisto"},
        {12, "Pallisto"},
        {nullptr, "null"},
        {"Gr\xc3\xbcn 1", "Gr\xc3\xbcn"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(fmt_name(value), QString::fromUtf8(expected)) << value.dump();
}

// A pair gives created and modified, a single number both, and extra entries are ignored. Each
// time is clamped to 0..now, with non-numbers, booleans and NaN as 0 and infinity as now; modified
// is then raised to at least created, so [5, 3] gives 5 twice and [2e9, 1] gives now twice.
TEST(FmtImTime, ShapesAndLimits)
{
    const double now = 1.7e9;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        Json value;
        double created;
        double modified;
    };
    const Case cases[] = {
        {Json::array({5, 3}), 5.0, 5.0},     {Json::array({3, 5}), 3.0, 5.0},
        {Json::array({-1, -1}), 0.0, 0.0},   {Json::array({2e9, 1}), now, now},
        {Json::array({1, 2e9}), 1.0, now},   {Json::array({1.5, 2.5, 9}), 1.5, 2.5},
        {Json::array({7}), 7.0, 7.0}, // modified 0 becomes the created time
        {Json::array(), 0.0, 0.0},           {Json(12), 12.0, 12.0},
        {Json("yesterday"), 0.0, 0.0},       {Json::array({"x", 4}), 0.0, 4.0},
        {Json::array({4, "x"}), 4.0, 4.0},   {Json::array({true, 3}), 0.0, 3.0},
        {Json::array({nan, inf}), 0.0, now}, {Json::object({{"a", 1}}), 0.0, 0.0},
        {Json(nullptr), 0.0, 0.0},
    };
    for (const auto& c : cases) {
        const auto [created, modified] = fmt_im_time(c.value, now);
        EXPECT_EQ(created, c.created) << c.value.dump();
        EXPECT_EQ(modified, c.modified) << c.value.dump();
    }
}

// Without a second argument the system clock is the limit, so only bounds are checked: 1e12 must
// come down to a current time.
TEST(FmtImTime, FutureTimesBecomeTheCurrentTime)
{
    const auto [created, modified] = fmt_im_time(Json::array({1e6, 1e12}));
    EXPECT_EQ(created, 1e6);
    EXPECT_GT(modified, 1.6e9);
    EXPECT_LT(modified, 1e12);
}

} // namespace
