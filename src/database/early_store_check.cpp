#include "database/early_store_check.h"

#include <QFileInfo>
#include <pthread.h>
#include <sched.h>

#include "database/store.h"

namespace zunt {

EarlyStoreCheck::EarlyStoreCheck(const QString& path, Priority priority, std::function<void()> done)
    : path_(path) {
  if (!QFileInfo::exists(path)) return;
  started_ = true;
  // Its connection is made, used and closed on that thread alone.
  thread_ = std::thread([this, priority, done = std::move(done)] {
    // Beside the player's work it takes only what is left over.
    if (priority == Priority::Idle) {
      const sched_param none{};
      pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
    }
    try {
      Store::LookAt(path_);
    } catch (...) {
      found_ = std::current_exception();
    }
    ended_ = true;
    if (done) done();
  });
}

EarlyStoreCheck::~EarlyStoreCheck() {
  if (thread_.joinable()) thread_.join();
}

void EarlyStoreCheck::Wait() {
  if (thread_.joinable()) thread_.join();
  if (found_) std::rethrow_exception(found_);
}

}  // namespace zunt
