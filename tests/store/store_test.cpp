// Start-up of the capture store from the folders a user may have, and the save's promise:
// a failed save leaves memory and file as they were.
#include "store/store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "files/file_io.h"
#include "store/detail/save.h"
#include "support/clock.h"
#include "testing/fifo.h"
#include "testing/temp_dir.h"
#include "texts.h"

namespace tolvane::store {
namespace {

using testing::exists;
using testing::Fifo;
using testing::mode_of;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

using texts::kDefaultFile;
// A store text with one capture, written in exactly the form the writer produces, so that tests
// can compare file bytes with it directly. An unchanged save reproduces it byte for byte.
constexpr const char* kOneCapture =
    R"({"account":{"id":"u-1","name":"Sam","locale":"en","timezone":"Europe/Oslo",)"
    R"("expiresAt":1767830400000,"lists":[]},"captures":[{"userId":"u-1","task":)"
    R"({"id":"t1","title":"Call the bank"}}],"shortcut":"Control+Shift+B"})";

using texts::text_of;

// Default record fields plus one capture whose task is {"id": id, "title": "x"}. Different user
// and id pairs give different texts, which tells an old record from a new one.
Data with_capture(std::string user, std::string id) {
    Data data;
    data.captures.push_back(Capture{std::move(user), JsonValue{{"id", id}, {"title", "x"}}});
    return data;
}

// Each instance gets a fresh temporary root. The other members are derived from root and depend on
// it being declared first. app is the folder given to open_capture_store, store is the file
// expected inside it, and legacy is the older file in a sibling folder under the same share
// folder.
struct Folders {
    TempDir root;
    std::string app = root / "share/app.tolvane.planner";
    std::string store = app + "/quick-capture.json";
    std::string legacy = root / "share/com.pellum.planner/quick-capture.json";
};

TEST(OpenCaptureStore, NothingThereGivesDefaultsAndCreatesNothing) {
    Folders f;
    // With no files at all, open succeeds with the default record and the path inside app, and
    // does not even create the share folder.
    auto opened = open_capture_store(f.app);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->path, f.store);
    EXPECT_EQ(text_of(opened->data), kDefaultFile);
    EXPECT_FALSE(exists(f.root / "share"));

