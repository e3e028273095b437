// Work spread over threads, its results taken in the items' order.
#include <gtest/gtest.h>

#include <QList>
#include <atomic>
#include <stdexcept>

#include "app/ordered_workers.h"

namespace zunt {
namespace {

struct Case {
  qsizetype count;
  qsizetype ahead;
};

// Every item is worked once and taken once, in order, whether the items
// are too few for workers, fill the window again and again, or the window
// holds one.
TEST(InOrderOnWorkers, TakesEveryResultOnceInTheItemsOrder) {
  for (const Case c : {Case{0, 256}, Case{1, 256}, Case{7, 256}, Case{8, 256}, Case{1000, 256}, Case{1000, 3},
                       Case{500, 1}}) {
    std::vector<std::atomic<int>> worked(size_t(c.count));
    QList<qsizetype> taken;
    InOrderOnWorkers<qsizetype>(
        c.count,
        [&](qsizetype i) {
          ++worked[size_t(i)];
          return i * 3;
        },
        [&](qsizetype i, qsizetype& v) {
          EXPECT_EQ(v, i * 3);
          taken << i;
        },
        c.ahead);
    ASSERT_EQ(taken.size(), c.count) << c.count << " " << c.ahead;
    for (qsizetype i = 0; i < c.count; ++i) {
      EXPECT_EQ(taken[i], i);
      EXPECT_EQ(worked[size_t(i)].load(), 1) << i;
    }
  }
}

// A failing item's exception comes out when its turn comes: the items
// before it are taken, none after it.
TEST(InOrderOnWorkers, AWorkersFailureIsThrownAtItsItemsTurn) {
  for (const qsizetype failing : {qsizetype(0), qsizetype(5), qsizetype(400)}) {
    QList<qsizetype> taken;
    EXPECT_THROW(InOrderOnWorkers<qsizetype>(
                     1000,
                     [&](qsizetype i) {
                       if (i == failing) throw std::runtime_error("unreadable");
                       return i;
                     },
                     [&](qsizetype i, qsizetype&) { taken << i; }, 16),
                 std::runtime_error);
    ASSERT_EQ(taken.size(), failing);
    if (failing > 0) EXPECT_EQ(taken.last(), failing - 1);
  }
}

// A failure of the taker stops the workers and comes out; nothing more is taken.
TEST(InOrderOnWorkers, ATakersFailureStopsTheWorkers) {
  std::atomic<int> worked = 0;
  int taken = 0;
  EXPECT_THROW(InOrderOnWorkers<int>(
                   100000,
                   [&](qsizetype i) {
                     ++worked;
                     return int(i);
                   },
                   [&](qsizetype i, int&) {
                     ++taken;
                     if (i == 10) throw std::runtime_error("full disk");
                   },
                   32),
               std::runtime_error);
  EXPECT_EQ(taken, 11);
  // The window bounds what was worked ahead of the taker.
  EXPECT_LE(worked.load(), 11 + 32 + 8);
}

}  // namespace
}  // namespace zunt
