/*
 * Tests the Physics2D overlap and cast queries, and IsTouching, against one fixed scene of ground,
 * wall and trigger zone. The overlaps and casts read the loaded colliders without any step,
 * filtered by layer mask and by the setting for triggers. IsTouching differs: it reports contacts,
 * which exist only after a step has run.
 */
#include <algorithm>

#include "tests/engine/physics/PhysicsTest.h"

namespace engine::test {
namespace {

class QueriesTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // Ground (layer Ground) from x -10 to 10 with its top at 0, a wall
    // (layer Wall) from x 4.5 to 5.5, a trigger zone (layer Trigger) at x -3.
    ASSERT_TRUE(LoadSceneJson(R"({"objects": [
      {"id": 1, "name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider2D", "size": [20, 1]}]},
      {"id": 2, "name": "Wall", "layer": "Wall", "position": [5, 2, 0],
       "components": [{"type": "BoxCollider2D", "size": [1, 4]}]},
      {"id": 3, "name": "Zone", "layer": "Trigger", "position": [-3, 1, 0],
       "components": [{"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}]}]})"));
  }
  // Sorted so that the checks don't depend on the order in which a query finds colliders.
  static std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->name());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(QueriesTest, OverlapsFollowTheLayerMask) {
  const int ground = LayerMask::GetMask({"Ground"});
  const int wall = LayerMask::GetMask({"Wall"});
  // The box covers x 3.5 to 5.5 and y -1 to 1, so it overlaps both the ground and the wall; the
  // mask alone decides which is returned.
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({4.5f, 0}, {2, 2}, 0)), (std::vector<std::string>{"Ground", "Wall"}));
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({4.5f, 0}, {2, 2}, 0, wall)), std::vector<std::string>{"Wall"});
  EXPECT_EQ(Physics2D::OverlapBox({4.5f, 0}, {2, 2}, 0, ground)->name(), "Ground");
  // A mask of 0 has no layer bits and so matches nothing.
  EXPECT_EQ(Physics2D::OverlapBox({4.5f, 0}, {2, 2}, 0, 0), nullptr);
  EXPECT_EQ(Physics2D::OverlapBox({0, 3}, {2, 2}, 0), nullptr);
  // A thin box turned by 90 degrees reaches down into the ground.
  EXPECT_EQ(Physics2D::OverlapBox({0, 1.2f}, {3, 0.2f}, 0, ground), nullptr);
  // Flat, the box spans y 1.1 to 1.3; upright, its half length of 1.5 takes it from -0.3 to 2.7,
  // past the ground's top at 0.
  EXPECT_EQ(Physics2D::OverlapBox({0, 1.2f}, {3, 0.2f}, 90, ground)->name(), "Ground");
  EXPECT_EQ(Physics2D::OverlapCircle({-3, 1.6f}, 0.2f)->name(), "Zone");
}

TEST_F(QueriesTest, TriggersAreSeenOnlyWhenTheSettingSaysSo) {
  EXPECT_NE(Physics2D::OverlapCircle({-3, 1}, 0.1f), nullptr);
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::OverlapCircle({-3, 1}, 0.1f), nullptr);
  // The path from x -5 to -1 crosses the zone at -3.5 to -2.5, so only the setting makes this a
  // miss.
  EXPECT_FALSE(Physics2D::BoxCast({-5, 1}, {0.2f, 0.2f}, 0, {1, 0}, 4));
  // The setting is changed through a static call, so it is turned on again here, and the same cast
  // then hits.
  Physics2D::SetQueriesHitTriggers(true);
  EXPECT_EQ(Physics2D::BoxCast({-5, 1}, {0.2f, 0.2f}, 0, {1, 0}, 4).collider->name(), "Zone");
}

TEST_F(QueriesTest, BoxCastReportsTheFirstHitAndItsDistance) {
  const int wall = LayerMask::GetMask({"Wall"});
  RaycastHit2D hit = Physics2D::BoxCast({0, 2}, {1, 1}, 0, {1, 0}, 10, wall);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->name(), "Wall");
  EXPECT_NEAR(hit.distance, 4.0f, 0.02f);  // from x 0.5 to the wall's face at 4.5
  // The fraction is the distance over the cast length: 4 / 10.
  EXPECT_NEAR(hit.fraction, 0.4f, 0.002f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  EXPECT_NEAR(hit.point.x, 4.5f, 0.02f);
  // A cast of 3 brings the leading edge from 0.5 to 3.5, short of the face at 4.5.
  EXPECT_FALSE(Physics2D::BoxCast({0, 2}, {1, 1}, 0, {1, 0}, 3, wall));
  EXPECT_FALSE(Physics2D::BoxCast({0, 2}, {1, 1}, 0, {-1, 0}, 10, wall));
}

// Box2D's own cast misses a box that starts inside; ours hits it at 0.
TEST_F(QueriesTest, BoxCastStartingInsideHitsAtDistanceZero) {
  // Length 0 is included because a cast that sweeps nothing must still report the overlap.
  for (float distance : {0.0f, 2.0f}) {
    SCOPED_TRACE(distance);
    RaycastHit2D hit = Physics2D::BoxCast({5, 2}, {0.5f, 0.5f}, 0, {-1, 0}, distance);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "Wall");
    EXPECT_EQ(hit.distance, 0);
  }
}

TEST_F(QueriesTest, IsTouchingReportsTheLastStep) {
  ASSERT_NE(GameObject::Create("Crate"), nullptr);
  GameObject* crate = Obj("Crate");
  // Puts the crate's underside on the ground's top at 0, so the first steps make the contact.
  crate->transform()->SetPosition({0, 0.5f, 0});
  crate->AddComponent<Rigidbody2D>();
  auto* box = crate->AddComponent<BoxCollider2D>();
  auto* ground = Get<Collider2D>("Ground");
  EXPECT_FALSE(box->IsTouching(*ground));  // no step yet
  Steps(2);
  EXPECT_TRUE(box->IsTouching(*ground));
  EXPECT_TRUE(Physics2D::IsTouching(*ground, *box));
  EXPECT_FALSE(box->IsTouching(*Get<Collider2D>("Wall")));
  // Disabling ends the contact at once, with no step in between.
  box->SetEnabled(false);
  EXPECT_FALSE(box->IsTouching(*ground));
}

}  // namespace
}  // namespace engine::test
