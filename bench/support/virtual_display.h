#pragma once

// A private X server (Xvfb) for benchmarks that start real programs, and a watch on it that tells
// when a program's main window is mapped: the moment the server makes the window visible, which
// is what a user waits for after starting a program.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

// The steady clock's time in nanoseconds, the timestamps of the start-up benchmarks.
inline std::int64_t steady_now_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class VirtualDisplay
{
public:
    // Starts Xvfb on a free display number and connects to it; `ok()` says whether both worked.
    VirtualDisplay()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        _server = fork();
        if (_server == 0) {
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return;
        _name = ":" + number;
        _connection = xcb_connect(_name.c_str(), nullptr);
        if (xcb_connection_has_error(_connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(_connection)).data;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        _window_type = atom("_NET_WM_WINDOW_TYPE");
        _normal_type = atom("_NET_WM_WINDOW_TYPE_NORMAL");
        xcb_flush(_connection);
    }

    ~VirtualDisplay()
    {
        if (_connection)
            xcb_disconnect(_connection);
        if (_server > 0) {
            kill(_server, SIGTERM);
            waitpid(_server, nullptr, 0);
        }
    }

    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return _connection && !xcb_connection_has_error(_connection); }
    // The value for DISPLAY, as ":N".
    const std::string& name() const { return _name; }

    // Waits until a normal top-level window (not a splash screen or a dialog) is mapped, at most
    // `timeout_ms`; the steady-clock nanoseconds of that moment, or -1.
    std::int64_t wait_for_main_window(int timeout_ms)
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        pollfd watch{xcb_get_file_descriptor(_connection), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(_connection)) {
                const std::int64_t seen = steady_now_ns();
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window =
                    mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
                std::free(event);
                if (mapped && is_normal_window(window))
                    return seen;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || xcb_connection_has_error(_connection))
                return -1;
            poll(&watch, 1, int(left.count()));
        }
    }

private:
    xcb_atom_t atom(const char* name)
    {
        const auto cookie = xcb_intern_atom(_connection, 0, std::uint16_t(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(_connection, cookie, nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }

    // The window's first (preferred) type is the one that counts: Qt lists "normal" last, as a
    // fallback, for splash screens and dialogs too. A window without a type counts as normal, as
    // window managers take it.
    bool is_normal_window(xcb_window_t window)
    {
        const auto cookie =
            xcb_get_property(_connection, 0, window, _window_type, XCB_ATOM_ATOM, 0, 8);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(_connection, cookie, nullptr);
        if (!reply)
            return false;
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const bool normal = count == 0 || types[0] == _normal_type;
        std::free(reply);
        return normal;
    }

    pid_t _server = -1;
    std::string _name;
    xcb_connection_t* _connection = nullptr;
    xcb_atom_t _window_type = XCB_ATOM_NONE;
    xcb_atom_t _normal_type = XCB_ATOM_NONE;
};
