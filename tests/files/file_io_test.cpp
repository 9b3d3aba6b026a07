/*
 * Checks temp_path and parent_folder on table-driven and single cases. The cases fix how each
 * function handles trailing slashes, dot segments, names without an extension, and empty or root
 * paths.
 */
#include "files/file_io.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace tolvane::files {
namespace {

TEST(TempPath, ReplacesTheExtension) {
    // Each pair is an input and its expected temp path. The last dot of the final name starts the
    // extension, but a dot at the very start of that name does not. Trailing slashes and a
    // trailing "." segment are dropped first. Names made only of dots or slashes come back
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/.local/share/app.tolvane.planner/quick-capture.json",
         "/home/u/.local/share/app.tolvane.planner/quick-capture.tmp"},
        {"reminders.json", "reminders.tmp"},
        {"name", "name.tmp"},
        {"a.b.c", "a.b.tmp"},
        {".bashrc", ".bashrc.tmp"},
        {"..bashrc", "..tmp"},
        {"name.", "name.tmp"},
        {"dir/name.json/", "dir/name.tmp"},
        {"dir/name.json/.", "dir/name.tmp"},
        {"./name", "./name.tmp"},
        {"dir.d/name", "dir.d/name.tmp"},
        {"/", "/"},
        {"", ""},
        {".", "."},
        {"./", "./"},
        {"..", ".."},
        {"a/..", "a/.."},
        {"/.", "/."},
    };
    for (const auto& [path, want] : cases) EXPECT_EQ(temp_path(path), want) << path;
}

TEST(ParentFolder, NamesTheContainingFolder) {
    EXPECT_EQ(parent_folder("/a/b.json"), "/a");
    EXPECT_EQ(parent_folder("/a/b/"), "/a");
    EXPECT_EQ(parent_folder("/a"), "/");
    EXPECT_EQ(parent_folder("b.json"), "");
    // Root and the empty path have no parent. A bare name's parent is the empty string, not
    // nullopt.
    EXPECT_EQ(parent_folder("/"), std::nullopt);
    EXPECT_EQ(parent_folder(""), std::nullopt);
}

}  // namespace
}  // namespace tolvane::files
