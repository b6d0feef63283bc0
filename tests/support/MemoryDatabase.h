#pragma once
// A cloud database in memory for tests: it keeps the tree as every backend
// does, records each request in issue order, and answers as a test scripts
// it: from the tree, missing, failed, late (held until Release) or never.
// Requests end in issue order, so one held request holds those after it.
// Tasks end when the request is answered, on the main thread's next drain
// as with every backend; while the device is offline every request fails.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/cloud/DatabaseReference.h"
#include "engine/cloud/JsonTree.h"
#include "engine/cloud/TreeDatabase.h"

namespace engine::test {

enum class MemoryAnswer {
  Value,    // from the tree (missing when absent); writes change it
  Missing,  // reads find nothing; writes end done and change nothing
  Fail,     // ends faulted, changes nothing
  Late,     // held until Release(), then as Value
  Never,    // never ends
};

class MemoryDatabase : public TreeDatabase {
 public:
  struct Request {
    DataOp op;
    std::string path;  // segments joined by "/"
    std::string json;  // Set only
    DataQuery query;   // Get only
  };

  static std::shared_ptr<MemoryDatabase> Make() { return std::make_shared<MemoryDatabase>(); }

  Task<DataSnapshot> Get(DataRequest request) override;
  Task<> Set(DataRequest request) override;
  Task<> Remove(DataRequest request) override;

  // How requests are answered: every one from now on, or the one with that
  // issue number (0 for the first request this database was sent).
  void AnswerAll(MemoryAnswer answer);
  void AnswerAt(std::size_t requestIndex, MemoryAnswer answer);
  // Ends the held (late) requests and those queued behind them.
  void Release();

  std::vector<Request> requests;  // every request, in issue order
  std::vector<Request> Writes() const;  // the Set requests alone
  std::vector<Request> Reads() const;   // the Get requests alone

  // The value at a path as a read would find it; "" when there is none.
  std::string ValueAt(const std::string& path);
  // Writes at once, unrecorded (a test's planted data).
  void Plant(const std::string& path, const std::string& json);

  cloud::MapLeafStore tree;

 private:
  struct Pending {
    DataRequest request;
    MemoryAnswer answer;
    Task<DataSnapshot> read;
    Task<> write;
    bool offline = false;
  };
  void Enqueue(Pending p);
  void Pump();
  void Complete(Pending& p);
  MemoryAnswer AnswerFor(std::size_t index) const;

  MemoryAnswer all_ = MemoryAnswer::Value;
  std::map<std::size_t, MemoryAnswer> at_;
  std::vector<Pending> queue_;
  bool released_ = false;
};

}  // namespace engine::test
