/*
 * Runs a color pick through the desktop portal over D-Bus: probe reads the Screenshot interface's
 * version property and records whether PickColor can be used, and pick calls PickColor and waits
 * for the Response signal on a PortalRequest. A serial number ties each pending call to the pick
 * that made it, so replies and time-outs for an abandoned pick are dropped. Every pick ends in
 * exactly one of ps_picked, ps_cancelled or ps_failed, unless abandon is called, which ends it
 * silently. One single-shot timer limits the whole pick, and the call time-out limits each D-Bus
 * call.
 */
#include "wgets/portal_pick.h"

#include <array>
#include <optional>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QTimer>

#include "pacore/views/screen_pick.h"

namespace {

const QString portal_service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portal_path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString screenshot_interface = QStringLiteral("org.freedesktop.portal.Screenshot");

} // namespace

PortalRequest::PortalRequest(const QString& path, const QDBusConnection& bus, QObject* parent)
    : QDBusAbstractInterface(portal_service, path, "org.freedesktop.portal.Request", bus, parent)
{
}

void PortalRequest::close()
{
    // Fire and forget: the reply is never looked at, so a portal that already ended the request
    // does no harm.
    asyncCall(QStringLiteral("Close"));
}

PortalPick::PortalPick(const QDBusConnection& bus, QObject* parent) : QObject(parent), _bus(bus)
{
    _answer_timer = new QTimer(this);
    _answer_timer->setSingleShot(true);
    connect(_answer_timer, &QTimer::timeout, this, [this] {
        // Rounds up to whole seconds, so 120000 ms reads as 120 s and 1500 ms as 2 s rather than 1
        // s.
        const int seconds = (_answer_ms + 999) / 1000;
        // Abandoning first drops any Response or call reply still on its way, so the failure is
        // the only signal for this pick.
        abandon();
        emit ps_failed(tr("No color came from the desktop portal within %1 s.").arg(seconds));
    });
}

void PortalPick::set_timeouts(int call_ms, int answer_ms)
{
    _call_ms = call_ms;
    _answer_ms = answer_ms;
}

// Turns a D-Bus error name into a sentence for the user, grouped by cause; an unknown name falls
// through to the portal's own message. With the default 10000 ms call time-out, a NoReply reads
// "within 10 s".
QString PortalPick::_bus_error_text(const QString& name, const QString& message) const
{
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return tr("No desktop portal runs on the session bus.");
    if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        name == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
        return tr("The desktop portal did not answer within %1 s.").arg((_call_ms + 999) / 1000);
    if (name == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface") ||
        name == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
        name == QLatin1String("org.freedesktop.DBus.Error.UnknownProperty") ||
        name == QLatin1String("org.freedesktop.DBus.Error.InvalidArgs"))
        return tr("The desktop portal has no color picker.");
    if (name == QLatin1String("org.freedesktop.DBus.Error.Disconnected"))
        return tr("There is no session bus.");
    return tr("The desktop portal failed: %1").arg(message);
}

void PortalPick::probe()
{
    // Without a bus the answer is known at once, but it is still given through ps_probed so that
    // callers have one path.
    if (!_bus.isConnected()) {
        _state = State::Missing;
        _missing_reason = tr("There is no session bus.");
        emit ps_probed(false);
        return;
    }
    _state = State::Probing;
    QDBusMessage message = QDBusMessage::createMethodCall(
        portal_service, portal_path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message << screenshot_interface << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(_bus.asyncCall(message, _call_ms), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        // A variant that is not a number converts to 0 and so counts as below version 2.
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isError()) {
            _state = State::Missing;
            _missing_reason = _bus_error_text(reply.error().name(), reply.error().message());
        } else if (reply.value().variant().toUInt() < 2) { // PickColor came with version 2
            _state = State::Missing;
            _missing_reason = tr("The desktop portal has no color picker.");
        } else {
            _state = State::Answers;
            _missing_reason.clear();
        }
        emit ps_probed(_state == State::Answers);
    });
}

