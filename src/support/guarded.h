// A value inside a mutual-exclusion lock that can be left "broken": a holder that stopped
// while holding it marks it so, and every later locker is told and must fail with its
// busy code. Faults abort the process, so in practice only tests break a lock; the state
// exists so that the busy paths are real and testable.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace tolvane {

template <class T>
class Guarded {
  public:
    class Lock {
      public:
        Lock(Lock&&) = default;
        Lock& operator=(Lock&&) = default;
        T& operator*() { return *value_; }
        T* operator->() { return value_; }

      private:
        friend class Guarded;
        Lock(Guarded* owner, std::unique_lock<std::mutex> lk)
            : lk_(std::move(lk)), value_(&owner->value_) {}
        std::unique_lock<std::mutex> lk_;
        T* value_;
    };

    Guarded() = default;
    explicit Guarded(T value) : value_(std::move(value)) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    // Takes the lock; nothing when the lock is broken (the lock is released again at once).
    std::optional<Lock> lock() {
        std::unique_lock<std::mutex> lk(mutex_);
        if (broken_.load()) return std::nullopt;
        return Lock(this, std::move(lk));
    }

    bool broken() const { return broken_.load(); }
    // Test hook: break the lock as if a holder had stopped while holding it.
    void mark_broken() { broken_.store(true); }

  private:
    std::mutex mutex_;
    std::atomic<bool> broken_{false};
    T value_{};
};

}  // namespace tolvane
