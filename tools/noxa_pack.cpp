// noxa-pack: look into and build asset packs.
//
//   noxa-pack [-f PACK] list              names and sizes of the entries
//   noxa-pack [-f PACK] extract NAME      an entry's contents to standard output
//   noxa-pack [-f PACK] create DIR...     a pack of every file in the folders
//
// PACK defaults to "noxa.dat".

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "platform/pack_writer.h"
#include "platform/system.h"

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: noxa-pack [-f PACK] list\n"
                 "       noxa-pack [-f PACK] extract NAME\n"
                 "       noxa-pack [-f PACK] create DIR...\n");
    return 2;
}

// The index lines of a pack, read the same way the game reads them.
int list(const char* path)
{
    open_pack(path);
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return 1;
    char line[256];
    std::fgets(line, sizeof line, f);
    while (std::fgets(line, sizeof line, f)) {
        char name[256];
        unsigned long long size = 0;
        if (std::sscanf(line, "%255s %llu", name, &size) != 2)
            break;
        std::printf("%10llu  %s\n", size, name);
    }
    std::fclose(f);
    return 0;
}

int extract(const char* name)
{
    PackFile file;
    file.open(name);
    char buf[65536];
    size_t n;
    while ((n = file.read(buf, sizeof buf)) > 0)
        if (std::fwrite(buf, 1, n, stdout) != n)
            return 1;
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* pack = "noxa.dat";
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "-f") == 0) {
        pack = argv[i + 1];
        i += 2;
    }
    if (i >= argc)
        return usage();
    std::string command = argv[i++];
    try {
        if (command == "list" && i == argc)
            return list(pack);
        if (command == "extract" && i + 1 == argc) {
            open_pack(pack);
            return extract(argv[i]);
        }
        if (command == "create" && i < argc) {
            std::vector<std::string> dirs(argv + i, argv + argc);
            std::vector<PackSource> entries = pack_sources_from_dirs(dirs);
            write_pack(pack, entries);
            std::printf("%zu entries written to %s\n", entries.size(), pack);
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ERROR: %s\n", e.what());
        return 1;
    }
    return usage();
}
