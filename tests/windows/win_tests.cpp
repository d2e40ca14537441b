#ifdef _WIN32

// The Windows-only checks, gathered in one program because every launch
// under wine (through qemu for the 32-bit build) costs about a minute:
// the usage report's Winsock transport against a loopback HTTP server, and,
// given "--noxa <path of noxa.exe>", the real program's report of a missing
// pack. Prints one line per check and "N passed, N failed" at the end; the
// exit code is 0 only when every check passed. "--only NAME" runs one check.

#include "platform/windows_api.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ping.h"

namespace {

const char* VERSION = "152648_2013-07-30";

int passed = 0;
int failed = 0;
bool current_ok = true;

#define EXPECT(cond, what)                                                                \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "  %s:%d: %s\n    %s\n", __FILE__, __LINE__, #cond,   \
                         std::string(what).c_str());                                      \
            current_ok = false;                                                           \
        }                                                                                 \
    } while (0)

void run(const char* name, void (*test)())
{
    std::printf("[ RUN      ] %s\n", name);
    std::fflush(stdout);
    current_ok = true;
    DWORD start = GetTickCount();
    test();
    DWORD ms = GetTickCount() - start;
    std::printf("[ %s ] %s (%lu ms)\n", current_ok ? "      OK" : " FAILED ", name, (unsigned long)ms);
    std::fflush(stdout);
    (current_ok ? passed : failed)++;
}

std::string shown(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return "\"" + out + "\"";
}

// The file's text with the runtime's "\r\n" line ends made "\n" again.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n'))
            out += s[i];
    }
    return out;
}

std::string temp_folder()
{
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    static int counter = 0;
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%snoxa-wintest-%lu-%d", base, (unsigned long)GetCurrentProcessId(), counter++);
    CreateDirectoryA(path, nullptr);
    return path;
}

// Runs fn with standard output going to a file and returns what it printed.
std::string capture_stdout(void (*fn)(void*), void* arg)
{
    std::string path = temp_folder() + "\\stdout.txt";
    std::fflush(stdout);
    int saved = _dup(_fileno(stdout));
    int fd = _open(path.c_str(), _O_CREAT | _O_TRUNC | _O_WRONLY | _O_BINARY, 0644);
    _dup2(fd, _fileno(stdout));
    _close(fd);
    fn(arg);
    std::fflush(stdout);
    _dup2(saved, _fileno(stdout));
    _close(saved);
    return read_file(path);
}

// A one-connection HTTP server on a loopback port. It reads the request and
// then answers at once, or stays silent until the client goes away.
class LoopbackServer {
public:
    explicit LoopbackServer(bool answer) : m_answer(answer)
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr;
        std::memset(&addr, 0, sizeof addr);
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_ok = bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        int len = sizeof addr;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_ok = m_ok && listen(m_listen, 1) == 0;
        m_thread = CreateThread(nullptr, 0, serve_thread, this, 0, nullptr);
    }
    ~LoopbackServer()
    {
        // request() has waited for the thread already; one that is still
        // there was lost to the emulator (it reports a fault in a thread now
        // and then) and is not waited for a second time.
        if (WaitForSingleObject(m_thread, m_waited ? 1000 : 330000) == WAIT_TIMEOUT)
            TerminateThread(m_thread, 1);
        CloseHandle(m_thread);
        closesocket(m_listen);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool ok() const { return m_ok; }
    int port() const { return m_port; }
    // What the client sent; waits until it closed the connection.
    std::string request()
    {
        m_waited = true;
        if (WaitForSingleObject(m_thread, 330000) != WAIT_OBJECT_0)
            return "";
        return m_request;
    }

private:
    static DWORD WINAPI serve_thread(void* self)
    {
        static_cast<LoopbackServer*>(self)->serve();
        return 0;
    }

    void serve()
    {
        // Bounded so that a broken client can not hang the run, yet long
        // enough for the first window of the process under emulation (wine
        // starts its desktop process then, about a minute). Short waits in
        // a loop: in a freshly made wine prefix one long wait on the
        // listening socket was seen to sleep through the connection.
        DWORD start = GetTickCount();
        for (;;) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(m_listen, &set);
            timeval tv = {0, 200000};
            int n = select(0, &set, nullptr, nullptr, &tv);
            if (n > 0)
                break;
            if (n < 0 || GetTickCount() - start > 300000)
                return;
        }
        SOCKET s = accept(m_listen, nullptr, nullptr);
        if (s == INVALID_SOCKET)
            return;
        char buf[512];
        while (m_request.find("\r\n\r\n") == std::string::npos) {
            int n = recv(s, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            m_request.append(buf, size_t(n));
        }
        if (m_answer) {
            const char* reply = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            send(s, reply, int(std::strlen(reply)), 0);
        } else {
            // Silent: hold the connection until the client closes it.
            while (recv(s, buf, sizeof buf, 0) > 0) {
            }
        }
        closesocket(s);
    }

    bool m_answer;
    bool m_waited = false;
    bool m_ok = false;
    SOCKET m_listen;
    int m_port = 0;
    HANDLE m_thread;
    std::string m_request;
};