void PortalPick::abandon()
{
    // Bumping the serial makes the watcher of any call still in flight return early, because it
    // compares against its captured serial.
    ++_serial;
    _calling = false;
    _answer_timer->stop();
    if (_request) {
        disconnect(_request, nullptr, this, nullptr);
        // The request is closed on the portal side as well, so its picker does not stay open for
        // nobody.
        _request->close();
        _request->deleteLater();
        _request = nullptr;
    }
}

void PortalPick::_fail(const QString& reason)
{
    abandon();
    emit ps_failed(reason);
}

void PortalPick::pick(const QString& parent_window)
{
    // Any earlier pick is ended silently, so a second pick never reports on behalf of the first.
    abandon();
    if (!_bus.isConnected()) {
        emit ps_failed(tr("There is no session bus."));
        return;
    }
    const int serial = ++_serial;
    // The Response is listened for on the request's path before the call can answer.
    const QString token = QStringLiteral("pallisto_%1_%2").arg(QCoreApplication::applicationPid()).arg(serial);
    // The path is built from the bus's unique name and the token, which is what the portal uses
    // when it honours handle_token.
    _request = new PortalRequest(screen_pick::request_path(_bus.baseService(), token), _bus, this);
    connect(_request, &PortalRequest::Response, this, &PortalPick::_on_response);

    QDBusMessage message =
        QDBusMessage::createMethodCall(portal_service, portal_path, screenshot_interface, QStringLiteral("PickColor"));
    message << parent_window << QVariantMap{{QStringLiteral("handle_token"), token}};
    _calling = true;
    // Started before the call, so this timer covers both a slow call and a user who never picks.
    _answer_timer->start(_answer_ms);
    auto* watcher = new QDBusPendingCallWatcher(_bus.asyncCall(message, _call_ms), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, serial](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        if (serial != _serial)
            return; // abandoned, or answered already
        // The call has answered; from here waiting() depends only on the request still being held.
        _calling = false;
        const QDBusPendingReply<QDBusObjectPath> reply = *call;
        if (reply.isError()) {
            _fail(_bus_error_text(reply.error().name(), reply.error().message()));
            return;
        }
        // Portals before version 0.9 chose the path themselves.
        const QString path = reply.value().path();
        // If the portal returned another path, the subscription moves there; a Response already
        // delivered on the old path would have cleared _request, and then nothing is replaced.
        if (_request && path != _request->path()) {
            disconnect(_request, nullptr, this, nullptr);
            _request->deleteLater();
            _request = new PortalRequest(path, _bus, this);
            connect(_request, &PortalRequest::Response, this, &PortalPick::_on_response);
        }
    });
}

void PortalPick::_on_response(uint code, const QVariantMap& results)
{
    // A Response after the pick ended, or for a request already replaced, finds no request and is
    // ignored.
    if (!_request)
        return;
    disconnect(_request, nullptr, this, nullptr);
    _request->deleteLater();
    _request = nullptr;
    _calling = false;
    // Ending the pick before signalling: the serial bump drops a call reply that arrives after the
    // Response, and the timer can no longer fire.
    ++_serial;
    _answer_timer->stop();

    switch (screen_pick::portal_outcome(code)) {
    case screen_pick::PortalOutcome::Cancelled:
        emit ps_cancelled();
        return;
    case screen_pick::PortalOutcome::Failed:
        emit ps_failed(tr("The desktop portal could not pick a color."));
        return;
    case screen_pick::PortalOutcome::Picked:
        break;
    }
    const QVariant value = results.value(QStringLiteral("color"));
    std::optional<std::array<int, 3>> rgb;
    // The portal sends the color as a D-Bus structure of three doubles; any other shape, or no
    // color entry at all, leaves rgb empty and the pick fails.
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentSignature() == QLatin1String("(ddd)")) {
            double r = -1.0, g = -1.0, b = -1.0;
            argument.beginStructure();
            argument >> r >> g >> b;
            argument.endStructure();
            // screen_pick::portal_rgb decides whether the three doubles form a color and gives the
            // 0 to 255 channels.
            rgb = screen_pick::portal_rgb(r, g, b);
        }
    }
    if (!rgb) {
        emit ps_failed(tr("The desktop portal answered without a color."));
        return;
    }
    emit ps_picked(QColor((*rgb)[0], (*rgb)[1], (*rgb)[2]));
}
