// Picking through the desktop portal, against a stand-in portal that this test registers on a
// private session bus (run under dbus-run-session): a chosen color, a cancel, a request never
// answered, a call never answered, a portal without a color picker and no portal at all; then the
// main window: the picked color becomes the activated color through the rule as one undo step, the
// status bar says what was picked, a cancel changes nothing, and without a bus the action is
// disabled and says why.

#include <QAction>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "main_window.h"
#include "pacore/color/color_set.h"
#include "pacore/state/args.h"
#include "pacore/views/screen_pick.h"
#include "support/gui_test.h"
#include "support/test_env.h"
#include "wgets/portal_pick.h"

namespace {

struct PortalColor
{
    double r = 0, g = 0, b = 0;
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalColor& color)
{
    argument.beginStructure();
    argument << color.r << color.g << color.b;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalColor& color)
{
    argument.beginStructure();
    argument >> color.r >> color.g >> color.b;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(PortalColor)

namespace {

const QString desktop_path = QStringLiteral("/org/freedesktop/portal/desktop");

// The stand-in portal: org.freedesktop.portal.Desktop on a connection of its own, answering
// Properties.Get of the Screenshot version and PickColor as told.
class StandIn : public QDBusVirtualObject
{
public:
    enum class Answer
    {
        Color,
        Cancel,
        Silent,     // the call is answered, the Response never comes
        NoCallReply // not even the call is answered
    };

    explicit StandIn(uint version) : _version(version) {}

    bool start()
    {
        _bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("standin")));
        return _bus->isConnected() &&
               _bus->registerVirtualObject(desktop_path, this, QDBusConnection::SubPath) &&
               _bus->registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    ~StandIn() override
    {
        if (_bus) {
            _bus->unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
            _bus->unregisterObject(desktop_path, QDBusConnection::UnregisterTree);
            QDBusConnection::disconnectFromBus(QStringLiteral("standin"));
        }
    }

    Answer answer = Answer::Color;
    PortalColor color{0.2, 0.4, 0.6};
    QStringList parents;     // the parent_window of every PickColor
    QStringList closed;      // the requests the client closed
    QString last_request;

    QString introspect(const QString&) const override { return QString(); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
            message.member() == QLatin1String("Get")) {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(_version))));
            return true;
        }
        if (message.interface() == QLatin1String("org.freedesktop.portal.Request") &&
            message.member() == QLatin1String("Close")) {
            closed << message.path();
            connection.send(message.createReply());
            return true;
        }
        if (message.member() != QLatin1String("PickColor"))
            return false;
        parents << message.arguments().value(0).toString();
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(1));
        last_request = screen_pick::request_path(message.service(), options.value("handle_token").toString());
        if (answer == Answer::NoCallReply) {
            message.setDelayedReply(true); // and never replied
            return true;
        }
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(last_request))));
        if (answer == Answer::Silent)
            return true;
        QDBusMessage response = QDBusMessage::createSignal(
            last_request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        QVariantMap results;
        if (answer == Answer::Color)
            results.insert(QStringLiteral("color"), QVariant::fromValue(color));
        response << uint(answer == Answer::Color ? 0 : 1) << results;
        connection.send(response);
        return true;
    }

private:
    uint _version;
    std::unique_ptr<QDBusConnection> _bus;
};

} // namespace

class TestPortalPick : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        test_env::use_throwaway_home();
        qDBusRegisterMetaType<PortalColor>();
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus: run under dbus-run-session");
    }

    void probe_tells_whether_the_portal_can_pick();
    void pick_answers_a_color_a_cancel_or_a_time_out();
    void main_window_takes_the_picked_color_as_one_undo_step();
    void without_a_bus_the_action_is_disabled_and_says_why();
};

void TestPortalPick::probe_tells_whether_the_portal_can_pick()
{
    struct Case
    {
        int version; // 0: no portal on the bus
        bool answers;
        const char* reason;
    };
    const Case cases[] = {
        {0, false, "No desktop portal runs"},
        {1, false, "no color picker"},
        {2, true, ""},
        {4, true, ""},
    };
    for (const Case& c : cases) {
        std::unique_ptr<StandIn> standin;
        if (c.version > 0) {
            standin = std::make_unique<StandIn>(uint(c.version));
            QVERIFY(standin->start());
        }
        PortalPick portal;
        QSignalSpy probed(&portal, &PortalPick::ps_probed);
        portal.probe();
        QCOMPARE(portal.state(), PortalPick::State::Probing);
        QVERIFY(probed.wait(5000));
        QCOMPARE(probed.at(0).at(0).toBool(), c.answers);
        QCOMPARE(portal.state() == PortalPick::State::Answers, c.answers);
        QVERIFY2(portal.missing_reason().contains(QLatin1String(c.reason)),
                 qPrintable(portal.missing_reason()));
    }
}

