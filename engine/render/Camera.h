#pragma once
// An orthographic camera looking along +z. Its view is `orthographicSize`
// world units from the centre to the top edge, as wide as the frame's aspect
// allows; what lies between the near and far clip planes ahead of it (by z)
// is drawn. Cameras draw in ascending `depth`.
//
// Screen points (WorldToScreenPoint, ScreenToWorldPoint) are frame pixels
// with the origin at the bottom-left corner and y upward, z the distance
// ahead of the camera. Frame points (WorldToFramePoint) are the drawing
// API's pixels: origin top-left, y downward.
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {

enum class CameraClearFlags { SolidColor = 0, Nothing = 1 };

class Camera : public Behaviour {
 public:
  float orthographicSize = 5;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = 0;
  int cullingMask = -1;  // bit per object layer

  void Fields(FieldSet& f) override;
  void OnEnable() override;
  void OnDisable() override;

  // The first enabled camera tagged "MainCamera", else the first of `allCameras`.
  static Camera* main();
  // Enabled cameras of active objects, by depth, then creation order.
  static std::vector<Camera*> allCameras();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // Frame pixels per world unit.
  float pixelsPerUnit() const;
  // Half the view's width and height in world units.
  Vector2 halfExtents() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector2 WorldToFramePoint(Vector3 world) const;
  Vector3 FrameToWorldPoint(Vector2 frame) const;  // on the plane z = 0
  // Whether a depth `z` lies between the clip planes.
  bool InClipRange(float z) const;
  bool SeesLayer(int layer) const { return (cullingMask >> layer) & 1; }

 private:
  int registryIndex_ = -1;
};

}  // namespace engine
