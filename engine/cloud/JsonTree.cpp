/*
 * Keeps a JSON tree as flat leaves and rebuilds values from them. A write goes from Execute
 * through ParseValue to SetAt, where Flatten makes the leaves that replace the old subtree. A read
 * goes through GetAt: Build joins the subtree's leaves into one value, and Answer sorts and cuts
 * its children if the query is ordered. Null and empty containers give no leaves, so writing one
 * removes what was there, and Remove is simply a write of null.
 */
#include "engine/cloud/JsonTree.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace engine::cloud {
namespace {

std::string SubtreeStart(const std::string& path) { return path.empty() ? std::string() : path + "/"; }
// Every key below `path` sorts between path + "/" and path + "0" ("0" follows "/").
std::string SubtreeEnd(const std::string& path) { return path + "0"; }

void Flatten(const std::string& path, const Json& v, Leaves& out) {
  // The key is checked before it is joined, since a "/" inside it would turn one level into two.
  auto below = [&](const std::string& key) {
    if (auto why = CheckKey(key); !why.empty()) throw std::runtime_error(why);
    return path.empty() ? key : path + "/" + key;
  };
  if (v.is_object()) {
    for (auto& [k, child] : v.items()) Flatten(below(k), child, out);
  } else if (v.is_array()) {
    // Null elements leave gaps in the numbering: [null, 7] gives a single leaf with key "1".
    for (std::size_t i = 0; i < v.size(); ++i) Flatten(below(std::to_string(i)), v[i], out);
  } else if (!v.is_null()) {
    // Stored as JSON text, so the number 5 and the text "5" stay distinct. A scalar at the root
    // gets the empty path.
    out[path] = v.dump();
  }
}

// A list position: digits without a leading zero.
std::optional<std::size_t> Index(const std::string& key) {
  if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == '0')) return std::nullopt;
  std::size_t n = 0;
  auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
  // The parse must use up the whole key, which refuses "1a"; the unsigned type refuses "-1".
  if (ec != std::errc() || p != key.data() + key.size()) return std::nullopt;
  return n;
}

// An object whose keys are all list positions, filling more than half of
// the positions up to the highest, reads back as a list (holes as null).
void RestoreLists(Json& v) {
  if (!v.is_object()) return;
  std::size_t top = 0;
  bool positions = !v.empty();
  for (auto& [k, child] : v.items()) {
    // Children are converted first, even when this object stays one, so nested lists are restored
    // at every depth.
    RestoreLists(child);
    auto i = Index(k);
    if (!i) positions = false;
    else top = std::max(top, *i);
  }
  // Keys 0, 1 and 4 become a list of five with two nulls, as 4 is below 2 * 3. Keys 0 and 4 stay
  // an object, as 4 is not below 2 * 2.
  if (!positions || top >= 2 * v.size()) return;
  Json list = Json::array();
  for (std::size_t i = 0; i <= top; ++i) {
    auto it = v.find(std::to_string(i));
    list.push_back(it == v.end() ? Json() : *it);
  }
  v = std::move(list);
}

// The value below `prefix` built from its leaves.
Json Build(const std::string& prefix, const Leaves& leaves) {
  // Starts as null, which is the answer when there are no leaves.
  Json root;
  for (auto& [path, text] : leaves) {
    Json leaf = Json::parse(text);
    // A leaf at the prefix itself is the whole value. It sorts before any leaf below it, so it is
    // met first.
    if (path == prefix) return leaf;
    std::string rest = prefix.empty() ? path : path.substr(prefix.size() + 1);
    Json* at = &root;
    std::size_t from = 0;
    for (;;) {
      std::size_t slash = rest.find('/', from);
      std::string key = rest.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
      // A member just made by operator[] is null and becomes an object when the path goes deeper:
      // "a/b" first makes "a", then "b" inside it.
      if (!at->is_object()) *at = Json::object();
      at = &(*at)[key];
      if (slash == std::string::npos) break;
      from = slash + 1;
    }
    *at = std::move(leaf);
  }
  // Done only when all leaves are placed, because the loop above replaces anything that is not an
  // object and would wipe a restored list.
  RestoreLists(root);
  return root;
}

