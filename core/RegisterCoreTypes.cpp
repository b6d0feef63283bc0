/*
 * Makes the game's component and config classes known to the engine under the string names
 * authored data uses, and adds the game's tags. It keeps no state of its own: everything goes into
 * registries the whole process shares. It has to run before a scene or asset naming one of these
 * types is loaded.
 */
#include "core/RegisterCoreTypes.h"

#include "core/foundation/TypeResourcesTag.h"
#include "core/config/SODescriptionManager.h"
#include "core/config/SOEffectManager.h"
#include "core/save/DataManager.h"
#include "core/services/AudioEdit.h"
#include "core/services/AudioManager.h"
#include "core/services/DescriptionExist.h"
#include "core/services/DescriptionManager.h"
#include "core/services/EditKey.h"
#include "core/services/EffectManager.h"
#include "core/services/GameManager.h"
#include "core/services/LoadScene.h"
#include "core/services/LoadSceneGameObject.h"
#include "core/services/ResourcesUIManager.h"
#include "core/services/SafeArea.h"
#include "core/services/SettingController.h"
#include "core/services/SettingManager.h"
#include "core/services/UpdateTextKey.h"
#include "engine/data/Assets.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Tags.h"

namespace game {

void RegisterCoreTypes() {
  auto& types = engine::TypeRegistry::Instance();
  // The string, not the C++ class name, is the key that data refers to, so a class can be renamed
  // freely but changing its string breaks existing scenes.
  types.Register<DataManager>("DataManager");
  types.Register<GameManager>("GameManager");
  types.Register<LoadSceneGameObject>("LoadSceneGameObject");
  types.Register<LoadScene>("LoadScene");
  types.Register<AudioManager>("AudioManager");
  types.Register<AudioEdit>("AudioEdit");
  types.Register<EffectManager>("EffectManager");
  types.Register<ResourcesUIManager>("ResourcesUIManager");
  types.Register<SafeArea>("SafeArea");
  types.Register<DescriptionManager>("DescriptionManager");
  types.Register<DescriptionExist>("DescriptionExist");
  types.Register<SettingManager>("SettingManager");
  types.Register<SettingController>("SettingController");
  types.Register<EditKey>("EditKey");
  types.Register<UpdateTextKey>("UpdateTextKey");
  // Config classes are registered with Assets instead of the component registry.
  engine::Assets::RegisterConfigType<SOEffectManager>("SOEffectManager");
  engine::Assets::RegisterConfigType<SOEffect>("SOEffect");
  engine::Assets::RegisterConfigType<SODescriptionManager>("SODescriptionManager");
  // The game's tags, so authored data naming one (a tile's tag, say) is checked.
#define GAME_ADD_TAG(name, value) engine::Tags::Add(std::string(ToString(TypeResourcesTag::name)));
  // The list macro expands GAME_ADD_TAG once per entry, so a tag added to that list is registered
  // without an edit here. Only the name's text is used; the value is ignored.
  GAME_TYPE_RESOURCES_TAG(GAME_ADD_TAG)
#undef GAME_ADD_TAG
}

}  // namespace game
