// The command-line parser, the window title and the resource folder rule: all without a window.

#include <functional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app_context.h"
#include "cmdline.h"
#include "pacore/state/app_info.h"
#include "support/gui_test.h"

// Checks, with Qt Test data-driven slots, what parse_command_line makes of argument lists, the
// version and window-title texts, and how the resource folder is chosen. Each _data slot fills a
// table, and the slot of the same name without _data fetches one row at a time, makes the call and
// compares. Accepted rows must give Start and a SysArgv equal to the expected one. Error rows must
// give SyntaxError, a one-line message naming the option, and a default SysArgv. initTestCase must
// run first, since input and output rows name paths relative to the temporary folder it makes
// current.
Q_DECLARE_METATYPE(SysArgv)
Q_DECLARE_METATYPE(CommandAction)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// A SysArgv with defaults, changed by one small edit.
SysArgv with(const std::function<void(SysArgv&)>& edit)
{
    // Starts from a default SysArgv, so a row states only the fields its options change and every
    // other field must stay at its default.
    SysArgv sys_argv;
    edit(sys_argv);
    return sys_argv;
}

QString describe(const SysArgv& a)
{
    // Each multi-value arg call fills consecutive placeholders: the second fills %2 to %4 and the
    // last fills %6 and %7, so the values must keep the template's order. Empty optionals print as
    // none, and quotes make an empty reset or lang visible as ''.
    return QStringLiteral("temporary=%1 reset='%2' input=%3 output=%4 window=%5 lang='%6' port=%7")
        .arg(a.temporary)
        .arg(a.reset, a.input ? QLatin1Char('\'') + *a.input + QLatin1Char('\'') : "none",
             a.output ? QLatin1Char('\'') + *a.output + QLatin1Char('\'') : "none")
        .arg(a.window)
        .arg(a.lang, a.port ? QString::number(*a.port) : "none");
}

} // namespace

// Qt Test runs these private slots in declaration order.
class TestCmdline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void accepted_values_data();
    void accepted_values();
    void help_and_version_data();
    void help_and_version();
    void syntax_errors_data();
    void syntax_errors();
    void version_line();
    void window_title_data();
    void window_title();
    void resource_dir();

private:
    // QTemporaryDir removes this folder when the object is destroyed, after cleanupTestCase has
    // left it.
    QTemporaryDir _dir;
    // Current folder before initTestCase, put back by cleanupTestCase.
    QString _old_cwd;
};

