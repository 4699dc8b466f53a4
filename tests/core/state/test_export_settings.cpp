/*
 * Checks that StoredExportSettings reads a settings file the way the shared Args state does. A
 * table of file contents is loaded by both readers, and the document settings each one yields must
 * match. Further tests cover finding the file in the resource folder in portable mode, and modify
 * accepting or refusing each key and value pair on its own. Every case builds its own ArgsEnv, so
 * no case sees another case's files.
 */
#include "pacore/state/export_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "args_env.h"

#include "pacore/state/args.h"
#include "pacore/state/work_record.h"

namespace {

// Compares field by field so that a failure names the one setting that differs rather than the
// whole struct.
void expect_same(const DocumentSettings& a, const DocumentSettings& b)
{
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.site, b.site);
    EXPECT_EQ(a.overflow, b.overflow);
    EXPECT_EQ(a.swatch_ctp, b.swatch_ctp);
    EXPECT_EQ(a.ase_type, b.ase_type);
    EXPECT_EQ(a.grid_extns, b.grid_extns);
    EXPECT_EQ(a.white_ref, b.white_ref);
}

// One row of the table; label is passed to SCOPED_TRACE so a failure shows which file text caused
// it.
struct SettingsFileCase
{
    const char* label;
    const char* text; // settings.json of the store folder; nullptr: no file
    bool refused;     // the program refuses the whole file
};

// Rows cover an absent file, a file with every setting valid, a file whose values each fail their
// own check, and an empty grid suffix. The last three rows are whole-file refusals: a truncated
// JSON object, a missing version, and a version that is not this program's.
const SettingsFileCase settings_files[] = {
    {"no file", nullptr, false},
    {"every export setting",
     R"({"version": "v2.8.27-x2d3s3-pre", "lang": "default", "overflow": "repeat", "export_swatch_ctp": "lab",
         "export_ase_type": "spot", "export_grid_extns": " my/grid? ", "white_illuminant": 0,
         "white_observer": "1"})",
     false},
    {"values that fail their checks keep the defaults",
     R"({"version": "v2.8.27-x2d3s3-pre", "lang": "xx", "overflow": "wrap", "export_swatch_ctp": "RGB",
         "export_ase_type": 3, "white_illuminant": 20, "white_observer": -1})",
     false},
    {"empty grid suffix", R"({"version": "v2.8.27-x2d3s3-pre", "export_grid_extns": ""})", false},
    {"not JSON", "{\"version\": ", true},
    {"no version", R"({"export_swatch_ctp": "lab"})", true},
    {"another program's version", R"({"version": "v9.0.0-x9d9s9", "export_swatch_ctp": "lab"})", true},
};

} // namespace

// The converter must export exactly as the program would with the same settings file: the
// shared state reading the file is the reference.
TEST(ExportSettings, ReadAsTheSharedStateReadsThem)
{
    for (const SettingsFileCase& c : settings_files) {
        SCOPED_TRACE(c.label);
        ArgsEnv env;
        // An installed-language file exists before either reader runs, so both readers see the
        // same language folder.
        ArgsEnv::write(env.resources() + "/langs/zh.qm", "");
        if (c.text)
            ArgsEnv::write(env.store_file(), c.text);
        StoredExportSettings stored(env.resources());
        // With no settings.json in the resource folder, the path must resolve to the user-store
        // file.
        const QString path = stored_settings_path(env.resources());
        EXPECT_EQ(path, env.store_file());
        // load returns a message only when the whole file is refused; the message is streamed
        // after the check to help diagnose a failure.
        const std::optional<QString> problem = stored.load(path);
        EXPECT_EQ(problem.has_value(), c.refused) << (problem ? problem->toStdString() : "");
        // This check runs before Args is built, because Args moves a file it refuses to
        // settings_bak.json, as the settings file tests show.
        if (c.text) { // read, never moved or rewritten
            EXPECT_EQ(ArgsEnv::read(env.store_file()), QByteArray(c.text));
        }

        // Args reads the same file afterwards and is the reference. For refused rows both readers
        // must therefore fall back to the same defaults.
        Args args(env.resources());
        expect_same(stored.document_settings(), document_settings(args));
    }
}

// A resource-folder settings.json with store_loc true redirects the path to itself. Paths are
// compared in absolute form because the returned form may be relative.
TEST(ExportSettings, PortableModeReadsTheResourceFolder)
{
    ArgsEnv env;
    ArgsEnv::write(env.resources() + "/settings.json",
                   R"({"version": "v2.8.27-x2d3s3-pre", "store_loc": true, "export_ase_type": "global"})");
    const QString path = stored_settings_path(env.resources());
    EXPECT_EQ(QFileInfo(path).absoluteFilePath(), QDir(env.resources()).absoluteFilePath("settings.json"));
    StoredExportSettings stored(env.resources());
    // An empty optional means the file was accepted, so export_ase_type "global" must come from
    // the resource folder.
    EXPECT_FALSE(stored.load(path));
    EXPECT_EQ(stored.document_settings().ase_type, "global");
}

// Each modify call is checked alone, and a refused value leaves the last accepted one in place.
// The settings read at the end therefore show only the accepted values.
TEST(ExportSettings, ModifyChecksEachValue)
{
    ArgsEnv env;
    StoredExportSettings stored(env.resources());
    struct
    {
        const char* key;
        const char* value;
        bool taken;
    } const cases[] = {
        {"export_swatch_ctp", "cmyk", true}, {"export_swatch_ctp", "xyz", false},
        {"export_ase_type", "spot", true},   {"export_ase_type", "Spot", false},
        {"overflow", "cutoff", true},        {"overflow", "", false},
        {"white_illuminant", "19", true},    {"white_illuminant", "twenty", false},
        {"white_observer", "2", false},      {"export_grid_extns", "", true},
        {"font_size", "12", false}, // not an export setting
    };
    // The key and value are streamed so a failing row identifies itself.
    for (const auto& c : cases)
        EXPECT_EQ(stored.modify(c.key, c.value), c.taken) << c.key << " = " << c.value;
    const DocumentSettings settings = stored.document_settings();
    EXPECT_EQ(settings.swatch_ctp, "cmyk");
    EXPECT_EQ(settings.ase_type, "spot");
    EXPECT_EQ(settings.overflow, "cutoff");
    EXPECT_EQ(settings.grid_extns, "");
    // The observer value "2" was refused, so the observer stays at its default 0 and the expected
    // white reference is column 0 of illuminant row 19.
    EXPECT_EQ(settings.white_ref, global_white_ref[19][0]);
}
