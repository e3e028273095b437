#pragma once
// Work on many items spread over a few threads while the calling thread
// takes the results one by one in the items' order: reading files on the
// workers while one thread writes what they gave, in the order it would
// have written them alone.
#include <QtGlobal>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zunt {

// Calls work(i) for every i in [0, count) on worker threads (all on the
// calling thread when count is small) and take(i, result) on the calling
// thread in the order of i. At most `ahead` results wait to be taken, so
// memory stays bounded however many items there are. An exception of work
// is thrown from here when its item's turn comes; one of take stops the
// workers and is thrown on. work must not touch what take changes.
template <class T>
void InOrderOnWorkers(qsizetype count, const std::function<T(qsizetype)>& work,
                      const std::function<void(qsizetype, T&)>& take, qsizetype ahead = 256) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const qsizetype workers = std::min<qsizetype>({qsizetype(cores) - 1, 8, count / 8});
  if (workers < 1) {
    for (qsizetype i = 0; i < count; ++i) {
      T result = work(i);
      take(i, result);
    }
    return;
  }
  struct Slot {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
  };
  std::vector<Slot> results(size_t(std::max<qsizetype>(ahead, 1)));
  const qsizetype window = qsizetype(results.size());
  std::mutex mutex;
  // Each waits on its own: the taker for a result, the workers for room.
  std::condition_variable ready, room;
  qsizetype next = 0, taken = 0;
  bool stop = false;
  const auto run = [&] {
    for (;;) {
      qsizetype i;
      {
        std::unique_lock lock(mutex);
        room.wait(lock, [&] { return stop || next >= count || next < taken + window; });
        if (stop || next >= count) return;
        i = next++;
      }
      std::optional<T> value;
      std::exception_ptr error;
      try {
        value.emplace(work(i));
      } catch (...) {
        error = std::current_exception();
      }
      std::lock_guard lock(mutex);
      Slot& slot = results[size_t(i % window)];
      slot.value = std::move(value);
      slot.error = error;
      slot.done = true;
      if (i == taken) ready.notify_one();
    }
  };
  std::vector<std::thread> threads;
  // However this ends, the workers are stopped and joined first.
  struct Joined {
    std::vector<std::thread>& threads;
    std::mutex& mutex;
    std::condition_variable& room;
    bool& stop;
    ~Joined() {
      {
        std::lock_guard lock(mutex);
        stop = true;
      }
      room.notify_all();
      for (std::thread& t : threads) t.join();
    }
  } joined{threads, mutex, room, stop};
  for (qsizetype w = 0; w < workers; ++w) threads.emplace_back(run);
  for (qsizetype i = 0; i < count; ++i) {
    std::optional<T> value;
    std::exception_ptr error;
    bool full = false;
    {
      std::unique_lock lock(mutex);
      Slot& slot = results[size_t(i % window)];
      ready.wait(lock, [&] { return slot.done; });
      value = std::move(slot.value);
      error = slot.error;
      slot = Slot();
      // A worker waits for room only when the window was full.
      full = next >= taken + window;
      taken = i + 1;
    }
    if (full) room.notify_one();
    if (error) std::rethrow_exception(error);
    take(i, *value);
  }
}

}  // namespace zunt
