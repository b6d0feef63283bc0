/*
 * Walks a type's declared fields in one of three modes: reading them from JSON, writing them to
 * JSON or clearing them. A type's Fields method passes its members to operator(), which hands them
 * to ReadValue, WriteValue or ZeroValue; these choose a branch by static type at compile time and
 * recurse into lists, maps and nested records. A failed read adds to a shared LoadErrors and the
 * pass goes on, so one load can report several faults. References to scene objects pass through a
 * RefCodec, which lets one Fields method serve files and copies alike. When loading, CheckUnknown
 * must follow Fields, because it needs the names visited there.
 */
#pragma once
// Authored fields, declared once per type:
//
//   void Fields(FieldSet& f) override { f("id", id); f("flag", flag); }
//
// The same declaration loads authored data (strictly: unknown members, wrong
// value types and dangling references are errors), writes the state dump and
// copies templates. Plain records declare `void Fields(FieldSet&)` too.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/data/Assets.h"
#include "engine/runtime/Math.h"
#include "engine/scene/GameObject.h"

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Every error of one load, each naming the file, the object and the field.
struct LoadErrors {
  std::vector<std::string> list;
  void Add(std::string e) { list.push_back(std::move(e)); }
  bool empty() const { return list.empty(); }
  std::string Joined() const;
};

// How references to scene objects are read and written in one pass.
class RefCodec {
 public:
  virtual ~RefCodec() = default;
  // The object a stored value names; nullptr with `error` set when it names none.
  virtual GameObject* ReadObject(const Json& v, std::string& error) = 0;
  // WriteSceneRef calls this with a non-null object. The result must be something ReadObject
  // understands, or a template name, because copying a tree reads back what it has just written.
  // JSON null stands for no reference.
  virtual OrderedJson WriteObject(const GameObject* o) = 0;
};

// Types derived from Object are kept out even when they have a Fields method: a field that points
// at one is a Ref and is stored as a reference, not written out in place.
template <typename T>
concept FieldRecord = requires(T& t, FieldSet& f) { t.Fields(f); } && !std::is_base_of_v<Object, T>;

// Partial specialisation lets the readers and writers below recognise a vector whatever its
// element type and allocator.
template <typename T>
struct IsVector : std::false_type {};
template <typename E, typename A>
struct IsVector<std::vector<E, A>> : std::true_type {};

// A table keyed by text, authored as a JSON object ({"T": {...}, "#": {...}}).
template <typename T>
struct IsStringMap : std::false_type {};
template <typename E, typename C, typename A>
struct IsStringMap<std::map<std::string, E, C, A>> : std::true_type {};

template <typename T>
struct IsRef : std::false_type {};
template <typename E>
struct IsRef<Ref<E>> : std::true_type {};

class FieldSet {
 public:
  enum class Mode { Load, Save, Zero };
  struct Options {
    bool strict = true;         // unknown members are errors
    // With a member that defaults to 5 and no entry in the JSON, false leaves 5 in place and true
    // makes it 0.
    bool absentIsZero = false;  // an absent member reads as zero/empty, not as the default
  };

  // Loading from `in`; errors go to `errors` prefixed by `context`.
  FieldSet(const Json& in, RefCodec* refs, LoadErrors* errors, std::string context, Options options);
  // A separate constructor instead of a default argument: the member defaults of the nested
  // Options can't be used in a default argument until FieldSet is complete, but they can in a
  // constructor's initialiser.
  FieldSet(const Json& in, RefCodec* refs, LoadErrors* errors, std::string context)
      : FieldSet(in, refs, errors, std::move(context), Options{}) {}
  // Saving into `out` (an object).
  explicit FieldSet(OrderedJson& out, RefCodec* refs = nullptr);
  // Clearing every field to zero/empty.
  static FieldSet Zeroing();

  Mode mode() const { return mode_; }
  bool loading() const { return mode_ == Mode::Load; }