struct ReportCall {
    const char* host;
    int port;
    int time;
    int level;
};

void call_report(void* arg)
{
    const ReportCall* c = static_cast<const ReportCall*>(arg);
    send_usage_report_to(c->host, c->port, c->time, c->level);
}

std::string expected_request(const char* host, int time, int level)
{
    return std::string("POST /noxa?version=") + VERSION + "&os=Windows&time=" + std::to_string(time) +
           "&level=" + std::to_string(level) + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
}

// "resolve took N ms: error 0\n" with N a multiple of 100 below 5000.
bool is_resolve_line(const std::string& line)
{
    int ms = -1;
    char rest[8] = "";
    if (std::sscanf(line.c_str(), "resolve took %d ms: error 0%7c", &ms, rest) != 2)
        return false;
    return ms >= 0 && ms < 5000 && ms % 100 == 0 && std::strcmp(rest, "\n") == 0;
}

std::string first_line(const std::string& s)
{
    size_t end = s.find('\n');
    return end == std::string::npos ? s : s.substr(0, end + 1);
}

void test_request_format()
{
    struct Case {
        const char* host;
        int time;
        int level;
    };
    const Case cases[] = {
        {"localhost", 59, 0},
        {"example.org", 0, 10},
        {"127.0.0.1", 123456, 3},
    };
    for (const Case& c : cases) {
        char buf[256];
        bool ok = format_usage_request(buf, sizeof buf, c.host, c.time, c.level);
        EXPECT(ok, c.host);
        if (ok)
            EXPECT(buf == expected_request(c.host, c.time, c.level), shown(buf));
    }
}

void test_long_host_refused()
{
    // 256 bytes hold the request only for hosts up to the room that is left.
    std::string fits(256 - expected_request("", 1, 2).size() - 1, 'h');
    std::string too_long = fits + "h";
    char buf[256];
    EXPECT(format_usage_request(buf, sizeof buf, fits.c_str(), 1, 2), "host of " + std::to_string(fits.size()));
    EXPECT(!format_usage_request(buf, sizeof buf, too_long.c_str(), 1, 2),
           "host of " + std::to_string(too_long.size()));
    std::string huge(1000, 'x');
    EXPECT(!format_usage_request(buf, sizeof buf, huge.c_str(), 1, 2), "host of 1000");

    ReportCall call = {huge.c_str(), 80, 1, 2};
    std::string out = capture_stdout(call_report, &call);
    EXPECT(out == "Usage report host name too long\n", shown(out));
}

void test_answering_server()
{
    LoopbackServer server(true);
    EXPECT(server.ok(), "loopback server");
    ReportCall call = {"127.0.0.1", server.port(), 59, 4};
    std::string out = capture_stdout(call_report, &call);
    std::string request = server.request();
    EXPECT(request == expected_request("127.0.0.1", 59, 4), shown(request));
    // Only the lookup's timing line: an answered report prints nothing else.
    EXPECT(is_resolve_line(out), shown(out));
}

