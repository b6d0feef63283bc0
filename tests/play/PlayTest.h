#pragma once
// The services fixture with level play's types registered too, so scenes and
// templates of data/ load whole.
#include "play/RegisterPlayTypes.h"
#include "tests/core/services/ServicesTest.h"

namespace game::test {

class PlayTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    RegisterPlayTypes();
  }
};

}  // namespace game::test
