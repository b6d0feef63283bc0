#pragma once
// A behaviour that writes every callback it receives into one shared list,
// so tests can assert the exact order of the lifecycle.
#include <string>
#include <vector>

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine::test {

inline std::vector<std::string>& Events() {
  static std::vector<std::string> e;
  return e;
}

class Recorder : public Behaviour {
 public:
  std::string label;
  Ref<GameObject> other;
  int count = 0;

  void Fields(FieldSet& f) override {
    f("label", label);
    f("other", other);
    f("count", count);
  }
  void Methods(MethodSet& m) override {
    m("Ping", &Recorder::Ping);
    m("Add", &Recorder::Add);
  }
  void Ping() { Log("Ping"); }
  void Add(int n) { count += n; }

  void Awake() override { Log(other ? "Awake+ref" : "Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void Log(const std::string& what) { Events().push_back((label.empty() ? name() : label) + ":" + what); }
};

inline void RegisterTestTypes() { TypeRegistry::Instance().Register<Recorder>("Recorder"); }

// Events of one kind, in order.
inline std::vector<std::string> Only(const std::string& kind) {
  std::vector<std::string> out;
  for (auto& e : Events())
    if (e.ends_with(":" + kind)) out.push_back(e);
  return out;
}

}  // namespace engine::test
