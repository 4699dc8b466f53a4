#pragma once

#include <QObject>

// The widget tests share one executable. Each test class registers itself under the name of its
// file; the executable's first argument names the class to run, so every class still runs in a
// process of its own, as CTest starts it.
namespace gui_test {

struct Entry
{
    const char* name;
    bool needs_widgets; // a QApplication, or only a QCoreApplication
    QObject* (*make)();
};

bool add(const Entry& entry);

} // namespace gui_test

#define PALLISTO_GUI_TEST_ENTRY(name, Class, widgets)                                            \
    namespace {                                                                                \
    const bool registered_##Class = gui_test::add({name, widgets, []() -> QObject* { return new Class; }}); \
    }

// Run by `gui_tests <name>` with a QApplication, as QTEST_MAIN would.
#define PALLISTO_GUI_TEST(name, Class) PALLISTO_GUI_TEST_ENTRY(name, Class, true)
// Run with a QCoreApplication only, as QTEST_GUILESS_MAIN would.
#define PALLISTO_GUILESS_TEST(name, Class) PALLISTO_GUI_TEST_ENTRY(name, Class, false)
