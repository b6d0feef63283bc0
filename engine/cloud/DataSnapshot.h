#pragma once
// What a read of the cloud database found at one path: a value, or nothing.
// The value comes back as the database renders it: object members sorted by
// name, empty objects and lists dropped, numbers in their shortest form.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class DataSnapshot {
 public:
  DataSnapshot() = default;  // nothing, at the root
  // Nothing at the path ending in `key`.
  static DataSnapshot Missing(std::string key);
  // A value at the path ending in `key`. A null value or an empty container
  // is nothing. `order` lists the children's keys in the order Children()
  // gives them (an ordered query); empty, they come by key.
  static DataSnapshot Of(std::string key, const nlohmann::json& value, std::vector<std::string> order = {});

  // Whether a value is there (not null, not an empty container).
  bool Exists() const { return value_ != nullptr; }
  // The last segment of the path read; empty for the root.
  const std::string& Key() const { return key_; }
  // The children of an object or a list: in query order for an ordered
  // query, otherwise by key (list positions as keys "0", "1"...).
  std::vector<DataSnapshot> Children() const;
  std::size_t ChildrenCount() const;
  // The value at a relative path below this one ("a/b"); nothing when absent.
  DataSnapshot Child(const std::string& path) const;
  // The value as JSON text; empty when nothing is there.
  std::string GetRawJsonValue() const;
  // The value itself; null when nothing is there.
  const nlohmann::json& Value() const;

 private:
  std::string key_;
  std::shared_ptr<const nlohmann::json> value_;
  std::vector<std::string> order_;
};

}  // namespace engine
