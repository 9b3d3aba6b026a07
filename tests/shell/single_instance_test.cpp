#include "shell/single_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "testing/sanitizers.h"
#include "testing/temp_dir.h"

namespace tolvane::shell {
namespace {

using testing::TempDir;

TEST(SingleInstance, SocketPathIsInTheRuntimeFolderWhenThereIsOne) {
    struct Case {
        const char* identifier;
        const char* runtime_dir;
        const char* path;
    };
    const Case cases[] = {
        {"app.tolvane.planner", nullptr, "/tmp/app_tolvane_planner_si.sock"},
        {"a-b.c", nullptr, "/tmp/a_b_c_si.sock"},
        {"app.tolvane.planner", "/run/user/1000", "/run/user/1000/app_tolvane_planner_si.sock"},
        {"app.tolvane.planner", "/run/user/1000/", "/run/user/1000/app_tolvane_planner_si.sock"},
        {"app.tolvane.planner", "", "/tmp/app_tolvane_planner_si.sock"},
        {"app.tolvane.planner", "run/user", "/tmp/app_tolvane_planner_si.sock"},  // relative
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runtime_dir ? c.runtime_dir : "(unset)");
        EXPECT_EQ(single_instance_socket_path(c.identifier, c.runtime_dir), c.path);
    }
    // A socket address holds the path and its closing NUL: one byte more and the runtime
    // folder cannot be used.
    const size_t room = sizeof(sockaddr_un{}.sun_path) - 1;
    const std::string name = "/app_tolvane_planner_si.sock";
    const std::string fits = "/" + std::string(room - name.size() - 1, 'r');
    EXPECT_EQ(single_instance_socket_path("app.tolvane.planner", fits.c_str()), fits + name);
    const std::string too_long = fits + "r";
    EXPECT_EQ(single_instance_socket_path("app.tolvane.planner", too_long.c_str()),
              "/tmp/app_tolvane_planner_si.sock");
    EXPECT_EQ(single_instance_lock_path("/run/user/1000/app_tolvane_planner_si.sock"),
              "/run/user/1000/app_tolvane_planner_si.lock");
}

TEST(SingleInstance, HandoverRoundTrip) {
    std::string data =
        encode_handover("/home/u", {"/usr/bin/tolvane", "tolvane://auth?code=x", ""});
    EXPECT_EQ(data, std::string("/home/u\0\0/usr/bin/tolvane\0tolvane://auth?code=x\0", 48));
    Handover h;
    ASSERT_TRUE(decode_handover(data, h));
    EXPECT_EQ(h.cwd, "/home/u");
    EXPECT_EQ(h.args, (std::vector<std::string>{"/usr/bin/tolvane", "tolvane://auth?code=x", ""}));
}

TEST(SingleInstance, EmptyWorkingFolderAndInvalidUtf8) {
    Handover h;
    ASSERT_TRUE(decode_handover(encode_handover("", {"prog"}), h));
    EXPECT_EQ(h.cwd, "");
    EXPECT_EQ(h.args, std::vector<std::string>{"prog"});
    EXPECT_FALSE(decode_handover(std::string("/x\0\0prog\xff", 9), h));
    EXPECT_FALSE(decode_handover(std::string("/x\0\0prog\xc0\xaf", 10), h));      // overlong
    EXPECT_FALSE(decode_handover(std::string("/x\0\0prog\xed\xa0\x80", 11), h));  // surrogate
    ASSERT_TRUE(decode_handover(encode_handover("/x", {"Tolvane \xc2\xb7 \xf0\x9f\x98\x80"}), h));
    EXPECT_EQ(h.args, std::vector<std::string>{"Tolvane \xc2\xb7 \xf0\x9f\x98\x80"});
}

struct Received {
    std::mutex m;
    std::condition_variable cv;
    std::vector<Handover> got;
    bool wait_for(size_t n) {
        std::unique_lock<std::mutex> lk(m);
        return cv.wait_for(lk, std::chrono::seconds(5), [&] { return got.size() >= n; });
    }
};

TEST(SingleInstance, SecondLaunchHandsOverToTheFirst) {
    TempDir dir;
    std::string path = dir / "app_si.sock";
    auto first = claim_single_instance(path, "/a", {"prog"});
    ASSERT_EQ(first.role, InstanceRole::Primary);
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // owner-only

    Received r;
    {
        SingleInstanceServer server(first.listen_fd, path, [&](auto args, auto cwd) {
            std::lock_guard<std::mutex> lk(r.m);
            r.got.push_back(Handover{cwd, args});
            r.cv.notify_all();
        });
        auto second = claim_single_instance(path, "/b", {"prog", "tolvane://auth?code=1"});
        EXPECT_EQ(second.role, InstanceRole::Secondary);
        ASSERT_TRUE(r.wait_for(1));
        EXPECT_EQ(r.got[0].cwd, "/b");
        EXPECT_EQ(r.got[0].args, (std::vector<std::string>{"prog", "tolvane://auth?code=1"}));

        // A connection with data that is not UTF-8 is dropped; the listener goes on.
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(write(fd, "x\0\0\xff", 4), 4);
        close(fd);
        EXPECT_EQ(claim_single_instance(path, "/c", {"p3"}).role, InstanceRole::Secondary);
        ASSERT_TRUE(r.wait_for(2));
        EXPECT_EQ(r.got[1].cwd, "/c");
    }
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "stop() removes the socket file";
    close(first.lock_fd);
}

TEST(SingleInstance, StaleSocketFileIsReplaced) {
    TempDir dir;
    std::string path = dir / "app_si.sock";
    // A socket bound and then closed without unlinking: nobody accepts on it.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    unlink(path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(fd);
    auto claim = claim_single_instance(path, "/", {"prog"});
    ASSERT_EQ(claim.role, InstanceRole::Primary);
    {
        SingleInstanceServer server(claim.listen_fd, path, nullptr);
        EXPECT_EQ(claim_single_instance(path, "/", {"prog"}).role, InstanceRole::Secondary);
    }
    close(claim.lock_fd);
}

// Child exit codes of the launch race below.
constexpr int kHandedOver = 1;
constexpr int kRanAlone = 2;
constexpr int kRunning = 10;  // plus the number of hand-overs the running one received

// One launch in a child process: waits on `release` like the others, then claims. The one
// that runs serves until every other launch handed over to it (or a few seconds passed).
[[noreturn]] void launch_child(int release, const std::string& path, int launches, int index) {
    char byte;
    while (read(release, &byte, 1) < 0 && errno == EINTR) {
    }
    auto claim = claim_single_instance(path, "/", {"launch", std::to_string(index)});
    if (claim.role == InstanceRole::Secondary) _exit(kHandedOver);
    if (claim.role == InstanceRole::Alone) _exit(kRanAlone);
    std::atomic<int> received{0};
    SingleInstanceServer server(claim.listen_fd, path, [&](auto, auto) { received.fetch_add(1); });
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (received.load() < launches - 1 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    _exit(kRunning + received.load());
}

// Releases `launches` child launches at once on `path`; exactly one runs and every other
// one hands over to it.
void race_launches(const std::string& path, int launches) {
    int release[2];
    ASSERT_EQ(pipe(release), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < launches; ++i) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(release[1]);
            launch_child(release[0], path, launches, i);
        }
        children.push_back(pid);
    }
    close(release[0]);
    close(release[1]);  // every child's read returns at once
    int running = 0, handed_over = 0, received = -1;
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        int code = WEXITSTATUS(status);
        if (code == kHandedOver) ++handed_over;
        if (code >= kRunning) {
            ++running;
            received = code - kRunning;
        }
    }
    ASSERT_EQ(running, 1);
    ASSERT_EQ(handed_over, launches - 1);
    ASSERT_EQ(received, launches - 1) << "every other launch reached the running one";
}

