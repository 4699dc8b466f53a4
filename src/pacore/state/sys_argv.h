#pragma once

#include <optional>

#include <QString>

// The start options of one run, read from the command line. Every field keeps its default unless
// an accepted option changes it.
struct SysArgv
{
    bool temporary = false;        // start from defaults, read and write no stored state
    QString reset;                 // "" or "settings", "setting", "layout", "geometry", "set",
                                   // "depot", "work", "all"
    std::optional<QString> input;  // an existing regular file to open once the window is built
    std::optional<QString> output; // the file the current set is exported to on exit
    int window = -1;               // dock visibility mask (bits 0-6), -1 keeps the stored layout
    QString lang;                  // requested display language id, "" for the stored one
    std::optional<int> port;       // local service port 1..65535, no value for no service

    bool operator==(const SysArgv& other) const;
};
