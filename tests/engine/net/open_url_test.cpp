// Opening a page runs the browser command with the URL as its one argument,
// never through a shell.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/runtime/Application.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

class OpenUrlTest : public EngineTest {
 protected:
  void TearDown() override {
    Application::SetBrowserCommand("");
    EngineTest::TearDown();
  }
  // What the script at `out` wrote once it has finished (a guard only against a hung child).
  static std::string WaitForFile(const std::string& path) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(path + ".done") && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(OpenUrlTest, TheUrlIsOneArgumentAndNoShellReadsIt) {
  EXPECT_EQ(Application::BrowserCommand(), "xdg-open");
  const std::string out = saveDir + "/args", script = saveDir + "/browser";
  {
    std::ofstream s(script);
    s << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out << "'\ntouch '" << out << ".done'\n";
  }
  ::chmod(script.c_str(), 0700);
  Application::SetBrowserCommand(script);
  const std::string url = "https://idp.example/o/oauth2/auth?a=1&b=$(touch " + saveDir + "/pwned);c='x y'`id`";
  ASSERT_TRUE(Application::OpenURL(url));
  EXPECT_EQ(WaitForFile(out), "1|" + url);
  EXPECT_FALSE(std::filesystem::exists(saveDir + "/pwned"));
}

TEST_F(OpenUrlTest, AMissingCommandIsAWarningWithoutTheUrl) {
  Application::SetBrowserCommand(saveDir + "/no-such-browser");
  LogCapture log;
  EXPECT_FALSE(Application::OpenURL("https://idp.example/?state=secret-state"));
  EXPECT_TRUE(log.Contains("could not open the browser"));
  EXPECT_FALSE(log.Contains("secret-state"));
}

}  // namespace
}  // namespace engine::test
