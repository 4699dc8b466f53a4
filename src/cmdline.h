#pragma once

#include <QString>
#include <QStringList>

#include "pacore/state/sys_argv.h"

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
