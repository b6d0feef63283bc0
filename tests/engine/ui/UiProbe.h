#pragma once
// A component whose methods UI bindings call; it writes each call down.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/PointerEventData.h"

namespace engine::test {

class UiProbe : public Behaviour {
 public:
  std::vector<std::string> calls;

  void Methods(MethodSet& m) override {
    m("Click", &UiProbe::Click);
    m("ClickInt", &UiProbe::ClickInt);
    m("ClickFloat", &UiProbe::ClickFloat);
    m("ClickString", &UiProbe::ClickString);
    m("ClickBool", &UiProbe::ClickBool);
    m("Slide", &UiProbe::Slide);
    m("Pointer", &UiProbe::Pointer);
    m("Flash", &UiProbe::Flash);
  }
  void Click() { calls.push_back("Click"); }
  void ClickInt(int v) { calls.push_back(fmt::format("ClickInt:{}", v)); }
  void ClickFloat(float v) { calls.push_back(fmt::format("ClickFloat:{}", v)); }
  void ClickString(std::string v) { calls.push_back("ClickString:" + v); }
  void ClickBool(bool v) { calls.push_back(fmt::format("ClickBool:{}", v)); }
  void Slide(float v) { calls.push_back(fmt::format("Slide:{}", v)); }
  // A routine: a binding naming it starts it on this behaviour.
  Routine Flash(std::string v) {
    calls.push_back("Flash:" + v);
    co_await NextFrame();
    calls.push_back("Flashed:" + v);
  }
  // Bound to pointer events: reads the event being delivered.
  void Pointer() {
    const PointerEventData* e = PointerEventData::Current();
    calls.push_back(e ? fmt::format("Pointer:{}@{},{}", e->pointerId, e->position.x, e->position.y) : "Pointer:none");
  }
};

inline void RegisterUiProbe() { TypeRegistry::Instance().Register<UiProbe>("UiProbe"); }

}  // namespace engine::test
