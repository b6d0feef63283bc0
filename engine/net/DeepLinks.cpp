/*
 * Carries a link from one process to another over a local socket whose name follows from the save
 * directory. Listen binds that name and starts a thread in Serve, which reads one link per
 * connection, queues it for the main thread and answers with one byte; Deliver then checks the
 * scheme and raises the event. HandOff is the sending side and succeeds only on that byte. The
 * thread gets its descriptors by value and leaves the shared State alone, so State has no lock.
 */
#include "engine/net/DeepLinks.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "engine/crypto/Hash.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainThread.h"

namespace engine {
namespace {

constexpr char kTaken = 'k';  // the running game's answer: the link arrived

// The thread polls wake[0]; StopListening writes to wake[1] to end it. A joinable thread is what
// counts as listening.
struct State {
  std::string scheme, launchUrl;
  Event<const std::string&> activated;
  int listener = -1, wake[2] = {-1, -1};
  std::thread thread;
};
State& St() {
  static State s;
  return s;
}

// Owns one descriptor and closes it at the end of the scope. Copying is barred because two owners
// would close the same number twice.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Leaves -1 behind, so the destructor does not close what the caller now owns.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// An abstract socket named after the save directory's canonical path: it
// needs no file and vanishes with its game, so a crash leaves nothing stale.
sockaddr_un AddressOf(const std::string& saveDirectory, socklen_t& length) {
  std::error_code ec;
  // Canonical form gives "save" and "./save" the same socket name. The weak variant also accepts a
  // directory that does not exist yet.
  std::filesystem::path dir = std::filesystem::weakly_canonical(std::filesystem::absolute(saveDirectory), ec);
  if (ec) dir = std::filesystem::absolute(saveDirectory);
  // A digest keeps the name short however long the path is: 1 + 19 + 32 = 52 bytes, within the 108
  // of sun_path on Linux.
  const std::string digest = ToHex(Hash::Sha256(AsBytes(dir.string()))).substr(0, 32);
  const std::string name = std::string(1, '\0') + "sidescroller-links-" + digest;
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::memcpy(a.sun_path, name.data(), name.size());
  // The leading zero byte puts the name in the abstract namespace, where the length decides which
  // bytes belong to it. Counting the whole of sun_path would make the padding part of the name.
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
  return a;
}

// The kernel supplies these credentials, not the peer. A failed query counts as another user.
bool SameUser(int fd) {
  ucred cred{};
  socklen_t size = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::getuid();
}

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // Clamped at 0 because poll takes a negative timeout as waiting without limit.
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for `fd` to be readable until the deadline.
bool Readable(int fd, std::chrono::steady_clock::time_point deadline) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, MillisecondsLeft(deadline)) == 1;
}

// One hand-over: the link up to the end of the stream, within the limits.
std::optional<std::string> ReadLink(int fd) {
  // One deadline covers the whole link, so a sender that trickles bytes cannot extend it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DeepLinks::kReadTimeoutMs);
  std::string link;
  char buffer[1024];
  while (Readable(fd, deadline)) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0) return std::nullopt;
    // Zero bytes means the sender has closed its writing side. Line ends are stripped before the
    // length is judged, so a link of exactly 4096 bytes followed by "\r\n" passes.
    if (n == 0) {
      while (!link.empty() && (link.back() == '\n' || link.back() == '\r')) link.pop_back();
      if (link.size() <= DeepLinks::kMaxLinkBytes) return link;
    } else {
      link.append(buffer, static_cast<std::size_t>(n));
      // Up to 4098 bytes may gather here; one more drops the link without waiting for the rest.
      if (link.size() <= DeepLinks::kMaxLinkBytes + 2) continue;  // room for a line end
    }
    Log::Warning("deep link: a hand-over longer than {} bytes was dropped", DeepLinks::kMaxLinkBytes);
    return std::nullopt;
  }
  Log::Warning("deep link: a hand-over that did not end within {} ms was dropped", DeepLinks::kReadTimeoutMs);
  return std::nullopt;
}

