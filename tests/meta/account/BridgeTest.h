#pragma once
// Sign-in tests against the loopback identity provider: the service settings
// aimed at it, this save folder's deep-link socket listening, and a browser
// stand-in that opens the page and hands its redirect back over the socket
// as `game --deep-link URL` would (or keeps it, for tests that deliver it
// themselves).
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/RegisterCoreTypes.h"
#include "engine/cloud/CloudServices.h"
#include "engine/net/DeepLinks.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Task.h"
#include "meta/RegisterMetaTypes.h"
#include "meta/account/GoogleAccount.h"
#include "tests/engine/cloud/CloudTest.h"
#include "tests/support/BrowserStandIn.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackIdentityProvider.h"

namespace game::test {

// The shipped client id: the provider signs id tokens for it.
inline constexpr const char* kShippedClientId = "000000000000-sidescroller.apps.googleusercontent.com";

class BridgeTest : public engine::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterCoreTypes();
    RegisterMetaTypes();
    const std::string services = saveDir + "/services.json";
    std::ofstream(services) << idp.ServicesJson(kShippedClientId).dump();
    ASSERT_TRUE(CloudServices::Configure(services));
    ASSERT_TRUE(DeepLinks::Listen(saveDir));
    Application::SetUrlOpener([this](const std::string& url) { Browse(url); });
    ASSERT_TRUE(LoadSceneJson(R"({"objects":[]})"));
  }
  void TearDown() override {
    Application::SetUrlOpener(nullptr);
    GoogleAccount::Reset();
    EngineTest::TearDown();
  }

  void Browse(const std::string& url) {
    opened.push_back(url);
    std::string why;
    auto redirect = engine::test::FollowSignInPage(url, &why);
    ASSERT_TRUE(redirect) << why;
    redirects.push_back(*redirect);
    if (handBack) Deliver(*redirect);
  }
  // As a second start with the link would: over this save folder's socket.
  void Deliver(const std::string& url) { ASSERT_TRUE(DeepLinks::HandOff(saveDir, url)); }

  // Frames until `done`, each followed by a wait for the worker pool: what a
  // frame started (the token exchange, the provider's answer) has ended by
  // the next frame, so a flow takes its few frames however busy the machine
  // is. A handed-over link is queued before HandOff returns. The bound only
  // ends a broken build's wait, far inside the sign-in time-out.
  void StepUntil(const std::function<bool()>& done, const std::function<void()>& eachFrame = nullptr) {
    for (int i = 0; i < kMostFrames && !done(); ++i) {
      Step();
      if (eachFrame) eachFrame();
      engine::WorkerPool::Instance().WaitIdle();
    }
  }
  // Frames until the bridge's status is no longer None.
  EvenLogin::Status RunToStatus() {
    StepUntil([] {
      EvenLogin* b = EvenLogin::Instance();
      return b && b->googleInfor.getStatus != EvenLogin::Status::None && b->googleInfor.authCodeGoogle.empty();
    });
    return EvenLogin::Instance() ? EvenLogin::Instance()->googleInfor.getStatus : EvenLogin::Status::None;
  }
  static constexpr int kMostFrames = 60;
  EvenLogin::GoogleInfor& Infor() { return EvenLogin::Instance()->googleInfor; }

  engine::test::LoopbackIdentityProvider idp;
  bool handBack = true;
  std::vector<std::string> opened, redirects;
};

}  // namespace game::test
