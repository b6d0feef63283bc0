#pragma once
// How every backend keeps the tree (the hosted service does the same on its
// side): each leaf value (a number, a text, true or false) under its full
// path, segments joined by "/". A container exists only through its leaves,
// so null and empty containers vanish and parents left empty go with them;
// reading builds the value back with members sorted and lists restored.
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/cloud/DataSnapshot.h"
#include "engine/cloud/TreeDatabase.h"

namespace engine::cloud {

using Json = nlohmann::json;
using Leaves = std::map<std::string, std::string>;  // full path -> the leaf's JSON text

// Where the leaves live: a map in memory, rows of a SQLite table. Every
// method throws on failure.
class LeafStore {
 public:
  virtual ~LeafStore() = default;
  // The leaf at `path` and every leaf below it ("" is the root: all).
  virtual Leaves Subtree(const std::string& path) = 0;
  virtual void EraseSubtree(const std::string& path) = 0;
  virtual void EraseLeaf(const std::string& path) = 0;
  virtual void Put(const std::string& path, const std::string& leafJson) = 0;
};

class MapLeafStore : public LeafStore {
 public:
  Leaves Subtree(const std::string& path) override;
  void EraseSubtree(const std::string& path) override;
  void EraseLeaf(const std::string& path) override;
  void Put(const std::string& path, const std::string& leafJson) override;
  Leaves leaves;
};

// Why a segment (a key of the tree) is refused; empty when it is fine.
std::string CheckKey(const std::string& key);
std::string JoinPath(const std::vector<std::string>& segments);
// The segments of a "/"-separated path, empty ones skipped.
std::vector<std::string> SplitPath(const std::string& path);
// Throws std::runtime_error when a segment of the path is refused.
void CheckPath(const std::vector<std::string>& path);
// One request against a store: a read's answer, or nothing for a write.
// Throws std::runtime_error on a refused path or value.
DataSnapshot Execute(LeafStore& store, const DataRequest& request);

// Parses JSON text for a write; throws std::runtime_error naming the fault
// (not JSON, a refused key).
Json ParseValue(const std::string& json);
// The value as the tree renders it: members sorted, null and empty dropped.
Json Normalised(const Json& value);

// The operations, on any store; the caller wraps each in a transaction.
void SetAt(LeafStore& store, const std::string& path, const Json& value);
DataSnapshot GetAt(LeafStore& store, const std::vector<std::string>& path, const DataQuery& query);

// The answer to a read of `value` at the path ending in `key`: for an
// ordered query, the children sorted by the value at the child path (missing
// first, then false, true, numbers, texts, containers; ties by key) and cut
// to the last n.
DataSnapshot Answer(const std::string& key, const Json& value, const DataQuery& query);

}  // namespace engine::cloud
