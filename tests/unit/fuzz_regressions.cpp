// Inputs that once crashed a parser, or made it abort or run out of memory,
// replayed through the fuzz targets' own entry functions. Each input
// tests/fuzz/regressions/<target>/<case> has a <case>.msg beside it holding
// the exact error it must now end in (empty: it must load cleanly).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/entries.h"
#include "support/capture.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The error text, or "" when the entry ran without one.
std::string run(fuzz::Entry entry, const std::string& input)
{
    std::string error;
    {
        CapturedStdout quiet;
        try {
            entry(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
    }
    return error;
}

}  // namespace

TEST(FuzzRegressions, EveryKeptInputEndsInItsMessage)
{
    const fs::path root = NOXA_FUZZ_REGRESSIONS;
    size_t cases = 0;
    for (const fuzz::Target& target : fuzz::targets()) {
        const fs::path dir = root / target.name;
        if (!fs::is_directory(dir))
            continue;
        std::vector<fs::path> inputs;
        for (const auto& item : fs::directory_iterator(dir))
            if (item.path().extension() != ".msg")
                inputs.push_back(item.path());
        std::sort(inputs.begin(), inputs.end());
        for (const fs::path& input : inputs) {
            SCOPED_TRACE(input.string());
            fs::path msg_path = input;
            msg_path += ".msg";
            ASSERT_TRUE(fs::exists(msg_path)) << "no .msg beside the input";
            std::string expected = read_file(msg_path);
            while (!expected.empty() && expected.back() == '\n')
                expected.pop_back();
            EXPECT_EQ(run(target.run, read_file(input)), expected);
            cases++;
        }
    }
    // Every folder is read: a renamed target would silently drop its cases.
    for (const auto& item : fs::directory_iterator(root)) {
        if (!item.is_directory())
            continue;
        const std::string name = item.path().filename().string();
        const auto& all = fuzz::targets();
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const fuzz::Target& t) { return name == t.name; }))
            << "regression folder without a target: " << name;
    }
    EXPECT_GT(cases, 0u);
}
