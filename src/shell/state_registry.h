// Managed state by type: registered once for the life of the process and looked up by
// type from any thread. A second value of a registered type is discarded without error;
// looking up a type that was never registered ends the process with a message naming it.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace tolvane::shell {

// Where a fault was raised. The compiler builtins stand in for std::source_location, which
// clang 14 with libstdc++ 12 (the fuzz build) does not provide.
struct FaultSite {
    const char* file;
    unsigned line;
    static constexpr FaultSite here(const char* file = __builtin_FILE(),
                                    unsigned line = __builtin_LINE()) {
        return FaultSite{file, line};
    }
};

// Writes "thread '<name>' panicked at <file>:<line>:\n<message>" on stderr and aborts.
[[noreturn]] void fault(const std::string& message, FaultSite where = FaultSite::here());
std::string type_name_of(const std::type_info& type);
// Names the calling thread in fault reports. Other threads are also named in the system;
// the process's first thread is not, because on Linux that would rename the process
// itself in ps, pgrep and the system monitor.
void name_current_thread(const char* name);

class StateRegistry {
  public:
    template <class T>
    void manage(std::shared_ptr<T> value) {
        std::lock_guard<std::mutex> lk(mutex_);
        values_.try_emplace(std::type_index(typeid(T)), std::move(value));
    }

    template <class T>
    std::shared_ptr<T> try_get() {
        std::lock_guard<std::mutex> lk(mutex_);
        auto it = values_.find(std::type_index(typeid(T)));
        if (it == values_.end()) return nullptr;
        return std::static_pointer_cast<T>(it->second);
    }

    template <class T>
    T& get() {
        auto p = try_get<T>();
        if (!p) fault("state not managed: " + type_name_of(typeid(T)));
        return *p;  // registered values live until the process ends
    }

  private:
    std::mutex mutex_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
};

}  // namespace tolvane::shell
