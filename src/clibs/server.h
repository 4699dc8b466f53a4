#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <optional>

#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QThread>

class Args;
class PeerOwnerLookup;
struct TcpEnd;

// The color change of a "cidx" request: the index (none: the activated color) and H, S, V.
struct ServiceColor
{
    std::optional<int> index;
    std::array<double, 3> hsv{}; // hue in degrees, saturation and value 0-1 (before overflow)
};
Q_DECLARE_METATYPE(ServiceColor)

// What the service needs from the shared state. Every function runs on the GUI thread: the
// service thread posts the call there and waits for the answer, so Args itself takes no lock.
// While requests are held at start-up, "stat" and "data" are answered from what publish_state()
// took from these on the GUI thread.
struct ServiceAccess
{
    std::function<QString()> data_text;    // the "data" reply's text
    std::function<bool()> choices_pending; // sys_choice_stat is not empty
    // Appends a "star" text to sys_choice_stat; false when the list is full and it was dropped.
    std::function<bool(const QString&)> add_choice;
};

// The local result service: a thread listening on the IPv4 loopback. Requests are carried out one
// at a time in the order they are complete; changes go to the GUI thread as queued signals.
// Connections are read side by side, so a client that sends nothing or half a request holds up
// nobody: it is dropped after the timeout. Connections from another local user's socket are
// closed unread. A reply ends with the end of the service's sending side, whether or not the
// client has already ended its own.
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

    // Connections open at once; more wait in the system's queue until one ends (at the latest
    // after the timeout).
    static constexpr int max_connections = 64;
    // Pending "star" texts kept at most; later ones are dropped until the user confirms.
    static constexpr int max_pending_choices = 100;

    // Serves `args` on `port` (0: any free port, see port()).
    ResultServer(Args* args, quint16 port, QObject* parent = nullptr);
    ResultServer(ServiceAccess access, quint16 port, QObject* parent = nullptr);
    // Stops serving and waits for the thread.
    ~ResultServer() override;

    State state() const { return _state.load(); }
    // The port listened on, once listening.
    quint16 port() const { return _bound_port.load(); }
    // How long a connection may take to deliver its request, and then to take its reply,
    // milliseconds.
    void set_timeout(int msec) { _timeout_ms = msec; }
    // While held, requests that change the work are received but not carried out: the program
    // holds them until its main event loop runs, so that none runs inside a start-up dialog's
    // loop. "stat" and "data" are answered at once all the same, from the state last published,
    // and "exit" goes out as ps_exit, so that a peer is never kept waiting by a box that nobody
    // may be there to dismiss.
    void hold_requests() { _serving = false; }
    void serve_requests() { _serving = true; }
    // Takes the "stat" and "data" answers from the shared state, for the time requests are held;
    // call on the GUI thread whenever the state a peer may ask for has changed during start-up.
    // Stored under a lock that the service thread takes to read them.
    void publish_state();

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
    struct Connection;

    void _accept(int listener, const TcpEnd& listening, std::vector<Connection>& connections,
                 PeerOwnerLookup& owners);
    void _receive(Connection& connection);
    void _send(Connection& connection);
    void _carry_out(Connection& connection);
    // Runs `call` on the GUI thread and waits; no value when the service is being stopped.
    template <typename T> std::optional<T> _on_gui(std::function<T()> call);

    // Whether a held request is answered or carried out at once (stat, data, exit).
    static bool _answered_while_held(const Connection& connection);

    ServiceAccess _access;
    // The answers published for held requests, under _published_lock.
    mutable QMutex _published_lock;
    QString _published_data;
    bool _published_pending = false;
    quint16 _port;
    std::atomic<int> _timeout_ms{2000};
    std::atomic<bool> _serving{true};
    std::atomic<State> _state{State::Starting};
    std::atomic<quint16> _bound_port{0};
    quint64 _next_ticket = 0; // the service thread's count of complete requests
};