void Serve(int listener, int wake) {
  for (;;) {
    pollfd p[2] = {{listener, POLLIN, 0}, {wake, POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before accepting, so a stop request wins over a waiting connection.
    if (p[1].revents) return;
    // The client is closed at the end of each pass, also on continue. A sender that was refused
    // then sees the stream end without the answer byte.
    Fd client(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
    if (client.get() < 0) continue;
    if (!SameUser(client.get())) {
      Log::Warning("deep link: a hand-over from another user was refused");
      continue;
    }
    auto link = ReadLink(client.get());
    if (!link) continue;
    // On the main thread's queue before the sender hears it was taken, so
    // whoever waits for the answer finds the link there.
    MainThread::Post([url = std::move(*link)] { DeepLinks::Deliver(url); });
    (void)::send(client.get(), &kTaken, 1, MSG_NOSIGNAL);
  }
}

}  // namespace

void DeepLinks::SetScheme(std::string scheme) { St().scheme = std::move(scheme); }
const std::string& DeepLinks::Scheme() { return St().scheme; }

bool DeepLinks::IsOfScheme(const std::string& url) {
  const std::string& scheme = St().scheme;
  // The length test comes first so that the index is in range. With scheme "abc", "ABC:/x" passes
  // and "abcd:/x" fails on the character at index 3.
  if (scheme.empty() || url.size() <= scheme.size() || url[scheme.size()] != ':') return false;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != std::tolower(static_cast<unsigned char>(scheme[i])))
      return false;
  return true;
}

// The scheme is checked on reading, so SetLaunchUrl may be called before SetScheme.
std::string DeepLinks::LaunchUrl() { return IsOfScheme(St().launchUrl) ? St().launchUrl : std::string(); }
void DeepLinks::SetLaunchUrl(std::string url) { St().launchUrl = std::move(url); }

Event<const std::string&>& DeepLinks::Activated() { return St().activated; }

void DeepLinks::Deliver(const std::string& url) {
  if (!IsOfScheme(url)) {
    Log::Warning("deep link: a link not of the sign-in scheme was dropped");
    return;
  }
  St().activated.Invoke(url);
}

bool DeepLinks::Listen(const std::string& saveDirectory) {
  // Gives up an earlier listener first; otherwise listening again for the same directory would
  // collide with our own socket.
  StopListening();
  socklen_t length = 0;
  sockaddr_un address = AddressOf(saveDirectory, length);
  Fd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // An abstract name can be bound by one socket at a time, so bind is also what detects another
  // game on the same save directory.
  if (listener.get() < 0 || ::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener.get(), 8) != 0) {
    Log::Warning("deep link: not listening for links of {} ({}); another game may hold that save folder",
                 saveDirectory, std::strerror(errno));
    return false;
  }
  auto& s = St();
  if (::pipe2(s.wake, O_CLOEXEC) != 0) return false;
  // Released only once the pipe exists; on the earlier returns the Fd still closes the socket.
  s.listener = listener.release();
  s.thread = std::thread(Serve, s.listener, s.wake[0]);
  Log::Info("Taking the deep links of later starts with this save folder");
  return true;
}

void DeepLinks::StopListening() {
  auto& s = St();
  if (!s.thread.joinable()) return;
  (void)!::write(s.wake[1], "x", 1);
  // Joined before the descriptors are closed, so the thread cannot poll a number that has since
  // been reused.
  s.thread.join();
  for (int* fd : {&s.listener, &s.wake[0], &s.wake[1]}) {
    ::close(*fd);
    *fd = -1;
  }
}

bool DeepLinks::IsListening() { return St().thread.joinable(); }

// The caller owns the returned descriptor and must close it.
int DeepLinks::ConnectTo(const std::string& saveDirectory) {
  socklen_t length = 0;
  sockaddr_un address = AddressOf(saveDirectory, length);
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0 || ::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), length) != 0) return -1;
  // The link may carry a code: it goes to a game of this user only.
  if (!SameUser(fd.get())) return -1;
  return fd.release();
}

bool DeepLinks::HandOff(const std::string& saveDirectory, const std::string& url) {
  if (url.size() > kMaxLinkBytes) return false;
  Fd fd(ConnectTo(saveDirectory));
  if (fd.get() < 0) return false;
  // A partial send counts as failure. MSG_NOSIGNAL makes a vanished peer an error instead of a
  // SIGPIPE that would end the process.
  if (::send(fd.get(), url.data(), url.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(url.size())) return false;
  ::shutdown(fd.get(), SHUT_WR);
  // The shutdown ends only our writing side, which ReadLink needs to see the end of the link; the
  // answer can still come back.
  char answer = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
  // A connection closed without an answer is readable too, and recv then gives 0, so a refusal
  // need not take the full timeout.
  return Readable(fd.get(), deadline) && ::recv(fd.get(), &answer, 1, 0) == 1 && answer == kTaken;
}

void DeepLinks::Reset() {
  // Stopped first so that no new link is queued. One queued earlier is dropped by Deliver if the
  // scheme is still empty when it runs.
  StopListening();
  auto& s = St();
  s.scheme.clear();
  s.launchUrl.clear();
  s.activated.Clear();
}

}  // namespace engine