// Relative paths in the rows live in a temporary folder that holds colors.zts, img.png, a file
// named "-t", and a folder sub/.
void TestCmdline::initTestCase()
{
    // If initTestCase fails, Qt Test skips every test function.
    QVERIFY(_dir.isValid());
    for (const char* name : {"colors.zts", "img.png", "-t"}) {
        // Opening for writing is enough to create each file empty. The file named -t lets rows
        // show that a word after a positional one is read as a file name, not an option.
        QFile file(_dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(_dir.path()).mkdir(QStringLiteral("sub")));
    _old_cwd = QDir::currentPath();
    // Made current so relative names such as colors.zts, sub/out.gpl and ./out.txt resolve inside
    // the temporary folder.
    QVERIFY(QDir::setCurrent(_dir.path()));
}

void TestCmdline::cleanupTestCase()
{
    // Restored before _dir's destructor removes the folder it points at.
    QDir::setCurrent(_old_cwd);
}

void TestCmdline::accepted_values_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<SysArgv>("expected");

    // The arguments in a row leave out the program name.
    auto row = [](const char* name, const QStringList& args, const SysArgv& expected) {
        QTest::newRow(name) << args << expected;
    };
    row("nothing", {}, SysArgv());
    row("temporary", {"-t"}, with([](SysArgv& a) { a.temporary = true; }));
    row("long prefix --t", {"--t"}, with([](SysArgv& a) { a.temporary = true; }));

    // Port: one to five digits, 1 to 65535; a refused value keeps the earlier one.
    row("port 5000 then 0", {"-p", "5000", "-p", "0"}, with([](SysArgv& a) { a.port = 5000; }));
    // Leading zeros count toward the five-digit limit: 080 gives 80 and 00080 is accepted, but
    // 123456 has six digits and is refused.
    row("port leading zero", {"-p", "080"}, with([](SysArgv& a) { a.port = 80; }));
    row("port attached", {"-p5000"}, with([](SysArgv& a) { a.port = 5000; }));
    row("port =", {"--port=65535"}, with([](SysArgv& a) { a.port = 65535; }));
    row("port prefix", {"--po", "1"}, with([](SysArgv& a) { a.port = 1; }));
    // Five digits but above 65535, so no port is set.
    row("port 65536", {"-p", "65536"}, SysArgv());
    row("port 0", {"-p", "0"}, SysArgv());
    row("port six digits", {"-p", "123456"}, SysArgv());
    row("port 00080 five digits", {"-p", "00080"}, with([](SysArgv& a) { a.port = 80; }));
    row("port sign", {"-p", "+80"}, SysArgv());
    row("port empty", {"--port="}, SysArgv());
    // Only ASCII 0 to 9 count as digits here.
    row("port non-ASCII digits", {"-p", QString::fromUtf8("٨٠")}, SysArgv());

    // Window: one to three decimal digits; sequence: one to seven binary digits.
    row("window 0", {"-w", "0"}, with([](SysArgv& a) { a.window = 0; }));
    row("window 127", {"-w", "127"}, with([](SysArgv& a) { a.window = 127; }));
    // The decimal form is not limited to the seven-bit range of the binary form: 200 is stored as
    // given.
    row("window 200 kept as given", {"-w", "200"}, with([](SysArgv& a) { a.window = 200; }));
    row("window 1000", {"-w", "1000"}, SysArgv());
    row("window refused keeps earlier", {"-w", "5", "-w", "-1"},
        with([](SysArgv& a) { a.window = 5; }));
    // The digits are read as binary: 0000001 gives 1, 1000000 gives 64, and 101 gives 4 + 1 = 5.
    row("sequence Result only", {"-e", "0000001"}, with([](SysArgv& a) { a.window = 1; }));
    row("sequence Rule only", {"-e", "1000000"}, with([](SysArgv& a) { a.window = 64; }));
    row("sequence short", {"--seq=101"}, with([](SysArgv& a) { a.window = 5; }));
    row("sequence 2", {"-e", "2"}, SysArgv());
    row("sequence eight digits", {"-e", "10000000"}, SysArgv());
    // Binary 11 is 3, so this row gives 3 in either order. The next row shows the later -w 9
    // replacing the earlier value.
    row("window then sequence", {"-w", "3", "-e", "11"}, with([](SysArgv& a) { a.window = 3; }));
    row("sequence then window", {"-e", "11", "-w", "9"}, with([](SysArgv& a) { a.window = 9; }));

    // Output: an existing folder part and an extension that matches with its case.
    row("output bare name", {"-o", "out.txt"}, SysArgv());
    row("output ./", {"-o", "./out.txt"}, with([](SysArgv& a) { a.output = "./out.txt"; }));
    row("output sub folder", {"--export=sub/out.gpl"},
        with([](SysArgv& a) { a.output = "sub/out.gpl"; }));
    row("output --exp", {"--exp", "./a.xml"}, with([](SysArgv& a) { a.output = "./a.xml"; }));
    // The root folder counts as an existing folder part.
    row("output root", {"-o", "/out.aco"}, with([](SysArgv& a) { a.output = "/out.aco"; }));
    // The extension check is case-sensitive: .TXT fails where .txt passes. In these rows .ztc is
    // refused while .txt, .gpl, .xml, .aco, .ase and .zts are accepted.
    row("output upper-case extension", {"-o", "./OUT.TXT"}, SysArgv());
    row("output missing folder", {"-o", "missing/out.zts"}, SysArgv());
    row("output no extension", {"-o", "./out"}, SysArgv());
    row("output depot extension", {"-o", "./out.ztc"}, SysArgv());
    row("output refused keeps earlier", {"-o", "./a.ase", "-o", "./b"},
        with([](SysArgv& a) { a.output = "./a.ase"; }));

    // Reset: one of eight names, lower-cased.
    row("reset Settings", {"-r", "Settings"}, with([](SysArgv& a) { a.reset = "settings"; }));
    row("reset ALL", {"--reset=ALL"}, with([](SysArgv& a) { a.reset = "all"; }));
    row("reset foo", {"-r", "foo"}, SysArgv());
    row("reset refused keeps earlier", {"-r", "layout", "-r", "bad"},
        with([](SysArgv& a) { a.reset = "layout"; }));

    // Language: at least two characters.
    row("lang x", {"-l", "x"}, SysArgv());
    row("lang default", {"-l", "default"}, with([](SysArgv& a) { a.lang = "default"; }));
    row("lang --locale prefix", {"--loc", "pt_BR"}, with([](SysArgv& a) { a.lang = "pt_BR"; }));
    row("lang two CJK characters", {"-l", QString::fromUtf8("中文")},
        with([](SysArgv& a) { a.lang = QString::fromUtf8("中文"); }));
    // Length counts characters, not UTF-16 units: this one character fills two units and is still
    // refused.
    row("lang one character in two UTF-16 units", {"-l", QString::fromUtf8("𝒳")}, SysArgv());

    // Input: -i wants an existing regular file; otherwise the last positional word may be one.
    row("input -i", {"-i", "colors.zts"}, with([](SysArgv& a) { a.input = "colors.zts"; }));
    // A folder is not a regular file, so -i sub sets nothing.
    row("input -i folder", {"-i", "sub"}, SysArgv());
    row("input positional", {"colors.zts"}, with([](SysArgv& a) { a.input = "colors.zts"; }));
    row("input -i wins", {"-i", "colors.zts", "img.png"},
        with([](SysArgv& a) { a.input = "colors.zts"; }));
    row("input refused -i leaves positional", {"-i", "missing.zts", "img.png"},
        with([](SysArgv& a) { a.input = "img.png"; }));
    // Only the last positional word is tried; missing.zts does not exist, so the existing img.png
    // before it is not used either.
    row("input last positional only", {"img.png", "missing.zts"}, SysArgv());
    // Once a positional word is seen, later words are positional too, so -t names the file from
    // initTestCase and temporary stays false.
    row("options after file are positional", {"colors.zts", "-t"},
        with([](SysArgv& a) { a.input = "-t"; }));
    // -p and 80 are ignored positional words, so no port is set; img.png, the last word, becomes
    // the input.
    row("options after file do nothing", {"colors.zts", "-p", "80", "img.png"},
        with([](SysArgv& a) { a.input = "img.png"; }));
    row("after --", {"-w", "1", "--", "-t"}, with([](SysArgv& a) {
            a.window = 1;
            a.input = "-t";
        }));
    // A lone dash neither starts an option nor ends parsing, so the -t after it is still a
    // positional file name.
    row("lone dash is positional", {"-", "-t"}, with([](SysArgv& a) { a.input = "-t"; }));

    // Grouped short options with an attached or following argument.
    row("group -tp", {"-tp", "8080"}, with([](SysArgv& a) {
            a.temporary = true;
            a.port = 8080;
        }));
    row("group -tw12", {"-tw12"}, with([](SysArgv& a) {
            a.temporary = true;
            a.window = 12;
        }));
    // The word after an option that needs an argument is taken as it is, even when it starts with
    // a dash.
    row("argument that looks like an option", {"-l", "-t"},
        with([](SysArgv& a) { a.lang = "-t"; }));
}

