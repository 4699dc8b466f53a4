// Picking a color from anywhere on the screen: the program's own loupe on an X11 display, the
// desktop portal elsewhere (Wayland). The picked color replaces the activated color as an edit
// in the result table does, as one undo step.

#include "main_window.h"

#include <QAction>
#include <QDBusConnection>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include "pacore/color/color.h"
#include "pacore/color/color_set.h"
#include "pacore/fill_places.h"
#include "pacore/state/args.h"
#include "ui_main_window.h"
#include "wgets/cube.h"
#include "wgets/portal_pick.h"
#include "wgets/screen_loupe.h"
#include "wgets/wheel.h"

using screen_pick::PickWay;

namespace {

// A session bus to ask, without starting one: the address in the environment, or the user's
// bus socket of the login session.
QDBusConnection session_bus()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") ||
        (!runtime.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(runtime) + QStringLiteral("/bus"))))
        return QDBusConnection::sessionBus();
    return QDBusConnection(QStringLiteral("pallisto_no_session_bus")); // never connected
}

} // namespace

// The picker's texts stand in a label of their own at the status bar's end: the views' status
// messages, sent at every repaint, would cover them at once. They go after a while.
void Pallisto::_show_pick_status(const QString& text)
{
    if (!_pick_status) {
        _pick_status = new QLabel(statusBar());
        _pick_status->setObjectName(QStringLiteral("pick_status"));
        statusBar()->addPermanentWidget(_pick_status);
        _pick_status_timer = new QTimer(this);
        _pick_status_timer->setSingleShot(true);
        connect(_pick_status_timer, &QTimer::timeout, _pick_status, &QLabel::clear);
    }
    _pick_status->setText(text);
    _pick_status->setVisible(!text.isEmpty());
    _pick_status_timer->start(20000);
}

void Pallisto::_setup_screen_pick()
{
    _wayland_session = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                       qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland");
    QAction* action = _ui->actionPickScreen;
    // Started once the menu that chose it has closed and let the pointer go.
    connect(action, &QAction::triggered, this,
            [this] { QTimer::singleShot(0, this, &Pallisto::_pick_from_screen); });
    _wget_wheel->add_menu_action(action);
    _wget_cube_table->add_menu_action(action);
    for (QMenu* menu : {_ui->menuEdit, _wget_wheel->context_menu(), _wget_cube_table->context_menu()})
        menu->setToolTipsVisible(true); // a disabled entry tells why

    const QString platform = QGuiApplication::platformName();
    if (screen_pick::pick_way(platform, _wayland_session, true) == PickWay::Portal) {
        _portal = new PortalPick(session_bus(), this);
        connect(_portal, &PortalPick::ps_probed, this, &Pallisto::_update_pick_action);
        connect(_portal, &PortalPick::ps_picked, this, &Pallisto::_take_picked);
        connect(_portal, &PortalPick::ps_cancelled, this, [this] {
            _show_pick_status(tr("Picking from the screen was cancelled."));
        });
        connect(_portal, &PortalPick::ps_failed, this, &Pallisto::_report_pick_failure);
        _portal->probe();
    }
    _pick_ready = true;
    _update_pick_action();
}

void Pallisto::_update_pick_action()
{
    if (!_pick_ready)
        return;
    const bool portal_answers = _portal && _portal->state() == PortalPick::State::Answers;
    _pick_way = screen_pick::pick_way(QGuiApplication::platformName(), _wayland_session, portal_answers);
    QAction* action = _ui->actionPickScreen;
    action->setEnabled(_pick_way != PickWay::None);
    if (_pick_way != PickWay::None) {
        action->setToolTip(QString());
        return;
    }
    QString why;
    if (_portal && _portal->state() == PortalPick::State::Probing)
        why = tr("Looking for the desktop portal's color picker.");
    else
        why = fill_places(tr("Picking from the screen needs an X11 display or the desktop portal's "
                             "color picker: {}"),
                          {_portal ? _portal->missing_reason() : tr("There is no session bus.")});
    action->setToolTip(why);
}

void Pallisto::_pick_from_screen()
{
    if (!_ui->actionPickScreen->isEnabled())
        return;
    if (_pick_way == PickWay::X11Loupe) {
        if (!_loupe) {
            _loupe = new ScreenLoupe(this);
            connect(_loupe, &ScreenLoupe::ps_picked, this, &Pallisto::_take_picked);
            connect(_loupe, &ScreenLoupe::ps_cancelled, this, [this] {
                _show_pick_status(tr("Picking from the screen was cancelled."));
            });
            connect(_loupe, &ScreenLoupe::ps_failed, this, &Pallisto::_report_pick_failure);
        }
        if (_loupe->running())
            return;
        _show_pick_status(tr("Pick a color: a click picks it, Esc or a right click cancels, "
                                    "the arrow keys move by one pixel."));
        _loupe->start();
    } else if (_pick_way == PickWay::Portal) {
        const QString platform = QGuiApplication::platformName();
        const unsigned long long id = platform == QLatin1String("xcb") ? winId() : 0;
        _show_pick_status(tr("Pick a color on the screen."));
        _portal->pick(screen_pick::parent_handle(platform, id));
    }
}

void Pallisto::_take_picked(const QColor& picked)
{
    const Rgb rgb{std::uint8_t(picked.red()), std::uint8_t(picked.green()), std::uint8_t(picked.blue())};
    const Color color(Triple(rgb), "rgb", _args->sys_color_set.get_overflow());
    _wget_cube_table->replace_activated(color);
    _show_pick_status(
        fill_places(tr("Picked {} from the screen."), {QStringLiteral("#") + QString::fromStdString(color.hec())}));
}

void Pallisto::_report_pick_failure(const QString& reason)
{
    _show_pick_status(QString());
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Error"), reason, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("pick_failure"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
