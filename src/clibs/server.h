#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <optional>

#include <QMetaType>
#include <QString>
#include <QThread>

class Args;
class QTcpSocket;
class QDeadlineTimer;

// The color change of a "cidx" request: the index (none: the activated color) and H, S, V.
struct ServiceColor
{
    std::optional<int> index;
    std::array<double, 3> hsv{}; // hue in degrees, saturation and value 0-1 (before overflow)
};
Q_DECLARE_METATYPE(ServiceColor)

// What the service needs from the shared state. Every function runs on the GUI thread: the
// service thread posts the call there and waits for the answer, so Args itself takes no lock.
struct ServiceAccess
{
    std::function<QString()> data_text;             // the "data" reply's text
    std::function<bool()> choices_pending;          // sys_choice_stat is not empty
    std::function<void(const QString&)> add_choice; // appends a "star" text to sys_choice_stat
};

// The local result service: a thread listening on the IPv4 loopback, serving one connection of
// one request at a time in order of arrival. Changes go to the GUI thread as queued signals.
// A client that sends nothing or half a request is dropped after the timeout, so it cannot stall
// the clients behind it.
class ResultServer : public QThread
{
    Q_OBJECT

public:
    enum class State
    {
        Starting,
        Listening,
        Failed // the port could not be opened; the thread has ended
    };

    // Serves `args` on `port` (0: any free port, see port()).
    ResultServer(Args* args, quint16 port, QObject* parent = nullptr);
    ResultServer(ServiceAccess access, quint16 port, QObject* parent = nullptr);
    // Stops serving and waits for the thread.
    ~ResultServer() override;

    State state() const { return _state.load(); }
    // The port listened on, once listening.
    quint16 port() const { return _bound_port.load(); }
    // How long a connection may take to deliver its request, milliseconds.
    void set_timeout(int msec) { _timeout_ms = msec; }

signals:
    void ps_iset(const QString& path);
    void ps_oset(const QString& path);
    void ps_idpt(const QString& path);
    void ps_odpt(const QString& path);
    void ps_cidx(const ServiceColor& color);
    void ps_star(bool star);
    void ps_exit(bool save);

protected:
    void run() override;

private:
    void _serve(QTcpSocket& socket);
    // Waits until bytes can be read; false on timeout, interruption or a closed connection
    // with nothing left to read.
    bool _wait_readable(QTcpSocket& socket, const QDeadlineTimer& deadline);
    void _reply(QTcpSocket& socket, const QByteArray& bytes, const QDeadlineTimer& deadline);
    // Runs `call` on the GUI thread and waits; no value when the service is being stopped.
    template <typename T> std::optional<T> _on_gui(std::function<T()> call);

    ServiceAccess _access;
    quint16 _port;
    std::atomic<int> _timeout_ms{2000};
    std::atomic<State> _state{State::Starting};
    std::atomic<quint16> _bound_port{0};
};
