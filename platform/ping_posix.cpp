/*
 * Formats one HTTP POST with the play time and level, sends it over an IPv4 TCP socket and waits
 * briefly for a sign of an answer. The steps build on each other in order, so a failing one ends
 * the report, closing the socket if it was opened. Nothing is kept between reports.
 */
#ifndef _WIN32

// Usage report transport for Linux: the blocking resolver, then a
// non-blocking connect with a 2-second wait for the connection and another
// 2-second wait for the answer, which is never read.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/ping.h"

namespace {

const char* OS_NAME = "Linux";
const char* VERSION = "152648_2013-07-30";

// Waits up to 2 s for the socket to become writable (or readable).
bool wait_socket(int fd, bool for_write)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval tv = {2, 0};
    // select returns 0 on timeout and -1 on error; both count as not ready.
    int n = select(fd + 1, for_write ? nullptr : &set, for_write ? &set : nullptr, nullptr, &tv);
    return n > 0;
}

}  // namespace

bool format_usage_request(char* buf, size_t size, const char* host, int time, int level)
{
    int n = std::snprintf(buf, size,
                          "POST /noxa?version=%s&os=%s&time=%d&level=%d HTTP/1.1\r\nHost: %s\r\nConnection: close\r\n\r\n",
                          VERSION, OS_NAME, time, level, host);
    // snprintf returns the full length even when it cuts the text: in 256 bytes, 255 characters
    // fit beside the terminating zero and 256 do not.
    return n > 0 && size_t(n) < size;
}

void send_usage_report_to(const char* host, int port, int time, int level)
{
    char request[256];
    if (!format_usage_request(request, sizeof request, host, time, level)) {
        std::printf("Usage report host name too long\n");
        return;
    }
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &res) != 0 || !res) {
        std::printf("Unable to resolve the server\n");
        return;
    }
    sockaddr_in addr;
    // The hints admit IPv4 only, so the result is a sockaddr_in; no service was given, hence the
    // port is filled in afterwards.
    std::memcpy(&addr, res->ai_addr, sizeof addr);
    freeaddrinfo(res);
    addr.sin_port = htons(uint16_t(port));

    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
        close(fd);
        std::printf("Can not connect!\n");
        return;
    }
    // A refused connection also makes the socket writable; it then shows up as a failed send.
    if (!wait_socket(fd, true)) {
        close(fd);
        std::printf("connection timed out\n");
        return;
    }
    size_t len = std::strlen(request);
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE, which
    // by default ends the program. A partial send counts as a failure.
    ssize_t sent = send(fd, request, len, MSG_NOSIGNAL);
    if (sent < 0 || size_t(sent) < len) {
        close(fd);
        std::printf("Unable to write request\n");
        return;
    }
    bool answered = wait_socket(fd, false);
    close(fd);
    if (!answered)
        std::printf("Reply timeout\n");
}

void send_usage_report(int time, int level)
{
    send_usage_report_to(NOXA_REPORT_HOST, 80, time, level);
    std::fflush(stdout);
}

#endif
