// Registration of the animation module and its part of the frame loop.
#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/Animator.h"
#include <filesystem>

#include "engine/data/DataCheck.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RunOptions.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#ifdef GAME_ANIM_HAS_UI
#include "engine/ui/RectTransform.h"
#endif

namespace engine {
namespace {

class AnimSystem : public EngineSystem {
 public:
  void OnAnimate() override { Animator::AdvanceAll(Time::deltaTime); }
};

float& Axis(Vector2& v, size_t i) { return i == 0 ? v.x : v.y; }
float& Axis(Vector3& v, size_t i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
float& Axis(Color& c, size_t i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }

// Registers "<prefix>.<axis>" for each axis of a value: `find` gives a handle
// that tests false once the owner is gone, `read` and `write` the whole value.
template <typename Find, typename Read, typename Write>
void RegisterAxes(const std::string& prefix, std::initializer_list<const char*> axes, Find find, Read read,
                  Write write) {
  size_t i = 0;
  for (const char* axis : axes) {
    AnimatedProperties::Register(prefix + "." + axis, [=](GameObject& go) -> PropertySetter {
      auto owner = find(go);
      if (!owner) return {};
      return [=](float v) {
        if (!owner) return;
        auto value = read(*owner);
        Axis(value, i) = v;
        write(*owner, value);
      };
    });
    ++i;
  }
}

void RegisterBuiltInProperties() {
  auto object = [](GameObject& go) { return Ref<GameObject>(&go); };
  RegisterAxes(
      "Transform.localPosition", {"x", "y", "z"}, object,
      [](GameObject& go) { return go.transform()->localPosition(); },
      [](GameObject& go, Vector3 v) { go.transform()->SetLocalPosition(v); });
  RegisterAxes(
      "Transform.localScale", {"x", "y", "z"}, object, [](GameObject& go) { return go.transform()->localScale(); },
      [](GameObject& go, Vector3 v) { go.transform()->SetLocalScale(v); });
  RegisterAxes(
      "SpriteRenderer.color", {"r", "g", "b", "a"},
      [](GameObject& go) { return Ref<SpriteRenderer>(go.GetComponent<SpriteRenderer>()); },
      [](SpriteRenderer& s) { return s.color; }, [](SpriteRenderer& s, Color c) { s.color = c; });
#ifdef GAME_ANIM_HAS_UI
  RegisterAxes(
      "RectTransform.sizeDelta", {"x", "y"},
      [](GameObject& go) { return Ref<RectTransform>(go.GetComponent<RectTransform>()); },
      [](RectTransform& r) { return r.sizeDelta(); }, [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); });
#endif
}

// A controller with a "death" clip is a character's: its idle, move, attack, hurt and death clips need at least
// these many frames (a move clip is named "walk" or "run"; an attack clip's name starts with "attack").
size_t CharacterClipMinimum(const std::string& clip) {
  if (clip == "idle") return 2;
  if (clip == "walk" || clip == "run") return 4;
  if (clip.rfind("attack", 0) == 0) return 3;
  if (clip == "hurt") return 1;
  if (clip == "death") return 3;
  return 0;
}

void CheckCharacterClips(const std::string& path, const AnimatorController& controller, LoadErrors& errors) {
  // A character is a controller with a death.
  if (!controller.ClipNamed("death")) return;
  for (const AnimationClip& clip : controller.clips)
    if (size_t least = CharacterClipMinimum(clip.name); clip.frames.size() < least)
      errors.Add(path + ": clips '" + clip.name + "' has " + std::to_string(clip.frames.size()) +
                 " frames; a character's '" + clip.name + "' needs at least " + std::to_string(least));
}

}  // namespace

void RegisterAnimTypes() {
  TypeRegistry::Instance().Register<Animator>("Animator");
  Assets::RegisterLoader<AnimatorController>(
      [](const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
        return AnimatorController::Load(name, error);
      });
  RegisterBuiltInProperties();
  // Every controller of data/animations reads without a fault.
  RegisterDataCheck("animations", [](LoadErrors& errors) {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(Application::ContentDirectory() + "/animations", ec)) {
      if (e.path().extension() != ".json") continue;
      std::string error;
      auto controller = AnimatorController::Load(e.path().stem().string(), error);
      if (!controller) {
        errors.Add(error);
        continue;
      }
      // A clip's frames are a character's or a prop's: none may be one flat colour.
      for (const AnimationClip& clip : controller->clips)
        for (size_t i = 0; i < clip.frames.size(); ++i)
          if (const Sprite* s = clip.frames[i].sprite.get())
            if (std::string fault = FlatColourFault(*s); !fault.empty())
              errors.Add(e.path().string() + ": clips '" + clip.name + "'.frames[" + std::to_string(i) + "]: " + fault);
      CheckCharacterClips(e.path().string(), *controller, errors);
    }
  });
}

void InstallAnimSystems(const RunOptions&) {
  if (!Engine::Get().GetSystem<AnimSystem>()) Engine::Get().AddSystem(std::make_unique<AnimSystem>());
}

}  // namespace engine