  template <typename T>
  void operator()(const char* name, T& value) {
    switch (mode_) {
      case Mode::Load: {
        // Recorded before the lookup, so a declared field counts as known whether or not the input
        // has it. The pointer is kept, not the text, so the name must outlive this pass; string
        // literals do.
        visited_.push_back(name);
        auto it = in_->find(name);
        if (it == in_->end()) {
          // Without this option an absent member leaves the value untouched. That is what lets an
          // override or a placed template change one field and keep the rest.
          if (options_.absentIsZero) ZeroValue(value);
          return;
        }
        ReadValue(*it, value, context_ + "." + name);
        break;
      }
      case Mode::Save: (*out_)[name] = WriteValue(value); break;
      case Mode::Zero: ZeroValue(value); break;
    }
  }

  // In load mode: reports every member of the input that no field declared
  // (`extra` names members the caller handled itself).
  void CheckUnknown(std::initializer_list<const char*> extra = {});

  // Reads a whole value (used for nested records and by loaders).
  template <typename T>
  void ReadValue(const Json& j, T& v, const std::string& where);
  template <typename T>
  OrderedJson WriteValue(const T& v);
  template <typename T>
  static void ZeroValue(T& v);

  void Error(const std::string& where, const std::string& message);
  LoadErrors* errors() const { return errors_; }
  // Where this pass reads from ("file: object.Type.field"), for errors a record reports itself.
  const std::string& context() const { return context_; }
  RefCodec* refs() const { return refs_; }

 private:
  FieldSet() = default;
  template <typename T>
  void ReadRef(const Json& j, Ref<T>& r, const std::string& where);
  // A reference past the first component of a type: {"object": name, "index": n}.
  bool ReadIndexed(const Json& j, const Json*& named, size_t& index, bool toObject, const std::string& where);
  // The object a plain reference names: a template by name, else through `refs_`.
  GameObject* ReadSceneObject(const Json& named, std::string& error);
  static std::string MissingComponent(const Json& named, const GameObject& go, size_t index, size_t count);
  template <typename E>
  OrderedJson WriteSceneRef(const E* p);
  template <typename T>
  bool ReadInteger(const Json& j, T& v, const std::string& where);
  // Whether a number, or each number directly inside a list or an object,
  // fits a T: 1e39 would become infinity in a float. Otherwise an error.
  template <typename T>
  bool InRange(const Json& j, const std::string& where);
  static const char* TypeOfJson(const Json& j);
  static bool ReadVector(const Json& j, float* out, int n, bool allowShort);

  // The mode decides which pointers are used: in_ when loading, out_ when saving, neither when
  // zeroing, which is why a default-constructed set is a zeroing one. They are borrowed, so the
  // JSON must outlive the FieldSet.
  Mode mode_ = Mode::Zero;
  const Json* in_ = nullptr;
  OrderedJson* out_ = nullptr;
  RefCodec* refs_ = nullptr;
  LoadErrors* errors_ = nullptr;
  std::string context_;
  Options options_;
  std::vector<const char*> visited_;
};

// ---- implementation of the templates ----

