#pragma once
// A store found damaged at start: the player is told, and asked whether to
// keep a copy of it and recover what it still holds. Nothing is written
// over it unasked.
#include <memory>

namespace zunt {

class DamagedStore;
class Session;
class Store;

// The recovered store, opened; throws StoreError when the player declines
// (the file left as it was) or the recovery fails.
std::unique_ptr<Store> OfferRecovery(Session& session, const DamagedStore& damaged);

}  // namespace zunt
