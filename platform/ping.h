// The usage report: one HTTP request at the end of every game telling the
// version, the operating system, the play time and the level reached. It
// blocks the main thread for a few seconds at most and never throws; every
// failure ends it with one line on standard output.
#pragma once

// Reports to the build's report host (NOXA_REPORT_HOST), port 80.
void send_usage_report(int time, int level);

// The same to any host and port (tests point it at a loopback server).
void send_usage_report_to(const char* host, int port, int time, int level);

// Formats the request into buf; false when it does not fit.
bool format_usage_request(char* buf, size_t size, const char* host, int time, int level);
