// The advert offer on the shipped interface canvas, driven by touches on its
// controls with the stand-in network waiting for its worker (as under
// --fixed-clock): 20 gold per reward whatever the offer asks, saved, the shop
// told, the offer given back, watchADS raised; failures at load and at request.
#include <fstream>
#include <memory>

#include "core/save/SaveJson.h"
#include "core/save/UIResourcesData.h"
#include "engine/ads/AdvertScreen.h"
#include "engine/ads/StandInAdNetwork.h"
#include "engine/cloud/CloudServices.h"
#include "engine/runtime/Log.h"
#include "meta/ads/AddGold.h"
#include "meta/ads/Advertisement.h"
#include "meta/ads/UIAdvertisement.h"
#include "tests/meta/MetaTest.h"

namespace game::test {
namespace {

class AdsTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    network_ = std::make_shared<engine::StandInAdNetwork>(true);
    engine::AdNetwork::Use(network_);
  }
  void TearDown() override {
    engine::CloudServices::Shutdown();
    MetaTest::TearDown();
  }

  static engine::Vector2 CanvasPoint(const std::string& path) {
    Transform* t = GameObject::Find("UICanvas")->transform()->Find("safe/" + path);
    EXPECT_NE(t, nullptr) << "no " << path << " under the interface canvas";
    return t->gameObject()->GetComponent<engine::RectTransform>()->ScreenPosition();
  }
  static GameObject& Obj(const std::string& path) {
    Transform* t = GameObject::Find("UICanvas")->transform()->Find("safe/" + path);
    EXPECT_NE(t, nullptr) << "no " << path << " under the interface canvas";
    return *t->gameObject();
  }
  void TapAt(engine::Vector2 at) {
    Touch(0, engine::TouchPhase::Began, at);
    Step(1);
    Touch(0, engine::TouchPhase::Ended, at);
    Step(1);
  }
  void TapCanvas(const std::string& path) { TapAt(CanvasPoint(path)); }
  static UIAdvertisement& Offer() { return *UIAdvertisement::Instance(); }
  static int Gold() { return DataManager::Instance()->uIResourcesData.gold; }
  engine::AdvertScreen* Screen() const { return network_->Screen(); }
  void CloseAdvert() {
    TapAt(Screen()->transform()->Find("Close")->gameObject()->GetComponent<engine::RectTransform>()->ScreenPosition());
  }
  // The offer, its confirmation, the load's second and the advert's five.
  void WatchOneAdvert() {
    TapCanvas("Adverts/Offer");
    TapCanvas("Adverts/OfferPanel/Box/Watch");
    Step(60);
    ASSERT_NE(Screen(), nullptr) << "no advert on screen a second after the confirmation";
    Step(300);
    CloseAdvert();
  }

  std::shared_ptr<engine::StandInAdNetwork> network_;
};

TEST_F(AdsTest, ARewardPaysTwentyGoldSavedTellsTheShopAndGivesTheOfferBack) {
  StartSample();
  ASSERT_NE(UIAdvertisement::Instance(), nullptr);
  ASSERT_NE(Advertisement::Instance(), nullptr);
  Offer().goldReward = 7;  // the offer's own amount is never paid
  int shopCalls = 0, watched = 0;
  DataManager::Instance()->actionShop.Subscribe(&Offer(), [&] { ++shopCalls; });
  Advertisement::Instance()->watchADS.Subscribe(&Offer(), [&] { ++watched; });
  const int gold = Gold();
  engine::LogCapture log;

  TapCanvas("Adverts/Offer");
  EXPECT_TRUE(Obj("Adverts/OfferPanel").activeSelf());
  EXPECT_EQ(engine::Time::timeScale, 0);
  TapCanvas("Adverts/OfferPanel/Box/Watch");
  EXPECT_FALSE(Obj("Adverts/OfferPanel").activeSelf());
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_FALSE(Offer().Available()) << "the offer stays open while an advert is on its way";
  Step(60);
  ASSERT_NE(Screen(), nullptr);
  Step(300);
  EXPECT_EQ(Gold(), gold + 20) << "the reward lands while the advert is still on screen";
  CloseAdvert();

  EXPECT_EQ(Screen(), nullptr);
  EXPECT_TRUE(Offer().Available());
  EXPECT_EQ(shopCalls, 1);
  EXPECT_EQ(watched, 1);
  EXPECT_EQ(log.Count("revival"), 1);
  EXPECT_EQ(StoredRecord<UIResourcesData>(TypeResourcesKey::Key_Resources).gold, gold + 20);
}

TEST_F(AdsTest, TwoConfirmationsInARowRequestOneAdvert) {
  StartSample();
  TapCanvas("Adverts/Offer");
  Offer().GetRewardADS();
  Offer().GetRewardADS();
  EXPECT_EQ(network_->LoadsPending(), 1);
}

TEST_F(AdsTest, ALoadFailureLogsOneErrorAndLeavesTheOfferUnavailable) {
  std::string file = saveDir + "/services.json";
  std::ofstream(file) << R"({"advertFill": false})";
  ASSERT_TRUE(engine::CloudServices::Configure(file));
  StartSample();
  engine::LogCapture log;
  TapCanvas("Adverts/Offer");
  TapCanvas("Adverts/OfferPanel/Box/Watch");
  Step(120);
  EXPECT_EQ(log.Count(std::string("Rewarded ad failed to load an ad with error : ") + engine::StandInAdNetwork::kNoFill), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_FALSE(Offer().Available());
}

// A request the network refuses at once (no unit id) gives the offer back.
TEST_F(AdsTest, ARequestFailureWarnsAndGivesTheOfferBack) {
  StartSample();
  Advertisement::Instance()->rewardedID = "";
  engine::LogCapture log;
  TapCanvas("Adverts/Offer");
  TapCanvas("Adverts/OfferPanel/Box/Watch");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(Offer().Available());
  EXPECT_EQ(network_->LoadsPending(), 0);
}

// The answer of a service destroyed in the meantime is dropped on the main thread.
TEST_F(AdsTest, AnAnswerForAServiceThatIsGoneIsDropped) {
  StartSample();
  TapCanvas("Adverts/Offer");
  TapCanvas("Adverts/OfferPanel/Box/Watch");
  Destroy(Advertisement::Instance()->gameObject());
  Step(120);
  EXPECT_EQ(Screen(), nullptr) << "an advert was shown for a service that is gone";
}

// The gold counter opens the get-gold panel without pausing; its control leads to the offer.
TEST_F(AdsTest, TheGoldCounterOpensTheGetGoldPanelWhichLeadsToTheOffer) {
  StartSample();
  TapCanvas("Top/Status/Gold/GetGold");
  EXPECT_TRUE(Obj("Adverts/AddGold/GetGoldPanel").activeSelf());
  EXPECT_EQ(engine::Time::timeScale, 1);
  TapCanvas("Adverts/AddGold/GetGoldPanel/Watch");
  EXPECT_FALSE(Obj("Adverts/AddGold/GetGoldPanel").activeSelf());
  EXPECT_TRUE(Obj("Adverts/OfferPanel").activeSelf());
  EXPECT_EQ(engine::Time::timeScale, 0);
}

}  // namespace
}  // namespace game::test
