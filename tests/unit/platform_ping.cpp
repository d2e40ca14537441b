/*
 * Runs the usage report client against a real loopback socket and checks both the bytes it sends
 * and the line it prints. LoopbackServer accepts one connection on its own thread and collects the
 * request, while the test calls the client on the main thread. The test then compares the captured
 * output and asks the server for the request, which joins the thread, so the client must have been
 * called by then.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/ping.h"
#include "support/capture.h"

namespace {

// A one-connection HTTP server on a loopback port. It reads the request and
// then answers at once, or stays silent until the client goes away.
class LoopbackServer {
public:
    explicit LoopbackServer(bool answer) : m_answer(answer)
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr;
        std::memset(&addr, 0, sizeof addr);
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The zeroed port makes the system pick a free one, which getsockname then reports.
        EXPECT_EQ(bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        socklen_t len = sizeof addr;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        EXPECT_EQ(listen(m_listen, 1), 0);
        // Started last, because serve() uses m_listen as soon as it runs.
        m_thread = std::thread([this] { serve(); });
    }
    // Joins before closing the socket the thread accepts on. accept has no time limit here, so a
    // test that makes a server must also connect to it, or this waits for good.
    ~LoopbackServer()
    {
        if (m_thread.joinable())
            m_thread.join();
        close(m_listen);
    }
    int port() const { return m_port; }
    // What the client sent; waits until it closed the connection.
    std::string request()
    {
        // After the join the thread no longer writes m_request, so it can be read without a lock.
        // A second call skips the join.
        if (m_thread.joinable())
            m_thread.join();
        return m_request;
    }

private:
    void serve()
    {
        int fd = accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            return;
        char buf[512];
        // The whole request arrives in one send; read until its blank line.
        while (m_request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            m_request.append(buf, size_t(n));
        }
        if (m_answer) {
            const char* reply = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
            // With MSG_NOSIGNAL a client that has already gone causes an error return; otherwise
            // SIGPIPE would end the test program.
            send(fd, reply, std::strlen(reply), MSG_NOSIGNAL);
        }
        // Hold the connection until the client closes it.
        while (recv(fd, buf, sizeof buf, 0) > 0) {
        }
        close(fd);
    }

    bool m_answer;
    int m_listen = -1;
    int m_port = 0;
    std::string m_request;
    std::thread m_thread;
};

std::string expected_request(int time, int level)
{
    return "POST /noxa?version=152648_2013-07-30&os=Linux&time=" + std::to_string(time) +
           "&level=" + std::to_string(level) + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
}

}  // namespace

TEST(UsageReport, AnsweringServerGetsTheExactRequestAndNothingIsPrinted)
{
    LoopbackServer server(true);
    CapturedStdout out;
    send_usage_report_to("localhost", server.port(), 59, 3);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(server.request(), expected_request(59, 3));
}

TEST(UsageReport, SilentServerTimesOutAfterDelivery)
{
    LoopbackServer server(false);
    CapturedStdout out;
    auto start = std::chrono::steady_clock::now();
    send_usage_report_to("localhost", server.port(), 600, 10);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(out.text(), "Reply timeout\n");
    // Only a lower bound, so a slow machine cannot fail the test.
    EXPECT_GE(s, 1.9);
    EXPECT_EQ(server.request(), expected_request(600, 10));
}

TEST(UsageReport, RefusedPortAndUnknownHost)
{
    // A port that was just free: nothing listens there.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    close(fd);

    CapturedStdout refused;
    send_usage_report_to("localhost", port, 1, 0);
    std::string out = refused.text();
    // The refusal may show while connecting or only when writing, so both messages pass.
    EXPECT_TRUE(out == "Can not connect!\n" || out == "Unable to write request\n") << out;

    CapturedStdout unknown;
    // The .invalid domain is reserved and never resolves.
    send_usage_report_to("no-such-host.invalid", 80, 1, 0);
    EXPECT_EQ(unknown.text(), "Unable to resolve the server\n");
}

TEST(UsageReport, LongHostIsRefusedNotOverflowed)
{
    char buf[256];
    EXPECT_TRUE(format_usage_request(buf, sizeof buf, "localhost", 59, 0));
    EXPECT_EQ(std::string(buf), expected_request(59, 0));
    // The host alone is longer than the 256-byte buffer, so the request cannot be formatted.
    std::string host(300, 'a');
    EXPECT_FALSE(format_usage_request(buf, sizeof buf, host.c_str(), 1, 1));
    CapturedStdout out;
    send_usage_report_to(host.c_str(), 80, 1, 1);
    EXPECT_EQ(out.text(), "Usage report host name too long\n");
}
