#pragma once
// A place in the cloud database's JSON tree, and the reads, writes and
// removals at it. A reference is a small value: copy it freely. A default
// reference names no database: every request on it ends faulted.
//
// Requests of one process run one at a time in the order they were issued
// (a read sees an earlier write that nobody awaited; two writes of one child
// never land swapped), each ends done or faulted within the time-out of the
// service settings, and every task ends on the main thread: its
// continuations and the routines awaiting it resume there.
#include <memory>
#include <string>
#include <vector>

#include "engine/cloud/DataSnapshot.h"
#include "engine/cloud/TreeDatabase.h"
#include "engine/runtime/Task.h"

namespace engine {

// A read, plain or ordered. Ordered: the children of the place, ascending
// by the value at their child path `OrderByChild` names (a child lacking it
// comes first; ties go by key), the last n of them with `LimitToLast(n)`.
class Query {
 public:
  Task<DataSnapshot> GetValueAsync() const;
  Query OrderByChild(const std::string& path) const;
  Query LimitToLast(int n) const;

  // The path from the root, segments joined by "/"; empty for the root.
  std::string Path() const;
  // The last segment; empty for the root.
  std::string Key() const;

 protected:
  Query() = default;
  Query(std::shared_ptr<TreeDatabase> db, std::vector<std::string> path) : db_(std::move(db)), path_(std::move(path)) {}
  std::shared_ptr<TreeDatabase> db_;
  std::vector<std::string> path_;
  DataQuery query_;
};

class DatabaseReference : public Query {
 public:
  DatabaseReference() = default;  // names no database
  DatabaseReference(std::shared_ptr<TreeDatabase> db, std::vector<std::string> path = {})
      : Query(std::move(db), std::move(path)) {}

  // Whether it names a database.
  explicit operator bool() const { return db_ != nullptr; }

  // The place at a relative path: segments separated by "/", empty segments
  // skipped. A segment may not hold ".", "#", "$", "[", "]" or a control
  // character; requests at such a place end faulted.
  DatabaseReference Child(const std::string& path) const;
  DatabaseReference Root() const { return DatabaseReference(db_); }

  // Replaces the value here with the JSON text; null or an empty container
  // removes it, and parents left empty go too. Text that is not JSON ends
  // faulted and changes nothing.
  Task<> SetRawJsonValueAsync(const std::string& json) const;
  Task<> RemoveValueAsync() const;
};

}  // namespace engine
