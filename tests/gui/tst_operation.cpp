// The Operation dock inside the main window: the file commands through their buttons with the
// dialog answered by the test, the folder the dialogs start in, the documents written and read
// back into the shared state, and the messages of the warning box.

#include <functional>

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app_context.h"
#include "main_window.h"
#include "pacore/documents/export.h"
#include "pacore/json_writer.h"
#include "pacore/state/args.h"
#include "pacore/state/work_record.h"
#include "support/gui_test.h"
#include "support/test_env.h"
#include "wgets/operation.h"

namespace {

// Closes every message box that opens while `action` runs with a click on its "OK" button, and
// gives the boxes' texts.
QStringList answer_boxes(const std::function<void()>& action)
{
    // Polls for a modal box every 20 ms. The clicked button blocks in the box's own event loop,
    // and the timer keeps firing there, so each box is checked, its text recorded and its OK
    // clicked, which returns control to the code under test.
    QStringList texts;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&texts] {
        // Returns early while no modal widget, or one that is not a message box, is open, so
        // polling goes on until a box appears.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        QCOMPARE(box->windowTitle(), QStringLiteral("Error"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QCOMPARE(box->buttons().size(), 1);
        QAbstractButton* ok = box->buttons().front();
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        texts << box->text();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    timer.start();
    // Runs synchronously; the timer stops when it is destroyed on return, so no box opened
    // afterwards is answered.
    action();
    return texts;
}

// Joins the hex codes of the set's colors into one string, so a whole set can be compared before
// and after in one check.
QString hexes(const Args& args)
{
    QStringList out;
    for (const Color& color : args.sys_color_set.colors())
        out << QString::fromStdString(color.hec());
    return out.join(' ');
}

// The QVERIFY leaves this helper early if the file cannot be opened; the QFile destructor closes
// and flushes the file.
void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Builds the main window on a temporary resources folder and swaps the Operation dock's file
// dialog for a lambda that records each request and returns answer. Members are destroyed in
// reverse order, so the window goes before both folders it may still write to.
struct OperationWindow
{
    QTemporaryDir resources;
    QTemporaryDir files;
    std::unique_ptr<Pallisto> window;
    Operation* operation = nullptr;
    QList<FileDialogSpec> asked;
    QString answer; // the next dialog's answer, "" for cancel

    OperationWindow()
    {
        SysArgv argv;
        argv.temporary = true;
        window = std::make_unique<Pallisto>(resources.path(), argv);
        window->show();
        // Clicks are sent only after the window is on screen, so they reach visible buttons.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        operation = window->findChild<Operation*>();
        // Replaces the real dialog, which would block the test waiting for a user.
        operation->set_file_asker([this](const FileDialogSpec& spec) {
            asked << spec;
            return answer;
        });
    }
    QPushButton* button(const QString& name) { return window->findChild<QPushButton*>(name); }
    Args& args() { return window->args(); }
};

} // namespace

class TestOperation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogs_start_in_the_last_folder();
    void export_and_import_round_trip();
    void export_refuses_unknown_extension();
    void import_errors_leave_the_set_data();
    void import_errors_leave_the_set();
    void open_and_save_depot();
    void settings_failure_text();
    void open_dialogs_list_every_accepted_file_data();
    void open_dialogs_list_every_accepted_file();
};

void TestOperation::initTestCase()
{
    test_env::use_throwaway_home();
}

// A cancelled dialog keeps the start folder, and a chosen file moves it to that file's folder.
void TestOperation::dialogs_start_in_the_last_folder()
{
    OperationWindow s;
    const QString start = s.args().usr_color;
    QTest::mouseClick(s.button("import_btn"), Qt::LeftButton); // cancelled
    QCOMPARE(s.args().usr_color, start);
    QDir(s.files.path()).mkdir("sub");
    s.answer = s.files.filePath("sub/mine.zts");
    QTest::mouseClick(s.button("export_btn"), Qt::LeftButton);
    QCOMPARE(s.args().usr_color, s.files.filePath("sub"));
    s.answer.clear();
    QTest::mouseClick(s.button("import_btn"), Qt::LeftButton);
    QCOMPARE(s.asked.size(), 3);
    QCOMPARE(s.asked[0].start, start);
    QCOMPARE(s.asked[1].title, QStringLiteral("Export"));
    // Export's start is a suggested file name in the folder, not the bare folder.
    QVERIFY(s.asked[1].start.startsWith(start + "/Pallisto_Set_"));
    QCOMPARE(s.asked[2].title, QStringLiteral("Import"));
    QCOMPARE(s.asked[2].start, s.files.filePath("sub"));
}

