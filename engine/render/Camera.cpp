/*
 * Converts points between world, frame and screen space and lists the enabled cameras in drawing
 * order. All conversions work from the camera's position, the frame size and pixelsPerUnit, so
 * each pair must use the same scale to stay inverse. Frame y grows downward and screen y upward,
 * which is why their signs differ.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/data/FieldSet.h"
#include "engine/render/LiveList.h"
#include "engine/render/Graphics.h"

namespace engine {

void Camera::Fields(FieldSet& f) {
  f("orthographicSize", orthographicSize);
  f("nearClipPlane", nearClipPlane);
  f("farClipPlane", farClipPlane);
  f("backgroundColor", backgroundColor);
  f("clearFlags", clearFlags);
  f("depth", depth);
  f("cullingMask", cullingMask);
}

void Camera::OnEnable() { LiveList<Camera>::Of().Add(this, registryIndex_); }

void Camera::OnDisable() { LiveList<Camera>::Of().Remove(registryIndex_); }

std::vector<Camera*> Camera::allCameras() {
  // Sorting works on a local copy, leaving the live list's own order alone. Instance ids break
  // ties, so equal depths still give a fixed order.
  std::vector<Camera*> out = LiveList<Camera>::Of().items();
  std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->GetInstanceID() < b->GetInstanceID();
  });
  return out;
}

Camera* Camera::main() {
  auto all = allCameras();
  // The list is sorted, so among several tagged cameras the lowest depth wins.
  for (Camera* c : all)
    if (c->CompareTag("MainCamera")) return c;
  return all.empty() ? nullptr : all.front();
}

int Camera::pixelWidth() const { return Graphics::Get().width(); }
int Camera::pixelHeight() const { return Graphics::Get().height(); }
float Camera::aspect() const { return pixelHeight() > 0 ? float(pixelWidth()) / float(pixelHeight()) : 1.0f; }

float Camera::pixelsPerUnit() const {
  // Keeps the divisor above zero for a zero or negative size. A height of 600 with size 5 gives 60
  // pixels per unit.
  float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return pixelHeight() / (2 * size);
}

Vector2 Camera::halfExtents() const { return {orthographicSize * aspect(), orthographicSize}; }

Vector2 Camera::WorldToFramePoint(Vector3 world) const {
  Vector3 c = transform()->position();
  float ppu = pixelsPerUnit();
  // At that scale, a point one unit above the camera lands at y 300 - 60 = 240, or 360 in screen
  // space.
  return {pixelWidth() * 0.5f + (world.x - c.x) * ppu, pixelHeight() * 0.5f - (world.y - c.y) * ppu};
}

Vector3 Camera::FrameToWorldPoint(Vector2 frame) const {
  Vector3 c = transform()->position();
  float ppu = pixelsPerUnit();
  return {c.x + (frame.x - pixelWidth() * 0.5f) / ppu, c.y - (frame.y - pixelHeight() * 0.5f) / ppu, 0};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector2 f = WorldToFramePoint(world);
  return {f.x, pixelHeight() - f.y, world.z - transform()->position().z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector3 c = transform()->position();
  float ppu = pixelsPerUnit();
  return {c.x + (screen.x - pixelWidth() * 0.5f) / ppu, c.y + (screen.y - pixelHeight() * 0.5f) / ppu, c.z + screen.z};
}

bool Camera::InClipRange(float z) const {
  float d = z - transform()->position().z;
  // Both ends count: a camera at z -10 with near 0.3 starts at z -9.7.
  return d >= nearClipPlane && d <= farClipPlane;
}

}  // namespace engine
