#include "shell/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace tolvane::shell {
namespace {

std::string temp_socket(const char* name) {
    return "/tmp/tolvane_si_test_" + std::to_string(getpid()) + "_" + name + ".sock";
}

TEST(SingleInstance, SocketPathReplacesDotsAndDashes) {
    EXPECT_EQ(single_instance_socket_path("app.tolvane.planner"),
              "/tmp/app_tolvane_planner_si.sock");
    EXPECT_EQ(single_instance_socket_path("a-b.c"), "/tmp/a_b_c_si.sock");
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
    EXPECT_FALSE(is_valid_utf8("\xc0\xaf"));      // overlong
    EXPECT_FALSE(is_valid_utf8("\xed\xa0\x80"));  // surrogate
    EXPECT_TRUE(is_valid_utf8("Tolvane \xc2\xb7 \xf0\x9f\x98\x80"));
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
    std::string path = temp_socket("handover");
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
}

TEST(SingleInstance, StaleSocketFileIsReplaced) {
    std::string path = temp_socket("stale");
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
    SingleInstanceServer server(claim.listen_fd, path, nullptr);
    EXPECT_EQ(claim_single_instance(path, "/", {"prog"}).role, InstanceRole::Secondary);
}

}  // namespace
}  // namespace tolvane::shell
