#pragma once
// The missions of a gameplay scene. At scene start it seeds a slot without
// missions, opens the missions of a scene at its first entry in the slot,
// records the finish once the slot has reached the last scene, and builds
// the mission panel from the save. Level play reports collected items and
// beaten bosses through the item pool's mission port; a finished mission is
// claimed from its row, which pays its rewards and closes it.
#include <string>
#include <vector>

#include "core/foundation/Singleton.h"
#include "core/foundation/TypeResourcesDuty.h"
#include "core/foundation/TypeResourcesSceneDuty.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "meta/missions/SODutyManager.h"
#include "meta/missions/UIDutyItem.h"
#include "meta/missions/UIDutyReward.h"
#include "meta/missions/UIDutyScene.h"
#include "play/input/IInGamePanel.h"
#include "play/items/IDutyService.h"

namespace game {
using namespace engine;

class DataManager;

class DutyManager : public Singleton<DutyManager>, public IDutyService, public IInGamePanel {
 public:
  // A group of the panel: its header and its rows.
  struct DutyInfor {
    Ref<UIDutyScene> uIDutyScene;
    std::vector<Ref<UIDutyItem>> _items;
    void Fields(FieldSet& f);
  };
  // The on-screen mission icon and its two looks; its parent is the button
  // that opens the panel.
  struct ImageDuty {
    Ref<UiImage> image;
    Ref<Sprite> spriteDefault;
    Ref<Sprite> spriteFinish;
    void Fields(FieldSet& f);
  };
  // The details view: the marker and its label.
  struct NodeDuty {
    Ref<UiImage> image;
    Ref<Text> textLabel;
    void Fields(FieldSet& f);
  };

  std::vector<DutyInfor> dutyInfors;
  std::vector<Ref<UIDutyReward>> uIDutyRewards;  // reused, never destroyed
  Ref<GameObject> panel;
  Ref<SODutyManager> sODutyManager;
  Ref<RectTransform> content;           // parent of headers and rows
  Ref<GameObject> gameObjectMapDefault;  // header template
  Ref<GameObject> gameObjectDefault;     // row template
  Ref<GameObject> uIDutyReward;          // reward cell template
  Ref<GameObject> parentUIDutyReward;
  ImageDuty imageDuty;
  NodeDuty nodeDuty;

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override { Singleton<DutyManager>::Awake(); }
  // InitDuty, NewDuty, LoadDuty.
  void Start() override;

  // ---- the missions ----
  void InitDuty();
  void NewDuty();
  void LoadDuty();
  int ProcessDuty(TypeResourcesDuty typeResourcesDuty, int count) override;
  void FinishDuty(SODuty* sODuty, int proMax);
  void ImageDutyFinish(bool finish);

  // ---- the panel ----
  void ActivePanel(bool active);
  void OffPanel() override;
  Kind PanelKind() const override { return Kind::Missions; }
  void AutoActivePanelSetting();
  void NewSODuty(SODuty* sODuty);
  void RemoveDutyMap(TypeResourcesDuty typeResourcesDuty, int proMax);
  void ClickDuty(TypeResourcesSceneDuty typeResourcesSceneDuty, bool active);
  void ClickDutyItem(TypeResourcesDuty typeResourcesDuty, Sprite* sprite, Vector2 size, const std::string& node,
                     Vector3 position, int proccess);
  void SetPositionImageDuty(Sprite* sprite, Vector2 size, const std::string& node, Vector3 position);
  void ShowTextReward(Sprite* sprite, Vector2 size, const std::string& text);
  void DisableTextReward();
  void ActiveDescription(bool active);

  bool PanelShown() const { return panel && panel->activeSelf(); }

 private:
  DutyInfor* GroupOf(TypeResourcesSceneDuty group);
  // Gold to the counter, items to the inventory, in list order.
  void PayRewards(const SODuty& duty);
  // Walks the save after a claim: whether an entry of `kind` is left, and
  // whether some saved mission has reached its target.
  void AfterClaim(TypeResourcesDuty kind, bool& kindLeft, bool& finishedLeft) const;
  SODuty* Definition(TypeResourcesDuty kind, int target) const;
  void PlayClick();

  ServiceLookup<DataManager> store_{"save store"};
};

}  // namespace game
