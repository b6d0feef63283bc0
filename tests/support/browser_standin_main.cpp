// The browser stand-in as a program, for a game's browserCommand: opens the
// sign-in page given as its one argument, takes the redirect and runs the
// command of BROWSER_STANDIN_RUN (a JSON array: program and arguments) with
// the redirect appended, as the desktop runs a link's handler. Each outcome
// is appended to the file BROWSER_STANDIN_LOG as a line ("redirect taken",
// "handler exited N", or what failed); the redirect itself is never written.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/BrowserStandIn.h"

extern char** environ;

namespace {

void Note(const std::string& line) {
  if (const char* file = std::getenv("BROWSER_STANDIN_LOG")) std::ofstream(file, std::ios::app) << line << "\n";
}

int RunHandler(const std::string& redirect) {
  const char* run = std::getenv("BROWSER_STANDIN_RUN");
  auto command = nlohmann::json::parse(run ? run : "", nullptr, false);
  if (!command.is_array() || command.empty()) {
    Note("no handler to run");
    return 2;
  }
  std::vector<std::string> words;
  for (auto& w : command) words.push_back(w.get<std::string>());
  words.push_back(redirect);
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    Note("handler did not start");
    return 2;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  Note("handler exited " + std::to_string(code));
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    Note("expected one argument, got " + std::to_string(argc - 1));
    return 2;
  }
  std::string why;
  auto redirect = engine::test::FollowSignInPage(argv[1], &why);
  if (!redirect) {
    Note("no redirect: " + why);
    return 1;
  }
  Note("redirect taken");
  return RunHandler(*redirect);
}
