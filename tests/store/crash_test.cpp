// A writer killed at any moment of a save leaves the old or the new complete file, never a
// torn one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "store/store.h"
#include "testing/temp_dir.h"
#include "texts.h"

namespace tolvane::store {
namespace {

// Two records of clearly different sizes, so a torn write cannot look like either.
Data record(bool big) {
    Data data;
    data.shortcut = big ? "Control+Shift+B" : "Control+Shift+S";
    // Four hundred captures with 60-character titles against three with 5-character ones, plus
    // different shortcuts, make the two texts so far apart in length that a cut-off write matches
    // neither.
    const int n = big ? 400 : 3;
    for (int i = 0; i < n; ++i) {
        data.captures.push_back(
            Capture{"u-1", JsonValue{{"id", "task-" + std::to_string(i)},
                                     {"title", std::string(big ? 60 : 5, 'x')}}});
    }
    return data;
}

using texts::text_of;

TEST(StoreCrash, KilledWriterLeavesOldOrNewCompleteFile) {
    testing::TempDir dir;
    const std::string path = dir / "quick-capture.json";
    // The file is compared with these exact texts, so the test counts on text_of giving the bytes
    // that save_store writes for each record.
    const std::string small = text_of(record(false));
    const std::string big = text_of(record(true));
    {
        Store seed{path, Data{}};
        // The small record is on disk before any child starts, so a kill before the child's first
        // save still leaves a complete file.
        ASSERT_TRUE(save_store(seed, record(false)).status);
    }
    // A fixed seed makes the sequence of kill delays the same on every run.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delay_us(0, 30000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int rounds = 0;
    // The loop runs at most 40 rounds within 20 seconds, and at least 10 must finish for the test
    // to count.
    for (; rounds < 40 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Store store{path, record(false)};
            // The first save writes the big record and later saves alternate until the kill. Exit
            // code 3 reports a failed save.
            for (bool big_next = true;; big_next = !big_next) {
                if (!save_store(store, record(big_next)).status) ::_exit(3);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: a save failed";

        auto text = testing::read_file(path);
        ASSERT_TRUE(text) << "round " << rounds;
        ASSERT_TRUE(*text == small || *text == big) << "round " << rounds << ": torn file";
        auto loaded = load_store(path);
        ASSERT_TRUE(loaded) << loaded.error();
    }
    EXPECT_GE(rounds, 10);
}

}  // namespace
}  // namespace tolvane::store
