#pragma once

#include <optional>

#include <QString>
#include <QStringList>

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

// What the command line asks for: start the program, print the help or the version text, or
// stop on a syntax error.
enum class CommandAction
{
    Start,
    Help,
    Version,
    SyntaxError,
};

struct CommandLine
{
    CommandAction action = CommandAction::Start;
    SysArgv sys_argv;
    QString error; // for SyntaxError: one line naming the offending option
};

// Reads the arguments that follow the program name. Short options group ("-th") and take their
// argument attached ("-p5000") or as the next word; long options take it after "=" or as the next
// word and may be shortened to any unique prefix; the options end at "--" or at the first word
// that is not an option. The whole line is checked for syntax before any option takes effect;
// values an option does not accept are ignored without a message. Looks at the file system to
// accept the input and output paths, and changes nothing.
CommandLine parse_command_line(const QStringList& args);

// The help output, from its leading empty line to its trailing one; every line ends in "\n".
QString help_text();

// "Pallisto v2.8.27-x2d3s3-pre (June 25, 2023)" followed by an empty line.
QString version_text();
