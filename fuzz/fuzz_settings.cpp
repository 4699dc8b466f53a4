// The settings loader on arbitrary bytes as settings.json: it must never crash, a file it refuses
// is moved to settings_bak.json, and whatever it accepts writes a text that reads back the same.

#include <cstdint>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "pacore/state/args.h"

namespace {

struct FuzzEnv
{
    QTemporaryDir root;
    QString resources;
    QString store_file;

    FuzzEnv()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("HOME", root.filePath("home").toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        resources = root.filePath("res");
        QDir().mkpath(resources);
        Args first(resources, true); // creates the store folder
        store_file = first.usr_store + "/settings.json";
    }
};

FuzzEnv& env()
{
    static FuzzEnv instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnv& e = env();
    {
        QFile file(e.store_file);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    QFile::remove(e.store_file.left(e.store_file.size() - 5) + "_bak.json");
    QFile::remove(e.resources + "/settings.json"); // the mode marker of the previous run

    Args args(e.resources);
    const bool refused = args.load_settings_failed != 0;
    if (refused == QFile::exists(e.store_file)) // refused files are moved away, others stay
        std::abort();
    if (args.load_settings_failed < 0 || args.load_settings_failed > 3)
        std::abort();

    // What was accepted writes a text that loads back to the same settings. The text goes to the
    // store folder directly rather than through save_settings(), whose flush to disk would make
    // every run slow.
    const std::string text = args.settings_text(QStringLiteral("2026-01-01 00:00:00"));
    {
        QFile file(args.store_folder() + "/settings.json");
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    Args again(e.resources);
    if (again.load_settings_failed != 0 ||
        again.settings_text(QStringLiteral("2026-01-01 00:00:00")) != text)
        std::abort();
    return 0;
}
