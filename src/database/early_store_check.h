#pragma once
// A look at the store file made on a thread of its own: at the start while
// the window is built, or later beside the window's work.
#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace zunt {

// The quick check of a large store takes as long as building the window:
// the two run side by side. Started once the workspace is locked (nothing
// else writes the file meanwhile); Store::Open waits for it instead of
// looking at the file itself. A file missing when it starts is not looked
// at (Open creates it as always). Over a read-only connection, so it may
// also look at a store the window works on (WAL lets both go on).
class EarlyStoreCheck {
 public:
  // How the thread competes with the program's own work.
  enum class Priority { Normal, Idle };
  // done() is called on the look's own thread when it ends.
  explicit EarlyStoreCheck(const QString& path, Priority priority = Priority::Normal,
                           std::function<void()> done = {});
  ~EarlyStoreCheck();
  EarlyStoreCheck(const EarlyStoreCheck&) = delete;
  EarlyStoreCheck& operator=(const EarlyStoreCheck&) = delete;

  // Whether it looked at that file.
  bool Covers(const QString& path) const { return started_ && path == path_; }
  // Whether the look has ended (Wait then returns at once).
  bool Ended() const { return !started_ || ended_; }
  // Waits for the look to end; throws what Store::LookAt found, each time.
  void Wait();

 private:
  QString path_;
  bool started_ = false;
  std::atomic<bool> ended_ = false;
  std::thread thread_;
  std::exception_ptr found_;
};

}  // namespace zunt
