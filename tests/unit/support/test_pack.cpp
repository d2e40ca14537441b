/*
 * Builds a pack in memory, a text header followed by the entries' bytes, writes it to a temporary
 * file and can open it as the current pack.
 */
#include "support/test_pack.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/system.h"

std::string write_temp_file(const std::string& contents, const char* suffix)
{
    static int counter = 0;
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps test programs running side by side apart; the counter separates files
    // within one program.
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/noxa_test_" + std::to_string(getpid()) + "_" +
                       std::to_string(counter++) + suffix;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("can not write " + path);
    std::fwrite(contents.data(), 1, contents.size(), f);
    std::fclose(f);
    return path;
}

std::string write_test_pack(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string header = "POKE 59458,62\n";
    std::string data;
    // Entries (a, "xyz") and (b, "hi") give the lines "a 3" and "b 2" and the data "xyzhi": no
    // offsets are written, so both must keep the same order.
    for (const auto& e : entries) {
        header += e.first + " " + std::to_string(e.second.size()) + "\n";
        data += e.second;
    }
    header += "JMP FFFF:0000\n";
    return write_temp_file(header + data, ".dat");
}

void open_test_pack(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string path = write_test_pack(entries);
    open_pack(path.c_str());
    std::remove(path.c_str());   // the open handle keeps the contents
}
