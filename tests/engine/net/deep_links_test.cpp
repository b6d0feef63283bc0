// Deep links through the real socket of a save folder: hand-overs arrive on
// the main thread, only of the sign-in scheme, within the size limit; a
// stalled or over-long hand-over is dropped and the next one still comes.
#include "engine/net/DeepLinks.h"

#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "engine/runtime/MainThread.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/cloud/CloudTest.h"

namespace engine::test {
namespace {

constexpr const char* kScheme = "com.example.game";

class DeepLinksTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    DeepLinks::SetScheme(kScheme);
    owner = std::make_unique<GameObject>("Owner");
    DeepLinks::Activated().Subscribe(owner.get(), [this](const std::string& url) { got.push_back(url); });
  }
  void TearDown() override {
    DeepLinks::Reset();
    owner.reset();
    EngineTest::TearDown();
  }
  // Hands the link over and runs what the listener posted to the main thread
  // (queued before HandOff hears the answer).
  bool HandOver(const std::string& url) {
    bool taken = DeepLinks::HandOff(saveDir, url);
    MainThread::Drain();
    return taken;
  }
  std::unique_ptr<GameObject> owner;
  std::vector<std::string> got;
};

TEST_F(DeepLinksTest, TheLaunchUrlCountsOnlyWhenItIsOfTheScheme) {
  // The scheme matches in any letter case and the text is kept as given. The colon has to follow
  // directly, so "com.example.gamer:" and the bare scheme both fail.
  const std::pair<const char*, const char*> rows[] = {
      {"com.example.game:/?code=1&state=s", "com.example.game:/?code=1&state=s"},
      {"COM.Example.Game:/?x", "COM.Example.Game:/?x"},
      {"https://com.example.game/?code=1", ""},
      {"com.example.gamer:/?code=1", ""},
      {"com.example.game", ""},
      {"", ""},
  };
  for (auto [launch, expected] : rows) {
    SCOPED_TRACE(launch);
    // One instance of state serves all rows, so the third row also shows that a refused URL leaves
    // nothing of the accepted one before it.
    DeepLinks::SetLaunchUrl(launch);
    EXPECT_EQ(DeepLinks::LaunchUrl(), expected);
  }
  DeepLinks::SetScheme("");
  DeepLinks::SetLaunchUrl("com.example.game:/?code=1");
  EXPECT_EQ(DeepLinks::LaunchUrl(), "") << "no scheme configured, nothing passes";
}

TEST_F(DeepLinksTest, AHandOverArrivesOnTheMainThreadOnlyWhenOfTheScheme) {
  EXPECT_FALSE(HandOver("com.example.game:/?code=0")) << "nobody listens yet";
  ASSERT_TRUE(DeepLinks::Listen(saveDir));
  LogCapture log;
  EXPECT_TRUE(HandOver("com.example.game:/?code=secret-code&state=s"));
  // True means only that the listener answered; the scheme is checked on its side, so this link is
  // taken and then left out of `got`.
  EXPECT_TRUE(HandOver("https://elsewhere.example/?code=other-code"));
  // The trailing newline is cut off before the link reaches the subscriber.
  EXPECT_TRUE(HandOver("com.example.game:/?code=2\n"));
  EXPECT_EQ(got, (std::vector<std::string>{"com.example.game:/?code=secret-code&state=s", "com.example.game:/?code=2"}));
  EXPECT_TRUE(log.Contains("not of the sign-in scheme"));
  // Each link sent while the log is captured has "code" in its query, so this one search covers
  // the refused link as well as the accepted ones.
  EXPECT_FALSE(log.Contains("code")) << "a link is never logged";
  EXPECT_FALSE(DeepLinks::HandOff(saveDir + "/elsewhere", "com.example.game:/?code=3"));
  DeepLinks::StopListening();
  EXPECT_FALSE(HandOver("com.example.game:/?code=4"));
  EXPECT_EQ(got.size(), 2u);
}

TEST_F(DeepLinksTest, OverLongAndStalledHandOversAreDroppedAndTheNextStillArrives) {
  ASSERT_TRUE(DeepLinks::Listen(saveDir));
  // The scheme is 16 bytes and ":/?" is 3, hence the 19: the link fills the limit to the last
  // byte.
  const std::string longest = std::string(kScheme) + ":/?" + std::string(DeepLinks::kMaxLinkBytes - 19, 'a');
  ASSERT_EQ(longest.size(), DeepLinks::kMaxLinkBytes);
  EXPECT_TRUE(HandOver(longest));
  EXPECT_FALSE(DeepLinks::HandOff(saveDir, longest + "a")) << "never sent";

  LogCapture log;
  {
    // A raw connection gets round the length check in HandOff, so the listener's own limit is what
    // is tested here.
    int raw = DeepLinks::ConnectTo(saveDir);
    ASSERT_GE(raw, 0);
    const std::string tooLong = longest + "aaaaaaaa";
    ASSERT_EQ(::send(raw, tooLong.data(), tooLong.size(), MSG_NOSIGNAL), static_cast<ssize_t>(tooLong.size()));
    ::shutdown(raw, SHUT_WR);
    char answer = 0;
    // recv gives 0 when the peer closes and -1 when the connection is reset, as can happen if it
    // closes with bytes unread; both mean no answer.
    EXPECT_LE(::recv(raw, &answer, 1, 0), 0) << "dropped without an answer";
    ::close(raw);
  }
  // The write side stays open, so the listener sees no end of input and only its time-out can
  // release the recv below.
  int stalled = DeepLinks::ConnectTo(saveDir);  // sends half a link and never ends it
  ASSERT_GE(stalled, 0);
  ASSERT_EQ(::send(stalled, "com.example.game:/?co", 21, MSG_NOSIGNAL), 21);
  char answer = 0;
  EXPECT_LE(::recv(stalled, &answer, 1, 0), 0) << "dropped at the read time-out without an answer";
  ::close(stalled);
  EXPECT_TRUE(HandOver("com.example.game:/?after"));
  // Neither dropped link left a part behind: the first entry is the one of exactly the maximum
  // length, the second came after both failures.
  EXPECT_EQ(got, (std::vector<std::string>{longest, "com.example.game:/?after"}));
  EXPECT_TRUE(log.Contains("longer than 4096 bytes"));
  EXPECT_TRUE(log.Contains("did not end within"));
}

}  // namespace
}  // namespace engine::test