int TypeRank(const Json& v) {
  if (v.is_null()) return 0;
  // False and true have ranks of their own, so ValueLess orders them without looking at the value.
  if (v.is_boolean()) return v.get<bool>() ? 2 : 1;
  if (v.is_number()) return 3;
  if (v.is_string()) return 4;
  return 5;
}

// Keys that are 32-bit integers come first, by value; then the others by text.
bool KeyLess(const std::string& a, const std::string& b) {
  auto num = [](const std::string& k) -> std::optional<long long> {
    long long n = 0;
    auto [p, ec] = std::from_chars(k.data(), k.data() + k.size(), n);
    if (k.empty() || ec != std::errc() || p != k.data() + k.size() || n < INT32_MIN || n > INT32_MAX)
      return std::nullopt;
    // Writing the number back refuses "007" and "-0", which then sort as text. So "2" comes before
    // "10", and both before "007".
    if (k != std::to_string(n)) return std::nullopt;
    return n;
  };
  auto na = num(a), nb = num(b);
  if (na && nb) return *na < *nb;
  if (na || nb) return na.has_value();
  return a < b;
}

const Json& At(const Json& v, const std::string& path) {
  // Static, so the reference returned for an absent path stays valid. Being null, it has the
  // lowest rank and sorts first.
  static const Json none;
  const Json* at = &v;
  std::size_t from = 0;
  while (from <= path.size()) {
    std::size_t slash = path.find('/', from);
    std::string key = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    if (!key.empty()) {
      if (at->is_object() && at->contains(key)) at = &(*at)[key];
      else if (auto i = Index(key); at->is_array() && i && *i < at->size()) at = &(*at)[*i];
      else return none;
    }
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return *at;
}

bool ValueLess(const Json& a, const Json& b) {
  int ra = TypeRank(a), rb = TypeRank(b);
  if (ra != rb) return ra < rb;
  // Compared as doubles, so 1 and 1.0 tie and the key decides.
  if (ra == 3) return a.get<double>() < b.get<double>();
  if (ra == 4) return a.get<std::string>() < b.get<std::string>();
  return false;  // equal ranks otherwise tie
}

}  // namespace

Leaves MapLeafStore::Subtree(const std::string& path) {
  Leaves out;
  if (auto it = leaves.find(path); it != leaves.end()) out.insert(*it);
  auto from = path.empty() ? leaves.begin() : leaves.lower_bound(SubtreeStart(path));
  auto to = path.empty() ? leaves.end() : leaves.lower_bound(SubtreeEnd(path));
  // At the root the range already holds a leaf with the empty path; the map ignores the second
  // insert.
  out.insert(from, to);
  return out;
}

void MapLeafStore::EraseSubtree(const std::string& path) {
  if (path.empty()) return leaves.clear();
  leaves.erase(path);
  leaves.erase(leaves.lower_bound(SubtreeStart(path)), leaves.lower_bound(SubtreeEnd(path)));
}

void MapLeafStore::EraseLeaf(const std::string& path) { leaves.erase(path); }
void MapLeafStore::Put(const std::string& path, const std::string& leafJson) { leaves[path] = leafJson; }

std::string CheckKey(const std::string& key) {
  if (key.empty()) return "an empty key";
  if (key.size() > 768) return "a key longer than 768 bytes";
  // Unsigned, so that UTF-8 bytes above 0x7f are not negative and taken for control characters.
  for (unsigned char c : key) {
    if (c < 0x20 || c == 0x7f) return "a key with a control character";
    if (c == '.' || c == '#' || c == '$' || c == '[' || c == ']' || c == '/')
      return "a key with '" + std::string(1, static_cast<char>(c)) + "' in it";
  }
  return {};
}

std::string JoinPath(const std::vector<std::string>& segments) {
  std::string out;
  for (auto& s : segments) out += (out.empty() ? "" : "/") + s;
  return out;
}

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from <= path.size()) {
    std::size_t slash = path.find('/', from);
    // Empty pieces are dropped, so "/a//b/" gives "a" and "b", and an empty path gives no
    // segments, which is the root.
    std::string seg = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    if (!seg.empty()) out.push_back(std::move(seg));
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return out;
}

