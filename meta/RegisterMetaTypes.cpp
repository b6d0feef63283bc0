#include "meta/RegisterMetaTypes.h"

#include "engine/data/TypeRegistry.h"
#include "meta/lobby/LobbyManager.h"
#include "meta/lobby/UIClearData.h"
#include "meta/panels/ButtonImageControl.h"
#include "meta/panels/ButtonScaleEffect.h"
#include "meta/panels/ImageController.h"
#include "meta/panels/NPCUI.h"
#include "meta/panels/UIGuidStart.h"
#include "meta/panels/UITelePost.h"

namespace game {

void RegisterMetaTypes() {
  auto& types = engine::TypeRegistry::Instance();
  types.Register<LobbyManager>("LobbyManager");
  types.Register<UIClearData>("UIClearData");
  types.Register<ButtonScaleEffect>("ButtonScaleEffect");
  types.Register<ButtonImageControl>("ButtonImageControl");
  types.Register<ImageController>("ImageController");
  types.Register<NPCUI>("NPCUI");
  types.Register<UIGuidStart>("UIGuidStart");
  types.Register<UITelePost>("UITelePost");
}

}  // namespace game
