#ifdef _WIN32

// Usage report transport for Windows: the name lookup runs asynchronously
// and posts its result to a hidden window, so that a dead resolver costs
// about five seconds instead of hanging the menu; after that the same
// non-blocking connect and the two 2-second waits as on Linux.

#include "platform/windows_api.h"

#include <cstdio>
#include <cstring>

#include "platform/check.h"
#include "platform/ping.h"

namespace {

const char* OS_NAME = "Windows";
const char* VERSION = "152648_2013-07-30";

const UINT WM_RESOLVE_COMPLETE = WM_USER + 1337;
const int RESOLVE_LOOKS = 50;
const DWORD LOOK_INTERVAL_MS = 100;
const int HOSTENT_BUFFER_SIZE = 1024;   // MAXGETHOSTSTRUCT

bool winsock_started = false;

bool start_winsock()
{
    if (winsock_started)
        return true;
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return false;
    winsock_started = true;
    return true;
}

// Waits up to 2 s for the socket to become writable (or readable).
bool wait_socket(SOCKET s, bool for_write)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval tv = {2, 0};
    int n = select(0, for_write ? nullptr : &set, for_write ? &set : nullptr, nullptr, &tv);
    return n > 0;
}

HWND create_lookup_window()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = "DUMMYWINDOW";
    RegisterClassA(&wc);   // fails harmlessly when an earlier report registered it
    return CreateWindowA("DUMMYWINDOW", "foo", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
}

// Connects to the resolved address and sends the request.
void post_request(const hostent* server, int port, const char* request)
{
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_port = htons(u_short(port));
    std::memcpy(&addr.sin_addr, server->h_addr_list[0], sizeof addr.sin_addr);

    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    if (s == INVALID_SOCKET)
        return;
    u_long non_blocking = 1;
    ioctlsocket(s, FIONBIO, &non_blocking);
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        closesocket(s);
        std::printf("Can not connect!\n");
        return;
    }
    if (!wait_socket(s, true)) {
        closesocket(s);
        std::printf("connection timed out\n");
        return;
    }
    int len = int(std::strlen(request));
    int sent = send(s, request, len, 0);
    if (sent < len) {
        closesocket(s);
        std::printf("Unable to write request\n");
        return;
    }
    bool answered = wait_socket(s, false);
    closesocket(s);
    if (!answered)
        std::printf("Reply timeout\n");
}

}  // namespace

bool format_usage_request(char* buf, size_t size, const char* host, int time, int level)
{
    int n = std::snprintf(buf, size,
                          "POST /noxa?version=%s&os=%s&time=%d&level=%d HTTP/1.1\r\nHost: %s\r\nConnection: close\r\n\r\n",
                          VERSION, OS_NAME, time, level, host);
    return n > 0 && size_t(n) < size;
}

void send_usage_report_to(const char* host, int port, int time, int level)
{
    char request[256];
    if (!format_usage_request(request, sizeof request, host, time, level)) {
        std::printf("Usage report host name too long\n");
        return;
    }
    if (!start_winsock()) {
        std::printf("Unable to initialize winsock\n");
        return;
    }
    HWND hwnd = create_lookup_window();
    NOXA_CHECK(hwnd != NULL);

    // The lookup writes its result here from another thread. A lookup given
    // up on may still finish after we return, so on that path the buffer is
    // left to it rather than freed.
    char* result = new char[HOSTENT_BUFFER_SIZE];
    HANDLE lookup = WSAAsyncGetHostByName(hwnd, WM_RESOLVE_COMPLETE, host, result, HOSTENT_BUFFER_SIZE);
    if (!lookup) {
        delete[] result;
        DestroyWindow(hwnd);
        std::printf("Unable to resolve the server\n");
        return;
    }
    for (int look = 0; look < RESOLVE_LOOKS; look++) {
        MSG msg;
        if (!PeekMessageA(&msg, hwnd, WM_RESOLVE_COMPLETE, WM_RESOLVE_COMPLETE, PM_REMOVE)) {
            Sleep(LOOK_INTERVAL_MS);
            continue;
        }
        NOXA_CHECK(msg.message == WM_RESOLVE_COMPLETE);
        DestroyWindow(hwnd);
        int error = WSAGETASYNCERROR(msg.lParam);
        std::printf("resolve took %d ms: error %d\n", look * int(LOOK_INTERVAL_MS), error);
        if (error != 0) {
            delete[] result;
            std::printf("Unable to resolve the server\n");
            return;
        }
        post_request(reinterpret_cast<const hostent*>(result), port, request);
        delete[] result;
        return;
    }
    std::printf("resolve timeout\n");
    WSACancelAsyncRequest(lookup);
    DestroyWindow(hwnd);
    std::printf("Unable to resolve the server\n");
}

void send_usage_report(int time, int level)
{
    send_usage_report_to(NOXA_REPORT_HOST, 80, time, level);
    std::fflush(stdout);
}

#endif
