#pragma once
// The advert unit ids, the asset "ID_ADS". Only the three Android ids are
// read; an empty one leaves the network's test id in use.
#include <string>

#include "engine/data/Assets.h"

namespace game {
using namespace engine;

class SOID_ADS : public ScriptableObject {
 public:
  static constexpr const char* kAssetName = "ID_ADS";
  std::string ID_Rewarded_Android;
  std::string ID_Intermediary_Android;
  std::string ID_Benner_Android;
  std::string ID_Rewarded_IOS;
  std::string ID_Intermediary_IOS;
  std::string ID_Benner_IOS;

  void Fields(FieldSet& f) override;
};

}  // namespace game
