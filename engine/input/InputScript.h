#pragma once
// Timed input events in a plain text file, one event a line, so a whole
// play-through can run unattended (--input FILE) and a run's own input can
// be written down (--record FILE) and replayed exactly:
//
//   # anything after '#' is a comment; blank lines are ignored
//   <frame> key down <key>
//   <frame> key up <key>
//   <frame> pointer down <id> <x> <y>
//   <frame> pointer move <id> <x> <y>
//   <frame> pointer up <id> <x> <y>
//   <frame> text <typed>
//
// <frame> is the number of the frame (Time.frameCount, 1 for a run's first
// frame) whose input step takes the event; frames never decrease down the
// file. <key> is a key name as the game shows it ("Space", "LeftShift", "A")
// or its code (32). <id> is the touch's fingerId (0 for the mouse); <x> <y>
// are screen pixels from the bottom-left corner. <typed> is text typed that
// frame, UTF-8, written as one word: a space is \s, a line break \n, a
// backslash \\, and '#' and the other control characters are \xHH (two hex
// digits; "Zoë Ñandú" is written Zoë\sÑandú).
#include <cstdint>
#include <fstream>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct TimedInputEvent {
  int64_t frame = 0;
  InputEvent event;
  bool operator==(const TimedInputEvent&) const = default;
};

class InputScript {
 public:
  // A longer line is an error. The longest lines are text events: 64 KiB
  // holds 16 KiB of typed text even with every byte escaped, far beyond
  // what one frame's typing brings.
  static constexpr size_t kMaxLineBytes = 64 * 1024;

  // The events of a file; on a fault nothing, and `error` names the file
  // and the line.
  static std::optional<std::vector<TimedInputEvent>> Load(const std::string& path, std::string& error);
  static std::optional<std::vector<TimedInputEvent>> Parse(std::istream& in, const std::string& fileName,
                                                          std::string& error);
  // One line of the format (without the line break).
  static std::string Format(const TimedInputEvent& e);
};

// Writes the events of a run as they take effect. Every write is checked:
// after a failure nothing more is written and Close reports it.
class InputRecorder {
 public:
  // False with `error` set when the file cannot be written.
  bool Open(const std::string& path, std::string& error);
  // False once writing has failed (the file is then closed).
  bool Write(int64_t frame, const std::vector<InputEvent>& events);
  // Closes the file; false with `error` set when any write or the close failed.
  bool Close(std::string& error);

 private:
  bool Flushed(const std::string& where);
  std::ofstream out_;
  std::string path_;
  std::string failure_;  // the first failure, empty while all is well
};

}  // namespace engine
