/*
 * Reads and writes input events as text, one event per line. Parse takes a stream line by line,
 * cuts each line into words and turns them into an event with its frame; the first fault ends it
 * with an error naming file and line. Format is the reverse, and InputRecorder uses it to write
 * the events of each frame, so a recording follows the grammar that Parse reads. The recorder
 * keeps its first failure for later calls to report.
 */
#include "engine/input/InputScript.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

namespace engine {
namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  // Everything from '#' on is a comment. Without one, find gives npos and substr takes the whole
  // line.
  std::istringstream in(line.substr(0, line.find('#')));
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

template <typename T>
bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole word has to be used up: "12x" stops at the x and is refused, as is a number too
  // large for the type.
  return ec == std::errc() && ptr == end;
}

// The words of each kind of key and pointer event, in the order of InputEvent::Kind.
constexpr const char* kEventWords[][2] = {
    {"key", "down"}, {"key", "up"}, {"pointer", "down"}, {"pointer", "move"}, {"pointer", "up"}};
// Kept out of the table because a text line has one word before its content, not two.
constexpr const char* kTextWord = "text";

// Typed text as one word of a line (see InputScript.h).
std::string EscapeText(const std::string& text) {
  // The result must survive Words, which splits at white space and cuts at '#'. "a b#" becomes
  // a\sb\x23, and a tab becomes \x09. Bytes from 0x80 up pass unchanged.
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ') out += "\\s";
    else if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else if (c < 0x20 || c == 0x7F || c == '#') out += fmt::format("\\x{:02x}", c);
    else out += ch;
  }
  return out;
}

// Reads an escaped word back into `out`; an empty result means it read.
std::string UnescapeText(const std::string& word, std::string& out) {
  out.clear();
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '\\') {
      out += word[i];
      continue;
    }
    // A backslash at the very end gives '\0' here, matches no escape and ends in the error below.
    const char next = i + 1 < word.size() ? word[i + 1] : '\0';
    unsigned byte = 0;
    if (next == 's') {
      out += ' ';
    } else if (next == 'n') {
      out += '\n';
    } else if (next == '\\') {
      out += '\\';
    } else if (next == 'x' && i + 3 < word.size() &&
               std::from_chars(&word[i + 2], &word[i + 4], byte, 16).ptr == &word[i + 4]) {
      // Both digits must be hexadecimal, so \x4 and \x4g are refused. The index moves on by four
      // in all: two here, one below and one in the loop header.
      out += static_cast<char>(byte);
      i += 2;
    } else {
      return fmt::format("'{}' is not an escape of typed text (\\s \\n \\\\ \\xHH)", word.substr(i, 2));
    }
    ++i;
  }
  return {};
}

// Reads the event of one line's words; an empty result means it read.
std::string ParseEvent(const std::vector<std::string>& w, TimedInputEvent& out) {
  // The first word is read unchecked, so the caller must not pass an empty list.
  if (!ParseNumber(w[0], out.frame) || out.frame < 0) return fmt::format("'{}' is not a frame number", w[0]);
  InputEvent& e = out.event;
  if (w.size() >= 2 && w[1] == kTextWord) {
    e.kind = InputEvent::Kind::Text;
    if (w.size() != 3) return "expected '<frame> text <typed>' (a space in the text is written \\s)";
    return UnescapeText(w[2], e.text);
  }
  bool known = false;
  for (int k = 0; k < 5 && !known; ++k) {
    known = w.size() >= 3 && w[1] == kEventWords[k][0] && w[2] == kEventWords[k][1];
    // The row number is the enum value, so the table and the first five kinds of InputEvent::Kind
    // must stay in step.
    if (known) e.kind = static_cast<InputEvent::Kind>(k);
  }
  if (!known)
    return "expected '<frame> key down|up <key>', '<frame> pointer down|move|up <id> <x> <y>' or '<frame> text <typed>'";
  if (e.isKey()) {
    if (w.size() != 4) return "expected '<frame> key down|up <key>'";
    int code = 0;
    // Names are tried before numbers; a number must lie between 1 and kMaxKeyCode.
    if (auto named = KeyFromName(w[3])) {
      e.key = *named;
    } else if (ParseNumber(w[3], code) && code > 0 && code <= kMaxKeyCode) {
      e.key = static_cast<KeyCode>(code);
    } else {
      return fmt::format("unknown key '{}'", w[3]);
    }
    if (e.key == KeyCode::None) return "the key None cannot be pressed";
    return {};
  }
  if (w.size() != 6) return "expected '<frame> pointer down|move|up <id> <x> <y>'";
  if (!ParseNumber(w[3], e.pointerId) || e.pointerId < 0) return fmt::format("'{}' is not a pointer id", w[3]);
  // from_chars reads "nan" and "inf" too; neither is a place on the screen.
  if (!ParseNumber(w[4], e.position.x) || !ParseNumber(w[5], e.position.y) || !std::isfinite(e.position.x) ||
      !std::isfinite(e.position.y))
    return fmt::format("'{} {}' is not a position", w[4], w[5]);
  return {};
}

