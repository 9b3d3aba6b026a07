// A FIFO where a store file belongs, with a guard that frees an open blocked on it after a
// few seconds, so code that waits on it fails a check instead of hanging the test.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace tolvane::testing {

class Fifo {
  public:
    explicit Fifo(const std::string& path) : path_(path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        made_ = ::mkfifo(path.c_str(), 0600) == 0;
        guard_ = std::thread([this] {
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!done_.load() && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (done_.load()) return;
            // Both ends, opened without waiting, release a blocked open of either kind; they
            // stay open until the test is done so that a released writer meets no SIGPIPE.
            read_end_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
            write_end_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            ::close(write_end_);
            write_end_ = -1;
            had_to_release_ = true;
        });
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;
    ~Fifo() { (void)waited(); }

    bool made() const { return made_; }
    // True when something waited on the FIFO until the guard released it. Call after the
    // operation under test returned.
    bool waited() {
        done_.store(true);
        if (guard_.joinable()) guard_.join();
        if (read_end_ >= 0) ::close(read_end_);
        read_end_ = -1;
        return had_to_release_;
    }

  private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> done_{false};
    bool had_to_release_ = false;
    int read_end_ = -1, write_end_ = -1;
    std::thread guard_;
};

}  // namespace tolvane::testing
