/*
 * Builds an asset pack from files on disk: a text index of names and sizes between two marker
 * lines, then the contents in the same order. The index comes first, so write_pack measures every
 * file before copying and then holds each copy to its measured length. pack_sources_from_dirs
 * gathers a sorted list that can serve as its input. Failures are thrown as exceptions.
 */
#include "platform/pack_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};

// open_pack ends a name at the first white space and reads index lines into 256 bytes; 200 bytes
// of name, a space, at most 20 digits and the newline make 222, which fits.
void check_name(const std::string& name)
{
    if (name.empty() || name.size() > 200)
        throw std::runtime_error("Bad pack entry name: " + name);
    for (unsigned char c : name)
        if (c <= ' ' || c == 127)
            throw std::runtime_error("Bad pack entry name: " + name);
}

}  // namespace

void write_pack(const std::string& path, const std::vector<PackSource>& entries)
{
    std::vector<uintmax_t> sizes;
    std::string header = "POKE 59458,62\n";
    for (const PackSource& e : entries) {
        check_name(e.name);
        std::error_code ec;
        uintmax_t size = fs::file_size(e.path, ec);
        if (ec)
            throw std::runtime_error("Can not open " + e.path);
        if (size == 0)
            throw std::runtime_error("Empty pack entry: " + e.name);
        sizes.push_back(size);
        // No offset is stored: open_pack sums the sizes, so entries of 10 and 5 bytes start at 0
        // and 10 in the data area. The copy loop must keep this order.
        header += e.name + " " + std::to_string(size) + "\n";
    }
    header += "JMP FFFF:0000\n";

    std::string tmp = path + ".tmp";
    {
        std::unique_ptr<FILE, FileCloser> out(std::fopen(tmp.c_str(), "wb"));
        if (!out)
            throw std::runtime_error("Can not write " + tmp);
        bool ok = std::fwrite(header.data(), 1, header.size(), out.get()) == header.size();
        std::vector<char> buf(1 << 16);
        for (size_t i = 0; ok && i < entries.size(); i++) {
            std::unique_ptr<FILE, FileCloser> in(std::fopen(entries[i].path.c_str(), "rb"));
            if (!in)
                throw std::runtime_error("Can not open " + entries[i].path);
            uintmax_t copied = 0;
            size_t n;
            while (ok && (n = std::fread(buf.data(), 1, buf.size(), in.get())) > 0) {
                ok = std::fwrite(buf.data(), 1, n, out.get()) == n;
                copied += n;
            }
            // A read error also ends the loop early, so the count catches it too; a wrong length
            // would shift every later entry.
            if (copied != sizes[i])
                throw std::runtime_error("File changed while packing: " + entries[i].path);
        }
        ok = std::fflush(out.get()) == 0 && ok;
        if (!ok) {
            // Closed before removal, because Windows does not delete a file opened this way.
            out.reset();
            fs::remove(tmp);
            throw std::runtime_error("Can not write " + tmp);
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp);
        throw std::runtime_error("Can not write " + path);
    }
}

std::vector<PackSource> pack_sources_from_dirs(const std::vector<std::string>& dirs)
{
    // The map sorts the names, since directory order is unspecified, and emplace reveals a name
    // already taken.
    std::map<std::string, std::string> files;
    for (const std::string& dir : dirs) {
        std::error_code ec;
        fs::directory_iterator it(dir, ec);
        if (ec)
            throw std::runtime_error("Can not open " + dir);
        for (const fs::directory_entry& e : it) {
            std::string name = e.path().filename().string();
            if (name.empty() || name[0] == '.' || !e.is_regular_file())
                continue;
            if (!files.emplace(name, e.path().string()).second)
                throw std::runtime_error("Duplicate pack entry: " + name);
        }
    }
    std::vector<PackSource> out;
    for (const auto& f : files)
        out.push_back({f.first, f.second});
    return out;
}
