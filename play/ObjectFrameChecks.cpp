/*
 * Registers a data check that reports bosses, NPCs and pickups whose animator cannot show a
 * required clip. For each object the check picks the component a rule applies to, and Check passes
 * that object to ClipFault. A non-empty fault text becomes a load error naming the file, the
 * object, the component and the rule; an empty one means the rule is met.
 */
#include "play/ObjectFrameChecks.h"

#include <string>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/data/DataCheck.h"
#include "engine/scene/GameObject.h"
#include "play/bosses/ABBoss.h"
#include "play/items/ItemContact.h"
#include "play/items/ItemTrigger.h"
#include "play/npc/NPC.h"
#include "play/npc/NPCGameObject.h"
#include "play/npc/NPC_TUTORIAL.h"

namespace game {
namespace {

using namespace engine;

constexpr size_t kNpcIdleFrames = 2;
constexpr size_t kShineFrames = 3;

// The one component of `go` this rule is about, or nullptr.
const Component* NpcOf(const GameObject& go) {
  // The order decides which component is named in the error when an object carries more than one;
  // the rule is still applied once.
  if (const Component* c = go.GetComponent<NPC>()) return c;
  if (const Component* c = go.GetComponent<NPCGameObject>()) return c;
  return go.GetComponent<NPC_TUTORIAL>();
}

const Component* PickupOf(const GameObject& go) {
  if (const Component* c = go.GetComponent<ItemTrigger>()) return c;
  return go.GetComponent<ItemContact>();
}

// What `go`'s animator lacks for a clip `clip` of at least `least` frames (looping, if `loop`), or "".
std::string ClipFault(const GameObject& go, const std::string& clip, size_t least, bool loop) {
  const Animator* animator = go.GetComponent<Animator>();
  const AnimatorController* controller = animator ? animator->controller() : nullptr;
  // The tests run from the missing controller to the looping flag, each relying on the one before,
  // and only the first fault is returned. Fixing one may therefore reveal the next.
  if (!controller) return "has no Animator with a controller";
  const std::string& name = controller->assetName;
  const AnimationClip* found = controller->ClipNamed(clip);
  if (!found) return fmt::format("its controller '{}' has no clip '{}'", name, clip);
  // An 'idle' with 1 frame fails a minimum of 2, while exactly 2 passes.
  if (found->frames.size() < least)
    return fmt::format("its controller '{}' shows {} frame(s) in '{}'", name, found->frames.size(), clip);
  // Looping is tested only when the rule asks for it; a looping clip also satisfies a rule that
  // does not.
  if (loop && !found->loop) return fmt::format("its controller '{}' plays '{}' once", name, clip);
  return {};
}

// `subject`'s object against a rule: its animator's clip `clip`, of at least `least` frames (looping, if `loop`).
void Check(const Component* subject, const std::string& clip, size_t least, bool loop, const std::string& rule,
           const std::string& file, LoadErrors& errors) {
  // No subject means the rule does not concern this object, so callers can pass a lookup result
  // without testing it.
  if (!subject) return;
  if (std::string fault = ClipFault(*subject->gameObject(), clip, least, loop); !fault.empty())
    errors.Add(fmt::format("{}: {}.{}: {}; {}", file, subject->gameObject()->Path(), subject->TypeName(), fault, rule));
}

}  // namespace

void RegisterObjectFrameChecks() {
  RegisterObjectCheck("boss, NPC and pickup frames", [](const GameObject& go, const std::string& file,
                                                         LoadErrors& errors) {
    // The rule texts are static, so they are formatted on the first object checked and reused for
    // the rest; the frame counts in them come from the same constants the checks use.
    static const std::string npcRule =
        fmt::format("an NPC breathes in a looping 'idle' of at least {} frames", kNpcIdleFrames);
    static const std::string pickupRule =
        fmt::format("a pickup shines in a looping 'shine' of at least {} frames", kShineFrames);
    // A minimum of 1 still rejects a clip that exists but has no frames.
    Check(go.GetComponent<ABBoss>(), ABBoss::kHurtClip, 1, false, "a boss shows its 'hurt' clip when a hit lands",
          file, errors);
    // The three checks are independent, so an object that matches more than one rule can add an
    // error for each.
    Check(NpcOf(go), "idle", kNpcIdleFrames, true, npcRule, file, errors);
    Check(PickupOf(go), "shine", kShineFrames, true, pickupRule, file, errors);
  });
}

}  // namespace game
