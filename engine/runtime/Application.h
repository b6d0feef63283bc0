#pragma once
// Process-wide facts and switches: quitting, quality, frame rate, the device
// identifier, network reachability, the UTC clock and where saves live.
#include <chrono>
#include <optional>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Application {
 public:
  using Clock = std::chrono::system_clock;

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

  // Where the authored data lives (data/ or --content DIR).
  static const std::string& ContentDirectory();
  static void SetContentDirectory(std::string dir);
};

}  // namespace engine
