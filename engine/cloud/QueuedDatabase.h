#pragma once
// The common part of the embedded and REST databases: one worker thread per
// database runs its requests one at a time in the order they were issued,
// and each task ends with what the backend's Run gave or threw. While the
// device is offline (Application::InternetReachability) every request ends
// faulted, in its turn.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/cloud/TreeDatabase.h"

namespace engine::cloud {

// Jobs run one at a time, in order, on a thread of their own; they are
// background work, held between frames under the fixed clock (BackgroundWork).
class SerialQueue {
 public:
  SerialQueue();
  ~SerialQueue();  // runs what is queued, then stops
  void Post(std::function<void()> job);
  void WaitIdle();

 private:
  void Loop();
  std::mutex mutex_;
  std::condition_variable cv_, idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false, stop_ = false;
  std::thread thread_;
};

class QueuedDatabase : public TreeDatabase {
 public:
  Task<DataSnapshot> Get(DataRequest request) override;
  Task<> Set(DataRequest request) override;
  Task<> Remove(DataRequest request) override;
  void Finish() override;

 protected:
  // Runs one request on the queue's thread; throws std::runtime_error with
  // the reason when it fails. Reads give their answer, writes nothing.
  virtual DataSnapshot Run(const DataRequest& request) = 0;
  // Derived destructors call this first, so no job runs on a half-destroyed backend.
  void StopQueue();

 private:
  template <typename T>
  Task<T> Issue(DataRequest request);
  SerialQueue queue_;
};

}  // namespace engine::cloud
