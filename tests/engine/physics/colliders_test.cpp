/*
 * Checks where colliders really are by probing the world with a tiny circle at points just inside
 * and outside the expected outline. Each test loads a scene whose object of interest is usually
 * named "S", changes it and probes again. Changes to size, offset and enabled state show in the
 * next query, whereas a change of the transform's scale needs one physics step first. The last
 * test goes through the scene loader directly, because it looks at the error texts instead of the
 * world.
 */
#include "engine/data/SceneLoader.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::test {
namespace {

class CollidersTest : public PhysicsTest {
 protected:
  // Whether a tiny probe at p finds the collider of object "S".
  static bool Hits(Vector2 p) {
    // No hit and a hit on another object both count as a miss. The object is looked up again on
    // every call, since the tests load new scenes between probes.
    Collider2D* c = Physics2D::OverlapCircle(p, 0.02f);
    return c && c->gameObject() == GameObject::Find("S");
  }
};

TEST_F(CollidersTest, ShapesCoverTheirAuthoredArea) {
  struct Case {
    const char* component;
    Vector2 inside, outside;
  };
  // The box covers x from 0 to 2, so its offset matters. For the circle, (1, -1) is 1.41 from the
  // centre and (1.2, 1.2) is 1.70, either side of the radius 1.5.
  const Case cases[] = {
      {R"({"type": "BoxCollider2D", "size": [2, 1], "offset": [1, 0]})", {1.9f, 0.4f}, {-0.2f, 0}},
      {R"({"type": "CircleCollider2D", "radius": 1.5})", {1.0f, -1.0f}, {1.2f, 1.2f}},
      // An L shape: not convex, so it is cut into triangles.
      {R"({"type": "PolygonCollider2D", "points": [[0, 0], [3, 0], [3, 1], [1, 1], [1, 3], [0, 3]]})", {0.5f, 2.5f},
       {2, 2}},
      {R"({"type": "EdgeCollider2D", "points": [[-2, 0], [0, 1], [2, 0]]})", {1, 0.5f}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    ASSERT_TRUE(LoadSceneJson(std::string(R"({"objects": [{"id": 1, "name": "S", "components": [)") + c.component +
                              "]}]}"));
    EXPECT_TRUE(Hits(c.inside));
    EXPECT_FALSE(Hits(c.outside));
  }
}

TEST_F(CollidersTest, NegativeScaleMirrorsTheShape) {
  struct Case {
    const char* scene;
  };
  // Both rows end at the same place: an offset of 2 mirrored to -2, and a child at 1 with an
  // offset of 1, also mirrored to -2 by its parent.
  const Case cases[] = {
      {R"({"objects": [{"id": 1, "name": "S", "scale": [-1, 1, 1],
           "components": [{"type": "BoxCollider2D", "offset": [2, 0]}]}]})"},
      // On a child of a mirrored body.
      {R"({"objects": [{"id": 1, "name": "Body", "scale": [-1, 1, 1],
           "components": [{"type": "Rigidbody2D", "bodyType": 1}],
           "children": [{"id": 2, "name": "S", "position": [1, 0, 0],
                         "components": [{"type": "BoxCollider2D", "offset": [1, 0]}]}]}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    ASSERT_TRUE(LoadSceneJson(c.scene));
    EXPECT_TRUE(Hits({-2, 0}));
    EXPECT_FALSE(Hits({2, 0}));
    Bounds b = Get<Collider2D>("S")->bounds();
    EXPECT_NEAR(b.center.x, -2, 1e-4f);
    // The size has to stay positive although the scale is negative.
    EXPECT_NEAR(b.size.x, 1, 1e-4f);
  }

  // A body turning round at run time takes its colliders, its own and its
  // child's, with it at the next step.
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [{"id": 1, "name": "Body", "position": [0, 5, 0],
    "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "offset": [3, 0]}],
    "children": [{"id": 2, "name": "S", "position": [1, 0, 0],
                  "components": [{"type": "BoxCollider2D", "offset": [1, 0]}]}]}]})"));
  Steps(1);
  // The child's box is at 1 + 1 = 2 from the body, which hangs at height 5 without gravity.
  EXPECT_TRUE(Hits({2, 5}));
  Obj("Body")->transform()->SetLocalScale({-1, 1, 1});
  Steps(1);
  EXPECT_TRUE(Hits({-2, 5}));
  EXPECT_FALSE(Hits({2, 5}));
  // The body's own box goes from 3 to -3, so the mirroring is not limited to the child.
  EXPECT_NEAR(Get<Collider2D>("Body")->bounds().center.x, -3, 1e-4f);
}