template <typename T>
void FieldSet::ReadValue(const Json& j, T& v, const std::string& where) {
  // bool is tested before the integral branch because it is an integral type too, and ReadInteger
  // would refuse true. On a wrong type the scalar branches return before assigning, so the field
  // keeps its former value.
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return Error(where, std::string("expected a bool, got ") + TypeOfJson(j));
    v = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> u{};
    // The check is against the range of the underlying type, not the list of enumerators: a number
    // that fits but matches no enumerator is accepted.
    if (ReadInteger(j, u, where)) v = static_cast<T>(u);
  } else if constexpr (std::is_integral_v<T>) {
    ReadInteger(j, v, where);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return Error(where, std::string("expected a number, got ") + TypeOfJson(j));
    // Checked on the double before narrowing, since casting a double beyond a float's range is
    // undefined.
    if (!InRange<T>(j, where)) return;
    v = static_cast<T>(j.get<double>());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return Error(where, std::string("expected a string, got ") + TypeOfJson(j));
    v = j.get<std::string>();
  } else if constexpr (std::is_same_v<T, Vector2>) {
    // Runs before the shape is checked, so a component that is too large is reported with its
    // number instead of as a malformed vector.
    if (!InRange<float>(j, where)) return;
    float f[2] = {0, 0};
    if (!ReadVector(j, f, 2, false)) return Error(where, "expected a 2D vector {\"x\":..,\"y\":..}");
    v = {f[0], f[1]};
  } else if constexpr (std::is_same_v<T, Vector3>) {
    if (!InRange<float>(j, where)) return;
    float f[3] = {0, 0, 0};
    if (!ReadVector(j, f, 3, true)) return Error(where, "expected a vector {\"x\":..,\"y\":..,\"z\":..}");
    v = {f[0], f[1], f[2]};
  } else if constexpr (std::is_same_v<T, Color>) {
    if (j.is_string()) {
      // "#RRGGBB" or "#RRGGBBAA"
      std::string s = j.get<std::string>();
      unsigned c = 0;
      auto hex = [](unsigned char ch) { return std::isxdigit(ch) != 0; };
      // Each character is tested first because %x alone would also take leading spaces, a sign or
      // a 0x prefix, and would stop quietly at the first bad digit.
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#' || !std::all_of(s.begin() + 1, s.end(), hex) ||
          sscanf(s.c_str() + 1, "%x", &c) != 1)
        return Error(where, "expected a colour \"#RRGGBB[AA]\"");
      // Six digits get an opaque alpha: "#FF8000" gives 0xFF8000, then 0xFF8000FF, which unpacks
      // to r 1, g 128/255, b 0 and a 1.
      if (s.size() == 7) c = (c << 8) | 0xff;
      v = {((c >> 24) & 255) / 255.0f, ((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f};
      return;
    }
    if (!j.is_object()) return Error(where, "expected a colour {\"r\":..,\"g\":..,\"b\":..,\"a\":..}");
    if (!InRange<float>(j, where)) return;
    // Built in a local so that a bad member leaves the field unchanged. Members left out take
    // these values, not those the field had: {"r": 1} reads as opaque red.
    Color c{0, 0, 0, 1};
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      float* dst = key == "r" ? &c.r : key == "g" ? &c.g : key == "b" ? &c.b : key == "a" ? &c.a : nullptr;
      if (!dst) return Error(where, "colour member " + key + " is unknown");
      if (!it->is_number()) return Error(where, "colour member " + key + " is not a number");
      *dst = it->template get<float>();
    }
    v = c;
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    if (!InRange<float>(j, where)) return;
    // A single number is a turn about z, for 2D use: 90 means the same as the angles 0, 0, 90.
    if (j.is_number()) {
      v = Quaternion::Euler(0, 0, j.get<float>());
      return;
    }
    float f[3] = {0, 0, 0};
    if (!ReadVector(j, f, 3, true)) return Error(where, "expected a rotation in degrees");
    v = Quaternion::Euler(f[0], f[1], f[2]);
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return Error(where, std::string("expected a list, got ") + TypeOfJson(j));
    // Clearing before the resize makes each element start from its defaults. A list therefore
    // replaces the old one as a whole, unlike a map. An element that fails to read keeps its
    // place, so later indices still match the file.
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) ReadValue(j[i], v[i], where + "[" + std::to_string(i) + "]");
  } else if constexpr (IsStringMap<T>::value) {
    // Entries read over those already there, so an override can change or add one entry.
    if (!j.is_object()) return Error(where, std::string("expected an object, got ") + TypeOfJson(j));
    // operator[] creates a missing entry with its defaults before its members are read. Reading
    // {"A": {...}} over a map that holds A and B changes A and leaves B as it is.
    for (auto it = j.begin(); it != j.end(); ++it) ReadValue(*it, v[it.key()], where + "." + it.key());
  } else if constexpr (IsRef<T>::value) {
    ReadRef(j, v, where);
  } else if constexpr (FieldRecord<T>) {
    if (!j.is_object()) return Error(where, std::string("expected an object, got ") + TypeOfJson(j));
    // A nested record gets its own set because visited names belong to one JSON object. It shares
    // the codec, errors and options, and its context is the full path, so errors inside it name
    // the whole way down.
    FieldSet inner(j, refs_, errors_, where, options_);
    v.Fields(inner);
    inner.CheckUnknown();
  } else {
    // The condition depends on T so that it fails only when a type reaches this branch, and not
    // when the template is merely parsed.
    static_assert(sizeof(T) == 0, "this field type cannot be authored");
  }
}

