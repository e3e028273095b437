#include "database/early_store_check.h"

#include <QFileInfo>

#include "database/store.h"

namespace zunt {

EarlyStoreCheck::EarlyStoreCheck(const QString& path) : path_(path) {
  if (!QFileInfo::exists(path)) return;
  started_ = true;
  // Its connection is made, used and closed on that thread alone.
  thread_ = std::thread([this] {
    try {
      Store::LookAt(path_);
    } catch (...) {
      found_ = std::current_exception();
    }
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
