#pragma once
// A body of water: a filled shape outlined by a spline whose top edge is a
// chain of spring points. Each physics step every point springs back toward
// its rest height and a share of each point's displacement passes to its
// neighbours, so a splash travels along the surface; the player entering or
// leaving the water kicks the points it touches. A hidden water flattens its
// surface and keeps the points' velocities.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/SpriteShape.h"
#include "engine/scene/Behaviour.h"
#include "play/world/WaterSpring.h"

namespace game {
using namespace engine;

class WaterController : public Behaviour {
 public:
  // The points at each end of the spline that never become springs.
  static constexpr int kFixedEndPoints = 2;

  Ref<SpriteShapeController> spriteShapeController;
  Ref<GameObject> point;  // template of one surface point: a WaterSpring and a small trigger
  Ref<GameObject> wave;   // parent of the points: an unscaled child of the shape at its origin
  std::vector<Ref<WaterSpring>> waterSprings;  // in creation order
  int waveCount = 0;  // surface points the layout puts between the ends
  float springStiffness = 0.3f;
  float damping = 0.09f;
  float spread = 0.018f;
  float limitVelocityTriggerEnter = 0, limitVelocityTriggerExit = 0;  // largest point speed after a splash
  float divide = 1;  // turns the player's vertical speed into a splash

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override { SetPositionWave(); }
  void FixedUpdate() override { Execute(); }
  void OnDisable() override;

  // One spring point under `wave` for every spline point but the two at each end.
  void SetPositionWave();
  // One physics step: every spring, its spline point, then one spreading pass.
  void Execute();

  // The layout the level editor runs on a water's spline: every point but the
  // first two and the last two goes, then `waveCount` evenly spaced points
  // (smooth, not corners) are put between point 1 and the last point but one.
  static void LayOutSurface(Spline& spline, int waveCount);

 private:
  // The motion of the live points, one array per value in list order, so a
  // step walks each in a row; each spring's values are views into them. The
  // spring's transform and spline point are set from `y` after the walk.
  // Taken again when the list's size changes or any object has died since
  // (a destroyed point counts as none, and no spreading crosses its place).
  struct Surface {
    std::vector<float> heightDefault, height, velocity, force, y;
    std::vector<Transform*> transforms;
    std::vector<int> splineIndices;
    std::vector<size_t> runEnds;  // each run of neighbouring live points ends before one of these
  };
  void TakePoints();
  void ReleasePoints();
  void MovePoints();
  std::shared_ptr<Surface> surface_ = std::make_shared<Surface>();
  std::vector<Ref<WaterSpring>> taken_;  // the springs whose values are in `surface_`
  size_t listSizeTaken_ = 0;
  std::uint64_t deathsSeen_ = 0;
};

}  // namespace game