TEST_F(CollidersTest, SizeOffsetAndScaleChangesRebuildTheShape) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [{"id": 1, "name": "S",
    "components": [{"type": "Rigidbody2D", "bodyType": 1}, {"type": "BoxCollider2D"}]}]})"));
  auto* box = Get<BoxCollider2D>("S");
  EXPECT_FALSE(Hits({1.5f, 0}));
  // No step runs between the setter and the probe: the half width grows from 0.5 to 2 at once,
  // which brings x = 1.5 inside.
  box->SetSize({4, 1});
  EXPECT_TRUE(Hits({1.5f, 0}));
  box->SetOffset({0, 3});
  EXPECT_FALSE(Hits({1.5f, 0}));
  EXPECT_TRUE(Hits({1.5f, 3}));

  // A scale change is seen at the next step.
  Obj("S")->transform()->SetLocalScale({1, 2, 1});
  Steps(1);
  // The scale acts on the offset as well as the size: 3 * 2 puts the centre at 6, and the height
  // becomes 2 while the width stays 4.
  EXPECT_TRUE(Hits({1.5f, 6}));
  Bounds b = box->bounds();
  EXPECT_NEAR(b.center.y, 6, 1e-4f);
  EXPECT_NEAR(b.size.x, 4, 1e-4f);
  EXPECT_NEAR(b.size.y, 2, 1e-4f);
}

TEST_F(CollidersTest, DisabledColliderLeavesTheWorld) {
  ASSERT_TRUE(LoadSceneJson(R"({"objects": [{"id": 1, "name": "S", "components": [{"type": "BoxCollider2D"}]}]})"));
  auto* box = Get<BoxCollider2D>("S");
  EXPECT_TRUE(Hits({0, 0}));
  box->SetEnabled(false);
  EXPECT_FALSE(Hits({0, 0}));
  // With no shape in the world the bounds are empty instead of keeping their last value.
  EXPECT_EQ(box->bounds().size, Vector3(0, 0, 0));
  box->SetEnabled(true);
  EXPECT_TRUE(Hits({0, 0}));
  // Deactivating the object takes the shape out too, although the collider itself is still
  // enabled.
  Obj("S")->SetActive(false);
  EXPECT_FALSE(Hits({0, 0}));
}

TEST_F(CollidersTest, TriggerLetsBodiesThroughAndSolidStopsThem) {
  for (bool trigger : {true, false}) {
    SCOPED_TRACE(trigger);
    ASSERT_TRUE(LoadSceneJson(std::string(R"({"objects": [
      {"id": 1, "name": "Floor", "components": [{"type": "BoxCollider2D", "size": [10, 1], "isTrigger": )") +
                              (trigger ? "true" : "false") + R"(}]},
      {"id": 2, "name": "Ball", "position": [0, 2, 0],
       "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D"}]}]})"));
    // Two seconds of free fall drop the ball nearly 20 units, well past -5. On the solid floor it
    // rests at 0.5 for the floor's top plus 0.5 for the default radius.
    Steps(100);
    float y = Obj("Ball")->transform()->position().y;
    if (trigger) {
      EXPECT_LT(y, -5);
    } else {
      EXPECT_NEAR(y, 1.0f, 0.02f);
    }
  }
}

TEST_F(CollidersTest, NegativeSizesAreLoadErrorsNamingFileObjectAndField) {
  struct Case {
    const char* component;
    const char* field;
  };
  // Besides negative sizes, too few points are refused: two for a polygon, one for an edge.
  const Case cases[] = {
      {R"({"type": "BoxCollider2D", "size": [-1, 1]})", "BoxCollider2D.size"},
      {R"({"type": "CircleCollider2D", "radius": -0.5})", "CircleCollider2D.radius"},
      {R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0]]})", "PolygonCollider2D.points"},
      {R"({"type": "EdgeCollider2D", "points": [[0, 0]]})", "EdgeCollider2D.points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    Scene scene("Bad", -1, Scene::Kind::Level);
    LoadErrors errors;
    Json doc = Json::parse(std::string(R"({"objects": [{"id": 1, "name": "Crate", "components": [)") + c.component +
                           "]}]}");
    // Passes if the build reports failure or if it records an error; only a success with an empty
    // list is wrong.
    EXPECT_FALSE(SceneLoader::BuildScene(scene, doc, "bad.scene.json", errors) && errors.empty());
    // Exactly one error per fault, and an ASSERT because the lines below index the first entry.
    ASSERT_EQ(errors.list.size(), 1u);
    EXPECT_NE(errors.list[0].find("bad.scene.json"), std::string::npos) << errors.list[0];
    EXPECT_NE(errors.list[0].find("Crate"), std::string::npos) << errors.list[0];
    EXPECT_NE(errors.list[0].find(c.field), std::string::npos) << errors.list[0];
  }
}

}  // namespace
}  // namespace engine::test
