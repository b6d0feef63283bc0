/*
 * Sends each line to a stderr logger and then to every live capture. The stderr level filters the
 * logger alone, so captures and the error count also take in lines that are not printed.
 * gCaptureMutex guards the list of captures and each capture's own mutex guards its lines; Write
 * takes them in that order, and the readers take just the second.
 */
#include "engine/runtime/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

std::mutex gCaptureMutex;
std::vector<LogCapture*> gCaptures;
std::atomic<int> gErrors{0};

// Built on the first call; the language runs this initialisation once even when several threads
// arrive together.
spdlog::logger& Logger() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = spdlog::stderr_color_mt("game");
    l->set_pattern("[%l] %v");
    l->set_level(spdlog::level::info);
    return l;
  }();
  return *logger;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  if (level == LogLevel::Error) ++gErrors;
  switch (level) {
    case LogLevel::Info: Logger().info("{}", text); break;
    case LogLevel::Warning: Logger().warn("{}", text); break;
    case LogLevel::Error: Logger().error("{}", text); break;
  }
  // Held for the whole walk, so a capture cannot get through its destructor while a line is being
  // added to it.
  std::lock_guard lock(gCaptureMutex);
  for (LogCapture* c : gCaptures) c->Add(level, text);
}

void Log::SetStderrLevel(LogLevel level) {
  switch (level) {
    case LogLevel::Info: Logger().set_level(spdlog::level::info); break;
    case LogLevel::Warning: Logger().set_level(spdlog::level::warn); break;
    case LogLevel::Error: Logger().set_level(spdlog::level::err); break;
  }
}

int Log::ErrorCount() { return gErrors.load(); }

LogCapture::LogCapture() {
  std::lock_guard lock(gCaptureMutex);
  gCaptures.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(gCaptureMutex);
  gCaptures.erase(std::remove(gCaptures.begin(), gCaptures.end(), this), gCaptures.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

// Returns a copy, so the caller can walk it without the lock while other threads go on writing.
std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line that holds the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
