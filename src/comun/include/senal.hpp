#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// A wake-up signal without data. Notices queue up: each one ends exactly
// one wait, now or later, so none is lost to a wait already ended.
class Senal {
 public:
  void avisar() {
    {
      std::lock_guard lock(m_);
      ++pendientes_;
    }
    cv_.notify_one();
  }
  // Waits until a notice is there or the time passes, and takes one
  // notice; true when it took one.
  bool esperar(std::chrono::milliseconds limite) {
    std::unique_lock lock(m_);
    if (!cv_.wait_for(lock, limite, [&] { return pendientes_ > 0; })) return false;
    --pendientes_;
    return true;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::uint64_t pendientes_ = 0;
};
