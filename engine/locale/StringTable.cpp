/*
 * Turns the JSON text of one table in one locale into a map of texts, or into load errors. Parse
 * goes on past a bad entry to report the others too, and returns a table only when it added no
 * error.
 */
#include "engine/locale/StringTable.h"

#include <set>
#include <vector>

namespace engine {

std::optional<StringTable> StringTable::Parse(const std::string& text, const std::string& file, std::string name,
                                              std::string locale, LoadErrors& errors) {
  const std::string where = file + ": table '" + name + "' (" + locale + ")";
  // The list may already hold errors from elsewhere; only growth past this count fails the table.
  const size_t before = errors.list.size();
  // The parser keeps the last of two equal keys; the callback sees each key
  // as it is read, so a repeat is caught here.
  std::vector<std::set<std::string>> seen;
  // One set per open object, so equal keys in different objects are no repeat. In
  // {"a":"x","a":"y"} the second insert of "a" fails and adds an error. Keys of the outermost
  // object come at depth 1.
  auto callback = [&](int depth, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start: seen.emplace_back(); break;
      case Json::parse_event_t::object_end:
        if (!seen.empty()) seen.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!seen.empty() && !seen.back().insert(parsed.get<std::string>()).second)
          errors.Add(where + ", entry '" + parsed.get<std::string>() + "': duplicate entry" +
                     (depth > 1 ? " (nested)" : ""));
        break;
      default: break;
    }
    // Returning true keeps the value in the document.
    return true;
  };
  Json doc;
  try {
    doc = Json::parse(text, callback);
  } catch (const Json::exception& e) {  // a syntax error, or a number beyond a double's range
    errors.Add(file + ": bad JSON: " + e.what());
    return std::nullopt;
  }
  if (!doc.is_object()) {
    errors.Add(where + ": expected an object of entries");
    return std::nullopt;
  }
  StringTable t;
  t.name = std::move(name);
  t.locale = std::move(locale);
  for (auto& [key, value] : doc.items()) {
    if (!value.is_string()) {
      errors.Add(where + ", entry '" + key + "': expected a string");
      continue;
    }
    t.entries[key] = value.get<std::string>();
  }
  if (errors.list.size() != before) return std::nullopt;
  return t;
}

// The pointer refers into the map and lasts only as long as that entry does.
const std::string* StringTable::Find(const std::string& entry) const {
  auto it = entries.find(entry);
  return it == entries.end() ? nullptr : &it->second;
}

}  // namespace engine
