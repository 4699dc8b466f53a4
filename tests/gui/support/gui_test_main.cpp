/*
 * Runs one registered widget test class per process. Registration fills a list during static
 * initialisation. main picks the entry named by the first argument, builds the application object
 * that entry asks for, and hands Qt Test the remaining arguments. A missing or unknown name prints
 * every registered name and exits with 2.
 */
#include "support/gui_test.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <QApplication>
#include <QtTest>

namespace {

std::vector<gui_test::Entry>& entries()
{
    // A function-local static exists before any registering initialiser in another file calls add,
    // whatever order those initialisers run in.
    static std::vector<gui_test::Entry> all; // built during static initialisation
    return all;
}

const gui_test::Entry* find(const char* name)
{
    for (const gui_test::Entry& entry : entries())
        if (std::strcmp(entry.name, name) == 0)
            return &entry;
    return nullptr;
}

} // namespace

bool gui_test::add(const Entry& entry)
{
    entries().push_back(entry);
    return true;
}

// gui_tests NAME [Qt Test options]: runs the test class NAME.
int main(int argc, char** argv)
{
    const gui_test::Entry* entry = argc > 1 ? find(argv[1]) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "usage: %s NAME [Qt Test options]; the names:\n", argv[0]);
        for (const gui_test::Entry& each : entries())
            std::fprintf(stderr, "  %s\n", each.name);
        return 2;
    }
    // What Qt Test sees: the program and the options after the name.
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    int count = static_cast<int>(args.size());
    // Qt's argv stays null-terminated, while count leaves the terminator out.
    args.push_back(nullptr);

    std::unique_ptr<QCoreApplication> app;
    if (entry->needs_widgets) {
        app = std::make_unique<QApplication>(count, args.data());
        app->setAttribute(Qt::AA_Use96Dpi, true);
    } else {
        app = std::make_unique<QCoreApplication>(count, args.data());
    }
    const std::unique_ptr<QObject> test(entry->make());
    return QTest::qExec(test.get(), count, args.data());
}
