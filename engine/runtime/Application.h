#pragma once
// Process-wide facts and switches: quitting, quality, frame rate, the device
// identifier, network reachability, the UTC clock and where saves live.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Application {
 public:
  using Clock = std::chrono::system_clock;
  static constexpr const char* kDefaultBrowserCommand = "xdg-open";

  static void Quit();
  static bool IsQuitRequested();
  static void ResetQuit();

  // Between the pause notification of going to the background (a minimised
  // or hidden window) and its end; the input layer sets it from the window's
  // events, and the frame loop runs no frame meanwhile.
  static bool IsInBackground();
  static void SetInBackground(bool background);

  static int QualityLevel();
  static void SetQualityLevel(int level);
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);

  // The directory holding the device store and other per-user files. Set by
  // the runner from --save-dir, else the user's data directory.
  static const std::string& SaveDirectory();
  static void SetSaveDirectory(std::string dir);

  // The device identifier: the one given with --device-id, else a GUID kept
  // in the save directory (created on first use).
  static std::string DeviceUniqueIdentifier();
  static void SetDeviceUniqueIdentifier(std::string id);

  static NetworkReachability InternetReachability();
  static void SetInternetReachability(NetworkReachability r);

  // The UTC clock; tests and --utc can fix it.
  static Clock::time_point UtcNow();
  static void FixUtc(std::optional<Clock::time_point> fixed);
  // Parses an ISO 8601 UTC time such as 2025-01-31T23:59:59Z.
  static std::optional<Clock::time_point> ParseUtc(const std::string& text);

  // Opens a web page in the system browser: runs the browser command (the
  // service settings' browserCommand, xdg-open by default) with the URL as
  // its one argument, without a shell, and does not wait for it. False when
  // it could not be started (logged without the URL, which may carry a
  // request's secrets).
  static bool OpenURL(const std::string& url);
  static void SetBrowserCommand(std::string command);
  static const std::string& BrowserCommand();
  // Tests put a browser stand-in in place of the command; empty restores it.
  static void SetUrlOpener(std::function<void(const std::string&)> opener);

  // Where the authored data lives (data/ or --content DIR).
  static const std::string& ContentDirectory();
  static void SetContentDirectory(std::string dir);
};

}  // namespace engine