// The race is between processes, which ThreadSanitizer does not watch, and a launch there
// costs about 1 s instead of 15 ms: its build runs a few trials for the server's threads and
// leaves the many trials that catch the race to the other builds.
constexpr int kRaceTrials = testing::kThreadSanitizer ? 3 : 50;

TEST(SingleInstance, LaunchesReleasedTogetherLeaveExactlyOneRunning) {
    for (int launches : {2, 5}) {
        for (int trial = 0; trial < kRaceTrials; ++trial) {
            SCOPED_TRACE(std::to_string(launches) + " launches, trial " + std::to_string(trial));
            TempDir dir;
            race_launches(dir / "app_si.sock", launches);
            if (HasFatalFailure()) return;
        }
    }
}

// A runtime folder whose socket path does not fit a socket address must not leave every
// launch running on its own.
TEST(SingleInstance, LaunchesInALongRuntimeFolderStillLeaveOneRunning) {
    TempDir dir;
    const std::string runtime = dir.path() + "/" + std::string(100, 'r');
    std::filesystem::create_directories(runtime);
    // An identifier of this test's own, so that its path in /tmp meets no real instance.
    const std::string identifier = "test.long-runtime." + std::to_string(getpid());
    const std::string path = single_instance_socket_path(identifier, runtime.c_str());
    for (int trial = 0; trial < std::min(kRaceTrials, 10) && !HasFatalFailure(); ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        race_launches(path, 3);
    }
    unlink(single_instance_lock_path(path).c_str());
    unlink(path.c_str());
}

// A same-user client that sends a byte now and then and never finishes.
struct Trickler {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::atomic<bool> stop{false};
    std::thread thread;
    explicit Trickler(const std::string& path) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        thread = std::thread([this] {
            while (!stop.load() && send(fd, "/", 1, MSG_NOSIGNAL) == 1) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
    }
    // True once the listener has closed its end.
    bool dropped_within(std::chrono::milliseconds wait) {
        pollfd p{fd, POLLIN, 0};
        char byte;
        return poll(&p, 1, static_cast<int>(wait.count())) == 1 &&
               recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
    }
    ~Trickler() {
        stop.store(true);
        thread.join();
        close(fd);
    }
};

TEST(SingleInstance, ASlowSenderHoldsUpNoOtherLaunchAndIsCutOff) {
    TempDir dir;
    const std::string path = dir / "app_si.sock";
    auto first = claim_single_instance(path, "/a", {"prog"});
    ASSERT_EQ(first.role, InstanceRole::Primary);
    Received r;
    SingleInstanceServer server(first.listen_fd, path, [&](auto args, auto cwd) {
        std::lock_guard<std::mutex> lk(r.m);
        r.got.push_back(Handover{cwd, args});
        r.cv.notify_all();
    });
    Trickler slow(path);
    ASSERT_EQ(claim_single_instance(path, "/b", {"prog"}).role, InstanceRole::Secondary);
    ASSERT_TRUE(r.wait_for(1)) << "the second launch waited behind the slow one";
    EXPECT_EQ(r.got[0].cwd, "/b");
    // Its bytes keep coming, but the whole hand-over has one deadline.
    EXPECT_TRUE(slow.dropped_within(std::chrono::milliseconds(6000)));
    std::lock_guard<std::mutex> lk(r.m);
    EXPECT_EQ(r.got.size(), 1u);
    close(first.lock_fd);
}

}  // namespace
}  // namespace tolvane::shell
