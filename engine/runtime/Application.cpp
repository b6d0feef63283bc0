/*
 * Holds the process-wide settings in one lazily built state object that the static accessors read
 * and write. The save and content directories and the device identifier are filled in on first
 * request, the identifier being read from or written to the save directory. The rest parses UTC
 * times and starts the browser as a separate process.
 */
#include "engine/runtime/Application.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/runtime/Log.h"

extern "C" char** environ;

namespace engine {
namespace {

struct AppState {
  bool quit = false;
  bool background = false;
  int quality = 2;
  int targetFps = 60;
  std::string saveDir;
  std::string deviceId;
  std::string contentDir;
  NetworkReachability reach = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::optional<Application::Clock::time_point> fixedUtc;
  std::string browserCommand = Application::kDefaultBrowserCommand;
  std::function<void(const std::string&)> urlOpener;
};

AppState& S() {
  static AppState s;
  return s;
}

std::string DefaultSaveDir() {
  // An empty variable counts as unset. With neither variable available, the directory is relative
  // to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/sidescroller";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/sidescroller";
  return ".sidescroller";
}

std::string NewGuid() {
  std::random_device rd;
  std::ostringstream o;
  // Four 32-bit draws, each padded to 8 hex digits, make the 32 characters that
  // DeviceUniqueIdentifier expects. The width applies to one output only, so it is set again each
  // time round.
  for (int i = 0; i < 4; ++i) o << std::hex << std::setw(8) << std::setfill('0') << rd();
  return o.str();
}

}  // namespace

void Application::Quit() { S().quit = true; }
bool Application::IsQuitRequested() { return S().quit; }
void Application::ResetQuit() { S().quit = false; }

bool Application::IsInBackground() { return S().background; }
void Application::SetInBackground(bool background) { S().background = background; }

int Application::QualityLevel() { return S().quality; }
void Application::SetQualityLevel(int level) { S().quality = level; }
int Application::TargetFrameRate() { return S().targetFps; }
void Application::SetTargetFrameRate(int fps) { S().targetFps = fps; }

const std::string& Application::SaveDirectory() {
  if (S().saveDir.empty()) S().saveDir = DefaultSaveDir();
  return S().saveDir;
}

void Application::SetSaveDirectory(std::string dir) {
  S().saveDir = std::move(dir);
  // The identifier belongs to the directory, so it is looked up again after a change. An
  // identifier set by hand is dropped too; set the directory first.
  S().deviceId.clear();
}

std::string Application::DeviceUniqueIdentifier() {
  auto& s = S();
  if (!s.deviceId.empty()) return s.deviceId;
  // Kept in the save directory so the device stays the same device.
  std::error_code ec;
  std::filesystem::create_directories(SaveDirectory(), ec);
  std::string path = SaveDirectory() + "/device-id";
  std::ifstream in(path);
  std::string id;
  // Extraction stops at whitespace, so the trailing newline is not counted. A missing file or a
  // word of another length leads to a new identifier that overwrites the file.
  if (in >> id && id.size() == 32) {
    s.deviceId = id;
    return id;
  }
  id = NewGuid();
  std::ofstream out(path, std::ios::trunc);
  out << id << "\n";
  if (!out) Log::Warning("could not keep the device id in {}", path);
  // Even when the file could not be opened, the new identifier serves for the rest of this run.
  s.deviceId = id;
  return id;
}

// Held in memory only, never written to the device-id file. An empty string makes the next request
// go back to that file.
void Application::SetDeviceUniqueIdentifier(std::string id) { S().deviceId = std::move(id); }

NetworkReachability Application::InternetReachability() { return S().reach; }
void Application::SetInternetReachability(NetworkReachability r) { S().reach = r; }

Application::Clock::time_point Application::UtcNow() {
  return S().fixedUtc ? *S().fixedUtc : Clock::now();
}

void Application::FixUtc(std::optional<Clock::time_point> fixed) { S().fixedUtc = fixed; }

std::optional<Application::Clock::time_point> Application::ParseUtc(const std::string& text) {
  std::tm tm{};
  std::istringstream in(text);
  in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
  if (in.fail()) {
    // The failed attempt leaves error flags and a half-filled tm, so both are reset before the
    // date alone is tried. A bare date means midnight.
    in.clear();
    in.str(text);
    tm = {};
    in >> std::get_time(&tm, "%Y-%m-%d");
    if (in.fail()) return std::nullopt;
  }
  std::string rest;
  std::getline(in, rest);
  // What follows the time must be nothing or a UTC mark. "2025-01-31T10:00Z" lacks seconds, so
  // only its date parses and the leftover "T10:00Z" rejects it; an offset such as +02:00 is
  // rejected as well.
  if (!rest.empty() && rest != "Z" && rest != "+00:00") return std::nullopt;
  // timegm reads the fields as UTC, where mktime would apply the local time zone.
  time_t t = timegm(&tm);
  return Clock::from_time_t(t);
}

bool Application::OpenURL(const std::string& url) {
  if (S().urlOpener) {
    S().urlOpener(url);
    return true;
  }
  const std::string& command = BrowserCommand();
  // The argument list must end in a null pointer. The casts only satisfy the C signature.
  std::vector<char*> argv = {const_cast<char*>(command.c_str()), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp looks the command up in PATH and returns the error number itself, not through
  // errno. Success means the process started, not that the page opened.
  if (int rc = posix_spawnp(&pid, command.c_str(), nullptr, nullptr, argv.data(), environ); rc != 0) {
    Log::Warning("could not open the browser: '{}' did not start ({})", command, std::strerror(rc));
    return false;
  }
  // Reaped off the main thread, so the browser never lingers as a zombie.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

void Application::SetBrowserCommand(std::string command) {
  S().browserCommand = command.empty() ? kDefaultBrowserCommand : std::move(command);
}
const std::string& Application::BrowserCommand() { return S().browserCommand; }
void Application::SetUrlOpener(std::function<void(const std::string&)> opener) { S().urlOpener = std::move(opener); }

const std::string& Application::ContentDirectory() {
  // The default is filled in on demand, so setting an empty directory brings "data" back.
  if (S().contentDir.empty()) S().contentDir = "data";
  return S().contentDir;
}

void Application::SetContentDirectory(std::string dir) { S().contentDir = std::move(dir); }

}  // namespace engine