    // The first change creates the folder with its parents.
    ASSERT_TRUE(save_store(*opened, with_capture("u", "1")).status);
    EXPECT_EQ(read_file(f.store), text_of(with_capture("u", "1")));
}

TEST(OpenCaptureStore, TakesOverTheLegacyFileAndLeavesItAlone) {
    Folders f;
    // The legacy file carries surrounding whitespace so that the takeover can be seen to write the
    // record's own text, kOneCapture, rather than copy the legacy bytes.
    write_file(f.legacy, std::string("  ") + kOneCapture + "\n");
    auto opened = open_capture_store(f.app);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(read_file(f.store), kOneCapture);
    EXPECT_EQ(text_of(opened->data), kOneCapture);
    // The legacy file is only read and keeps its bytes.
    EXPECT_EQ(read_file(f.legacy), std::string("  ") + kOneCapture + "\n");

    // Later starts read only the new file.
    write_file(f.legacy, "damaged");
    auto again = open_capture_store(f.app);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(text_of(again->data), kOneCapture);
}

TEST(OpenCaptureStore, DamagedOrUnreadableFilesEndStartUpAndAreNotTouched) {
    struct Case {
        const char* name;
        std::function<void(const Folders&)> prepare;
        const char* code;
    };
    // Each case leaves one bad file and names the expected code. A legacy file without "captures"
    // is refused like text that is not JSON. In the folder-at-store case the unreadable store
    // decides the code, not the damaged legacy file.
    const Case cases[] = {
        {"legacy not JSON", [](const Folders& f) { write_file(f.legacy, "{\"captures\":["); },
         "capture_store_invalid"},
        {"legacy without captures", [](const Folders& f) { write_file(f.legacy, "{}"); },
         "capture_store_invalid"},
        {"legacy is a folder",
         [](const Folders& f) { std::filesystem::create_directories(f.legacy); },
         "capture_store_unreadable"},
        {"store damaged", [](const Folders& f) { write_file(f.store, "{\"captures\":[]} x"); },
         "capture_store_invalid"},
        {"store empty", [](const Folders& f) { write_file(f.store, ""); }, "capture_store_invalid"},
        {"store is a folder, legacy damaged",
         [](const Folders& f) {
             std::filesystem::create_directories(f.store);
             write_file(f.legacy, "damaged");
         },
         "capture_store_unreadable"},
        {"app data folder is a file", [](const Folders& f) { write_file(f.app, "not a folder"); },
         "capture_store_unreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folders f;
        c.prepare(f);
        // read_file may find no file here. Comparing before and after covers both a missing file
        // and a present one.
        auto before_store = read_file(f.store);
        auto before_legacy = read_file(f.legacy);
        // Opening twice shows that a failed start leaves nothing behind that would change the next
        // start's answer.
        for (int start = 0; start < 2; ++start) {  // and at every later start
            auto opened = open_capture_store(f.app);
            ASSERT_FALSE(opened);
            EXPECT_EQ(opened.error(), c.code);
        }
        EXPECT_EQ(read_file(f.store), before_store);
        EXPECT_EQ(read_file(f.legacy), before_legacy);
        // No temporary file may be left behind, since a failed start must not write.
        EXPECT_FALSE(exists(f.app + "/quick-capture.tmp"));
    }
}

// Anything but a regular file where a store file belongs is refused at once: a FIFO would
// otherwise hold start-up until some other program opened it.
TEST(OpenCaptureStore, FifoOrDeviceInPlaceOfTheFileIsUnreadableAtOnce) {
    // The pointer to member runs the same check once with the FIFO at the store path and once at
    // the legacy path.
    for (std::string Folders::*file : {&Folders::store, &Folders::legacy}) {
        Folders f;
        SCOPED_TRACE(f.*file);
        Fifo fifo(f.*file);
        ASSERT_TRUE(fifo.made());
        auto opened = open_capture_store(f.app);
        // waited() reports whether open blocked on the FIFO; start-up must refuse the FIFO without
        // waiting.
        EXPECT_FALSE(fifo.waited()) << "start-up waited on the FIFO";
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error(), "capture_store_unreadable");
    }
    Folders f;
    std::filesystem::create_directories(f.app);
    // A symlink to a character device is refused with the same code.
    std::filesystem::create_symlink("/dev/null", f.store);
    auto opened = open_capture_store(f.app);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), "capture_store_unreadable");
}

TEST(OpenCaptureStore, NoParentFolderIsAnInvalidPath) {
    // The folder "/" has no parent folder, so open returns capture_path_invalid.
    auto opened = open_capture_store("/");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), "capture_path_invalid");
}

TEST(OpenCaptureStore, ReplacesEarlierDefaultShortcutsOnly) {
    const std::string prefix = R"({"captures":[],"shortcut":")";
    struct Case {
        const char* stored;
        const char* loaded;
    };
    // Only the two exact earlier defaults are replaced. A difference in letter case, a trailing
    // space or an empty shortcut is kept as stored.
    const Case cases[] = {
        {"Command+Shift+Space", "Control+Shift+A"},
        {"Control+Shift+Space", "Control+Shift+A"},
        {"command+shift+space", "command+shift+space"},
        {"Control+Shift+Space ", "Control+Shift+Space "},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        for (bool legacy : {false, true}) {
            Folders f;
            // No account field is written in the file, so any rewrite differs from it, and an
            // untouched file can be told apart.
            const std::string file = prefix + c.stored + "\"}";
            write_file(legacy ? f.legacy : f.store, file);
            auto opened = open_capture_store(f.app);
            ASSERT_TRUE(opened) << opened.error();
            EXPECT_EQ(opened->data.shortcut, c.loaded);
            // For example, "Control+Shift+Space" loads as "Control+Shift+A", so replaced is true
            // and the store must hold the rewritten record.
            const bool replaced = std::string(c.stored) != c.loaded;
            auto on_disk = read_file(f.store);
            // Loading from the legacy file always writes the store file, replaced or not.
            if (replaced || legacy) {
                ASSERT_TRUE(on_disk);
                EXPECT_EQ(*on_disk, text_of(opened->data));
            } else {
                EXPECT_EQ(on_disk, file);  // not rewritten
            }
        }
    }
}

