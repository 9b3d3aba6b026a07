// Managed state by type: registered once for the life of the process and looked up by
// type from any thread. A second value of a registered type is discarded without error;
// looking up a type that was never registered ends the process with a message naming it.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "support/fault.h"

namespace tolvane::shell {

// The process's fault report and thread names live in support/fault.h.
using ::tolvane::fault;
using ::tolvane::FaultSite;
using ::tolvane::name_current_thread;

std::string type_name_of(const std::type_info& type);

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
