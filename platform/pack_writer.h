// Writing asset packs (the pack tool and the content build).
#pragma once

#include <string>
#include <vector>

struct PackSource {
    std::string name;   // entry name: no white space, at most 200 bytes
    std::string path;   // file holding the contents, at least one byte
};

// Writes a pack of the given entries, in order, to path. The pack is written
// to a temporary file beside it and renamed into place, so a failed write
// never leaves a broken pack behind. Throws std::runtime_error.
void write_pack(const std::string& path, const std::vector<PackSource>& entries);

// The entries of every regular file in the folders, sorted by name; hidden
// files are skipped. A name found in two folders is an error.
std::vector<PackSource> pack_sources_from_dirs(const std::vector<std::string>& dirs);
