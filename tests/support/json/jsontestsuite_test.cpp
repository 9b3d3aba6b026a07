// The parsing cases of the public JSONTestSuite (tests/data/jsontestsuite): both readers,
// the generic value parser and the token tape, accept every y_ file and refuse every n_ file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/json/reader.h"
#include "support/json/value.h"

namespace tolvane::json {
namespace {

namespace fs = std::filesystem;

// One conformance file: its name, such as y_…, decides the expected outcome, and its text is fed
// to both readers.
struct Case {
    std::string name;
    std::string text;
};

// The error_code makes a missing folder give an empty list rather than an exception. The count
// assertions then report that the data is missing.
std::vector<Case> load_cases(char prefix) {
    const fs::path dir = fs::path(TOLVANE_TESTDATA_DIR) / "jsontestsuite" / "test_parsing";
    std::vector<Case> cases;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // Only names of the form prefix then underscore are kept. For example, 'n' takes n_… files
        // and skips i_ and y_ files.
        if (name.size() < 2 || name[0] != prefix || name[1] != '_') continue;
        // The file is opened in binary mode so that byte-exact texts, including invalid UTF-8 and
        // stray CR bytes, reach the readers unchanged.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        cases.push_back({name, text.str()});
    }
    // Directory order is unspecified, so the cases are sorted to give failures a stable order.
    std::sort(cases.begin(), cases.end(),
              [](const Case& a, const Case& b) { return a.name < b.name; });
    return cases;
}

TEST(JsonTestSuite, AcceptsEveryMustAcceptCase) {
    const auto cases = load_cases('y');
    // An exact count catches partly copied data as well as absent data; with fewer files, cases
    // would pass unchecked.
    ASSERT_EQ(cases.size(), 95u) << "conformance data missing in " TOLVANE_TESTDATA_DIR;
    for (const Case& c : cases) {
        auto value = parse_json(c.text);
        EXPECT_TRUE(value.ok()) << c.name << ": " << value.error();
        auto tape = read_tape(c.text);
        EXPECT_TRUE(tape.ok()) << c.name << ": " << tape.error();
    }
}

TEST(JsonTestSuite, RefusesEveryMustRefuseCase) {
    const auto cases = load_cases('n');
    // The same exact-count check applies to the must-refuse files, 188 of them.
    ASSERT_EQ(cases.size(), 188u) << "conformance data missing in " TOLVANE_TESTDATA_DIR;
    for (const Case& c : cases) {
        EXPECT_FALSE(parse_json(c.text).ok()) << c.name;
        EXPECT_FALSE(read_tape(c.text).ok()) << c.name;
    }
}

}  // namespace
}  // namespace tolvane::json
