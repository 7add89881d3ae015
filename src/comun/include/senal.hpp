#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>

// A wake-up signal without data. Several notices before a wait count as one,
// so a burst of notices cannot turn into a burst of wake-ups.
class Senal {
 public:
  void avisar() {
    {
      std::lock_guard lock(m_);
      pendiente_ = true;
    }
    cv_.notify_one();
  }
  // Waits until a notice arrives or the time passes; true when noticed.
  bool esperar(std::chrono::milliseconds limite) {
    std::unique_lock lock(m_);
    bool llego = cv_.wait_for(lock, limite, [&] { return pendiente_; });
    pendiente_ = false;
    return llego;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool pendiente_ = false;
};
