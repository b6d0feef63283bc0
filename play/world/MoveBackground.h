#pragma once
// The parallax background: layers of two tiles each. Every physics step each
// tile moves against the camera's x movement by its layer's factor, and a
// tile that lies too far from the camera is put on the other side of its
// partner, so two tiles cover the view however far the camera goes.
#include <vector>

#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class CameraFollowPlayer;

class MoveBackground : public Behaviour {
 public:
  static constexpr size_t kTilesPerLayer = 2;

  struct Background {
    std::vector<Ref<GameObject>> images;  // the layer's two tiles
    float speed_X = 0;                    // parallax factor
    float distance = 0;                   // the step between the two tiles
    float distanceDestroy = 0;            // how far a tile may lie from the camera before it wraps
    void Fields(FieldSet& f);
  };

  Ref<CameraFollowPlayer> cameraFollowPlayer;  // found on the hub's main camera when the scene starts
  std::vector<Background> backgrounds;
  float moveX = 0;            // the camera's x movement over the last physics step
  float tempX = 0;            // the camera's x at the previous step
  float positionCameraX = 0;  // the camera's x now

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void MoveLayer(const Background& layer);
};

}  // namespace game
