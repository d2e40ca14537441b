// Temporary packs for tests: written from in-memory entries and opened as the
// game's pack.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Writes a pack file with the given entries (name, contents) under a fresh
// temporary path and returns the path.
std::string write_test_pack(const std::vector<std::pair<std::string, std::string>>& entries);

// Writes the pack and opens it with open_pack. The pack stays open until the
// next open_pack or close_pack.
void open_test_pack(const std::vector<std::pair<std::string, std::string>>& entries);

// A temporary file holding raw bytes; returns its path.
std::string write_temp_file(const std::string& contents, const char* suffix = "");
