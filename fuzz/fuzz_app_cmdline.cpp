// Feeds arbitrary argument vectors to the command-line parser: the input bytes split at NUL are
// the words after the program name, read as UTF-8. Checks the invariants of every outcome.

#include <cstddef>
#include <cstdint>

#include <QString>
#include <QStringList>

#include "cmdline.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QStringList args;
    size_t start = 0;
    for (size_t i = 0; i <= size && args.size() < 64; ++i) {
        if (i == size || data[i] == 0) {
            args << QString::fromUtf8(reinterpret_cast<const char*>(data + start),
                                      static_cast<int>(i - start));
            start = i + 1;
        }
    }

    const CommandLine result = parse_command_line(args);
    const SysArgv& a = result.sys_argv;
    if (result.action == CommandAction::SyntaxError) {
        check(!result.error.isEmpty());
        check(!result.error.contains(QLatin1Char('\n')) &&
              !result.error.contains(QLatin1Char('\r')));
        check(a == SysArgv());
        return 0;
    }
    check(result.error.isEmpty());
    check(a.window >= -1 && a.window <= 999);
    check(!a.port || (*a.port >= 1 && *a.port <= 65535));
    static const QStringList resets = {"",    "settings", "setting", "layout", "geometry",
                                       "set", "depot",    "work",    "all"};
    check(resets.contains(a.reset));
    check(a.lang.isEmpty() || a.lang.toUcs4().size() >= 2);
    check(!a.input || !a.input->isEmpty());
    check(!a.output || a.output->contains(QLatin1Char('/')));
    return 0;
}
