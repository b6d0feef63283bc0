#pragma once
// The teleport map a post opens: one destination button per row, unlocked
// for the scenes whose post the slot has reached, but never the current
// scene's. Choosing a row starts the teleport; closing cancels it. The post
// pauses and resumes the game; the map never touches the time scale.
#include <vector>

#include "core/foundation/TypeResourcesScenes.h"
#include "core/services/IUITelePost.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"

namespace game {
using namespace engine;

class UITelePost : public Behaviour, public IUITelePost {
 public:
  static constexpr float kUnlockedScale = 1.1f;

  struct ListUITele {
    Ref<Button> button;
    TypeResourcesScenes typeResourcesScenes = TypeResourcesScenes::No_Scene;
    Ref<GameObject> lockDoor;  // shown over a locked button
    void Fields(FieldSet& f);
  };
  std::vector<ListUITele> listUITeles;

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnEnable() override;

  void Tele(int index);
  void DisableUITelePost();
  bool CheckActive() override;

 private:
  static void SetRow(const ListUITele& row, bool unlocked);
};

}  // namespace game