TEST(OpenCaptureStore, ShortcutReplacementThatCannotBeSavedEndsStartUp) {
    Folders f;
    const std::string file = R"({"captures":[],"shortcut":"Command+Shift+Space"})";
    write_file(f.store, file);
    // A folder at the temporary path makes the replacement save fail. Start-up then reports
    // capture_store_unwritable and leaves the file as it was.
    std::filesystem::create_directories(f.app + "/quick-capture.tmp");  // open fails
    auto opened = open_capture_store(f.app);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), "capture_store_unwritable");
    EXPECT_EQ(read_file(f.store), file);
}

TEST(SaveStore, NewFilesAreOwnerOnlyAndFoldersFollowTheUmask) {
    TempDir dir;
    // With the umask set to 022, new folders get 0777 & ~022 = 0755. The file gets 0600 whatever
    // the mask.
    const mode_t old_mask = ::umask(022);
    Store store{dir / "a/b/quick-capture.json", Data{}};
    Status saved = save_store(store, with_capture("u", "1")).status;
    ::umask(old_mask);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(mode_of(store.path), 0600u);
    EXPECT_EQ(mode_of(dir / "a"), 0755u);
    EXPECT_EQ(mode_of(dir / "a/b"), 0755u);
    EXPECT_FALSE(exists(dir / "a/b/quick-capture.tmp"));
}

TEST(SaveStore, UnchangedRecordRewritesIdenticalBytes) {
    TempDir dir;
    write_file(dir / "quick-capture.json", kOneCapture);
    auto store = load_store(dir / "quick-capture.json");
    ASSERT_TRUE(store) << store.error();
    // Two rounds show that saving the loaded record gives kOneCapture every time.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(save_store(*store, store->data).status);
        EXPECT_EQ(read_file(store->path), kOneCapture);
    }
}

// Each case breaks one step of the save; memory and the store file must stay as they were.
TEST(SaveStore, FailuresLeaveMemoryAndFileUnchanged) {
    struct Case {
        const char* name;
        const char* store_name;  // relative to the temp folder
        std::function<void(const TempDir&)> prepare;
        const char* code;
        // This is true only when the failure comes after the temporary file was fully written,
        // that is, at the rename.
        bool temp_holds_new_text;
    };
    // The cases fail at different steps: a file named blocker stops the folders from being
    // created, a folder at the temporary path stops it from being opened, and a non-empty folder
    // at the store path makes the rename fail.
    const Case cases[] = {
        {"folder cannot be created (a file is in the way)", "blocker/sub/quick-capture.json",
         [](const TempDir& d) { write_file(d / "blocker", "x"); }, "capture_store_unwritable",
         false},
        {"temporary file cannot be opened", "quick-capture.json",
         [](const TempDir& d) {
             write_file(d / "quick-capture.json", kOneCapture);
             std::filesystem::create_directories(d / "quick-capture.tmp");
         },
         "capture_store_unwritable", false},
        {"rename fails (store path is a non-empty folder)", "quick-capture.json",
         [](const TempDir& d) { write_file(d / "quick-capture.json/keep", "x"); },
         "capture_store_unwritable", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.prepare(dir);
        // Memory starts with a record unlike next, so that any trace of next in memory would show.
        Store store{dir / c.store_name, with_capture("old", "1")};
        const std::string before_memory = text_of(store.data);
        // In the first case there is no store file, so before_file records its absence.
        const auto before_file = read_file(store.path);
        Data next = with_capture("new", "2");
        Status saved = save_store(store, next).status;
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error(), c.code);
        EXPECT_EQ(text_of(store.data), before_memory);
        EXPECT_EQ(read_file(store.path), before_file);
        // After a rename failure the temporary file keeps the new text.
        if (c.temp_holds_new_text) {
            EXPECT_EQ(read_file(files::temp_path(store.path)), text_of(next));
        }
    }
}