void test_silent_server()
{
    LoopbackServer server(false);
    EXPECT(server.ok(), "loopback server");
    ReportCall call = {"localhost", server.port(), 1234, 10};
    DWORD start = GetTickCount();
    std::string out = capture_stdout(call_report, &call);
    DWORD ms = GetTickCount() - start;
    std::string request = server.request();
    EXPECT(request == expected_request("localhost", 1234, 10), shown(request));
    EXPECT(is_resolve_line(first_line(out)), shown(out));
    EXPECT(out.substr(first_line(out).size()) == "Reply timeout\n", shown(out));
    EXPECT(ms >= 1900, "took " + std::to_string(ms) + " ms");
}

void test_unresolvable_name()
{
    ReportCall call = {"no-such-host.invalid", 80, 1, 0};
    std::string out = capture_stdout(call_report, &call);
    const std::string tail = "Unable to resolve the server\n";
    bool ends = out.size() >= tail.size() && out.compare(out.size() - tail.size(), tail.size(), tail) == 0;
    EXPECT(ends, shown(out));
    // Either the lookup answered with an error, or it was given up on.
    std::string head = out.substr(0, out.size() - tail.size());
    int ms = -1, error = 0;
    bool answered = std::sscanf(head.c_str(), "resolve took %d ms: error %d", &ms, &error) == 2 && error != 0;
    EXPECT(answered || head == "resolve timeout\n", shown(out));
}

std::string noxa_exe;

// The real program in an empty folder: SDL's entry glue sends standard error
// to "stderr.txt" beside the program, where the missing pack must be told.
void test_missing_pack()
{
    std::string folder = temp_folder();
    std::string exe = folder + "\\noxa.exe";
    EXPECT(CopyFileA(noxa_exe.c_str(), exe.c_str(), FALSE), "copy " + noxa_exe);
    SetEnvironmentVariableA("NOXA_NO_MESSAGE_BOX", "1");
    STARTUPINFOA si;
    std::memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    std::string cmd = "\"" + exe + "\"";
    BOOL started = CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi);
    EXPECT(started, "start " + exe);
    if (!started)
        return;
    DWORD waited = WaitForSingleObject(pi.hProcess, 900000);
    EXPECT(waited == WAIT_OBJECT_0, "noxa.exe did not end within 900 s");
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 99);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    EXPECT(code == 1, "exit code " + std::to_string(code));
    std::string err = read_file(folder + "\\stderr.txt");
    EXPECT(err == "ERROR: Can not open noxa.dat\n", "stderr.txt: " + shown(err));
    std::string out = read_file(folder + "\\stdout.txt");
    EXPECT(out.find("NOXA version 152648_2013-07-30\n") == 0, "stdout.txt: " + shown(out));
}

}  // namespace

const char* only = nullptr;   // "--only NAME" runs that check alone

void run_selected(const char* name, void (*test)())
{
    if (!only || std::strcmp(only, name) == 0)
        run(name, test);
}

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; i++) {
        if (std::strcmp(argv[i], "--noxa") == 0)
            noxa_exe = argv[i + 1];
        if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
    }
    // The server side needs Winsock before the first report starts it.
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        std::printf("WSAStartup failed\n");
        return 1;
    }
    run_selected("UsageReport.RequestFormat", test_request_format);
    run_selected("UsageReport.LongHostRefused", test_long_host_refused);
    run_selected("UsageReport.AnsweringServerGetsTheExactRequest", test_answering_server);
    run_selected("UsageReport.SilentServerTimesOutAfterDelivery", test_silent_server);
    run_selected("UsageReport.UnresolvableName", test_unresolvable_name);
    if (!noxa_exe.empty())
        run_selected("Program.MissingPackReportedInStderrTxt", test_missing_pack);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

#endif
