/*
 * Tests the reminder store's load and save path against real files in a temporary folder.
 * load_reminders yields either defaults with the resolved path, or the error codes
 * reminders_unreadable or reminders_invalid. save_reminders either updates the file and the
 * in-memory record together, or leaves both unchanged with reminders_unwritable or reminders_path.
 * Records are compared as the text write_reminders_data produces, so a load followed by a save
 * must reproduce the file byte for byte. FIFOs and symlinks planted at the store or temporary path
 * check that neither call blocks on them or writes through them, and prune_fired is checked for
 * its one-day window.
 */
#include "reminders/store.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <limits>

#include "reminders/detail/store.h"
#include "support/clock.h"
#include "testing/fifo.h"
#include "testing/temp_dir.h"

namespace tolvane::reminders {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// A full record in the writer's own key order and spacing. The round-trip test saves it back and
// compares bytes, so any change to its layout here breaks that test.
constexpr const char* kExample =
    R"({"userId":"u8841","enabled":true,"expiresAt":1767830400000,"locale":"de","jobs":)"
    R"([{"id":"t-204","at":1767258000000,"fingerprint":"rev-b"}],"fired":[["t-203|rev-a",)"
    R"(1767254400512]]})";
// The exact text written for a default-constructed Data. The missing-file test compares against
// it, so it pins every default value at once.
constexpr const char* kDefault =
    R"({"userId":null,"enabled":false,"expiresAt":0,"locale":"","jobs":[],"fired":[]})";

// Renders a record with the store's own writer, so tests compare exactly the bytes a save would
// put on disk.
std::string text_of(const Data& data) {
    std::string out;
    write_reminders_data(out, data);
    return out;
}

// A small non-default record whose only varying part is the user id, so tests can tell the old
// record from the new one after a save.
Data some_record(const char* user) {
    Data d;
    d.user_id = user;
    d.enabled = true;
    d.jobs.push_back(Job{"j", 5, "f"});
    return d;
}

// The store path is the given folder joined with reminders.json. Loading from a folder that does
// not exist still succeeds, and the folder is not created by the load.
TEST(LoadReminders, MissingFileGivesDefaultsAndCreatesNothing) {
    TempDir dir;
    auto loaded = load_reminders(dir / "app");
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->path, dir / "app/reminders.json");
    EXPECT_EQ(text_of(loaded->data), kDefault);
    EXPECT_FALSE(testing::exists(dir / "app"));
}

TEST(LoadReminders, ReadsTheFileAndWritesItBackByteForByte) {
    TempDir dir;
    write_file(dir / "reminders.json", kExample);
    auto loaded = load_reminders(dir.path());
    ASSERT_TRUE(loaded) << loaded.error();
    // Saving twice shows that each save reproduces the same bytes, not just the first one.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(save_reminders(*loaded, loaded->data));
        EXPECT_EQ(read_file(dir / "reminders.json"), kExample);
    }
}

TEST(LoadReminders, DamagedOrUnreadableFilesEndStartUpUntouched) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> prepare;
        const char* code;
    };
    const Case cases[] = {
        {"a folder",
         [](const TempDir& d) { std::filesystem::create_directories(d / "reminders.json"); },
         "reminders_unreadable"},
        {"empty", [](const TempDir& d) { write_file(d / "reminders.json", ""); },
         "reminders_invalid"},
        {"without enabled",
         [](const TempDir& d) {
             write_file(d / "reminders.json",
                        R"({"expiresAt":0,"locale":"","jobs":[],"fired":[]})");
         },
         "reminders_invalid"},
        {"trailing text",
         [](const TempDir& d) { write_file(d / "reminders.json", std::string(kDefault) + "x"); },
         "reminders_invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.prepare(dir);
        // The bytes are read before loading, so each case can show that a failed load leaves the
        // file as it was.
        auto before = read_file(dir / "reminders.json");
        auto loaded = load_reminders(dir.path());
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error(), c.code);
        EXPECT_EQ(read_file(dir / "reminders.json"), before);
    }
}

// The test expects Fifo::waited() to stay false after each call, so a load or save that opened the
// pipe and blocked would fail here. A FIFO at the store path makes the load report
// reminders_unreadable. A FIFO at the temporary path is replaced by the saved file.
TEST(LoadReminders, FifoInPlaceOfTheFileIsUnreadableAndAFifoTemporaryIsReplaced) {
    TempDir dir;
    {
        testing::Fifo fifo(dir / "reminders.json");
        ASSERT_TRUE(fifo.made());
        auto loaded = load_reminders(dir.path());
        EXPECT_FALSE(fifo.waited()) << "start-up waited on the FIFO";
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error(), "reminders_unreadable");
    }
    TempDir other;
    // Builds the store directly instead of loading it, so the save meets a FIFO already sitting at
    // reminders.tmp beside the target.
    Reminders reminders{other / "reminders.json", Data{}};
    testing::Fifo fifo(other / "reminders.tmp");
    ASSERT_TRUE(fifo.made());
    auto saved = save_reminders(reminders, some_record("u"));
    EXPECT_FALSE(fifo.waited()) << "the save waited on the FIFO";
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(read_file(reminders.path), text_of(some_record("u")));
}

