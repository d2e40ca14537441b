// The two user settings and "noxa.cfg", a text file of "key value" lines.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/system.h"

#ifdef _WIN32
#include "platform/windows_api.h"
#endif

int quality = -1;
bool antialiasing = false;

namespace {

const char* SETTINGS_FILE = "noxa.cfg";

// After optional white space the line must start with the key, followed by
// white space or the end; returns the text after the key or null.
const char* after_key(const char* line, const char* key)
{
    while (std::isspace((unsigned char) *line))
        line++;
    size_t n = std::strlen(key);
    if (std::strncmp(line, key, n) != 0)
        return nullptr;
    if (line[n] != 0 && !std::isspace((unsigned char) line[n]))
        return nullptr;
    return line + n;
}

int read_int(const char* p)
{
    // Clamp like a plain int conversion would, without its overflow.
    long long v = std::strtoll(p, nullptr, 10);
    if (v > 2147483647LL)
        v = 2147483647LL;
    if (v < -2147483647LL - 1)
        v = -2147483647LL - 1;
    return int(v);
}

// Puts the finished temporary file in the place of the old one in one step.
// The C library's rename does that on Linux; on Windows it refuses a target
// that exists, so the system's own replacing move is used there. A settings
// file the player made read-only stays as it is, as Windows keeps it (wine,
// run by root, would replace it).
bool replace_file(const char* from, const char* to)
{
#ifdef _WIN32
    DWORD attributes = GetFileAttributesA(to);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(from, to) == 0;
#endif
}

}  // namespace

void read_settings()
{
    FILE* f = std::fopen(SETTINGS_FILE, "r");
    if (!f)
        return;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        if (const char* v = after_key(line, "quality"))
            quality = read_int(v);
        else if (const char* v = after_key(line, "antialiasing"))
            antialiasing = read_int(v) > 0;
    }
    std::fclose(f);
}

void write_settings()
{
    // Write a temporary file and rename it over the old one, so that an
    // interrupted write never leaves the player without settings.
    std::string tmp = std::string(SETTINGS_FILE) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f)
        return;
    bool ok = std::fprintf(f, "quality %d\n", quality) > 0;
    ok = std::fprintf(f, "antialiasing %d\n", antialiasing ? 1 : 0) > 0 && ok;
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || !replace_file(tmp.c_str(), SETTINGS_FILE))
        std::remove(tmp.c_str());
}
