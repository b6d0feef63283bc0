#pragma once
// The JSON text of the save records. Each record declares its fields once,
//
//   template <typename F> void Fields(F& f) { f("gold", gold); f("hp", hp); }
//
// and that one declaration drives writing, reading and zeroing here (and
// also fits the engine's FieldSet). Writing: members in declaration order,
// no white space, enumerations as integers, 2D vectors as {"x":..,"y":..},
// floats in their shortest form that reads back to the same 32-bit value.
// Reading: members in any order, numbers in any JSON form (an integral
// 3725.0 fills an int), unknown members ignored, and an absent or null
// member reads as the zero value of its type, not as the constructor's
// default. Anything else is a SaveJsonError.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/runtime/Math.h"

namespace game {

class SaveJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace savejson {

template <typename T>
struct IsList : std::false_type {};
template <typename E, typename A>
struct IsList<std::vector<E, A>> : std::true_type {};

class Writer;
template <typename T>
concept Record = requires(T& t, Writer& w) { t.Fields(w); };

void AppendString(std::string& out, std::string_view text);
void AppendFloat(std::string& out, double value, bool single);
void AppendInteger(std::string& out, std::int64_t value);

class Zeroer {
 public:
  template <typename T>
  void operator()(const char*, T& value) {
    Zero(value);
  }
  template <typename T>
  static void Zero(T& value) {
    if constexpr (Record<T>) {
      Zeroer z;
      value.Fields(z);
    } else {
      value = T{};
    }
  }
};

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  template <typename T>
  void operator()(const char* name, T& value) {
    // Member names are identifiers of the code and never need escaping.
    out_ += first_ ? "\"" : ",\"";
    first_ = false;
    out_ += name;
    out_ += "\":";
    Value(value);
  }

  template <typename T>
  void Value(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      out_ += v ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
      AppendInteger(out_, static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T>) {
      AppendInteger(out_, static_cast<std::int64_t>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
      AppendFloat(out_, static_cast<double>(v), std::is_same_v<T, float>);
    } else if constexpr (std::is_same_v<T, std::string>) {
      AppendString(out_, v);
    } else if constexpr (std::is_same_v<T, engine::Vector2>) {
      out_ += "{\"x\":";
      AppendFloat(out_, v.x, true);
      out_ += ",\"y\":";
      AppendFloat(out_, v.y, true);
      out_ += '}';
    } else if constexpr (IsList<T>::value) {
      out_ += '[';
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i > 0) out_ += ',';
        Value(v[i]);
      }
      out_ += ']';
    } else if constexpr (Record<T>) {
      out_ += '{';
      Writer inner(out_);
      const_cast<T&>(v).Fields(inner);
      out_ += '}';
    } else {
      static_assert(sizeof(T) == 0, "this field type is not part of the save format");
    }
  }

 private:
  std::string& out_;
  bool first_ = true;
};

class Reader {
 public:
  Reader(const nlohmann::json& object, std::string path) : object_(object), path_(std::move(path)) {}

  template <typename T>
  void operator()(const char* name, T& value) {
    auto it = object_.find(name);
    if (it == object_.end() || it->is_null()) {
      Zeroer::Zero(value);
    } else {
      Value(*it, value, path_ + "." + name);
    }
  }

  template <typename T>
  static void Value(const nlohmann::json& j, T& v, const std::string& where) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) Fail(where, "a bool", j);
      v = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> raw{};
      Value(j, raw, where);
      v = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
      v = Integer<T>(j, where);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!j.is_number()) Fail(where, "a number", j);
      v = static_cast<T>(j.get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) Fail(where, "a string", j);
      v = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, engine::Vector2>) {
      if (!j.is_object()) Fail(where, "a 2D vector", j);
      Reader inner(j, where);
      inner("x", v.x);
      inner("y", v.y);
    } else if constexpr (IsList<T>::value) {
      if (!j.is_array()) Fail(where, "a list", j);
      v.clear();
      v.reserve(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) {
        typename T::value_type e{};
        if (j[i].is_null()) {
          Zeroer::Zero(e);
        } else {
          Value(j[i], e, where + "[" + std::to_string(i) + "]");
        }
        v.push_back(std::move(e));
      }
    } else if constexpr (Record<T>) {
      if (!j.is_object()) Fail(where, "an object", j);
      Reader inner(j, where);
      v.Fields(inner);
    } else {
      static_assert(sizeof(T) == 0, "this field type is not part of the save format");
    }
  }

 private:
  [[noreturn]] static void Fail(const std::string& where, const char* expected, const nlohmann::json& got);

  template <typename T>
  static T Integer(const nlohmann::json& j, const std::string& where) {
    static_assert(std::is_signed_v<T>, "save records hold signed integers");
    using L = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
      auto u = j.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(L::max())) return static_cast<T>(u);
    } else if (j.is_number_integer()) {
      auto i = j.get<std::int64_t>();
      if (i >= static_cast<std::int64_t>(L::min()) && i <= static_cast<std::int64_t>(L::max())) {
        return static_cast<T>(i);
      }
    } else if (j.is_number_float()) {
      double d = j.get<double>();
      // Integral values only; min and -min are exact powers of two.
      if (std::isfinite(d) && std::trunc(d) == d && d >= static_cast<double>(L::min()) &&
          d < -static_cast<double>(L::min())) {
        return static_cast<T>(d);
      }
    } else {
      Fail(where, "an integer", j);
    }
    Fail(where, "an integer in range", j);
  }

  const nlohmann::json& object_;
  std::string path_;
};

nlohmann::json ParseObject(std::string_view text);

}  // namespace savejson

class SaveJson {
 public:
  template <typename T>
  static std::string Write(const T& record) {
    std::string out;
    savejson::Writer(out).Value(record);
    return out;
  }

  // A new record from `text`; throws SaveJsonError.
  template <typename T>
  static T Read(std::string_view text) {
    T record{};
    savejson::Reader::Value(savejson::ParseObject(text), record, "$");
    return record;
  }
};

}  // namespace game