TEST(SaveStore, ReadOnlyFolderFails) {
    TempDir dir;
    write_file(dir / "quick-capture.json", kOneCapture);
    Store store{dir / "quick-capture.json", with_capture("old", "1")};
    // What a read-only folder answers (root is not refused, so the error is injected).
    files::ReplaceOptions options;
    // The injected function fails the way an open in a read-only folder would, setting errno to
    // EACCES.
    options.open_temp = [](const char*, int, unsigned) {
        errno = EACCES;
        return -1;
    };
    auto saved = detail::save_store_with(store, with_capture("new", "2"), options);
    ASSERT_FALSE(saved.status);
    EXPECT_EQ(saved.status.error(), "capture_store_unwritable");
    // The temporary file was never created, so nothing is left at its path.
    EXPECT_FALSE(exists(files::temp_path(store.path)));
    EXPECT_EQ(text_of(store.data), text_of(with_capture("old", "1")));
    EXPECT_EQ(read_file(store.path), kOneCapture);
}

TEST(SaveStore, RenameFailureThenRecoveryReusesTheTemporaryFile) {
    TempDir dir;
    write_file(dir / "quick-capture.json/keep", "x");
    Store store{dir / "quick-capture.json", Data{}};
    ASSERT_FALSE(
        save_store(store, with_capture("u", "a-much-longer-task-id-than-the-next")).status);
    // Removing the folder from the store path lets the rename succeed on the next save.
    std::filesystem::remove_all(dir / "quick-capture.json");
    ASSERT_TRUE(save_store(store, with_capture("u", "1")).status);
    EXPECT_EQ(read_file(store.path), text_of(with_capture("u", "1")));
    EXPECT_FALSE(exists(files::temp_path(store.path)));
}

TEST(SaveStore, PathWithoutParentIsInvalid) {
    Store store{"/", Data{}};
    // The path "/" has no parent folder. The save fails with capture_path_invalid and memory keeps
    // its empty captures.
    Status saved = save_store(store, with_capture("u", "1")).status;
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "capture_path_invalid");
    EXPECT_TRUE(store.data.captures.empty());
}

// Builds arrays nested depth deep; for example nested(1) is [] and nested(3) is [[[]]].
JsonValue nested(int depth) {
    JsonValue v = JsonValue::array();
    for (int i = 1; i < depth; ++i) v = JsonValue::array({v});
    return v;
}

// A record the reader would refuse must never reach the file: it would stop every start.
TEST(SaveStore, RefusesValuesNestedBeyondWhatTheReaderAccepts) {
    TempDir dir;
    Store store{dir / "quick-capture.json", Data{}};
    Data deepest_ok;
    // In the file, the root object, the captures array and the capture object add 3 levels. 3 +
    // 124 = 127 is the deepest nesting the reader accepts.
    deepest_ok.captures.push_back(Capture{"u", nested(124)});
    ASSERT_TRUE(save_store(store, deepest_ok).status);
    ASSERT_TRUE(load_store(store.path)) << "the reader accepts what was written";

    Data too_deep = deepest_ok;
    // 3 + 125 = 128 levels, one past the reader's limit.
    too_deep.captures[0].task = nested(125);
    Status saved = save_store(store, too_deep).status;
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "capture_invalid");

    Data deep_list;
    // The same limit is applied inside the account: the root object, the account object and the
    // lists array add 3 levels, so nested(125) reaches 128 again.
    deep_list.account = Account{"u", "n", "en", "UTC", 0, {nested(125)}};
    saved = save_store(store, deep_list).status;
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "capture_invalid");
    // The refused saves leave the file with the last accepted record.
    EXPECT_EQ(read_file(store.path), text_of(deepest_ok));
    // The temporary file holds none of the refused text.
    EXPECT_EQ(read_file(files::temp_path(store.path)), "");
}

