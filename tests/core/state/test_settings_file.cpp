/*
 * Tests how Args reads, checks, backs up and writes its settings file. Loading reports an outcome
 * code, moves refused files to settings_bak.json and keeps defaults for single bad values. The
 * reset constructor flag reads nothing, and the start language applies only when installed.
 * settings_text must match a hand-built string exactly; saving and reloading must reproduce it.
 * Portable mode keeps files in the resource folder, and a failed save must leave the previous file
 * whole.
 */
#include "pacore/state/args.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/resource.h>

#include <QDateTime>

#include "args_env.h"

namespace {

using Json = nlohmann::ordered_json;

// A fixed date lets two settings_text calls compare equal without depending on the clock.
const QString fixed_date = QStringLiteral("2026-01-02 03:04:05");

class SettingsFileTest : public ::testing::Test
{
protected:
    ArgsEnv env;

    // Args built with the reset flag reads no file, so this text is the settings file of pure
    // defaults.
    std::string defaults_text()
    {
        Args defaults(env.resources(), true);
        return defaults.settings_text(fixed_date);
    }
};

TEST_F(SettingsFileTest, LoadOutcomesAndBackups)
{
    // Per case: the expected load_settings_failed code, whether the file is moved to
    // settings_bak.json, and the font_size that results.
    struct Case
    {
        const char* what;
        QByteArray content;
        int code;
        bool backed_up;
        int font_size;
    };
    // Code 1 with a backup covers text that does not parse: a broken object, an empty file,
    // invalid UTF-8, a number too large, and 100000 levels of nesting. Valid JSON that is not an
    // object gives 0, with no backup and defaults kept. A missing version gives 3. A newer format
    // or a version that is not text gives 2. Unnumbered and format-1 versions are read, and of two
    // duplicate keys the later one wins.
    const Case cases[] = {
        {"broken", "{", 1, true, 12},
        {"empty file", "", 1, true, 12},
        {"invalid UTF-8", "{\"version\": \"v2.8.27-x2d3s3-pre\", \"lang\": \"\xff\"}", 1, true, 12},
        {"number overflow", "{\"version\": \"v2.8.27-x2d3s3-pre\", \"zoom_step\": 1e999}", 1, true,
         12},
        {"nested too deeply",
         "{\"r_prefix\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + ", \"font_size\": 20}",
         1, true, 12},
        {"empty object", "{}", 0, false, 12},
        {"array", "[1, 2]", 0, false, 12},
        {"text", "\"font_size\"", 0, false, 12},
        {"no version", "{\"font_size\": 20}", 3, true, 12},
        {"newer format", "{\"version\": \"v3.0.0-x3d3s3-pre\", \"font_size\": 20}", 2, true, 12},
        {"version not text", "{\"version\": 2, \"font_size\": 20}", 2, true, 12},
        {"old unnumbered", "{\"version\": \"v2.2.8-pre\", \"font_size\": 20}", 0, false, 20},
        {"format 1", "{\"font_size\": 19, \"version\": \"v2.5.0-x1d2s2-pre\"}", 0, false, 19},
        {"current", "{\"version\": \"v2.8.27-x2d3s3-pre\", \"font_size\": 20}", 0, false, 20},
        {"later entry wins", "{\"version\": \"v2.8.27-x2d3s3-pre\", \"font_size\": 20, "
                             "\"font_size\": 21}", 0, false, 21},
    };
    for (const Case& c : cases) {
        // Each case starts from a known "old backup", so the check can tell a replaced backup from
        // one left alone.
        QFile::remove(env.store() + "/settings_bak.json");
        ArgsEnv::write(env.store() + "/settings_bak.json", "old backup");
        ArgsEnv::write(env.store_file(), c.content);
        Args args(env.resources());
        EXPECT_EQ(args.load_settings_failed, c.code) << c.what;
        EXPECT_EQ(args.font_size, c.font_size) << c.what;
        // The settings file is gone exactly when it was moved to the backup, which then holds its
        // bytes unchanged.
        EXPECT_EQ(QFileInfo::exists(env.store_file()), !c.backed_up) << c.what;
        EXPECT_EQ(ArgsEnv::read(env.store() + "/settings_bak.json"),
                  c.backed_up ? c.content : QByteArray("old backup"))
            << c.what;
        // The geometry file lies in the store folder whatever the load outcome.
        EXPECT_EQ(args.geometry_args, env.store() + "/geometry.ini") << c.what;
    }
}

TEST_F(SettingsFileTest, AbsentFileLoadsNothingAndReportsNothing)
{
    Args args(env.resources());
    EXPECT_EQ(args.load_settings_failed, 0);
    // With no file, the loaded settings produce the same text as pure defaults.
    EXPECT_EQ(args.settings_text(fixed_date), defaults_text());
}

// Every bad value in the data file must fall back to its default, giving code 0 and defaults text,
// while the file itself stays in place.
TEST_F(SettingsFileTest, EveryKindOfBadValueKeepsItsDefault)
{
    QDir().mkpath(env.store());
    ASSERT_TRUE(QFile::copy(PALLISTO_TEST_DATA "/settings/bad_values.json", env.store_file()));
    Args args(env.resources());
    EXPECT_EQ(args.load_settings_failed, 0);
    EXPECT_EQ(args.settings_text(fixed_date), defaults_text());
    EXPECT_TRUE(args.stab_ucells.empty());
    EXPECT_TRUE(QFileInfo::exists(env.store_file())); // a valid file with bad values is no failure
}

// The reset flag ignores an existing valid file: font_size stays at 12, geometry_args stays empty
// and the file is not touched.
TEST_F(SettingsFileTest, ResetAllReadsNothing)
{
    ArgsEnv::write(env.store_file(), "{\"version\": \"v2.8.27-x2d3s3-pre\", \"font_size\": 20}");
    Args args(env.resources(), true);
    EXPECT_EQ(args.font_size, 12);
    EXPECT_TRUE(args.geometry_args.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(env.store_file()));
}

// Only ru and es are installed. The third argument is a start language: "xx" is not installed, so
// the file's "es" applies, while "ru" overrides the file. With the reset flag, an empty start
// language gives "default".
TEST_F(SettingsFileTest, StartLanguageAppliesOnlyWhenInstalled)
{
    ArgsEnv::write(env.resources() + "/langs/ru.qm", "");
    ArgsEnv::write(env.resources() + "/langs/es.qm", "");
    ArgsEnv::write(env.store_file(), "{\"version\": \"v2.8.27-x2d3s3-pre\", \"lang\": \"es\"}");
    EXPECT_EQ(Args(env.resources(), false, "xx").lang, "es");
    EXPECT_EQ(Args(env.resources(), false, "ru").lang, "ru");
    EXPECT_EQ(Args(env.resources(), true, "ru").lang, "ru");
    EXPECT_EQ(Args(env.resources(), true, "").lang, "default");
}

// The old format stores stab_ucells as [[five HSV triples, rule, name], number]. Old entries carry
// no times, so time reads as (-1, -1).
TEST_F(SettingsFileTest, LegacyDepotIsReadFromTheSettingsFile)
{
    ArgsEnv::write(env.store_file(),
                   "{\"version\": \"v2.2.8-pre\", \"stab_ucells\": [[[[0, 0.5, 0.5], [30, 0.5, 0.5], "
                   "[60, 0.5, 0.5], [90, 0.5, 0.5], [120, 1, 1]], \"triad\", \"Sea\"], 5]}");
    Args args(env.resources());
    ASSERT_EQ(args.stab_ucells.size(), 1u);
    EXPECT_EQ(args.stab_ucells[0].name, "Sea");
    EXPECT_EQ(args.stab_ucells[0].time, std::make_pair(-1.0, -1.0));
    EXPECT_EQ(args.stab_ucells[0].rule, "triad");
    EXPECT_EQ(args.stab_ucells[0].colors[1].hsv(), (Hsv{30.0f, 0.5f, 0.5f}));
    // The fifth triple (120, 1, 1) is full-saturation green, hex 00FF00.
    EXPECT_EQ(args.stab_ucells[0].colors[4].hec(), "00FF00");
}

// The file as a person would write it from the format's description: one line, ", " and ": ",
// table order, non-ASCII as is, shortest round-trip numbers.
TEST_F(SettingsFileTest, WrittenFileMatchesTheHandBuiltOne)
{
    // The prefixes include non-ASCII characters, quotes, a tab and a newline, which must appear
    // escaped or as-is in the written text.
    Args args(env.resources(), true);
    ASSERT_TRUE(args.modify_settings("lst_prefix", {"«", "; ", "»"}));
    // 0.1 + 0.2 is not 0.3 in double precision; its shortest round-trip form 0.30000000000000004
    // must appear in the text.
    ASSERT_TRUE(args.modify_settings("s_range", {0.1, Json(0.1 + 0.2)}));
    ASSERT_TRUE(args.modify_settings("rgb_prefix", {"(\"", "\t", "\n)"}));
    // Site and the two user folders are taken from args because they depend on the environment.
    // Every other value is a default except the three changed keys, and keys follow a fixed order.
    const std::string expected =
        "{\"version\": \"v2.8.27-x2d3s3-pre\", \"site\": \"" + args.info_main_site.toStdString() +
        "\", \"date\": \"2026-01-02 03:04:05\", "
        "\"usr_color\": \"" + args.usr_color.toStdString() + "\", "
        "\"usr_image\": \"" + args.usr_image.toStdString() + "\", "
        "\"store_loc\": false, \"hm_rule\": \"analogous\", \"overflow\": \"return\", "
        "\"lang\": \"default\", \"press_move\": true, \"color_sys\": 0, \"show_rgb\": true, "
        "\"show_hsv\": true, \"show_info_pts\": [3, 3, 3], \"h_range\": [0.0, 360.0], "
        "\"s_range\": [0.1, 0.30000000000000004], \"v_range\": [0.8, 1.0], \"wheel_ratio\": 0.8, "
        "\"volum_ratio\": 0.8, \"cubic_ratio\": 0.9, \"coset_ratio\": 0.8, \"rev_direct\": true, "
        "\"s_tag_radius\": 0.09, \"v_tag_radius\": 0.09, \"zoom_step\": 1.1, \"move_step\": 5, "
        "\"rand_num\": 10000, \"circle_dist\": 12, \"positive_wid\": 3, \"negative_wid\": 3, "
        "\"wheel_ed_wid\": 3, \"positive_color\": [255, 255, 255], "
        "\"negative_color\": [59, 59, 59], \"wheel_ed_color\": [64, 64, 64], \"stab_column\": 3, "
        "\"max_history_files\": 10, \"max_history_steps\": 20, \"export_grid_extns\": \"_Grid\", "
        "\"export_swatch_ctp\": \"rgb\", \"r_prefix\": [\"\", \"\"], "
        "\"rgb_prefix\": [\"(\\\"\", \"\\t\", \"\\n)\"], \"hec_prefix\": [\"'#\", \"'\"], "
        "\"lst_prefix\": [\"«\", \"; \", \"»\"], \"win_on_top\": false, \"font_size\": 12, "
        "\"font_weight\": 6, \"font_family\": [\"LXGW WenKai\"], \"bakgd_id\": 0, \"style_id\": 4, "
        "\"white_illuminant\": 5, \"white_observer\": 0, \"export_ase_type\": \"process\", "
        "\"vision_sim\": \"normal\", \"vision_severity\": 100, "
        "\"shortcut_keymaps\": [[\"F1\", \"Alt+H\"], [\"F2\", \"Alt+U\"], [\"F3\", \"Alt+B\"], "
        "[\"`\", \"Alt+T\"], [\"Esc\"], [\"Alt+Q\"], [\"Ctrl+O\", \"Alt+O\"], "
        "[\"Ctrl+S\", \"Alt+S\"], [\"Ctrl+I\", \"Alt+I\"], [\"Ctrl+E\", \"Alt+E\"], "
        "[\"Ctrl+W\", \"Alt+C\"], [\"Ctrl+G\", \"Alt+L\"], [\"Ctrl+B\", \"Alt+D\"], "
        "[\"Ctrl+D\", \"Alt+A\"], [\"R\"], [\"H\"], [\"X\"], [\"Shift+R\"], [\"Shift+H\"], "
        "[\"Shift+X\"], [\"Ctrl+R\"], [\"Ctrl+H\"], [\"Ctrl+X\"], [\"1\", \"6\"], [\"2\", \"7\"], "
        "[\"3\", \"8\"], [\"4\", \"9\"], [\"5\", \"0\"], [\"Up\"], [\"Down\"], [\"Left\"], "
        "[\"Right\"], [\"=\", \"+\", \"*\"], [\"-\", \"_\", \"/\"], [\"Home\"], [\"End\"], "
        "[\"PgUp\"], [\"PgDown\"], [\"Insert\", \"I\"], [\"Del\"], [\"D\"], [\"F\"], "
        "[\"Tab\", \"S\"], [\"Space\", \"Ctrl+Space\"], [\"Shift+Tab\"], [\"Ctrl+C\"], "
        "[\"Ctrl+V\"], [\"Ctrl+Z\", \"U\"], [\"Ctrl+T\"], [\"Ctrl+A\"], [\"F4\", \"Alt+Z\"], "
        "[\"Ctrl+Tab\"], [\"F5\"], [\"F6\"], [\"F7\"], [\"F8\"], [\"Shift+Z\", \"Z\"], [\"Ctrl+P\"]]}";
    EXPECT_EQ(args.settings_text(fixed_date), expected);

    // The saved file is that text with the time of saving.
    ASSERT_TRUE(args.save_settings());
    const QByteArray written = ArgsEnv::read(env.store_file());
    const Json doc = Json::parse(written.toStdString());
    const QString date = QString::fromStdString(doc["date"].get<std::string>());
    EXPECT_TRUE(QDateTime::fromString(date, "yyyy-MM-dd HH:mm:ss").isValid());
    EXPECT_EQ(written.toStdString(), args.settings_text(date));
    // And the small file in the resource folder records the mode and the language.
    EXPECT_EQ(ArgsEnv::read(env.resources() + "/settings.json"),
              QByteArray("{\"store_loc\": false, \"lang\": \"default\"}"));
}

TEST_F(SettingsFileTest, SaveThenLoadGivesTheSameSettings)
{
    // The ja.qm file makes "ja" an installed language, so the lang change survives the round trip.
    ArgsEnv::write(env.resources() + "/langs/ja.qm", "");
    Args first(env.resources(), true);
    const std::pair<const char*, Json> changes[] = {
        {"usr_image", env.root().toStdString()},
        {"hm_rule", "pentad"},
        {"overflow", "cutoff"},
        {"lang", "ja"},
        {"press_move", false},
        {"color_sys", 3},
        {"show_info_pts", {0, 1, 2}},
        {"h_range", {12.25, 300}},
        {"s_range", {0.1, Json(0.1 + 0.2)}},
        {"wheel_ratio", 1.0 / 3.0},
        {"zoom_step", 9.99},
        {"rand_num", 1000000000},
        {"positive_color", {1, 2, 3}},
        {"stab_column", 11},
        {"export_grid_extns", ""},
        {"r_prefix", {"«", "»"}},
        {"lst_prefix", {"[\n", ",\t", "]"}},
        {"font_family", {"Noto Sans", "Fira Sans"}},
        {"white_illuminant", 19},
        {"export_ase_type", "global"},
        {"vision_sim", "tritan"},
        {"vision_severity", 35},
    };
    for (const auto& [key, value] : changes)
        ASSERT_TRUE(first.modify_settings(key, value)) << key;
    // Keymap entry 0 is cleared and entry 14 replaced, so an empty binding and a changed one are
    // both round-tripped.
    Json keymap = keymap_to_json(first.shortcut_keymaps);
    keymap[0] = Json::array();
    keymap[14] = {"Shift+Space", "~"};
    ASSERT_TRUE(first.modify_settings("shortcut_keymaps", keymap));
    ASSERT_TRUE(first.save_settings());

    // The second Args reads the saved file; its text, the exact double 1/3 and its keymaps must
    // equal the first Args'.
    Args second(env.resources());
    EXPECT_EQ(second.load_settings_failed, 0);
    EXPECT_EQ(second.settings_text(fixed_date), first.settings_text(fixed_date));
    EXPECT_EQ(second.wheel_ratio, 1.0 / 3.0);
    EXPECT_EQ(second.shortcut_keymaps, first.shortcut_keymaps);
    EXPECT_EQ(second.dep_rtp, 1);
}

TEST_F(SettingsFileTest, PortableModeKeepsEverythingInTheResourceFolder)
{
    // A text "false" is true: the mode is on.
    ArgsEnv::write(env.resources() + "/settings.json",
                   "{\"version\": \"v2.8.27-x2d3s3-pre\", \"store_loc\": \"false\", \"font_size\": 20}");
    Args args(env.resources());
    EXPECT_TRUE(args.store_loc);
    EXPECT_EQ(args.font_size, 20);
    // In portable mode the store folder, MyColors and samples all lie in the resource folder, and
    // both user folders exist as directories after loading.
    EXPECT_EQ(args.store_folder(), env.resources());
    EXPECT_EQ(args.usr_color, env.resources() + "/MyColors");
    EXPECT_EQ(args.usr_image, env.resources() + "/samples");
    EXPECT_TRUE(QFileInfo(args.usr_color).isDir());
    EXPECT_TRUE(QFileInfo(args.usr_image).isDir());
    EXPECT_EQ(args.geometry_args, env.resources() + "/geometry.ini");

    // The save goes to the resource folder only, and a reload keeps the mode and font size with
    // code 0.
    ASSERT_TRUE(args.save_settings());
    EXPECT_FALSE(QFileInfo::exists(env.store_file()));
    Args again(env.resources());
    EXPECT_TRUE(again.store_loc);
    EXPECT_EQ(again.font_size, 20);
    EXPECT_EQ(again.load_settings_failed, 0);
}

TEST_F(SettingsFileTest, FailedPortableSaveFallsBackToTheUserStoreForTheRun)
{
    ArgsEnv::write(env.resources() + "/settings.json",
                   "{\"version\": \"v2.8.27-x2d3s3-pre\", \"store_loc\": true}");
    Args args(env.resources());
    ASSERT_TRUE(args.store_loc);
    // A folder where the file should be makes every write there fail.
    QFile::remove(env.resources() + "/settings.json");
    QDir().mkpath(env.resources() + "/settings.json");
    EXPECT_FALSE(args.save_settings());
    EXPECT_FALSE(args.store_loc);
    EXPECT_FALSE(QFileInfo::exists(env.store_file()));
    // The next save of the run goes to the user store.
    EXPECT_TRUE(QFileInfo(env.resources() + "/settings.json").isDir());
    // The next save writes the user-store file instead.
    args.save_settings();
    EXPECT_TRUE(QFileInfo(env.store_file()).isFile());
}

TEST_F(SettingsFileTest, FailedSaveLeavesThePreviousFileWhole)
{
    Args args(env.resources(), true);
    ASSERT_TRUE(args.save_settings());
    const QByteArray before = ArgsEnv::read(env.store_file());
    // The font size change makes the new text differ from the saved one, so a partial write would
    // show in the file.
    args.modify_settings("font_size", 30);

    // A file size limit below the file's size makes the write itself fail half-way.
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // SIGXFSZ is ignored so the write over 64 bytes returns an error rather than ending the test
    // process; both the limit and the handler are restored before any check.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = args.save_settings();
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ArgsEnv::read(env.store_file()), before);
    // The old bytes must be intact and the store folder must hold only settings.json, with no
    // leftover file from the failed write.
    EXPECT_EQ(QDir(env.store()).entryList(QDir::Files), QStringList({"settings.json"}));
}

} // namespace
