/*
 * Connects the engine to whichever modules the build includes. Each GAME_HAS_ macro controls a
 * module's declarations, its type registration, its system installation and its entry in the name
 * list. Adding a module means extending all four places. A macro defined without the module's two
 * functions being linked fails at link time.
 */
#include "engine/EngineModules.h"

#include <cstring>

// Each module present in the build provides Register<Module>Types() and
// Install<Module>Systems(const RunOptions&); the build defines GAME_HAS_<MODULE>.
namespace engine {

// Expanded inside namespace engine, so a module must define its two functions there. For Render
// they are RegisterRenderTypes and InstallRenderSystems.
#define GAME_MODULE_HOOKS(M)   \
  void Register##M##Types();   \
  void Install##M##Systems(const RunOptions& options);

#ifdef GAME_HAS_RENDER
GAME_MODULE_HOOKS(Render)
#endif
#ifdef GAME_HAS_AUDIO
GAME_MODULE_HOOKS(Audio)
#endif
#ifdef GAME_HAS_INPUT
GAME_MODULE_HOOKS(Input)
#endif
#ifdef GAME_HAS_PHYSICS
GAME_MODULE_HOOKS(Physics)
#endif
#ifdef GAME_HAS_TILES
GAME_MODULE_HOOKS(Tiles)
#endif
#ifdef GAME_HAS_ANIM
GAME_MODULE_HOOKS(Anim)
#endif
#ifdef GAME_HAS_UI
GAME_MODULE_HOOKS(Ui)
#endif
#ifdef GAME_HAS_TWEEN
GAME_MODULE_HOOKS(Tween)
#endif
#ifdef GAME_HAS_LOCALE
GAME_MODULE_HOOKS(Locale)
#endif
#ifdef GAME_HAS_NET
GAME_MODULE_HOOKS(Net)
#endif
#ifdef GAME_HAS_CLOUD
GAME_MODULE_HOOKS(Cloud)
#endif
#ifdef GAME_HAS_ADS
GAME_MODULE_HOOKS(Ads)
#endif

void RegisterEngineTypes() {
#ifdef GAME_HAS_RENDER
  RegisterRenderTypes();
#endif
#ifdef GAME_HAS_AUDIO
  RegisterAudioTypes();
#endif
#ifdef GAME_HAS_INPUT
  RegisterInputTypes();
#endif
#ifdef GAME_HAS_PHYSICS
  RegisterPhysicsTypes();
#endif
#ifdef GAME_HAS_TILES
  RegisterTilesTypes();
#endif
#ifdef GAME_HAS_ANIM
  RegisterAnimTypes();
#endif
#ifdef GAME_HAS_UI
  RegisterUiTypes();
#endif
#ifdef GAME_HAS_TWEEN
  RegisterTweenTypes();
#endif
#ifdef GAME_HAS_LOCALE
  RegisterLocaleTypes();
#endif
#ifdef GAME_HAS_NET
  RegisterNetTypes();
#endif
#ifdef GAME_HAS_CLOUD
  RegisterCloudTypes();
#endif
#ifdef GAME_HAS_ADS
  RegisterAdsTypes();
#endif
}

// The order differs from that of registration: net, cloud and ads come first, then input and the
// simulation modules, with audio, UI and render last. With no module built in, options goes
// unused, hence the attribute.
void InstallEngineSystems([[maybe_unused]] const RunOptions& options) {
#ifdef GAME_HAS_NET
  InstallNetSystems(options);
#endif
#ifdef GAME_HAS_CLOUD
  InstallCloudSystems(options);
#endif
#ifdef GAME_HAS_ADS
  InstallAdsSystems(options);
#endif
#ifdef GAME_HAS_INPUT
  InstallInputSystems(options);
#endif
#ifdef GAME_HAS_PHYSICS
  InstallPhysicsSystems(options);
#endif
#ifdef GAME_HAS_TILES
  InstallTilesSystems(options);
#endif
#ifdef GAME_HAS_ANIM
  InstallAnimSystems(options);
#endif
#ifdef GAME_HAS_TWEEN
  InstallTweenSystems(options);
#endif
#ifdef GAME_HAS_LOCALE
  InstallLocaleSystems(options);
#endif
#ifdef GAME_HAS_AUDIO
  InstallAudioSystems(options);
#endif
#ifdef GAME_HAS_UI
  InstallUiSystems(options);
#endif
#ifdef GAME_HAS_RENDER
  InstallRenderSystems(options);
#endif
}

// Names are lower case and compared exactly, so "ui" can match but "Ui" cannot. The name must not
// be null, as strcmp reads it.
bool EngineHasModule(const char* name) {
  static const char* present[] = {
#ifdef GAME_HAS_RENDER
      "render",
#endif
#ifdef GAME_HAS_AUDIO
      "audio",
#endif
#ifdef GAME_HAS_INPUT
      "input",
#endif
#ifdef GAME_HAS_PHYSICS
      "physics",
#endif
#ifdef GAME_HAS_TILES
      "tiles",
#endif
#ifdef GAME_HAS_ANIM
      "anim",
#endif
#ifdef GAME_HAS_UI
      "ui",
#endif
#ifdef GAME_HAS_TWEEN
      "tween",
#endif
#ifdef GAME_HAS_LOCALE
      "locale",
#endif
#ifdef GAME_HAS_CLOUD
      "cloud",
#endif
#ifdef GAME_HAS_NET
      "net",
#endif
#ifdef GAME_HAS_ADS
      "ads",
#endif
      nullptr};
  // The closing null pointer ends the loop and keeps the array valid when no module is built in.
  for (const char** p = present; *p; ++p)
    if (std::strcmp(*p, name) == 0) return true;
  return false;
}

}  // namespace engine