// Appending in place: the record keeps the capture only when the file was replaced.
TEST(AppendCapture, KeepsTheCaptureOnlyWhenTheFileWasReplaced) {
    TempDir dir;
    Store store{dir / "quick-capture.json", with_capture("u", "1")};
    ASSERT_TRUE(save_store(store, store.data).status);
    const Data before = store.data;

    // 124 levels is the deepest accepted nesting, so this append succeeds and the file still
    // loads.
    auto added = detail::append_capture_with(store, Capture{"u", nested(124)}, {});
    ASSERT_TRUE(added.status);
    EXPECT_EQ(store.data.captures.size(), 2u);
    EXPECT_EQ(read_file(store.path), text_of(store.data));
    ASSERT_TRUE(load_store(store.path));

    const auto written = read_file(store.path);
    // 125 levels is refused, and both memory and file keep the two captures.
    added = detail::append_capture_with(store, Capture{"u", nested(125)}, {});
    EXPECT_EQ(added.status.error(), "capture_invalid");
    EXPECT_EQ(store.data.captures.size(), 2u);
    EXPECT_EQ(read_file(store.path), written);

    files::ReplaceOptions unflushed;
    unflushed.sync_folder = [](int) {
        errno = EIO;
        return -1;
    };
    // The folder flush fails after the file was replaced. The file already holds the third
    // capture, so memory keeps it too while the status reports unwritable.
    added = detail::append_capture_with(store, Capture{"u", JsonValue("3")}, unflushed);
    EXPECT_EQ(added.status.error(), "capture_store_unwritable");
    EXPECT_EQ(store.data.captures.size(), 3u) << "the file holds it, so memory does too";
    EXPECT_EQ(read_file(store.path), text_of(store.data));

    Store nowhere{"/", before};
    // The path "/" has no parent folder, so the append fails with capture_path_invalid and memory
    // keeps its record.
    added = detail::append_capture_with(nowhere, Capture{"u", JsonValue("4")}, {});
    EXPECT_EQ(added.status.error(), "capture_path_invalid");
    EXPECT_EQ(text_of(nowhere.data), text_of(before));
}

// An enqueue splices the new capture into the text it wrote last; the file must be exactly
// what writing the whole record gives, whatever the record holds around the queue.
TEST(AppendCapture, SplicedFileIsTheWholeRecordsText) {
    Data tricky;
    // The lists object, the quoted name and the shortcut with "]," and U+2028 put texts resembling
    // the end of the captures array elsewhere in the record. A splice that found the wrong place
    // would differ from the whole record's text.
    tricky.account = Account{
        "u",           "S\"am",          "en",
        "Europe/Oslo", 1767830400000ULL, {JsonValue::parse(R"({"captures":[],"shortcut":"x"})")}};
    tricky.shortcut = "],\"shortcut\":\u2028}";
    Data bare;
    // An emptied shortcut is another start the splice must handle.
    bare.shortcut.clear();
    // The starting records are: the default, the tricky one, one with no shortcut and one with a
    // capture already present.
    for (const Data& start : {Data{}, tricky, bare, with_capture("u", "1")}) {
        TempDir dir;
        Store store{dir / "quick-capture.json", Data{}};
        ASSERT_TRUE(save_store(store, start).status);
        for (const char* id : {"a", "b", "c"}) {
            auto added = detail::append_capture_with(
                store, Capture{"u", JsonValue{{"id", id}, {"title", "]}"}}}, {});
            ASSERT_TRUE(added.status);
            ASSERT_EQ(read_file(store.path), text_of(store.data)) << text_of(start);
        }
        // Reloading the spliced file must give the same record back.
        auto loaded = load_store(store.path);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(text_of(loaded->data), text_of(store.data));
    }
}

