#pragma once
// The cloud JSON tree database as its backends implement it: the embedded
// one (a SQLite file on this machine), the REST client of a hosted service,
// and the memory stand-in of the tests. Game code goes through
// DatabaseReference; CloudServices gives the default instance.
#include <memory>
#include <string>
#include <vector>

#include "engine/cloud/DataSnapshot.h"
#include "engine/runtime/Task.h"

namespace engine {

class DatabaseReference;

struct DataQuery {
  std::string orderByChild;  // a child path; empty for a plain read
  int limitToLast = 0;       // 0: every child
  bool Ordered() const { return !orderByChild.empty() || limitToLast > 0; }
};

enum class DataOp { Get, Set, Remove };

struct DataRequest {
  DataOp op = DataOp::Get;
  std::vector<std::string> path;  // segments from the root
  std::string json;               // Set: the value's JSON text
  DataQuery query;                // Get only
  std::string Path() const;       // segments joined by "/"
};

class TreeDatabase : public std::enable_shared_from_this<TreeDatabase> {
 public:
  virtual ~TreeDatabase() = default;
  DatabaseReference RootReference();

  // One request each; they end in the order they were issued.
  virtual Task<DataSnapshot> Get(DataRequest request) = 0;
  virtual Task<> Set(DataRequest request) = 0;
  virtual Task<> Remove(DataRequest request) = 0;
  // Blocks until every request issued so far has ended (at quit).
  virtual void Finish() {}
};

}  // namespace engine
