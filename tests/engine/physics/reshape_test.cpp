// A collider whose shape changes in place (turning round by the sign of its
// x scale, a new size or offset) keeps the contacts it still has: only real
// separations end and only new overlaps begin.
#include <functional>

#include "tests/engine/physics/PhysicsTest.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

class ReshapeTest : public PhysicsTest {};

// The hero stands on the ground inside a zone, its box off centre (so that
// turning round moves it) and its feet on a child (so that turning round
// moves them too).
constexpr const char* kStanding = R"({"objects": [
  {"id": 1, "name": "Ground", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider2D", "size": [10, 1]}, {"type": "ContactRecorder"}]},
  {"id": 2, "name": "Zone", "position": [0, 1, 0], "components": [
    {"type": "BoxCollider2D", "size": [3, 3], "isTrigger": true}, {"type": "ContactRecorder"}]},
  {"id": 3, "name": "Hero", "position": [0, 0.25, 0], "components": [
    {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5], "offset": [0.1, 0]},
    {"type": "ContactRecorder"}],
   "children": [{"id": 4, "name": "Feet", "position": [0.15, -0.2, 0], "components": [
     {"type": "BoxCollider2D", "size": [0.2, 0.1], "isTrigger": true}, {"type": "ContactRecorder"}]}]}]})";

TEST_F(ReshapeTest, AShapeChangedInPlaceKeepsThePairsItStillOverlaps) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // Each change is made three times over, back and forth.
  const Case cases[] = {
      {"turning round", [] {
         Transform* t = Obj("Hero")->transform();
         t->SetLocalScale({-t->localScale().x, 1, 1});
       }},
      {"a wider box", [] {
         auto* box = Get<BoxCollider2D>("Hero");
         box->SetSize({box->size().x == 0.5f ? 0.7f : 0.5f, 0.5f});
       }},
      {"a new offset", [] {
         auto* box = Get<BoxCollider2D>("Hero");
         box->SetOffset({-box->offset().x, 0});
       }},
      {"a larger zone", [] {
         auto* box = Get<BoxCollider2D>("Zone");
         box->SetSize({box->size().x == 3 ? 4.0f : 3.0f, 3});
       }},
      {"a larger ground", [] {
         auto* box = Get<BoxCollider2D>("Ground");
         box->SetSize({box->size().x == 10 ? 12.0f : 10.0f, 1});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(LoadSceneJson(kStanding));
    Steps(30);
    ASSERT_EQ(CountLines("Hero: collision enter Ground (tag Untagged)"), 1);
    ASSERT_EQ(CountLines("Zone: trigger enter Hero (tag Untagged)"), 1);
    ASSERT_EQ(CountLines("Zone: trigger enter Feet (tag Untagged)"), 1);
    ContactLog().clear();
    for (int turn = 0; turn < 3; ++turn) {
      c.change();
      Steps(2);
    }
    EXPECT_EQ(Log(), Lines{});
    EXPECT_TRUE(Get<Collider2D>("Hero")->IsTouching(*Get<Collider2D>("Ground")));
    EXPECT_TRUE(Get<Collider2D>("Feet")->IsTouching(*Get<Collider2D>("Zone")));
  }
}

// Turning round each step, as a hero pacing back and forth does.
TEST_F(ReshapeTest, TurningRoundEveryStepFiresNothing) {
  ASSERT_TRUE(LoadSceneJson(kStanding));
  Steps(30);
  ContactLog().clear();
  for (int i = 0; i < 20; ++i) {
    Obj("Hero")->transform()->SetLocalScale({i % 2 ? 1.0f : -1.0f, 1, 1});
    Steps(1);
  }
  EXPECT_EQ(Log(), Lines{});
}

// Moving the box by its offset leaves one zone and enters another within the
// next step; growing the feet reaches the ground.
TEST_F(ReshapeTest, AShapeChangedInPlaceEndsRealSeparationsAndStartsNewOverlaps) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "Near", "components": [
      {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}, {"type": "ContactRecorder"}]},
    {"id": 2, "name": "Far", "position": [3, 0, 0], "components": [
      {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}, {"type": "ContactRecorder"}]},
    {"id": 3, "name": "Hero", "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}]})"));
  Steps(2);
  ASSERT_EQ(Log(), Lines{"Near: trigger enter Hero (tag Untagged)"});
  ContactLog().clear();
  Get<BoxCollider2D>("Hero")->SetOffset({3, 0});
  Steps(1);
  EXPECT_EQ(Sorted(), (Lines{"Far: trigger enter Hero (tag Untagged)", "Near: trigger exit Hero (tag Untagged)"}));
  ContactLog().clear();
  Get<BoxCollider2D>("Hero")->SetSize({4.5f, 0.5f});  // both again
  Steps(1);
  EXPECT_EQ(Log(), Lines{"Near: trigger enter Hero (tag Untagged)"});
}

}  // namespace
}  // namespace engine::test