// What the store remembers of its file is used only while it is of the record: a refused
// enqueue keeps it, a record changed behind the saves' back is written whole.
TEST(AppendCapture, RemembersOnlyTheTextOfTheRecord) {
    TempDir dir;
    Store store{dir / "quick-capture.json", with_capture("u", "1")};
    ASSERT_TRUE(save_store(store, store.data).status);
    // A refused append must leave the remembered text usable: the next append still gives a file
    // equal to the record.
    ASSERT_FALSE(detail::append_capture_with(store, Capture{"u", nested(125)}, {}).status);
    ASSERT_TRUE(detail::append_capture_with(store, Capture{"u", JsonValue("2")}, {}).status);
    EXPECT_EQ(read_file(store.path), text_of(store.data));

    // The record is changed directly, without a save. The next append must write the whole new
    // record, not splice into the text of the old one.
    store.data = with_capture("v", "9");
    ASSERT_TRUE(detail::append_capture_with(store, Capture{"u", JsonValue("3")}, {}).status);
    EXPECT_EQ(read_file(store.path), text_of(store.data));
}

// After the rename the file holds the new record: memory follows it, but the caller hears
// that the change is not known to survive a power loss.
TEST(SaveStore, FolderFlushFailureTakesTheRecordButReportsUnwritable) {
    TempDir dir;
    Store store{dir / "quick-capture.json", Data{}};
    files::ReplaceOptions options;
    options.sync_folder = [](int) {
        errno = EIO;
        return -1;
    };
    auto saved = detail::save_store_with(store, with_capture("u", "1"), options);
    ASSERT_FALSE(saved.status);
    EXPECT_EQ(saved.status.error(), "capture_store_unwritable");
    // NotDurable tells the caller that the rename happened, so memory takes the new record even
    // though the status fails.
    EXPECT_EQ(saved.replaced, files::ReplaceResult::NotDurable);
    EXPECT_EQ(text_of(store.data), text_of(with_capture("u", "1")));
    EXPECT_EQ(read_file(store.path), text_of(store.data));
}

TEST(SaveStore, FifoAtTheTemporaryPathIsReplacedWithoutWaiting) {
    TempDir dir;
    Store store{dir / "quick-capture.json", Data{}};
    // The first save creates the store file, so the second save replaces an existing file.
    ASSERT_TRUE(save_store(store, with_capture("u", "1")).status);
    Fifo fifo(files::temp_path(store.path));
    ASSERT_TRUE(fifo.made());
    auto saved = save_store(store, with_capture("u", "2")).status;
    EXPECT_FALSE(fifo.waited()) << "the save waited on the FIFO";
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(read_file(store.path), text_of(with_capture("u", "2")));
}

