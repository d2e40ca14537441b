// The line reader of every text asset (OBJ, MTL, fonts): a 256-byte window
// over the pack entry.

#include <cctype>
#include <cstring>

#include "render/gfx.h"

LineReader::LineReader(const char* name)
{
    m_file.open(name);
    m_buf[0] = 0;
}

char* LineReader::next()
{
    if (m_done)
        return nullptr;
    // Drop the line handed out last.
    std::memmove(m_buf, m_buf + m_line_end, m_held - m_line_end);
    m_held -= m_line_end;
    m_line_end = 0;
    if (m_last) {
        m_done = true;
        return nullptr;
    }
    char* nl = static_cast<char*>(std::memchr(m_buf, '\n', m_held));
    if (!nl) {
        m_held += m_file.read(m_buf + m_held, 255 - m_held);
        m_buf[m_held] = 0;
        nl = static_cast<char*>(std::memchr(m_buf, '\n', m_held));
    }
    if (nl) {
        *nl = 0;
        m_line_end = size_t(nl - m_buf) + 1;
        return m_buf;
    }
    // No newline within 255 bytes, or the end of the file: the last line.
    m_buf[m_held] = 0;
    m_line_end = m_held;
    m_last = true;
    return m_buf;
}

bool match_keyword(const char** p, const char* keyword)
{
    const char* s = *p;
    while (*s && std::isspace((unsigned char) *s))
        s++;
    size_t n = std::strlen(keyword);
    if (std::strncmp(s, keyword, n) != 0)
        return false;
    if (s[n] != 0 && !std::isspace((unsigned char) s[n]))
        return false;
    *p = s + n;
    return true;
}

std::string read_word(const char** p)
{
    const char* s = *p;
    while (*s && std::isspace((unsigned char) *s))
        s++;
    const char* start = s;
    while (*s && !std::isspace((unsigned char) *s))
        s++;
    *p = s;
    return std::string(start, s);
}