enum class LineRead { Line, End, TooLong };

// Reads up to the next line break, but never more than kMaxLineBytes, so a
// file without line breaks (such as /dev/zero) is refused, not swallowed.
LineRead ReadLine(std::istream& in, std::string& line) {
  line.clear();
  for (char c; in.get(c);) {
    if (c == '\n') return LineRead::Line;
    // Tested before the byte is added, so a line of exactly kMaxLineBytes still passes if a line
    // break or the end follows.
    if (line.size() == InputScript::kMaxLineBytes) return LineRead::TooLong;
    line += c;
  }
  // A last line without a line break still counts; End means that no byte was left.
  return line.empty() ? LineRead::End : LineRead::Line;
}

}  // namespace

std::optional<std::vector<TimedInputEvent>> InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = fmt::format("input file {}: cannot be read: {}", path, std::strerror(errno));
    return std::nullopt;
  }
  return Parse(in, path, error);
}

std::optional<std::vector<TimedInputEvent>> InputScript::Parse(std::istream& in, const std::string& fileName,
                                                               std::string& error) {
  std::vector<TimedInputEvent> events;
  std::string line;
  for (int number = 1;; ++number) {
    const LineRead read = ReadLine(in, line);
    // A read error also leaves the loop here, before the partial line is parsed, and is reported
    // below.
    if (read == LineRead::End || in.bad()) break;
    if (read == LineRead::TooLong) {
      error = fmt::format("input file {}, line {}: longer than {} bytes (no line break?)", fileName, number,
                          kMaxLineBytes);
      return std::nullopt;
    }
    auto words = Words(line);
    // Blank and comment lines give no event, but they still count in the line number.
    if (words.empty()) continue;
    TimedInputEvent e;
    std::string fault = ParseEvent(words, e);
    // Frames may repeat but not go back: 5, 5, 7 is accepted, and a 6 after the 7 is a fault.
    if (fault.empty() && !events.empty() && e.frame < events.back().frame)
      fault = fmt::format("frame {} comes after frame {}", e.frame, events.back().frame);
    if (!fault.empty()) {
      error = fmt::format("input file {}, line {}: {}", fileName, number, fault);
      return std::nullopt;
    }
    events.push_back(e);
  }
  if (in.bad()) {
    error = fmt::format("input file {}: read error", fileName);
    return std::nullopt;
  }
  // Input with no events gives an empty list, which differs from the nullopt of a fault.
  return events;
}

std::string InputScript::Format(const TimedInputEvent& t) {
  const InputEvent& e = t.event;
  // Text has to leave before the lookup below, since kEventWords has no row for it.
  if (e.kind == InputEvent::Kind::Text) return fmt::format("{} {} {}", t.frame, kTextWord, EscapeText(e.text));
  const auto& words = kEventWords[static_cast<int>(e.kind)];
  if (e.isKey()) return fmt::format("{} {} {} {}", t.frame, words[0], words[1], KeyName(e.key));
  return fmt::format("{} {} {} {} {} {}", t.frame, words[0], words[1], e.pointerId, e.position.x, e.position.y);
}

bool InputRecorder::Open(const std::string& path, std::string& error) {
  path_ = path;
  // Forgets the failure of an earlier recording, which Write and Close would otherwise go on
  // reporting.
  failure_.clear();
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_) {
    error = fmt::format("record file {}: cannot be written: {}", path, std::strerror(errno));
    return false;
  }
  // The leading '#' makes this header a comment to Parse.
  out_ << "# input of a run: <frame> key down|up <key> | <frame> pointer down|move|up <id> <x> <y>"
          " | <frame> text <typed>\n";
  if (!Flushed("at its start")) {
    error = failure_;
    out_.close();
    return false;
  }
  return true;
}

bool InputRecorder::Write(int64_t frame, const std::vector<InputEvent>& events) {
  // With no file open, this returns true if nothing has failed, and false in every frame after a
  // failure until Open runs again.
  if (!out_.is_open()) return failure_.empty();
  if (events.empty()) return true;
  for (const InputEvent& e : events) out_ << InputScript::Format({frame, e}) << '\n';
  // Flushed every frame: a run that dies keeps what it recorded.
  if (Flushed(fmt::format("at frame {}", frame))) return true;
  out_.close();
  return false;
}

bool InputRecorder::Close(std::string& error) {
  if (out_.is_open()) {
    out_.close();
    // Closing writes what is still buffered and can fail itself; an earlier failure keeps its
    // message.
    if (!out_ && failure_.empty())
      failure_ = fmt::format("record file {}: cannot be written at its end: {}", path_, std::strerror(errno));
  }
  // Also hands over a failure from an earlier Write, which has already closed the file. Without
  // any failure `error` becomes empty.
  error = failure_;
  return failure_.empty();
}

bool InputRecorder::Flushed(const std::string& where) {
  // Output sits in the stream's buffer, so a write fault may show only once it is flushed.
  out_.flush();
  if (out_) return true;
  failure_ = fmt::format("record file {}: cannot be written {}: {}", path_, where, std::strerror(errno));
  return false;
}

}  // namespace engine