template <typename T>
OrderedJson FieldSet::WriteValue(const T& v) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(v);
  } else if constexpr (std::is_integral_v<T>) {
    return v;
  } else if constexpr (std::is_same_v<T, float>) {
    // Widening to double is exact, so casting back on load restores the same float; 0.1f is
    // written as about 0.10000000149.
    return static_cast<double>(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    return v;
  } else if constexpr (std::is_same_v<T, Vector2>) {
    OrderedJson o;
    o["x"] = static_cast<double>(v.x);
    o["y"] = static_cast<double>(v.y);
    return o;
  } else if constexpr (std::is_same_v<T, Vector3>) {
    OrderedJson o;
    o["x"] = static_cast<double>(v.x);
    o["y"] = static_cast<double>(v.y);
    o["z"] = static_cast<double>(v.z);
    return o;
  } else if constexpr (std::is_same_v<T, Color>) {
    OrderedJson o;
    o["r"] = static_cast<double>(v.r);
    o["g"] = static_cast<double>(v.g);
    o["b"] = static_cast<double>(v.b);
    o["a"] = static_cast<double>(v.a);
    return o;
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    // Stored as three Euler angles in the order x, y, z, which ReadValue passes to
    // Quaternion::Euler.
    Vector3 e = v.eulerAngles();
    return OrderedJson::array({e.x, e.y, e.z});
  } else if constexpr (IsVector<T>::value) {
    // Starting from an explicit array matters for an empty list: a default OrderedJson would be
    // written as null, which ReadValue refuses with "expected a list". The same holds for the map
    // and record branches with an object.
    OrderedJson a = OrderedJson::array();
    for (const auto& e : v) a.push_back(WriteValue(e));
    return a;
  } else if constexpr (IsStringMap<T>::value) {
    OrderedJson o = OrderedJson::object();
    for (const auto& [key, e] : v) o[key] = WriteValue(e);
    return o;
  } else if constexpr (IsRef<T>::value) {
    using E = typename T::element_type;
    auto* p = v.get();
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<Asset, E>) {
      return p->assetName;
    } else {
      return WriteSceneRef(p);
    }
  } else if constexpr (FieldRecord<T>) {
    OrderedJson o = OrderedJson::object();
    FieldSet inner(o, refs_);
    // Fields isn't const because the same method also loads. The cast relies on a saving pass only
    // reading the members, so a Fields method must not change the record itself in that mode.
    const_cast<T&>(v).Fields(inner);
    return o;
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be saved");
  }
}

template <typename T>
void FieldSet::ZeroValue(T& v) {
  // A record is cleared field by field because T{} would bring back its in-class defaults, such as
  // a speed of 5, instead of 0. Members that Fields doesn't declare keep their values.
  if constexpr (FieldRecord<T>) {
    FieldSet z = Zeroing();
    v.Fields(z);
  } else if constexpr (std::is_same_v<T, Color>) {
    // Clearing gives zero alpha, whereas reading a colour object without "a" gives alpha 1.
    v = Color{0, 0, 0, 0};
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    v = Quaternion{};
  } else {
    v = T{};
  }
}

template <typename T>
bool FieldSet::ReadInteger(const Json& j, T& v, const std::string& where) {
  // A number written with a fraction or exponent is stored as a float, so 2.0 is refused here even
  // though its value is whole.
  if (!j.is_number_integer()) {
    Error(where, std::string("expected an integer, got ") + TypeOfJson(j));
    return false;
  }
  using L = std::numeric_limits<T>;
  bool fits;
  if (j.is_number_unsigned()) {
    // Both limits are compared at 64 bits before any narrowing, as the cast would wrap without a
    // sign of it: for an 8-bit unsigned field 300 is above 255 and is refused instead of becoming
    // 44.
    fits = j.get<uint64_t>() <= static_cast<uint64_t>(L::max());
  } else {
    int64_t s = j.get<int64_t>();
    // The parser stores non-negative integers as unsigned, but JSON built in code may hold them as
    // signed, so both signs are handled. For an unsigned T the minimum is 0, which refuses -1.
    fits = s < 0 ? s >= static_cast<int64_t>(L::min()) : static_cast<uint64_t>(s) <= static_cast<uint64_t>(L::max());
  }
  if (!fits) {
    Error(where, j.dump() + " is out of range");
    return false;
  }
  v = j.is_number_unsigned() ? static_cast<T>(j.get<uint64_t>()) : static_cast<T>(j.get<int64_t>());
  return true;
}

