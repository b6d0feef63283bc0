/*
 * Rebinds stored actions from a given list; when an action is given twice, its later key code
 * wins.
 */
#include "core/save/KeyData.h"

namespace game {

void KeyData::ChangeSetting(const std::vector<KeyInfor>& list) {
  for (const KeyInfor& given : list) {
    for (KeyInfor& stored : keyInfors) {
      if (stored.typeResourcesInputKey == given.typeResourcesInputKey) stored.keyCode = given.keyCode;
    }
  }
}

}  // namespace game
