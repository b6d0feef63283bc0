#pragma once
// The stand-in network's advert screen (the root of data/templates/
// AdvertScreen.json): a full-screen top canvas with the advert's picture,
// the seconds left and a close control bound to "Close". The network drives
// it; nothing in it runs by itself, so it lives on while the game is suspended.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Text;

class AdvertScreen : public Component {
 public:
  Ref<Text> countdown;     // the whole seconds left
  Ref<GameObject> earned;  // shown once the advert has paid

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;

  void ShowSecondsLeft(float seconds);
  void ShowEarned();
  // The close control: the network's handler, once.
  void Close();
  std::function<void()> onClose;
};

}  // namespace engine