template <typename T>
bool FieldSet::InRange(const Json& j, const std::string& where) {
  auto fits = [](const Json& n) {
    // Values that aren't floating-point pass, whatever their type; judging the type is left to the
    // caller.
    if (!n.is_number_float()) return true;
    double d = n.get<double>();
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
  };
  const Json* bad = fits(j) ? nullptr : &j;
  if (j.is_structured())
    for (auto it = j.begin(); it != j.end() && !bad; ++it)
      if (!fits(*it)) bad = &*it;
  if (bad) Error(where, bad->dump() + " is out of range");
  return !bad;
}

template <typename T>
void FieldSet::ReadRef(const Json& j, Ref<T>& r, const std::string& where) {
  // Cleared first, so a reference that can't be resolved ends up null and not at an earlier
  // target. An authored null stops here and is no error.
  r = nullptr;
  if (j.is_null()) return;
  if constexpr (std::is_base_of_v<Asset, T>) {
    if (!j.is_string()) return Error(where, std::string("expected an asset name, got ") + TypeOfJson(j));
    std::string err;
    r = Assets::Load<T>(j.get<std::string>(), &err);
    if (!r) Error(where, err.empty() ? "unknown asset '" + j.get<std::string>() + "'" : err);
  } else {
    constexpr bool kObject = std::is_base_of_v<GameObject, T>;
    size_t index = 0;
    // A plain reference names the object itself and keeps index 0. For the indexed form
    // ReadIndexed moves named to the inner name and sets index; when it returns false, the read
    // ends without a further error here.
    const Json* named = &j;
    if (j.is_object() && !ReadIndexed(j, named, index, kObject, where)) return;
    std::string err;
    GameObject* go = ReadSceneObject(*named, err);
    if (!go) return Error(where, err);
    if constexpr (kObject) {
      r = go;
    } else {
      // The index counts components of type T on that object, so index 1 is the second one. This
      // order must agree with WriteSceneRef, which uses the same call.
      std::vector<T*> all = go->GetComponents<T>();
      if (index < all.size()) r = all[index];
      else Error(where, MissingComponent(*named, *go, index, all.size()));
    }
  }
}

template <typename E>
OrderedJson FieldSet::WriteSceneRef(const E* p) {
  const GameObject* go;
  if constexpr (std::is_base_of_v<GameObject, E>) {
    go = p;
  } else if constexpr (std::is_base_of_v<Component, E>) {
    go = p->gameObject();
  } else {
    // E may be an interface that isn't derived from Component, so its owner can only be found at
    // run time. A target that isn't a component is written as null.
    auto* c = dynamic_cast<const Component*>(p);
    go = c ? c->gameObject() : nullptr;
  }
  if (!go) return nullptr;
  // Without a codec, as in a plain dump, the object is written by name.
  OrderedJson named = refs_ ? refs_->WriteObject(go) : OrderedJson(go->name);
  if constexpr (std::is_base_of_v<GameObject, E>) {
    return named;
  } else {
    // The first component of its type is written as the bare object, matching index 0 in ReadRef.
    // The third on object 7 becomes {"object": 7, "index": 2}.
    std::vector<E*> all = go->GetComponents<E>();
    auto at = std::find(all.begin(), all.end(), p);
    if (at == all.end()) return nullptr;  // its destruction was asked for: it counts as gone
    if (at == all.begin()) return named;
    return OrderedJson{{"object", std::move(named)}, {"index", at - all.begin()}};
  }
}

}  // namespace engine
