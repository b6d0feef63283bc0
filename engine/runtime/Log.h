#pragma once
// The engine's log: info, warning and error lines to stderr, with a capture
// that tests use to assert what was written.
#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);

  template <typename... A>
  static void Info(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
  }
  template <typename... A>
  static void Warning(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
  }
  template <typename... A>
  static void Error(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
  }

  // Lines below this level are not printed (captures still see them).
  static void SetStderrLevel(LogLevel level);
  static int ErrorCount();  // errors written since start; the runner exits non-zero on any
};

struct LogLine {
  LogLevel level;
  std::string text;
};

// Collects every line written while it lives. Captures nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;  // lines containing the fragment
  int Count(LogLevel level) const;
  void Clear();

 private:
  friend class Log;
  void Add(LogLevel level, std::string_view text);
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace engine
