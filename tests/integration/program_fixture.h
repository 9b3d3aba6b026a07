// The whole program on the fake shell: the main routine builds it, start-up runs at
// ready, and pages call commands through the real bridge and router.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main_routine.h"
#include "shell/fake/fake_shell.h"
#include "testing/temp_dir.h"

namespace tolvane::testing {

using shell::fake::Answer;
using shell::fake::FakeApp;
using shell::fake::FakeBackend;

// The reminder thread goes on using the application after a test, so each program and
// its folder are kept until the process ends.
struct Lasting {
    TempDir root;
    FakeBackend backend;
};
inline Lasting& lasting() {
    static auto* kept = new std::vector<Lasting*>;
    kept->push_back(new Lasting);
    return *kept->back();
}

struct Program {
    Lasting& kept = lasting();
    std::string app_dir = kept.root / "share/app.tolvane.planner";
    std::string legacy_dir = kept.root / "share/com.pellum.planner";
    FakeBackend* backend = &kept.backend;
    int started = 0;

    // Runs the main routine; `prepare` seeds the folders first.
    explicit Program(const std::function<void(const Program&)>& prepare = nullptr) {
        if (prepare) prepare(*this);
        backend->on_build([dir = app_dir](FakeApp& app) { app.set_app_data_dir(dir); });
        started = app::run_main(*backend);
    }
    FakeApp& app() { return backend->app(); }

    Answer call(const std::string& window, const std::string& cmd, const std::string& args = "{}") {
        auto answer = app().call(window, cmd, args);
        EXPECT_TRUE(answer) << cmd << ": no answer";
        return answer.value_or(Answer{false, "<no answer>"});
    }
    Answer planner(const std::string& cmd, const std::string& args = "{}") {
        return call("main", cmd, args);
    }
    Answer capture(const std::string& cmd, const std::string& args = "{}") {
        return call("capture", cmd, args);
    }
    std::string store_file() const { return app_dir + "/quick-capture.json"; }
    std::string reminders_file() const { return app_dir + "/reminders.json"; }
};

inline Answer ok(const std::string& body = "null") {
    return Answer{true, body};
}
inline Answer fails(const std::string& text) {
    return Answer{false, text};
}

// {"id":..,"name":"Sam","locale":..,"timezone":"Europe/Oslo","expiresAt":..,"lists":[]}
std::string account_json(const std::string& id, uint64_t expires_at,
                         const std::string& locale = "en");
std::string signed_in_args(const std::string& id, uint64_t expires_at);

}  // namespace tolvane::testing
