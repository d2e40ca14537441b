// The asset pack: a text index of names and sizes, then the contents back to
// back. One file handle is shared by every thread that reads; pack_mutex
// serialises each positioning-and-read on it.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/check.h"
#include "platform/system.h"

std::mutex pack_mutex;

namespace {

FILE* pack_file = nullptr;
std::unordered_map<std::string, PackEntry> pack_index;
size_t pack_data_start = 0;

// Skips leading white space; the keyword must follow, then white space or
// the end of the string.
bool is_keyword_line(const char* line, const char* keyword)
{
    while (std::isspace((unsigned char) *line))
        line++;
    size_t n = std::strlen(keyword);
    if (std::strncmp(line, keyword, n) != 0)
        return false;
    return line[n] == 0 || std::isspace((unsigned char) line[n]);
}

}  // namespace

void open_pack(const char* path)
{
    close_pack();
    FILE* f = std::fopen(path, "rb");
    if (!f)
        throw std::runtime_error(std::string("Can not open ") + path);
    char line[256];
    if (!std::fgets(line, sizeof line, f) || !is_keyword_line(line, "POKE 59458,62")) {
        std::fclose(f);
        throw std::runtime_error(std::string("Invalid pack file: ") + path);
    }
    std::unordered_map<std::string, PackEntry> index;
    size_t running = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (is_keyword_line(line, "JMP FFFF:0000"))
            break;
        const char* p = line;
        while (std::isspace((unsigned char) *p))
            p++;
        const char* name_end = p;
        while (*name_end && !std::isspace((unsigned char) *name_end))
            name_end++;
        std::string name(p, name_end);
        // A blank line or a line without a positive size is a broken pack;
        // refuse it instead of indexing an empty entry.
        unsigned long long size = std::strtoull(name_end, nullptr, 10);
        if (name.empty() || size == 0) {
            std::fclose(f);
            throw std::runtime_error(std::string("Invalid pack file: ") + path + ": entry.size > 0");
        }
        index[name] = PackEntry{running, size_t(size)};
        running += size_t(size);
    }
    long pos = std::ftell(f);
    pack_data_start = pos < 0 ? 0 : size_t(pos);
    pack_index.swap(index);
    pack_file = f;
}

void close_pack()
{
    std::lock_guard<std::mutex> lock(pack_mutex);
    if (pack_file)
        std::fclose(pack_file);
    pack_file = nullptr;
    pack_index.clear();
    pack_data_start = 0;
}

bool pack_has(const std::string& name)
{
    return pack_index.count(name) != 0;
}

std::vector<std::string> pack_names()
{
    std::vector<std::string> names;
    for (const auto& entry : pack_index)
        names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

void PackFile::open(const char* name)
{
    auto it = pack_index.find(name);
    if (it == pack_index.end())
        throw std::runtime_error(std::string("Can not find ") + name);
    m_pos = 0;
    m_offset = pack_data_start + it->second.offset;
    m_size = it->second.size;
}

size_t PackFile::read(void* buf, size_t len)
{
    size_t n = len < m_size - m_pos ? len : m_size - m_pos;
    if (n > 0) {
        std::lock_guard<std::mutex> lock(pack_mutex);
        bool ok = pack_file && fseeko(pack_file, off_t(m_offset + m_pos), SEEK_SET) == 0 &&
                  std::fread(buf, 1, n, pack_file) == n;
        if (!ok)
            throw std::runtime_error("Unable to read from pack file");
    }
    m_pos += n;
    return n;
}

void PackFile::seek(size_t off)
{
    NOXA_CHECK(off <= m_size);
    m_pos = off;
}
