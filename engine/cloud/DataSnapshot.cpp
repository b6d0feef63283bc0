/*
 * Wraps a JSON value, or its absence, and walks below it. Of is the gate: null and empty
 * containers become a snapshot with no value, so the other methods test only the pointer. Children
 * and Child build their results through Of or Missing, copying the part they return, so a child
 * does not depend on its parent's lifetime.
 */
#include "engine/cloud/DataSnapshot.h"

#include <nlohmann/json.hpp>

#include "engine/cloud/JsonTree.h"

namespace engine {

namespace {
const nlohmann::json kNull;
bool Empty(const nlohmann::json& v) { return v.is_null() || (v.is_structured() && v.empty()); }
}  // namespace

DataSnapshot DataSnapshot::Missing(std::string key) {
  DataSnapshot s;
  s.key_ = std::move(key);
  return s;
}

DataSnapshot DataSnapshot::Of(std::string key, const nlohmann::json& value, std::vector<std::string> order) {
  DataSnapshot s = Missing(std::move(key));
  if (Empty(value)) return s;
  s.value_ = std::make_shared<const nlohmann::json>(value);
  s.order_ = std::move(order);
  return s;
}

std::vector<DataSnapshot> DataSnapshot::Children() const {
  std::vector<DataSnapshot> out;
  if (!value_) return out;
  const auto& v = *value_;
  if (!order_.empty()) {
    for (auto& k : order_) out.push_back(Child(k));
  } else if (v.is_object()) {
    for (auto& [k, c] : v.items()) out.push_back(Of(k, c));
  } else if (v.is_array()) {
    // Holes are skipped but keep their numbers: [null, 5] gives one child, with key "1".
    for (std::size_t i = 0; i < v.size(); ++i)
      if (!Empty(v[i])) out.push_back(Of(std::to_string(i), v[i]));
  }
  return out;
}

std::size_t DataSnapshot::ChildrenCount() const { return Children().size(); }

DataSnapshot DataSnapshot::Child(const std::string& path) const {
  const nlohmann::json* at = value_.get();
  std::string key = key_;
  for (auto& seg : cloud::SplitPath(path)) {
    key = seg;
    if (!at) break;
    if (at->is_object()) {
      auto it = at->find(seg);
      // The digit and length tests come before std::stoul so that it cannot throw: nine digits at
      // most always fit.
      at = it == at->end() ? nullptr : &*it;
    } else if (at->is_array() && seg.size() < 10 && seg.find_first_not_of("0123456789") == std::string::npos &&
               std::stoul(seg) < at->size()) {
      at = &(*at)[std::stoul(seg)];
    } else {
      at = nullptr;
    }
  }
  return at ? Of(key, *at) : Missing(key);
}

std::string DataSnapshot::GetRawJsonValue() const {
  if (!value_) return {};
  if (order_.empty()) return value_->dump();
  // An ordered query's children keep their order in the text too.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  // The const operator[] requires the key to exist, so order_ may name only members of the value.
  // The text round trip rebuilds each child as an ordered value.
  for (auto& k : order_) out[k] = nlohmann::ordered_json::parse((*value_)[k].dump());
  return out.dump();
}

const nlohmann::json& DataSnapshot::Value() const { return value_ ? *value_ : kNull; }

}  // namespace engine
