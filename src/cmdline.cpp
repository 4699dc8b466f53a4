/*
 * Turns the words after the program name into a CommandLine in two passes. read_syntax first
 * splits them, through one table of short keys and long names, into options with their arguments
 * and positional words, and stops at the first syntax error. parse_command_line then applies the
 * options in command-line order through small checkers that store an accepted value in SysArgv and
 * quietly drop any other. "-h" and "-v" end the pass at once. help_text and version_text build the
 * printed texts and fill their placeholders from app_info and Args.
 */
#include "cmdline.h"

#include <vector>

#include <QFileInfo>

#include "pacore/state/app_info.h"
#include "pacore/state/args.h"

namespace {

// One row of the option table; both the short and the long lookups return a pointer into
// option_specs, so the key is what the later pass switches on.
struct OptionSpec
{
    char key; // the short name; long names that share it are synonyms
    const char* long_name;
    bool takes_argument;
};

// Several long names share a key ('o' for output and export, 'l' for lang and locale), so either
// spelling yields the same ParsedOption. A prefix still has to pick one row: "--l" matches both
// lang and locale and is reported as ambiguous, while "--lo" gives locale and "--la" gives lang.
constexpr OptionSpec option_specs[] = {
    {'h', "help", false},  {'v', "version", false}, {'t', "temporary", false},
    {'r', "reset", true},  {'i', "input", true},    {'o', "output", true},
    {'o', "export", true}, {'w', "window", true},   {'e', "sequence", true},
    {'l', "lang", true},   {'l', "locale", true},   {'p', "port", true},
};

// Options are kept in command-line order, so a later option of the same key replaces an earlier
// one; argument stays empty for options that take none.
struct ParsedOption
{
    char key;
    QString argument;
};

// A non-empty error means reading stopped there; parse_command_line then ignores the options and
// positional words.
struct Syntax
{
    std::vector<ParsedOption> options;
    QStringList positional;
    QString error;
};

// The option text as it may appear in a one-line message: control characters become "?".
QString printable(const QString& text)
{
    // Other_Control covers tab, newline and escape, so a crafted option name cannot break the
    // one-line message or send terminal codes; for example "--a<TAB>b" is shown as "--a?b".
    QString out = text;
    for (QChar& c : out) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return out;
}

// Every syntax error goes through here, so CommandLine::error always carries the program prefix.
QString message(const QString& text)
{
    return QStringLiteral("Pallisto: ") + text;
}

// Duplicate keys share takes_argument, so returning the first matching row is enough; a character
// outside the table, such as "-x", gives null.
const OptionSpec* find_short(QChar c)
{
    for (const OptionSpec& spec : option_specs) {
        if (c == QLatin1Char(spec.key))
            return &spec;
    }
    return nullptr;
}

// Long options match exactly or by a prefix shared with no other long name.
std::vector<const OptionSpec*> find_long(const QString& name)
{
    // An exact name returns at once, before any prefix rivals are counted. An empty name, as in
    // "--=x", is a prefix of every row and so comes back as ambiguous, listing all twelve long
    // names.
    std::vector<const OptionSpec*> found;
    for (const OptionSpec& spec : option_specs) {
        const QString long_name = QString::fromLatin1(spec.long_name);
        if (long_name == name)
            return {&spec};
        if (long_name.startsWith(name))
            found.push_back(&spec);
    }
    return found;
}

// Reads one "--name[=value]" word; may take the next word as the argument.
bool read_long(const QStringList& args, int& i, Syntax& syntax)
{
    // Only the first "=" splits, so "--input=a=b.zts" gives the name "input" and the argument
    // "a=b.zts".
    const QString body = args.at(i).mid(2);
    const int eq = body.indexOf(QLatin1Char('='));
    const QString name = eq < 0 ? body : body.left(eq);
    const std::vector<const OptionSpec*> found = find_long(name);
    if (found.empty()) {
        syntax.error = message(QStringLiteral("unrecognized option '--%1'").arg(printable(name)));
        return false;
    }
    if (found.size() > 1) {
        QStringList names;
        for (const OptionSpec* spec : found)
            names << QStringLiteral("--") + QString::fromLatin1(spec->long_name);
        syntax.error = message(QStringLiteral("option '--%1' is ambiguous (%2)")
                                   .arg(printable(name), names.join(QStringLiteral(", "))));
        return false;
    }
    const OptionSpec& spec = *found.front();
    const QString full_name = QStringLiteral("--") + QString::fromLatin1(spec.long_name);
    // A flag given any "=" is refused, even an empty one such as "--help=".
    if (!spec.takes_argument) {
        if (eq >= 0) {
            syntax.error = message(QStringLiteral("option '%1' takes no argument").arg(full_name));
            return false;
        }
        syntax.options.push_back({spec.key, QString()});
        return true;
    }
    // "--port=" yields an empty argument, which the later checkers drop without a message.
    if (eq >= 0) {
        syntax.options.push_back({spec.key, body.mid(eq + 1)});
        return true;
    }
    if (i + 1 >= args.size()) {
        syntax.error = message(QStringLiteral("option '%1' requires an argument").arg(full_name));
        return false;
    }
    // The next word is taken as it is, even when it looks like an option: "--lang -t" sets the
    // language to "-t" and leaves temporary mode off.
    syntax.options.push_back({spec.key, args.at(++i)});
    return true;
}

// Reads one "-abc" word of grouped short options; may take the next word as the argument.
bool read_short(const QStringList& args, int& i, Syntax& syntax)
{
    // Flags in a group run on until the first option that takes an argument; the rest of the word
    // is then that argument. "-tp5000" gives t and then p with "5000", and "-pt" gives p with the
    // argument "t".
    const QString word = args.at(i);
    for (int j = 1; j < word.size(); ++j) {
        const OptionSpec* spec = find_short(word.at(j));
        if (!spec) {
            // Name a whole character even when it needs two UTF-16 units.
            const int units = word.at(j).isHighSurrogate() && j + 1 < word.size() ? 2 : 1;
            syntax.error = message(
                QStringLiteral("unrecognized option '-%1'").arg(printable(word.mid(j, units))));
            return false;
        }
        if (!spec->takes_argument) {
            syntax.options.push_back({spec->key, QString()});
            continue;
        }
        if (j + 1 < word.size()) {
            syntax.options.push_back({spec->key, word.mid(j + 1)});
            return true;
        }
        // Only the last option of a group can wait for the next word; "-tp" as the final word
        // fails and names "-p".
        if (i + 1 >= args.size()) {
            syntax.error =
                message(QStringLiteral("option '-%1' requires an argument").arg(spec->key));
            return false;
        }
        syntax.options.push_back({spec->key, args.at(++i)});
        return true;
    }
    return true;
}

// Options end at the first word that does not start with "-", and a lone "-" counts as positional,
// so "file -t" leaves "-t" as a positional word. On error it returns early and positional stays
// empty.
Syntax read_syntax(const QStringList& args)
{
    Syntax syntax;
    int i = 0;
    for (; i < args.size(); ++i) {
        const QString& word = args.at(i);
        if (word == QLatin1String("--")) {
            // Skips the "--" itself, so it never shows up among the positional words.
            ++i;
            break;
        }
        if (!word.startsWith(QLatin1Char('-')) || word == QLatin1String("-"))
            break;
        const bool ok = word.startsWith(QLatin1String("--")) ? read_long(args, i, syntax)
                                                             : read_short(args, i, syntax);
        if (!ok)
            return syntax;
    }
    // i may equal args.size() here, giving an empty list.
    syntax.positional = args.mid(i);
    return syntax;
}

// Accepts only '0' to '9', so toInt later never sees a sign or spaces; the length cap also bounds
// the value, since three digits reach 999 and five reach 99999.
bool is_ascii_digits(const QString& text, int min_length, int max_length)
{
    if (text.size() < min_length || text.size() > max_length)
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// An empty path is refused before asking the file system; folders and missing paths are refused
// too.
bool is_existing_file(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The folder part must exist (a bare name has none) and the extension must match with its case.
bool is_output_path(const QString& path)
{
    // Only '/' is looked for, so "out.zts" is refused while "./out.zts" is accepted; for "/x.zts"
    // the folder is "/".
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    const QString dir = slash == 0 ? QStringLiteral("/") : path.left(slash);
    if (!QFileInfo(dir).isDir())
        return false;
    // The dot is searched in the whole path, so "/a.b/file" yields "b/file" and is refused.
    // Matching is case-sensitive: "x.ZTS" is refused.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    static const QStringList extensions = {"zts", "txt", "aco", "ase", "gpl", "xml"};
    return extensions.contains(path.mid(dot + 1));
}

// The name is compared and stored lower-cased, so "Settings" is stored as "settings"; synonyms are
// stored as they were written ("setting" stays "setting"). An unknown name leaves any earlier
// reset untouched.
void apply_reset(const QString& argument, SysArgv& sys_argv)
{
    static const QStringList names = {"settings", "setting", "layout", "geometry",
                                      "set",      "depot",   "work",   "all"};
    const QString name = argument.toLower();
    if (names.contains(name))
        sys_argv.reset = name;
}

// Accepts 0 to 999; nothing here checks the value against the seven dock bits.
void apply_window(const QString& argument, SysArgv& sys_argv)
{
    if (is_ascii_digits(argument, 1, 3))
        sys_argv.window = argument.toInt();
}

// Seven binary digits at most, the last one being the Result dock's bit 0.
void apply_sequence(const QString& argument, SysArgv& sys_argv)
{
    // Reads the digits as a binary number: "1010" gives 8 + 2 = 10, and "0000001" gives 1. Any
    // other character or an eighth digit drops the whole value. It writes the same window field as
    // "-w", so whichever of the two comes later wins.
    if (argument.isEmpty() || argument.size() > 7)
        return;
    int value = 0;
    for (QChar c : argument) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return;
        value = value * 2 + (c == QLatin1Char('1') ? 1 : 0);
    }
    sys_argv.window = value;
}

// Five digits let "99999" through the first test; the range test then refuses it, as well as "0"
// and "65536", and leaves port unset. A leading zero is fine: "08080" gives 8080.
void apply_port(const QString& argument, SysArgv& sys_argv)
{
    if (!is_ascii_digits(argument, 1, 5))
        return;
    const int value = argument.toInt();
    if (value >= 1 && value <= 65535)
        sys_argv.port = value;
}

// "zh" is accepted and "z" is not; a single character that needs two UTF-16 units is refused too.
void apply_lang(const QString& argument, SysArgv& sys_argv)
{
    // Counted in characters, not UTF-16 units.
    if (argument.toUcs4().size() >= 2)
        sys_argv.lang = argument;
}

} // namespace

// "-h" and "-v" return at their place in the list: "-v -h" gives Version, and the options after
// either are never applied.
CommandLine parse_command_line(const QStringList& args)
{
    CommandLine result;
    // The whole line is checked before any option is applied, so a bad word at the end leaves
    // sys_argv at its defaults.
    const Syntax syntax = read_syntax(args);
    if (!syntax.error.isEmpty()) {
        result.action = CommandAction::SyntaxError;
        result.error = syntax.error;
        return result;
    }
    SysArgv& sys_argv = result.sys_argv;
    for (const ParsedOption& option : syntax.options) {
        const QString& argument = option.argument;
        switch (option.key) {
        case 'h':
            result.action = CommandAction::Help;
            return result;
        case 'v':
            result.action = CommandAction::Version;
            return result;
        case 't':
            sys_argv.temporary = true;
            break;
        case 'r':
            apply_reset(argument, sys_argv);
            break;
        case 'i':
            if (is_existing_file(argument))
                sys_argv.input = argument;
            break;
        case 'o':
            if (is_output_path(argument))
                sys_argv.output = argument;
            break;
        case 'w':
            apply_window(argument, sys_argv);
            break;
        case 'e':
            apply_sequence(argument, sys_argv);
            break;
        case 'l':
            apply_lang(argument, sys_argv);
            break;
        case 'p':
            apply_port(argument, sys_argv);
            break;
        }
    }
    // A positional file is used only when no "-i" was accepted, and only the last positional word
    // is tried. With "-i missing.zts other.zts", the rejected "-i" lets other.zts be used if it
    // exists.
    if (!sys_argv.input && !syntax.positional.isEmpty() &&
        is_existing_file(syntax.positional.last()))
        sys_argv.input = syntax.positional.last();
    return result;
}

namespace {

// The help text after the banner, line by line; "@SITE@", "@AUTHOR@", "@RIGHTS_HEADING@" and
// "@RIGHTS@" stand for the information texts. Trailing spaces are part of the text.
constexpr const char* help_lines[] = {
    "",
    "INTRODUCTION:",
    "  Pallisto is a free and user-friendly color editor. It is designed to ",
    "  generate a set of harmonious colors from the color wheel or other places. ",
    "  You can share these colors with your friends, or apply them into your ",
    "  creative works.",
    "",
    "  See @SITE@ for more information.",
    "",
    "VERSION:",
    "  Pallisto @VERSION@ (@DATE@)",
    "",
    "AUTHOR:",
    "  @AUTHOR@",
    "",
    "USAGE:",
    "  Pallisto [OPTION]... [FILE]",
    "",
    "OPTION:",
    "  -h, --help        : display this help information.",
    "  -v, --version     : output the version information.",
    "  -t, --temporary   : open software in temporary mode without loading local ",
    "                      settings and history color results. It will discard all ",
    "                      changes on exit.",
    "  -r, --reset=NAME  : reset software functions, where NAME is \"settings\" (or ",
    "                      \"setting\"), \"layout\" (or \"geometry\"), \"set\", \"depot\", ",
    "                      \"work\" or \"all\".",
    "  -i, --input=FILE  : open the FILE in software on startup, where FILE is ",
    "                      the file path for input, such as a color set file (or ",
    "                      a color depot file) with extension \"zts\" (or \"ztc\").",
    "  -o, --output=FILE : export color results into the FILE on exit, where FILE ",
    "     (--export=FILE)  is the file path for output. Acceptable file extensions ",
    "                      include \"zts\", \"txt\", \"aco\", \"ase\", \"gpl\" and \"xml\". ",
    "                      (Both \"--output\" and \"--export\" are avaiable.)",
    "  -w, --window=NUM  : display or hide the seven dock windows in software, ",
    "                      where NUM is a decimal integer less than 128 (0 refers ",
    "                      to hide all windows, and 127 for display all, and 1 for ",
    "                      display Pallisto Result window only).",
    "  -e, --sequence=NUM: similar to \"-w\" and \"--window\", but NUM is in binary ",
    "                      type, i.e., 0000000 (or 0) refers to hide all ",
    "                      windows, and 1111111 for display all, and 0000001 ",
    "                      (or 1) for display Pallisto Result window only.",
    "  -l, --lang=LANG   : set display language, where LANG is \"zh\", \"en\", ",
    "     (--locale=LANG)  \"ja\", or other self-defined languages. (Both \"--lang\" ",
    "                      and \"--locale\" are avaiable.)",
    "  -p, --port=INDEX  : provide color result on local service, where INDEX is ",
    "                      the service port (less than 65536). Here, 0 stands for ",
    "                      not opening the service (by default).",
    "",
    "FILE:",
    "  The input tag \"-i\" or \"--input\" can be omitted and use command ",
    "  `Pallisto FILE` to open an existed file.",
    "  FILE is the file path for openning, such as color set file, color ",
    "  depot file or an image file with png, jpg, bmp extentions.",
    "",
    "CONSOLE OUTPUT:",
    "  The output information is printed on screen by default. The tag \"*\" ",
    "  indicates the index of selected color before closing the software. The sequence ",
    "  displayed in Pallisto Result window is 2, 1, 0, 3, 4, i.e., the first color in ",
    "  color list is the middle (main) color in Pallisto Result window.",
    "  The information is shown like below:",
    "  ------------------------------------",
    "  + # Name: Console Results",
    "  + # Rule: ...",
    "  + # Time: ...; ...",
    "  + # Index R       G       B       H         S         V         Hex Code",
    "  +   2     ...     ...     ...     ...       ...       ...       ...",
    "  +   1     ...     ...     ...     ...       ...       ...       ...",
    "  + * 0     ...     ...     ...     ...       ...       ...       ...",
    "  +   3     ...     ...     ...     ...       ...       ...       ...",
    "  +   4     ...     ...     ...     ...       ...       ...       ...",
    "  +",
    "  + # Full Colors",
    "  + ...   ...    ...    ...    ...",
    "  + ",
    "  + # Color Grid ...",
    "  + ...   ...    ...",
    "  + ...   ...    ...",
    "  . ...   ...    ...",
    "",
    "SERVER OUTPUT:",
    "  The output information is provided on local server (default off).",
    "  The information is shown like below:",
    "  ------------------------------------",
    "  ... rule index ... color set, name ... col ... color grid, name ...",
    "",
    "EXAMPLE:",
    "  $> Pallisto",
    "  $> Pallisto -h",
    "  $> Pallisto -t",
    "  $> Pallisto -l zh",
    "  $> Pallisto -i /path/to/myimage.png",
    "  $> Pallisto -i /path/to/mycolors.zts",
    "  $> Pallisto -o /path/to/mycolors.zts",
    "  $> Pallisto -r settings",
    "  $> Pallisto -w 0",
    "  $> ",
    "",
    "NOTICE:",
    "* Use command `Pallisto` without any option, and this software will ",
    "  automatically load previous settings and color results from history",
    "  files.",
    "",
    "@RIGHTS_HEADING@",
    "  @RIGHTS@",
};

} // namespace

QString help_text()
{
    // 1 + 34 + 10 + 34 + 1 characters: the banner is 80 columns wide with the name centred.
    const QString banner = QStringLiteral("+") + QString(34, QLatin1Char('-')) +
                           QStringLiteral(" Pallisto ") + QString(34, QLatin1Char('-')) +
                           QStringLiteral("+");
    // The leading "\n" gives the empty first line; the newline added after each table line and the
    // extra one at 550 give the trailing empty line.
    QString text = QStringLiteral("\n") + banner + QLatin1Char('\n');
    for (const char* line : help_lines)
        text += QString::fromUtf8(line) + QLatin1Char('\n');
    text += QLatin1Char('\n');
    // QString::replace replaces every occurrence, so a placeholder may be used on more than one
    // line.
    text.replace(QLatin1String("@SITE@"), QString::fromUtf8(app_info::main_site));
    text.replace(QLatin1String("@VERSION@"), Args::info_version_en);
    text.replace(QLatin1String("@DATE@"), Args::info_date_en);
    text.replace(QLatin1String("@AUTHOR@"), Args::info_author_en);
    text.replace(QLatin1String("@RIGHTS_HEADING@"), QString::fromUtf8(app_info::rights_heading));
    text.replace(QLatin1String("@RIGHTS@"), QString::fromUtf8(app_info::rights_notice));
    return text;
}

QString version_text()
{
    // The two newlines end the version line and add the empty line that follows it.
    return QStringLiteral("Pallisto %1 (%2)\n\n")
        .arg(Args::info_version_en, Args::info_date_en);
}
