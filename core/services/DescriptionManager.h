#pragma once
// The toast service: short localised messages by kind (a refused item, a
// purchase, a claimed reward). Each toast is a new copy of the text
// template under this object; it rises, fades and destroys itself
// (DescriptionExist), so nothing here keeps a list of them.
#include "core/config/SODescriptionManager.h"
#include "core/foundation/Singleton.h"
#include "engine/ui/Text.h"

namespace game {
using namespace engine;

class DescriptionManager : public Singleton<DescriptionManager> {
 public:
  Ref<SODescriptionManager> sODescriptionManager;
  Ref<Text> text;  // the toast template: a label with a LocalizeStringEvent and a DescriptionExist

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;

  void Awake() override { Singleton<DescriptionManager>::Awake(); }

  // One toast for every asset entry of the kind, in list order, each at the
  // centre; a kind without an entry shows nothing.
  void SpawnDescription(TypeResourcesDescription typeResourcesDescription);

 private:
  void Spawn(const SODescriptionInfor& entry);
};

}  // namespace game