void TestOperation::export_and_import_round_trip()
{
    OperationWindow s;
    const QString saved = hexes(s.args());
    const QString rule = s.args().hm_rule;
    s.answer = s.files.filePath("round.zts");
    QTest::mouseClick(s.button("export_btn"), Qt::LeftButton);
    QVERIFY(QFile::exists(s.answer));

    // Change the set, then import the file back through the button.
    s.args().sys_color_set.create("triad");
    s.args().sys_color_set.initialize();
    s.args().hm_rule = "custom";
    QVERIFY(hexes(s.args()) != saved);
    QSignalSpy updated(s.operation, &Operation::ps_update);
    QTest::mouseClick(s.button("import_btn"), Qt::LeftButton);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(hexes(s.args()), saved);
    QCOMPARE(s.args().hm_rule, rule);
    // Importing a set leaves no assistant color activated.
    QCOMPARE(s.args().sys_activated_assit_idx, -1);
}

void TestOperation::export_refuses_unknown_extension()
{
    OperationWindow s;
    s.answer = s.files.filePath("colors.abc");
    const QStringList texts =
        answer_boxes([&s] { QTest::mouseClick(s.button("export_btn"), Qt::LeftButton); });
    // A single warning and no file written: the extension is checked before anything is saved.
    QCOMPARE(texts, QStringList{"Export Color file error. Extension does not match."});
    QVERIFY(!QFile::exists(s.answer));
}

void TestOperation::import_errors_leave_the_set_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    // The texts are prefixes; the box may add detail after them, hence startsWith below.
    QTest::newRow("not JSON") << QByteArray("{broken") << "Import color file error. Color file is broken.";
    QTest::newRow("no version") << QByteArray(R"({"type": "set", "palettes": []})")
                                << "Import color version error. Version does not exist.";
    QTest::newRow("depot document")
        << QByteArray(R"({"version": "v2.8.27-x2d3s3-pre", "type": "depot", "palettes": []})")
        << "Import color type error. This is a color depot file, please use 'Open'.";
}

void TestOperation::import_errors_leave_the_set()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    OperationWindow s;
    const QString before = hexes(s.args());
    s.answer = s.files.filePath("bad.zts");
    write_file(s.answer, content);
    QSignalSpy updated(s.operation, &Operation::ps_update);
    const QStringList texts =
        answer_boxes([&s] { QTest::mouseClick(s.button("import_btn"), Qt::LeftButton); });
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts[0].startsWith(message), qPrintable(texts[0]));
    // A refused import sends no update and leaves the colors as they were.
    QCOMPARE(updated.count(), 0);
    QCOMPARE(hexes(s.args()), before);
}

