#pragma once
// Deep links: the redirect of a sign-in page coming back to the game. The
// link the game was started with (--deep-link) is the launch URL; a second
// start with a link and the same save directory hands its link over a local
// socket to the game already running there and ends. The running game reads
// each hand-over on a thread of its own, at most kMaxLinkBytes within
// kReadTimeoutMs, from a process of the same user only, and raises
// Activated on the main thread for links of the configured scheme only.
// No link is ever written to the log: a redirect carries an authorisation code.
#include <string>

#include "engine/runtime/Event.h"

namespace engine {

class DeepLinks {
 public:
  static constexpr std::size_t kMaxLinkBytes = 4096;
  static constexpr int kReadTimeoutMs = 500;  // a hand-over is one short write
  static constexpr int kAnswerTimeoutMs = 2000;  // how long a second start waits to hear the link was taken

  // The scheme whose links are passed on ("com.example.game" for
  // "com.example.game:/?code=..."); links of any other scheme, and every link
  // while none is set, are dropped.
  static void SetScheme(std::string scheme);
  static const std::string& Scheme();
  static bool IsOfScheme(const std::string& url);

  // The link of --deep-link when it is of the scheme, else "".
  static std::string LaunchUrl();
  static void SetLaunchUrl(std::string url);

  // Raised on the main thread with each link of the scheme handed over.
  static Event<const std::string&>& Activated();
  // A link as if it had been handed over (main thread): the scheme is checked.
  static void Deliver(const std::string& url);

  // Takes hand-overs for this save directory until StopListening; false (with
  // a warning) when another game already listens there or the socket fails.
  static bool Listen(const std::string& saveDirectory);
  static void StopListening();
  static bool IsListening();

  // Gives `url` to the game listening for that save directory and waits for
  // its answer, which comes once the link is queued for that game's next
  // frame; false when no game of this user listens there. A link longer than
  // kMaxLinkBytes is never sent.
  static bool HandOff(const std::string& saveDirectory, const std::string& url);
  // A stream to the game listening there, run by this user; -1 when none.
  static int ConnectTo(const std::string& saveDirectory);

  // Forgets the scheme, the launch URL and the subscribers and stops listening.
  static void Reset();
};

}  // namespace engine