void CheckPath(const std::vector<std::string>& path) {
  for (auto& s : path)
    if (auto why = CheckKey(s); !why.empty()) throw std::runtime_error("the path '" + JoinPath(path) + "' has " + why);
}

DataSnapshot Execute(LeafStore& store, const DataRequest& request) {
  // Comes before the switch so that reads and removals refuse a bad path as well, before the store
  // is touched.
  CheckPath(request.path);
  switch (request.op) {
    case DataOp::Get:
      return GetAt(store, request.path, request.query);
    case DataOp::Set:
      SetAt(store, request.Path(), ParseValue(request.json));
      break;
    case DataOp::Remove:
      SetAt(store, request.Path(), Json());
      break;
  }
  return {};
}

Json ParseValue(const std::string& json) {
  Json v = Json::parse(json, nullptr, false);
  if (v.is_discarded()) throw std::runtime_error("the value is not JSON");
  Leaves check;
  // Run only for its exceptions; the leaves are thrown away and SetAt flattens again under the
  // real path.
  Flatten("", v, check);  // refuses bad keys
  return v;
}

Json Normalised(const Json& value) {
  Leaves leaves;
  Flatten("", value, leaves);
  return Build("", leaves);
}

void SetAt(LeafStore& store, const std::string& path, const Json& value) {
  Leaves leaves;
  // Flattened before anything is erased, so a refused key throws while the old subtree is still in
  // place.
  Flatten(path, value, leaves);
  store.EraseSubtree(path);
  // A leaf above the path becomes a container once something is written below it.
  if (!leaves.empty() && !path.empty()) {
    store.EraseLeaf("");
    // For "a/b/c" this erases the leaves "a" and "a/b". A removal skips it: removing "a/b" while
    // "a" is 5 leaves the 5.
    for (std::size_t i = path.find('/'); i != std::string::npos; i = path.find('/', i + 1))
      store.EraseLeaf(path.substr(0, i));
  }
  for (auto& [p, text] : leaves) store.Put(p, text);
}

DataSnapshot GetAt(LeafStore& store, const std::vector<std::string>& path, const DataQuery& query) {
  std::string joined = JoinPath(path);
  Json value = Build(joined, store.Subtree(joined));
  return Answer(path.empty() ? std::string() : path.back(), value, query);
}

DataSnapshot Answer(const std::string& key, const Json& value, const DataQuery& query) {
  // A scalar has no children to sort, so an ordered query on one gets the plain value.
  if (!query.Ordered() || !value.is_structured()) return DataSnapshot::Of(key, value);
  struct Entry {
    std::string key;
    // Points into value, which is neither changed nor freed while the entries are in use.
    const Json* child;
  };
  std::vector<Entry> entries;
  if (value.is_object())
    for (auto& [k, c] : value.items()) entries.push_back({k, &c});
  else
    for (std::size_t i = 0; i < value.size(); ++i)
      if (!value[i].is_null()) entries.push_back({std::to_string(i), &value[i]});
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    const Json& va = At(*a.child, query.orderByChild);
    const Json& vb = At(*b.child, query.orderByChild);
    if (ValueLess(va, vb)) return true;
    if (ValueLess(vb, va)) return false;
    // Keys are unique, so this settles every tie and the order does not depend on how the entries
    // were gathered.
    return KeyLess(a.key, b.key);
  });
  // With five entries and a limit of 2 the first three go; a limit at or above the count keeps
  // all.
  if (query.limitToLast > 0 && entries.size() > static_cast<std::size_t>(query.limitToLast))
    entries.erase(entries.begin(), entries.end() - query.limitToLast);
  // An object even when value is a list, so that the children kept retain their positions: the
  // last two of [10, 20, 30] are "1": 20 and "2": 30. It sorts its members by key, so the query's
  // order travels separately in order.
  Json kept = Json::object();
  std::vector<std::string> order;
  for (auto& e : entries) {
    kept[e.key] = *e.child;
    order.push_back(e.key);
  }
  return DataSnapshot::Of(key, kept, std::move(order));
}

}  // namespace engine::cloud
