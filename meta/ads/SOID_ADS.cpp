#include "meta/ads/SOID_ADS.h"

#include "engine/data/FieldSet.h"

namespace game {

void SOID_ADS::Fields(FieldSet& f) {
  f("ID_Rewarded_Android", ID_Rewarded_Android);
  f("ID_Intermediary_Android", ID_Intermediary_Android);
  f("ID_Benner_Android", ID_Benner_Android);
  f("ID_Rewarded_IOS", ID_Rewarded_IOS);
  f("ID_Intermediary_IOS", ID_Intermediary_IOS);
  f("ID_Benner_IOS", ID_Benner_IOS);
}

}  // namespace game