TEST(SaveReminders, FailuresLeaveMemoryAndFileUnchanged) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> prepare;
        const char* path;
        const char* code;
    };
    // Three ways for a save to fail. A folder at reminders.tmp stops the temporary file from being
    // opened. A non-empty folder named reminders.json stops the rename onto it. A plain file named
    // file stops the folder file/app from being created.
    const Case cases[] = {
        {"temporary file cannot be opened",
         [](const TempDir& d) {
             write_file(d / "reminders.json", kExample);
             std::filesystem::create_directories(d / "reminders.tmp");
         },
         "reminders.json", "reminders_unwritable"},
        {"rename fails", [](const TempDir& d) { write_file(d / "reminders.json/x", "x"); },
         "reminders.json", "reminders_unwritable"},
        {"folder cannot be created", [](const TempDir& d) { write_file(d / "file", "x"); },
         "file/app/reminders.json", "reminders_unwritable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.prepare(dir);
        Reminders reminders{dir / c.path, some_record("old")};
        auto before = read_file(reminders.path);
        Status saved = save_reminders(reminders, some_record("new"));
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error(), c.code);
        EXPECT_EQ(reminders.data, some_record("old"));
        EXPECT_EQ(read_file(reminders.path), before);
    }
    // A bare / is refused with its own code, reminders_path, rather than reminders_unwritable.
    Reminders rootless{"/", some_record("old")};
    Status saved = save_reminders(rootless, some_record("new"));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "reminders_path");
}

// A file the save creates gets mode 0600, and the in-memory data takes the saved record.
TEST(SaveReminders, NewFileIsOwnerOnly) {
    TempDir dir;
    Reminders reminders{dir / "reminders.json", Data{}};
    ASSERT_TRUE(save_reminders(reminders, some_record("u")));
    EXPECT_EQ(testing::mode_of(reminders.path), 0600u);
    EXPECT_EQ(reminders.data, some_record("u"));
}

// A link planted at the temporary path is replaced, never written through.
TEST(SaveReminders, PlantedLinkAtTheTemporaryPathIsNotFollowed) {
    // Tried with the link's target both present and absent. In each case the save must leave a
    // regular file with the new bytes and mode 0600, and leave the target untouched or still
    // missing.
    for (bool target_exists : {true, false}) {
        SCOPED_TRACE(target_exists ? "existing target" : "missing target");
        TempDir dir;
        const std::string target = dir / "elsewhere.txt";
        if (target_exists) write_file(target, "not the store's");
        std::filesystem::create_symlink(target, dir / "reminders.tmp");
        Reminders reminders{dir / "reminders.json", Data{}};
        ASSERT_TRUE(save_reminders(reminders, some_record("u")));
        EXPECT_FALSE(std::filesystem::is_symlink(reminders.path));
        EXPECT_EQ(read_file(reminders.path), text_of(some_record("u")));
        EXPECT_EQ(testing::mode_of(reminders.path), 0600u);
        if (target_exists) {
            EXPECT_EQ(read_file(target), "not the store's");
        } else {
            EXPECT_FALSE(testing::exists(target));
        }
    }
}

// The injected folder flush fails with EIO, yet the test expects the file and the memory to hold
// the new record. The status still says reminders_unwritable, and record_replaced() is what tells
// this case apart from a failure that changed nothing.
TEST(SaveReminders, FolderFlushFailureTakesTheRecordButReportsUnwritable) {
    TempDir dir;
    Reminders reminders{dir / "reminders.json", Data{}};
    files::ReplaceOptions options;
    // The hook receives a descriptor and reports failure the POSIX way, returning -1 with errno
    // set.
    options.sync_folder = [](int) {
        errno = EIO;
        return -1;
    };
    auto saved = detail::save_reminders_with(reminders, some_record("u"), options);
    EXPECT_EQ(saved.status.error(), "reminders_unwritable");
    EXPECT_TRUE(saved.record_replaced());
    EXPECT_EQ(reminders.data, some_record("u"));
    EXPECT_EQ(read_file(reminders.path), text_of(some_record("u")));
}

TEST(PruneFired, KeepsEntriesYoungerThanADayInOrder) {
    // kDay is a day in milliseconds. An entry is kept only when its time plus kDay, saturating at
    // the u64 maximum, is later than now. With now at 10 days, the entry now - kDay reaches
    // exactly now and is dropped, while now - kDay + 1 reaches now + 1 and is kept.
    constexpr uint64_t kDay = 86'400'000;
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    const uint64_t now = 10 * kDay;
    std::vector<FiredEntry> fired = {
        {"old", now - kDay},        // exactly a day: dropped
        {"young", now - kDay + 1},  // kept
        {"future", now + 5},        // kept
        {"older", 0},               // dropped
        {"at-max", kMax},           // saturates: kept
        {"young2", now},            // kept
    };
    // Pruning works in place and keeps the survivors in their original order.
    prune_fired(fired, now);
    std::vector<FiredEntry> expected = {
        {"young", now - kDay + 1}, {"future", now + 5}, {"at-max", kMax}, {"young2", now}};
    EXPECT_EQ(fired, expected);

    std::vector<FiredEntry> near_max = {{"a", kMax - 10}};
    prune_fired(near_max, kMax);  // kMax - 10 + a day saturates to kMax, not later than now
    EXPECT_TRUE(near_max.empty());
}

}  // namespace
}  // namespace tolvane::reminders