void TestPortalPick::pick_answers_a_color_a_cancel_or_a_time_out()
{
    StandIn standin(2);
    QVERIFY(standin.start());
    PortalPick portal;
    portal.set_timeouts(400, 600);
    QSignalSpy picked(&portal, &PortalPick::ps_picked);
    QSignalSpy cancelled(&portal, &PortalPick::ps_cancelled);
    QSignalSpy failed(&portal, &PortalPick::ps_failed);

    portal.pick(QStringLiteral("x11:3a00007"));
    QVERIFY(picked.wait(3000));
    QCOMPARE(picked.at(0).at(0).value<QColor>(), QColor(51, 102, 153));
    QCOMPARE(standin.parents, QStringList{"x11:3a00007"});
    QVERIFY(standin.last_request.startsWith("/org/freedesktop/portal/desktop/request/"));
    QVERIFY(!portal.waiting());

    standin.answer = StandIn::Answer::Cancel;
    portal.pick(QString());
    QVERIFY(cancelled.wait(3000));
    QCOMPARE(standin.parents.last(), QString());

    // A Request that never answers: a message after the answer time-out, and the request closed.
    standin.answer = StandIn::Answer::Silent;
    portal.pick(QString());
    QVERIFY(portal.waiting());
    QVERIFY(failed.wait(3000));
    QVERIFY2(failed.last().at(0).toString().contains("within 1 s"), qPrintable(failed.last().at(0).toString()));
    QTRY_COMPARE(standin.closed, QStringList{standin.last_request});
    QVERIFY(!portal.waiting());

    // A call that is never answered: the call time-out ends it.
    standin.answer = StandIn::Answer::NoCallReply;
    portal.pick(QString());
    QVERIFY(failed.wait(3000));
    QVERIFY2(failed.last().at(0).toString().contains("did not answer"), qPrintable(failed.last().at(0).toString()));

    // A new pick abandons one still waiting; only the new one answers.
    standin.answer = StandIn::Answer::Silent;
    portal.pick(QString());
    standin.answer = StandIn::Answer::Color;
    standin.color = {1.0, 0.0, 1.0 / 255.0};
    portal.pick(QString());
    QVERIFY(picked.wait(3000));
    QCOMPARE(picked.last().at(0).value<QColor>(), QColor(255, 0, 1));
    QCOMPARE(picked.size(), 2);
    QCOMPARE(cancelled.size(), 1);
    QCOMPARE(failed.size(), 2);
}

void TestPortalPick::main_window_takes_the_picked_color_as_one_undo_step()
{
    StandIn standin(2);
    QVERIFY(standin.start());
    QTemporaryDir resources;
    SysArgv argv;
    argv.temporary = true;
    Pallisto window(resources.path(), argv);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    auto* action = window.findChild<QAction*>("actionPickScreen");
    QVERIFY(action);
    QTRY_VERIFY(action->isEnabled());
    QCOMPARE(action->shortcut(), QKeySequence("Ctrl+P"));

    Args& args = window.args();
    args.hm_rule = QStringLiteral("analogous");
    args.sys_activated_idx = 1;

    const auto five = [&args] {
        QStringList hex;
        for (int i = 0; i < 5; ++i)
            hex << QString::fromStdString(args.sys_color_set[i].hec());
        return hex;
    };
    const QStringList before = five();

    // Ctrl+P, and the stand-in answers #336699.
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    QTRY_COMPARE(args.sys_color_set[1].hec(), std::string("336699"));
    QTest::qWait(50); // the views repaint and send their status texts
    QCOMPARE(window.findChild<QLabel*>("pick_status")->text(), QStringLiteral("Picked #336699 from the screen."));
    const QStringList picked = five();

    // One undo step brings the whole set back.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(five(), before);

    // The same color typed into the cube's hex field gives the same five colors: the pick is an
    // edit of the result table, through the rule.
    window.findChild<QWidget*>("cube_1")->findChild<QLineEdit*>("le_hec")->setText("336699");
    QCOMPARE(five(), picked);
    int moved = 0; // the rule moved other colors too
    for (int i : {0, 2, 3, 4})
        moved += picked.at(i) != before.at(i);
    QVERIFY2(moved > 0, qPrintable(picked.join(' ') + " / " + before.join(' ')));

    const QStringList now = five();

    // A cancel changes nothing.
    standin.answer = StandIn::Answer::Cancel;
    action->trigger();
    QTRY_COMPARE(window.findChild<QLabel*>("pick_status")->text(), QStringLiteral("Picking from the screen was cancelled."));
    QCOMPARE(five(), now);

    // A portal that never answers: an error box after the time-out, nothing changed.
    window.portal_pick()->set_timeouts(300, 500);
    standin.answer = StandIn::Answer::Silent;
    action->trigger();
    QTRY_VERIFY(window.findChild<QMessageBox*>("pick_failure"));
    auto* box = window.findChild<QMessageBox*>("pick_failure");
    QVERIFY(box->text().contains("No color came from the desktop portal"));
    box->close();
    QCOMPARE(five(), now);
}

void TestPortalPick::without_a_bus_the_action_is_disabled_and_says_why()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("XDG_RUNTIME_DIR");
    QTemporaryDir resources;
    SysArgv argv;
    argv.temporary = true;
    Pallisto window(resources.path(), argv);
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("XDG_RUNTIME_DIR", runtime);
    auto* action = window.findChild<QAction*>("actionPickScreen");
    QVERIFY(!action->isEnabled());
    QVERIFY2(action->toolTip().contains("There is no session bus"), qPrintable(action->toolTip()));
    QVERIFY(action->toolTip().contains("X11"));
}

PALLISTO_GUI_TEST("tst_portal_pick", TestPortalPick)
#include "tst_portal_pick.moc"
