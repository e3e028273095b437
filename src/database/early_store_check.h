#pragma once
// The start's look at the store file, made on a thread of its own while the
// window is built.
#include <QString>
#include <exception>
#include <thread>

namespace zunt {

// The quick check of a large store takes as long as building the window:
// the two run side by side. Started once the workspace is locked (nothing
// else writes the file meanwhile); Store::Open waits for it instead of
// looking at the file itself. A file missing when it starts is not looked
// at (Open creates it as always).
class EarlyStoreCheck {
 public:
  explicit EarlyStoreCheck(const QString& path);
  ~EarlyStoreCheck();
  EarlyStoreCheck(const EarlyStoreCheck&) = delete;
  EarlyStoreCheck& operator=(const EarlyStoreCheck&) = delete;

  // Whether it looked at that file.
  bool Covers(const QString& path) const { return started_ && path == path_; }
  // Waits for the look to end; throws what Store::LookAt found, each time.
  void Wait();

 private:
  QString path_;
  bool started_ = false;
  std::thread thread_;
  std::exception_ptr found_;
};

}  // namespace zunt
