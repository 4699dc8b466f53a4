#pragma once

#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

// Loopback sockets of nobody's concern, as a busy desktop has them: listeners, each with one
// connection made to it and accepted (three sockets per round). The limit on open files is raised
// to its maximum first; count() tells how many could be opened.
class UnrelatedSockets
{
public:
    explicit UnrelatedSockets(int wanted)
    {
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        while (int(_fds.size()) + 3 <= wanted) {
            const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t size = sizeof address;
            if (listener < 0)
                break;
            _fds.push_back(listener);
            if (::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
                ::listen(listener, 1) != 0 ||
                ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
                break;
            const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (client < 0)
                break;
            _fds.push_back(client);
            if (::connect(client, reinterpret_cast<sockaddr*>(&address), size) != 0)
                break;
            const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted < 0)
                break;
            _fds.push_back(accepted);
        }
    }
    ~UnrelatedSockets()
    {
        for (const int fd : _fds)
            ::close(fd);
    }
    UnrelatedSockets(const UnrelatedSockets&) = delete;
    UnrelatedSockets& operator=(const UnrelatedSockets&) = delete;

    int count() const { return int(_fds.size()); }

private:
    std::vector<int> _fds;
};
