/*
 * Keeps the enabled virtual cameras in a shared live list, picks the one to follow, and computes
 * its shake. OnEnable and OnDisable keep the list current, and Active scans it afresh on each
 * call.
 */
#include "engine/render/VirtualCamera.h"

#include <cmath>

#include "engine/data/FieldSet.h"
#include "engine/render/LiveList.h"

namespace engine {

namespace {
uint64_t enableCounter = 0;


// Hashes a lattice point to a repeatable value: the low 24 bits divided by 2^23 span 0 to just
// under 2, then shift down by 1.
float Lattice(int i, uint32_t seed, uint32_t axis) {
  uint32_t h = uint32_t(i) * 0x9e3779b1u ^ seed * 0x85ebca6bu ^ axis * 0xc2b2ae35u;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  return (h & 0xffffff) / 8388608.0f - 1.0f;  // [-1, 1)
}

// Smooth 1D value noise in [-1, 1].
float Noise1(double t, uint32_t seed, uint32_t axis) {
  double f = std::floor(t);
  int i = static_cast<int>(f);
  float u = static_cast<float>(t - f);
  // The easing curve is flat at both ends, so neighbouring segments join without a kink; 0.25
  // becomes 0.15625.
  u = u * u * (3 - 2 * u);
  float a = Lattice(i, seed, axis), b = Lattice(i + 1, seed, axis);
  return a + (b - a) * u;
}
}  // namespace

void CameraNoise::Fields(FieldSet& f) {
  f("amplitudeGain", amplitudeGain);
  f("frequencyGain", frequencyGain);
  f("seed", seed);
}

void VirtualCamera::Fields(FieldSet& f) {
  f("priority", priority);
  f("orthographicSize", orthographicSize);
  f("noise", noise);
}

void VirtualCamera::OnEnable() {
  // A fresh serial on each enabling lets the latest camera win a tie in Active.
  enabledSerial_ = ++enableCounter;
  LiveList<VirtualCamera>::Of().Add(this, registryIndex_);
}

void VirtualCamera::OnDisable() { LiveList<VirtualCamera>::Of().Remove(registryIndex_); }

VirtualCamera* VirtualCamera::Active() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : LiveList<VirtualCamera>::Of().items()) {
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->enabledSerial_ > best->enabledSerial_))
      best = v;
  }
  return best;
}

Vector2 VirtualCamera::NoiseOffset(double t) const {
  if (noise.amplitudeGain == 0) return {};
  double ft = t * noise.frequencyGain;
  // Each axis has its own lattice, and the half-step shift keeps both from flattening out at the
  // same moment.
  return Vector2{Noise1(ft, noise.seed, 1), Noise1(ft + 0.5, noise.seed, 2)} * noise.amplitudeGain;
}

}  // namespace engine