void TestCmdline::accepted_values()
{
    QFETCH(QStringList, args);
    QFETCH(SysArgv, expected);
    const CommandLine result = parse_command_line(args);
    // Every accepted row must give Start; the whole SysArgv is compared with operator==, and
    // describe prints both sides on failure.
    QCOMPARE(result.action, CommandAction::Start);
    QVERIFY2(result.sys_argv == expected,
             qPrintable(describe(result.sys_argv) + " != " + describe(expected)));
}

void TestCmdline::help_and_version_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<CommandAction>("action");

    // Of -h and -v, the first one seen decides the action; earlier options such as -t or -p 80
    // don't stop help.
    QTest::newRow("-v -h") << QStringList{"-v", "-h"} << CommandAction::Version;
    QTest::newRow("-h -v") << QStringList{"-h", "-v"} << CommandAction::Help;
    QTest::newRow("-t -h") << QStringList{"-t", "-h"} << CommandAction::Help;
    QTest::newRow("-th") << QStringList{"-th"} << CommandAction::Help;
    QTest::newRow("--vers") << QStringList{"--vers"} << CommandAction::Version;
    QTest::newRow("-p 80 --help") << QStringList{"-p", "80", "--help"} << CommandAction::Help;
    // -h counts only while options are read: as the argument of -l, after a positional word or
    // after --, the action stays Start.
    QTest::newRow("-h as an argument") << QStringList{"-l", "-h"} << CommandAction::Start;
    QTest::newRow("-h after a file") << QStringList{"colors.zts", "-h"} << CommandAction::Start;
    QTest::newRow("-h after --") << QStringList{"--", "-h"} << CommandAction::Start;
}

void TestCmdline::help_and_version()
{
    QFETCH(QStringList, args);
    QFETCH(CommandAction, action);
    QCOMPARE(parse_command_line(args).action, action);
}

