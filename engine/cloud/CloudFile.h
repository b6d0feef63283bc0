#pragma once
// One connection to the embedded cloud file, cloud.db: the tree's leaves
// and the users of the embedded authentication, shared by every game
// process on this machine (WAL journal, a busy time-out while another
// process writes). Every statement binds its paths and values as
// parameters. Failures throw std::runtime_error; used on one thread only.
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/cloud/JsonTree.h"

namespace engine::cloud {

class CloudFile {
 public:
  static constexpr const char* kFileName = "cloud.db";
  CloudFile(const std::string& directory, int busyTimeoutMs);
  ~CloudFile();
  CloudFile(const CloudFile&) = delete;
  CloudFile& operator=(const CloudFile&) = delete;

  // Runs `body` in one write transaction (taken at once, so two processes
  // never both read then write); rolls back when it throws.
  void Write(const std::function<void()>& body);
  // Runs `sql` with the texts bound to ?1, ?2...; each row's first column
  // texts go to `row` when given.
  void Run(const char* sql, const std::vector<std::string>& params,
           const std::function<void(const std::vector<std::string>&)>& row = {});

 private:
  void Prepare(int busyTimeoutMs);  // time-out, journal and tables on a freshly opened file
  [[noreturn]] void Fail(const std::string& what, int rc);
  sqlite3* db_ = nullptr;
};

// The tree's leaves as rows of cloud.db.
class SqlLeafStore : public LeafStore {
 public:
  explicit SqlLeafStore(CloudFile& file) : file_(file) {}
  Leaves Subtree(const std::string& path) override;
  void EraseSubtree(const std::string& path) override;
  void EraseLeaf(const std::string& path) override;
  void Put(const std::string& path, const std::string& leafJson) override;

 private:
  CloudFile& file_;
};

}  // namespace engine::cloud
