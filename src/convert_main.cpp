// pallisto-convert: converts palette files between every format Pallisto reads and writes, and into
// CSS, SCSS and design tokens, without a window. It links the core library only.

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "pacore/documents/convert.h"
#include "pacore/documents/export.h"
#include "pacore/large_buffer.h"
#include "pacore/save_file.h"
#include "pacore/state/args.h"
#include "pacore/state/export_settings.h"

namespace {

// Exit statuses, as the help text lists them.
constexpr int status_usage = 1;
// Returned when IN cannot be read, when its content is refused, or when the depot refuses the
// "--set" number.
constexpr int status_input = 2;
// Returned when the conversion or the writing of OUT or of its companion file fails.
constexpr int status_output = 3;

// Printed word for word by help_text; unlike the main program's help, it has no placeholders to
// fill.
const char* const help_lines[] = {
    "USAGE:",
    "  pallisto-convert [OPTION]... IN OUT",
    "",
    "  Converts the palette file IN into OUT. Each format comes from the file name's",
    "  extension, or from --from and --to. \"-\" reads standard input or writes standard",
    "  output; its format must then be given. OUT is replaced only once it is written",
    "  in full.",
    "",
    "FORMATS:",
    "  zts     set document of Pallisto (\"set\" on the command line too)",
    "  ztc     depot document of Pallisto (\"depot\" on the command line too)",
    "  json    set or depot document: read by its \"type\", written as the input's kind",
    "  aco     Adobe color swatch",
    "  ase     Adobe swatch exchange",
    "  gpl     GIMP palette",
    "  xml     Pencil palette",
    "  txt     Pallisto's text report (read: every six-digit hex code in it)",
    "  css     CSS custom properties in :root (written only)",
    "  scss    SCSS variables (written only)",
    "  tokens  design tokens JSON, one token of \"$type\" \"color\" per color (written",
    "          only; also chosen by the names *.tokens.json and *.tokens)",
    "",
    "  A set or depot written as ACO, ASE, GPL or XML holds what Pallisto exports:",
    "  per set its five colors, a white separator and the five colors again each",
    "  followed by its assistant colors; the board grid goes into a companion file",
    "  (see --grid-suffix), which standard output does not get. A palette read from",
    "  ACO, ASE, GPL, XML or TXT is written to these formats and to the web formats",
    "  as its own colors and names, and to zts, ztc, json and txt as the set Pallisto",
    "  imports from it: its first five colors, with the whole palette as board grid.",
    "",
    "OPTIONS:",
    "  -f, --from=FORMAT     the format of IN",
    "  -t, --to=FORMAT       the format of OUT",
    "  -s, --set=N           convert only set N (counted from 1) of a depot",
    "  -g, --grid            css, scss, tokens: write each set's board grid instead",
    "                        of its colors and assistant colors",
    "      --no-settings     use the default export settings, not the settings file",
    "      --settings=FILE   read the export settings from FILE instead of the",
    "                        settings.json that Pallisto keeps for this user",
    "  Each of these replaces one export setting (its key in settings.json):",
    "      --swatch-space=SPACE  (export_swatch_ctp) color space of ACO and ASE:",
    "                            rgb, hsv, cmyk, lab or gray",
    "      --ase-type=TYPE       (export_ase_type) spot, global or process",
    "      --grid-suffix=TEXT    (export_grid_extns) appended to the companion file's",
    "                            name (my.aco gives my_Grid.aco); empty: none",
    "      --illuminant=N        (white_illuminant) reference white of Lab, 0 to 19",
    "                            (5: D65)",
    "      --observer=N          (white_observer) 0: 2 degrees, 1: 10 degrees",
    "      --overflow=MODE       (overflow) how a set document's saturation and value",
    "                            outside [0, 1] come back: cutoff, return or repeat",
    "  -h, --help            display this help and exit",
    "  -v, --version         output the version and exit",
    "",
    "NAMES IN CSS, SCSS AND TOKENS:",
    "  A set's colors are named as in the exchange formats (\"Sky 1-3\", its assistant",
    "  colors \"Sky 1-3-1\"). Each name becomes an identifier: lower-cased; letters and",
    "  digits of any script are kept and every run of other characters becomes one",
    "  \"-\" (none at either end); an empty result becomes \"color\", one that begins",
    "  with a digit gets \"color-\" in front; a repeated identifier gets \"-2\", \"-3\",",
    "  ... So \"Sky 1-3\" gives --sky-1-3, $sky-1-3 and the token \"sky-1-3\". Colors",
    "  are written #rrggbb; each token keeps the original name as \"$description\".",
    "",
    "EXIT STATUS:",
    "  0  converted (a depot some of whose sets are broken converts its good sets",
    "     and names the others on standard error)",
    "  1  the command line is wrong: an unknown option, format or setting value",
    "  2  IN cannot be read, or Pallisto refuses its content",
    "  3  OUT cannot be written; an existing OUT is then left as it was",
    "",
    "EXAMPLE:",
    "  $> pallisto-convert colors.ztc colors.gpl",
    "  $> pallisto-convert --no-settings --swatch-space=lab colors.zts colors.aco",
    "  $> pallisto-convert --set=2 colors.ztc theme.tokens.json",
    "  $> cat palette.gpl | pallisto-convert --from=gpl --to=css - -",
};

void print(std::FILE* stream, const QString& text)
{
    // Converts with the local 8-bit encoding; the flush after each call keeps notes on stderr and
    // data on stdout in the order they were made. The fwrite result is not checked here;
    // write_stdout does that for the converted data.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

int fail(int status, const QString& text)
{
    // Every error gets the program-name prefix and one newline; returning the status lets callers
    // write "return fail(...)".
    print(stderr, QStringLiteral("pallisto-convert: ") + text + QLatin1Char('\n'));
    return status;
}

QString help_text()
{
    QString text;
    // Each table line gets its own newline, so the text ends with one.
    for (const char* line : help_lines)
        text += QString::fromUtf8(line) + QLatin1Char('\n');
    return text;
}

// A document message on one line: "text Detail: detail".
QString one_line(const DocumentMessage& message)
{
    // Newlines become spaces, so each problem takes exactly one line on stderr.
    return document_message_text(message).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The resource folder, as the program finds it: $PALLISTO_RESOURCE_DIR, else share/pallisto
// beside the folder of the executable.
QString resource_dir()
{
    // A non-empty PALLISTO_RESOURCE_DIR wins; an empty one is treated as unset.
    const QString env_dir = qEnvironmentVariable("PALLISTO_RESOURCE_DIR");
    // /proc/self/exe is the Linux link to the running program; canonicalPath resolves it and gives
    // its folder, so that /usr/bin/pallisto-convert leads to /usr/bin/../share/pallisto, which
    // cleanPath turns into /usr/share/pallisto.
    const QString exe_dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return QDir::cleanPath(env_dir.isEmpty() ? exe_dir + QStringLiteral("/../share/pallisto") : env_dir);
}

// Heap enough for converting `path` without growing it again: a few times the input's size.
std::size_t heap_for_input(const QString& path)
{
    // 32 << 20 is 32 MiB, the least reserved. A 10 MiB input reserves 60 MiB and a 1 MiB one the
    // 32 MiB minimum; standard input and paths whose size QFileInfo cannot report count as size 0.
    constexpr qint64 least = 32 << 20;
    const qint64 size = path == QLatin1String("-") ? 0 : QFileInfo(path).size();
    return static_cast<std::size_t>(std::max(least, 6 * size));
}

// Reads the whole input into memory; failure is set only when no bytes are returned.
std::optional<QByteArray> read_input(const QString& path, QString& failure)
{
    const bool standard_input = path == QLatin1String("-");
    // A folder is refused up front with its own message rather than whatever opening it would
    // report.
    if (!standard_input && QFileInfo(path).isDir()) {
        failure = QStringLiteral("it is a folder.");
        return std::nullopt;
    }
    QFile file;
    // The comma expression sets the file name before opening it, so both branches yield the open
    // result.
    const bool opened = standard_input ? file.open(stdin, QIODevice::ReadOnly)
                                       : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        failure = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll returns what it could read, so the error state is what tells a read error apart from
    // a legitimately empty input; empty input is passed on for the reader to judge.
    if (file.error() != QFileDevice::NoError) {
        failure = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

std::optional<QString> write_stdout(const QByteArray& bytes)
{
    // A short write, a failing flush or the stream's error flag each count as failure, for example
    // a closed pipe or a full disk; no value means all bytes reached stdout.
    if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout) !=
            static_cast<size_t>(bytes.size()) ||
        std::fflush(stdout) != 0 || std::ferror(stdout))
        return QStringLiteral("writing standard output failed.");
    return std::nullopt;
}

// Ends the process once everything is written, with status 0. The records and the output are not
// freed one by one (tens of thousands of strings for a large depot, a few milliseconds): the
// system takes the memory back whole.
[[noreturn]] void end_without_freeing()
{
    // std::_Exit runs no atexit handlers, flushes no C streams and runs no destructors, so stdout
    // has to be flushed here first; stderr already got its flushes from print.
    std::fflush(stdout);
    std::_Exit(0);
}

QString format_list()
{
    // Quoted in the format messages; it names the same formats as the help text.
    return QStringLiteral("zts, ztc, json, aco, ase, gpl, xml, txt, css, scss or tokens");
}

} // namespace

// The steps run in a fixed order: options, both formats, the set number, the export settings with
// their overrides, the heap reservation, then reading, converting and writing. Each failure
// returns the status the help text lists for it.
int main(int argc, char** argv)
{
    // Sets the C locale from the environment before any argument or message is converted with the
    // local 8-bit encoding.
    std::setlocale(LC_ALL, "");
    // QCommandLineParser::parse treats the first word as the program name and skips it, so a name
    // is put in front of the real arguments.
    QStringList arguments{QStringLiteral("pallisto-convert")};
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // The options carry empty descriptions because the program prints its own help text.
    QCommandLineParser parser;
    const QCommandLineOption from({"f", "from"}, "", "FORMAT");
    const QCommandLineOption to({"t", "to"}, "", "FORMAT");
    const QCommandLineOption set({"s", "set"}, "", "N");
    const QCommandLineOption grid({"g", "grid"}, "");
    const QCommandLineOption no_settings("no-settings", "");
    const QCommandLineOption settings_file("settings", "", "FILE");
    const QCommandLineOption help({"h", "help"}, "");
    const QCommandLineOption version({"v", "version"}, "");
    // Each option that replaces a setting, with the setting's key.
    const struct
    {
        QCommandLineOption option;
        // The settings.json key that StoredExportSettings::modify replaces.
        const char* key;
        // Quoted in the message when modify refuses a value; empty for grid-suffix, whose value is
        // free text.
        const char* choices;
    } setting_options[] = {
        {QCommandLineOption("swatch-space", "", "SPACE"), "export_swatch_ctp", "rgb, hsv, cmyk, lab or gray"},
        {QCommandLineOption("ase-type", "", "TYPE"), "export_ase_type", "spot, global or process"},
        {QCommandLineOption("grid-suffix", "", "TEXT"), "export_grid_extns", ""},
        {QCommandLineOption("illuminant", "", "N"), "white_illuminant", "0 to 19"},
        {QCommandLineOption("observer", "", "N"), "white_observer", "0 or 1"},
        {QCommandLineOption("overflow", "", "MODE"), "overflow", "cutoff, return or repeat"},
    };
    // Every option must be registered before parse, which fails on any option it does not know.
    parser.addOptions({from, to, set, grid, no_settings, settings_file, help, version});
    for (const auto& entry : setting_options)
        parser.addOption(entry.option);
    // Unknown options and missing values end the run with status 1 and Qt's own message.
    if (!parser.parse(arguments))
        return fail(status_usage, parser.errorText() + QStringLiteral(" (see pallisto-convert --help)"));
    // Help and version are handled before the files are counted, so "pallisto-convert -h" needs no
    // IN or OUT.
    if (parser.isSet(help)) {
        print(stdout, help_text());
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("pallisto-convert (Pallisto %1)\n").arg(Args::info_version_en));
        return 0;
    }
    const QStringList files = parser.positionalArguments();
    // "-" counts as a positional word, so "- -" gives two files.
    if (files.size() != 2)
        return fail(status_usage, QStringLiteral("give one input and one output file (see pallisto-convert --help)."));
    const QString in = files[0];
    const QString out = files[1];

    // The formats.
    const auto format_of = [&](const QCommandLineOption& option, const QString& path,
                               const char* which) -> std::optional<PaletteFormat> {
        // An explicit --from or --to wins over the file name even when the name has an extension
        // of its own.
        if (parser.isSet(option)) {
            if (auto format = format_named(parser.value(option)))
                return format;
            // fail prints the message; its status is dropped here, and the caller returns
            // status_usage once no format comes back.
            fail(status_usage, QStringLiteral("unknown format \"%1\"; choose %2.").arg(parser.value(option), format_list()));
            return std::nullopt;
        }
        if (auto format = format_of_path(path))
            return format;
        // which[0] == 'f' tells "from" from "to": "--from" gives "standard input" and "--to"
        // "standard output".
        if (path == QLatin1String("-"))
            fail(status_usage, QStringLiteral("give the format of standard %1 with --%2=FORMAT.")
                                   .arg(QLatin1String(which[0] == 'f' ? "input" : "output"), QLatin1String(which)));
        else
            fail(status_usage, QStringLiteral("cannot tell the format of %1 from its name; give --%2=FORMAT (%3).")
                                   .arg(path, QLatin1String(which), format_list()));
        return std::nullopt;
    };
    // The input's format is settled first, so a bad --from is reported even when --to is bad too.
    const std::optional<PaletteFormat> in_format = format_of(from, in, "from");
    if (!in_format)
        return status_usage;
    const std::optional<PaletteFormat> out_format = format_of(to, out, "to");
    if (!out_format)
        return status_usage;
    // Checked only once both formats are known: css, scss and tokens are written, never read, so
    // they are refused as IN with status 1.
    if (!format_readable(*in_format))
        return fail(status_usage, QStringLiteral("%1 is written only, not read.").arg(format_name(*in_format)));
    // 0 means the whole document. toInt fails on anything that is not a number, and "0" or
    // negatives are refused: "--set=2" gives 2, "--set=x" gives status 1.
    int set_number = 0;
    if (parser.isSet(set)) {
        bool ok = false;
        set_number = parser.value(set).toInt(&ok);
        if (!ok || set_number < 1)
            return fail(status_usage, QStringLiteral("--set takes a set number from 1: \"%1\".").arg(parser.value(set)));
    }

    // The export settings: the program's defaults, the settings file, then the options.
    const QString resources = resource_dir();
    // Starts from the program's defaults found in the resource folder; the file and the options
    // are laid over them below.
    StoredExportSettings stored(resources);
    if (!parser.isSet(no_settings)) {
        const QString path = parser.isSet(settings_file) ? parser.value(settings_file) : stored_settings_path(resources);
        // A file named with --settings must exist and be usable, or the run stops with status 1.
        if (parser.isSet(settings_file) && !QFileInfo(path).isFile())
            return fail(status_usage, QStringLiteral("the settings file %1 does not exist.").arg(path));
        if (const std::optional<QString> problem = stored.load(path)) {
            if (parser.isSet(settings_file))
                return fail(status_usage, QStringLiteral("cannot use the settings file %1: %2").arg(path, *problem));
            // A problem with the default settings file is only noted on stderr, and the run goes
            // on with the defaults.
            print(stderr, QStringLiteral("pallisto-convert: the settings file %1 is not used (%2); the defaults "
                                         "are.\n")
                              .arg(path, *problem));
        }
    }
    // The overrides come after the file, so an option beats the file's value; the first refused
    // value stops the run with status 1.
    for (const auto& entry : setting_options) {
        if (!parser.isSet(entry.option))
            continue;
        const QString value = parser.value(entry.option);
        // The value reaches modify as UTF-8 text.
        if (!stored.modify(entry.key, value.toStdString()))
            return fail(status_usage, QStringLiteral("--%1 takes %2: \"%3\".")
                                          .arg(entry.option.names().first(), QLatin1String(entry.choices), value));
    }
    // Taken once, after every override, and used for reading and converting alike.
    const DocumentSettings settings = stored.document_settings();

    // Read, convert, write. The records, the output and their copies all live on the heap.
    reserve_heap_in_huge_pages(heap_for_input(in));
    SourceRead read;
    {
        QString failure;
        const std::optional<QByteArray> bytes = read_input(in, failure);
        if (!bytes)
            return fail(status_input, QStringLiteral("cannot read %1: %2").arg(in, failure));
        // Standard input is named "stdin" in the reader's messages.
        read = read_palette_source(*in_format, *bytes, in == QLatin1String("-") ? QStringLiteral("stdin") : in,
                                   settings);
    } // the input's memory is free again for the output
    // Without a source the message is always dereferenced, so refused content ends the run with
    // status 2 and the reader's reason.
    if (!read.source)
        return fail(status_input, QStringLiteral("%1: %2").arg(in, one_line(*read.message)));
    // A source that comes with a message, for instance a depot with some broken sets, is still
    // converted; the message only goes to stderr and the run can still end with status 0.
    if (read.message)
        print(stderr, QStringLiteral("pallisto-convert: %1: %2\n").arg(in, one_line(*read.message)));
    if (set_number > 0) {
        // pick_depot_set narrows the source in place; its refusal is an input problem and gives
        // status 2.
        if (const std::optional<QString> refused = pick_depot_set(*read.source, set_number))
            return fail(status_input, QStringLiteral("%1: %2").arg(in, *refused));
    }
    // For standard output the whole result is built in memory first, and any companion grid is
    // left out, as the help text says.
    if (out == QLatin1String("-")) {
        const Converted converted =
            convert_palette(*read.source, *out_format, settings, parser.isSet(grid));
        if (!converted.failure.isEmpty())
            return fail(status_output,
                        QStringLiteral("cannot write %1: %2").arg(out, converted.failure));
        if (const std::optional<QString> problem = write_stdout(converted.bytes))
            return fail(status_output, *problem);
        // Never returns; the process ends here with status 0.
        end_without_freeing();
    }
    // A file is written while it is made: a long depot's text is never held whole.
    SaveStream save(out);
    const Converted converted =
        convert_palette(*read.source, *out_format, settings, parser.isSet(grid), out,
                        [&save](const char* data, std::size_t size) {
                            save.write(data, static_cast<qint64>(size));
                        });
    if (!converted.failure.isEmpty())
        return fail(status_output,
                    QStringLiteral("cannot write %1: %2").arg(out, converted.failure));
    if (const std::optional<QString> problem = save.commit())
        return fail(status_output, QStringLiteral("cannot write %1: %2").arg(out, *problem));
    // Written only after OUT is committed, so a failing companion file still gives status 3 with
    // OUT already in place. The name comes from OUT and the grid suffix: with "_Grid", my.aco
    // gives my_Grid.aco.
    if (converted.companion) {
        const QString companion = grid_companion_path(out, settings.grid_extns);
        if (const std::optional<QString> problem = save_file(companion, *converted.companion))
            return fail(status_output, QStringLiteral("cannot write %1: %2").arg(companion, *problem));
    }
    end_without_freeing();
}