void TestCmdline::syntax_errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("named");

    // A later bad option still gives a syntax error after -h or -v has been seen.
    QTest::newRow("unknown after -h") << QStringList{"-h", "-x"} << "'-x'";
    QTest::newRow("unknown in a group") << QStringList{"-tx"} << "'-x'";
    QTest::newRow("unknown long") << QStringList{"--bogus"} << "'--bogus'";
    // --l is a prefix of more than one long option, so it is refused as ambiguous.
    QTest::newRow("ambiguous --l") << QStringList{"--l", "zh"} << "'--l'";
    QTest::newRow("empty long name") << QStringList{"--=x"} << "'--'";
    QTest::newRow("short without argument") << QStringList{"-t", "-p"} << "'-p'";
    QTest::newRow("long without argument") << QStringList{"--port"} << "'--port'";
    // When a prefix was given, the message names the full option: --inp appears as --input and
    // --temp= as --temporary.
    QTest::newRow("prefix without argument") << QStringList{"--inp"} << "'--input'";
    QTest::newRow("argument to a flag") << QStringList{"--help=1"} << "'--help'";
    QTest::newRow("empty argument to a flag") << QStringList{"--temp="} << "'--temporary'";
    QTest::newRow("error after a -v") << QStringList{"-v", "-w", "1", "-q"} << "'-q'";
    // The newline appears as ? so the message stays on one line, which syntax_errors checks.
    QTest::newRow("newline in the name") << QStringList{"--a\nb"} << "'--a?b'";
}

void TestCmdline::syntax_errors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, named);
    const CommandLine result = parse_command_line(args);
    QCOMPARE(result.action, CommandAction::SyntaxError);
    QVERIFY2(result.error.contains(named), qPrintable(result.error));
    QVERIFY(!result.error.contains(QLatin1Char('\n')));
    // The result must be all defaults even when earlier options, such as -w 1 before -q, were
    // valid.
    QVERIFY(result.sys_argv == SysArgv());
}

void TestCmdline::version_line()
{
    // The expected text ends in two newlines, so any change to the name, version or trailing
    // spacing fails here.
    QCOMPARE(version_text(), QStringLiteral("Pallisto v2.8.27-x2d3s3-pre (June 25, 2023)\n\n"));
}

void TestCmdline::window_title_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<std::optional<int>>("port");
    QTest::addColumn<QString>("title");

    // An empty port leaves the port part out of the title.
    const std::optional<int> none;
    QTest::newRow("default") << "" << none << "Pallisto v2.8.27-pre";
    QTest::newRow("en port") << "en" << std::optional<int>(5000)
                             << "Pallisto v2.8.27-pre (Port: 5000)";
    QTest::newRow("pt_BR") << "pt_BR" << none << "Pallisto v2.8.27-pre";
    QTest::newRow("zh") << "zh" << none << QString::fromUtf8("Pallisto v2.8.27-预览版");
    QTest::newRow("ja port") << "ja" << std::optional<int>(80)
                             << QString::fromUtf8("Pallisto v2.8.27-预览版 (端口：80)");
    // In these rows ja and KO_kr give the same text as zh, while pt_BR gives the same text as the
    // default row.
    QTest::newRow("KO_kr") << "KO_kr" << none << QString::fromUtf8("Pallisto v2.8.27-预览版");
}

void TestCmdline::window_title()
{
    QFETCH(QString, lang);
    QFETCH(std::optional<int>, port);
    QFETCH(QString, title);
    QCOMPARE(app_info::window_title(lang, port), title);
}

void TestCmdline::resource_dir()
{
    // With no override, a bin folder maps to the share folder beside it, plus the application's
    // own subfolder.
    QCOMPARE(AppContext::find_resource_dir(QString(), "/opt/pallisto/bin"),
             QStringLiteral("/opt/pallisto/share/pallisto"));
    // An absolute override is kept, with its trailing slash removed.
    QCOMPARE(AppContext::find_resource_dir("/data/res/", "/opt/pallisto/bin"),
             QStringLiteral("/data/res"));
    // A relative override is resolved against the current folder, here the temporary one, and
    // cleaned.
    QCOMPARE(AppContext::find_resource_dir("res", "/opt/pallisto/bin"),
             QDir::cleanPath(QDir::current().absoluteFilePath("res")));
    // Found before the application object exists, the folder is the one Qt's own path gives.
    const bool env_set = qEnvironmentVariableIsSet("PALLISTO_RESOURCE_DIR");
    const QByteArray env = qgetenv("PALLISTO_RESOURCE_DIR");
    qunsetenv("PALLISTO_RESOURCE_DIR");
    const QString found = AppContext::app_resource_dir();
    // Put back before QCOMPARE, because a failed compare returns at once and would leave the
    // variable unset for later tests.
    if (env_set)
        qputenv("PALLISTO_RESOURCE_DIR", env);
    QCOMPARE(found,
             AppContext::find_resource_dir(QString(), QCoreApplication::applicationDirPath()));
}

PALLISTO_GUILESS_TEST("tst_cmdline", TestCmdline)
#include "tst_cmdline.moc"
