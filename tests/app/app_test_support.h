// Shared set-up of the app tests: a configuration shaped like the built-in one, temporary
// data folders, and fake applications that outlive the reminder thread.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/app_context.h"
#include "shell/fake/fake_shell.h"
#include "testing/temp_dir.h"

namespace tolvane::app::testing {

using tolvane::testing::make_temp_dir;

inline std::shared_ptr<AppContext> test_context(WindowPage planner_page = WindowPage{
                                                    true, "https://tolvane.app/app"}) {
    auto context = std::make_shared<AppContext>();
    WindowDescription planner;
    planner.label = "main";
    planner.url = std::move(planner_page);
    planner.title = "Tolvane";
    planner.create = false;
    WindowDescription capture;
    capture.label = "capture";
    capture.url = WindowPage{false, "desktop/index.html"};
    capture.create = true;
    capture.visible = false;
    context->config.windows = {planner, capture};
    return context;
}

// setup_app starts the reminder thread, which holds on to the application for the rest of
// the process; such applications are never destroyed.
inline shell::fake::FakeApp& lasting_app(std::shared_ptr<const AppContext> context) {
    static auto* kept = new std::vector<shell::fake::FakeApp*>;
    kept->push_back(new shell::fake::FakeApp(std::move(context)));
    return *kept->back();
}

}  // namespace tolvane::app::testing
