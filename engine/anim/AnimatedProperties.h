#pragma once
// The values an animation clip can drive through its curves, by name
// ("Transform.localPosition.x", "SpriteRenderer.color.a"). The animation
// module registers the transform and sprite values; other modules may
// register their own in their Register<Module>Types.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

using PropertySetter = std::function<void(float)>;

class AnimatedProperties {
 public:
  // Finds the value on an object; an empty setter when the object lacks it.
  // The setter must stay safe when its component is destroyed (hold a Ref).
  using Binder = std::function<PropertySetter(GameObject&)>;

  static void Register(const std::string& name, Binder binder);
  static const Binder* Find(const std::string& name);
};

}  // namespace engine
