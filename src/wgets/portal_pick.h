#pragma once

#include <QColor>
#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QTimer;

// The Request object of one portal call: its Response signal carries the outcome.
class PortalRequest : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    PortalRequest(const QString& path, const QDBusConnection& bus, QObject* parent = nullptr);
    // Asks the portal to end the request (no answer is awaited).
    void close();

signals:
    void Response(uint response, const QVariantMap& results);
};

// Picking a color through the desktop portal: org.freedesktop.portal.Screenshot's PickColor on
// the session bus, the way a program may read a pixel it does not own (Wayland). Nothing waits
// forever: the call must be answered within the call time-out and the user's pick within the
// answer time-out, else ps_failed tells why.
class PortalPick : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Unknown,
        Probing,
        Answers,
        Missing,
    };

    explicit PortalPick(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                        QObject* parent = nullptr);

    // Asks whether the portal offers PickColor (its Screenshot interface at version 2 or later);
    // ps_probed tells, within the call time-out.
    void probe();
    State state() const { return _state; }
    // Why the portal cannot pick (empty while it can or before the probe ended).
    QString missing_reason() const { return _missing_reason; }

    // Starts a pick for the window of the handle ("x11:<hex id>", or empty). A pick still waiting
    // is abandoned first.
    void pick(const QString& parent_window);
    bool waiting() const { return _request != nullptr || _calling; }
    // Abandons a pick still waiting, without a signal.
    void abandon();
    void set_timeouts(int call_ms, int answer_ms);

signals:
    void ps_probed(bool answers);
    void ps_picked(const QColor& color);
    void ps_cancelled();
    void ps_failed(const QString& reason);

private:
    void _on_response(uint code, const QVariantMap& results);
    void _fail(const QString& reason);
    QString _bus_error_text(const QString& name, const QString& message) const;

    QDBusConnection _bus;
    State _state = State::Unknown;
    QString _missing_reason;
    PortalRequest* _request = nullptr;
    bool _calling = false;
    int _serial = 0;        // the pick in progress; answers to an abandoned one are dropped
    int _call_ms = 10000;   // the portal answers the call at once; the user's pick comes later
    int _answer_ms = 120000;
    QTimer* _answer_timer = nullptr;
};
