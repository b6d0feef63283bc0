#include "core/save/SaveJson.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace game::savejson {

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  auto special = [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; };
  if (std::none_of(text.begin(), text.end(), special)) {
    out.append(text);
    out += '"';
    return;
  }
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendFloat(std::string& out, double value, bool single) {
  // JSON has no form for these; they never come from play.
  if (!std::isfinite(value)) value = std::isnan(value) ? 0.0 : std::copysign(std::numeric_limits<float>::max(), value);
  if (value == 0 && std::signbit(value)) {
    out += "-0.0";  // "-0" would read back as the integer 0
    return;
  }
  char buf[32];
  auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value))
                  : std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

void AppendInteger(std::string& out, std::int64_t value) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

// The message names the field and the kind of value found, never the value:
// a save may hold a player's tokens, and the message reaches the log.
void Reader::Fail(const std::string& where, const char* expected, const nlohmann::json& got) {
  throw SaveJsonError(where + ": expected " + expected + ", got a JSON " + got.type_name());
}

nlohmann::json ParseObject(std::string_view text) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's own messages quote the text they read; the offset is enough.
    throw SaveJsonError("not JSON (syntax error at byte " + std::to_string(e.byte) + ")");
  } catch (const nlohmann::json::exception&) {
    throw SaveJsonError("not JSON (a number out of range)");
  }
  if (!j.is_object()) throw SaveJsonError("not a JSON object");
  return j;
}

}  // namespace game::savejson
