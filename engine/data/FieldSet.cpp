#include "engine/data/FieldSet.h"

#include <algorithm>
#include <cstring>

namespace engine {

std::string LoadErrors::Joined() const {
  std::string out;
  for (auto& e : list) {
    if (!out.empty()) out += "\n";
    out += e;
  }
  return out;
}

FieldSet::FieldSet(const Json& in, RefCodec* refs, LoadErrors* errors, std::string context, Options options)
    : mode_(Mode::Load), in_(&in), refs_(refs), errors_(errors), context_(std::move(context)), options_(options) {}

FieldSet::FieldSet(OrderedJson& out, RefCodec* refs) : mode_(Mode::Save), out_(&out), refs_(refs) {
  if (!out_->is_object()) *out_ = OrderedJson::object();
}

FieldSet FieldSet::Zeroing() { return FieldSet(); }

void FieldSet::Error(const std::string& where, const std::string& message) {
  if (errors_) errors_->Add(where + ": " + message);
}

void FieldSet::CheckUnknown(std::initializer_list<const char*> extra) {
  if (mode_ != Mode::Load || !options_.strict || !in_->is_object()) return;
  for (auto it = in_->begin(); it != in_->end(); ++it) {
    const std::string& key = it.key();
    auto same = [&](const char* n) { return key == n; };
    if (std::any_of(visited_.begin(), visited_.end(), same) || std::any_of(extra.begin(), extra.end(), same))
      continue;
    Error(context_ + "." + key, "unknown field");
  }
}

const char* FieldSet::TypeOfJson(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return "a number";
    default: return "an integer";
  }
}

bool FieldSet::ReadVector(const Json& j, float* out, int n, bool allowShort) {
  static const char* names[] = {"x", "y", "z"};
  if (j.is_array()) {
    int size = static_cast<int>(j.size());
    if (size > n || (size < n && !(allowShort && size == n - 1))) return false;
    for (int i = 0; i < size; ++i) {
      if (!j[static_cast<size_t>(i)].is_number()) return false;
      out[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return true;
  }
  if (!j.is_object()) return false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    int k = -1;
    for (int i = 0; i < n; ++i)
      if (it.key() == names[i]) k = i;
    if (k < 0 || !it->is_number()) return false;
    out[k] = it->get<float>();
  }
  return true;
}

bool FieldSet::ReadIndexed(const Json& j, const Json*& named, size_t& index, bool toObject, const std::string& where) {
  auto object = j.find("object");
  if (object == j.end()) {
    Error(where, R"(expected {"object": an id or a template name, "index": a component index})");
    return false;
  }
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "object") continue;
    if (it.key() != "index") {
      Error(where + "." + it.key(), "unknown field");
      ok = false;
    } else if (toObject) {
      Error(where + ".index", "a reference to an object takes no index");
      ok = false;
    } else {
      ok = ReadInteger(*it, index, where + ".index") && ok;
    }
  }
  named = &*object;
  return ok;
}

GameObject* FieldSet::ReadSceneObject(const Json& named, std::string& error) {
  if (named.is_string()) {
    GameObject* root = Assets::Load<GameObject>(named.get<std::string>(), &error);
    if (!root && error.empty()) error = "unknown template '" + named.get<std::string>() + "'";
    return root;
  }
  if (!refs_) {
    error = "references to scene objects are not allowed here";
    return nullptr;
  }
  return refs_->ReadObject(named, error);
}

std::string FieldSet::MissingComponent(const Json& named, const GameObject& go, size_t index, size_t count) {
  std::string what = named.is_string() ? "template '" + named.get<std::string>() + "'" : "object '" + go.name + "'";
  if (index == 0) return what + " has no component of the field's type";
  return what + " has no component of the field's type at index " + std::to_string(index) + " (it has " +
         std::to_string(count) + ")";
}

}  // namespace engine
