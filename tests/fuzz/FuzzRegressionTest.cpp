// Every input a fuzzer kept (tests/fuzz-regressions/<fuzzer>/) goes through the function that fuzzer
// feeds: it once crashed the fuzzer, so here it must be taken or refused cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/inputs/FuzzTarget.h"

namespace qb::fuzz {

// Names the fuzzer in test output instead of dumping its bytes.
void PrintTo(const FuzzTarget& t, std::ostream* os) {
    *os << t.name;
}

namespace {

namespace fs = std::filesystem;

const fs::path kKept = QB_FUZZ_REGRESSIONS;

// Dot files keep empty folders in git; they are not inputs.
std::vector<fs::path> keptInputs(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().filename().string().front() != '.') out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzRegression : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzRegression, KeptInputsAreTakenOrRefused) {
    for (const fs::path& input : keptInputs(kKept / GetParam().name)) {
        SCOPED_TRACE(input.string());
        EXPECT_NO_THROW(GetParam().run(readBytes(input)));
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzzers, FuzzRegression,
                         ::testing::ValuesIn(fuzzTargets().begin(), fuzzTargets().end()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) {
                             return std::string(info.param.name);
                         });

// An input kept under a name no fuzzer has would never be replayed.
TEST(FuzzRegressionFolders, EachNamesAFuzzer) {
    for (const fs::directory_entry& e : fs::directory_iterator(kKept)) {
        if (!e.is_directory()) continue;
        const std::string name = e.path().filename().string();
        const auto targets = fuzzTargets();
        EXPECT_TRUE(
            std::any_of(targets.begin(), targets.end(), [&](const FuzzTarget& t) { return name == t.name; }))
            << e.path() << " names no fuzzer";
    }
}

}  // namespace
}  // namespace qb::fuzz