void TestOperation::open_and_save_depot()
{
    OperationWindow s;
    // Three entries, the second without color_3: two sets open and the third is reported.
    nlohmann::ordered_json document = document_json(
        "depot", {current_record(s.args()), current_record(s.args()), current_record(s.args())},
        document_settings(s.args()));
    // Erasing color_3 from palettes[1] makes only the second entry invalid, which the message
    // names as "[id 2]": positions are counted from 1.
    document["palettes"][1].erase("color_3");
    const QString path = s.files.filePath("depot.ztc");
    write_file(path, QByteArray::fromStdString(write_json(document)));

    // In depot mode the import button reads "Open" and loads a depot file.
    s.window->findChild<QAction*>("actionDepot")->trigger();
    QCOMPARE(s.button("import_btn")->text(), QStringLiteral("Open"));
    QSignalSpy opened(s.operation, &Operation::ps_opened);
    s.answer = path;
    const QStringList texts =
        answer_boxes([&s] { QTest::mouseClick(s.button("import_btn"), Qt::LeftButton); });
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts[0].startsWith("Import some color sets into depot error. These color sets are discarded."),
             qPrintable(texts[0]));
    QVERIFY2(texts[0].contains("[id 2]"), qPrintable(texts[0]));
    QCOMPARE(opened.count(), 1);
    // Only the two valid entries become sets; the third is dropped and reported.
    QCOMPARE(s.args().stab_ucells.size(), size_t(2));

    // Save writes the two sets back.
    s.answer = s.files.filePath("saved.ztc");
    QTest::mouseClick(s.button("export_btn"), Qt::LeftButton);
    QFile saved(s.answer);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const auto written = nlohmann::ordered_json::parse(saved.readAll().toStdString());
    QCOMPARE(written["type"].get<std::string>(), std::string("depot"));
    // Saving in depot mode writes a depot document holding just the two open sets.
    QCOMPARE(written["palettes"].size(), size_t(2));
}

void TestOperation::settings_failure_text()
{
    OperationWindow s;
    // Code 1 means a broken settings file and code 3 a missing version; 0 gives no text.
    QVERIFY(s.operation->settings_failure_text(1).startsWith("Could not load settings. Settings file is broken."));
    QVERIFY(s.operation->settings_failure_text(3).startsWith("Could not load settings. Version does not exist."));
    QVERIFY(s.operation->settings_failure_text(0).isEmpty());
}

void TestOperation::open_dialogs_list_every_accepted_file_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QStringList>("accepted");
    QTest::newRow("open") << int(FileCommand::Open) << QStringList{"b.ztc", "c.json"};
    QTest::newRow("import") << int(FileCommand::Import)
                            << QStringList{"a.zts", "c.json", "d.txt", "e.aco", "f.ase", "g.gpl", "h.xml"};
}

// The folder seen through Qt's own file dialog with the first filter ("All Acceptable Files")
// shows exactly the files of the accepted kinds.
void TestOperation::open_dialogs_list_every_accepted_file()
{
    QFETCH(int, command);
    QFETCH(QStringList, accepted);
    QTemporaryDir folder;
    // i.png is a kind neither command accepts, so no row should ever list it.
    for (const char* name : {"a.zts", "b.ztc", "c.json", "d.txt", "e.aco", "f.ase", "g.gpl", "h.xml", "i.png"})
        write_file(folder.filePath(name), "x");

    // A fixed date keeps the spec the same whatever day the test runs on.
    const FileDialogSpec spec = file_dialog_spec(FileCommand(command), folder.path(), QDate(2024, 1, 2));
    QFileDialog dialog(nullptr, spec.title, spec.start, spec.filter);
    // Only Qt's own dialog has the file-system model and "listView" children looked up below; a
    // native dialog has neither.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QVERIFY(dialog.selectedNameFilter().startsWith("All Acceptable Files ("));
    auto* model = dialog.findChild<QFileSystemModel*>();
    auto* list = dialog.findChild<QListView*>("listView");
    QVERIFY(model && list);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog.show();
    // The folder may finish loading before the spy exists, so a count already above 0 also counts.
    QVERIFY(loaded.count() > 0 || loaded.wait(5000));

    QStringList listed;
    QAbstractItemModel* shown = list->model();
    const QModelIndex root = list->rootIndex();
    // Rows arrive while the model reads the folder in the background, so the count is retried
    // until it matches or 5 s pass.
    QTRY_COMPARE_WITH_TIMEOUT(shown->rowCount(root), accepted.size(), 5000);
    for (int row = 0; row < shown->rowCount(root); ++row)
        listed << shown->index(row, 0, root).data().toString();
    // The list's display order is not relied on; accepted is written already sorted.
    listed.sort();
    QCOMPARE(listed, accepted);
}

PALLISTO_GUI_TEST("tst_operation", TestOperation)
#include "tst_operation.moc"