// Whatever was left at the temporary path, even a link planted by someone else, the save
// writes a file of its own there: nothing outside the store is written or created.
TEST(SaveStore, TemporaryFileIsCreatedAnewWithoutFollowingLinks) {
    struct Case {
        const char* name;
        bool target_exists;
        bool plant_link;
    };
    // The cases are: a link to a file outside the store, a link to a missing file and a stale file
    // left readable and writable by everyone.
    const Case cases[] = {{"link to an existing file", true, true},
                          {"link to a missing file", false, true},
                          {"stale file open to everyone", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir / "elsewhere.txt";
        if (c.target_exists) write_file(target, "not the store's");
        Store store{dir / "quick-capture.json", with_capture("u", "1")};
        ASSERT_TRUE(save_store(store, store.data).status);
        const std::string tmp = files::temp_path(store.path);
        if (c.plant_link) {
            std::filesystem::create_symlink(target, tmp);
        } else {
            write_file(tmp, "stale");
            ::chmod(tmp.c_str(), 0666);
        }
        ASSERT_TRUE(save_store(store, with_capture("u", "2")).status);
        EXPECT_FALSE(std::filesystem::is_symlink(store.path));
        EXPECT_EQ(read_file(store.path), text_of(with_capture("u", "2")));
        // The stored file is a new regular file with 0600, not the planted link or the 0666 stale
        // file.
        EXPECT_EQ(mode_of(store.path), 0600u);
        EXPECT_FALSE(exists(tmp));
        // An existing link target keeps its text, and a missing one is never created.
        if (c.target_exists) {
            EXPECT_EQ(read_file(target), "not the store's");
        } else {
            EXPECT_FALSE(exists(target));
        }
    }
}

// Some file systems cannot flush a folder and answer so; the rename is all they offer, and
// the save is done. Any other answer keeps the change reported as not known to be safe.
TEST(SaveStore, FolderFlushTheFileSystemCannotDoCountsAsDone) {
    struct Case {
        int err;
        bool done;
    };
    // EINVAL, ENOTSUP and EOPNOTSUPP count as done with a durable result. EIO, ENOSPC and EBADF
    // give a failed status and NotDurable.
    const Case cases[] = {{EINVAL, true}, {ENOTSUP, true}, {EOPNOTSUPP, true},
                          {EIO, false},   {ENOSPC, false}, {EBADF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        TempDir dir;
        Store store{dir / "quick-capture.json", Data{}};
        files::ReplaceOptions options;
        options.sync_folder = [err = c.err](int) {
            errno = err;
            return -1;
        };
        auto saved = detail::save_store_with(store, with_capture("u", "1"), options);
        EXPECT_EQ(static_cast<bool>(saved.status), c.done);
        EXPECT_EQ(saved.replaced,
                  c.done ? files::ReplaceResult::Durable : files::ReplaceResult::NotDurable);
        // In every case the rename already happened, so memory and file both hold the new record.
        EXPECT_EQ(text_of(store.data), text_of(with_capture("u", "1")));
        EXPECT_EQ(read_file(store.path), text_of(store.data));
    }
    // An interrupted flush is asked again.
    TempDir dir;
    Store store{dir / "quick-capture.json", Data{}};
    files::ReplaceOptions options;
    int calls = 0;
    // The flush fails with EINTR on the first call and succeeds on the second, so exactly two
    // calls show that it was asked once more.
    options.sync_folder = [&calls](int) {
        if (++calls > 1) return 0;
        errno = EINTR;
        return -1;
    };
    EXPECT_TRUE(detail::save_store_with(store, with_capture("u", "1"), options).status);
    EXPECT_EQ(calls, 2);
}

TEST(AccountMatchesUser, NeedsAnUnexpiredAccountWithTheSameId) {
    Data data;
    // With no account there is nothing to match.
    EXPECT_FALSE(account_matches_user(data, "u", 10));
    data.account = Account{"u", "n", "en", "UTC", 11, {}};
    // A match needs expiresAt greater than now: 11 > 10 matches, while 11 against 11 does not.
    EXPECT_TRUE(account_matches_user(data, "u", 10));
    EXPECT_FALSE(account_matches_user(data, "u", 11));  // expiresAt equal to now
    // The id must be equal byte for byte, so case, spaces and an empty id all fail.
    EXPECT_FALSE(account_matches_user(data, "U", 10));
    EXPECT_FALSE(account_matches_user(data, "u ", 10));
    EXPECT_FALSE(account_matches_user(data, "", 10));
}

}  // namespace
}  // namespace tolvane::store
