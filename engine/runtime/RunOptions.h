#pragma once
// What the runner was asked to do; modules read the parts that concern them.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

enum class VideoMode { Window, Offscreen, Headless };

struct RunOptions {
  // The widest and tallest frame asked for: an 8K screen fits, and the frame's
  // few copies (drawing surface, target, kept last frame) stay near 1 GB.
  static constexpr int kMaxFrameSide = 8192;

  VideoMode video = VideoMode::Window;
  int width = 1280;   // pixels, 1 to kMaxFrameSide
  int height = 720;   // pixels, 1 to kMaxFrameSide
  std::string screenshot;  // PNG of the last frame
  std::string inputFile;   // timed input events to replay
  std::string recordFile;  // where to write the input events of this run
  std::string scene;       // start scene; empty for the loader
  int64_t frames = -1;     // stop after N frames; -1 runs until quit
  bool fixedClock = false;
  uint64_t seed = 0;
  bool seeded = false;
  std::string dumpState;
  std::string contentDir;
  std::string saveDir;
  std::string cloudDir;
  std::string deviceId;
  std::string servicesFile;  // overrides of the service settings
  bool offline = false;
  std::string utc;
  std::string deepLink;
  bool listenForDeepLinks = false;  // take the links of later starts with this save folder (the runner)
};

}  // namespace engine
