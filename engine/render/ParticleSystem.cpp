/*
 * Emits, moves and draws particles on the CPU. Play starts a run, Simulate advances it by a time
 * step, and Draw scales and tints a sprite for each live particle. Two flags carry the state:
 * emitting_ means new particles are due, playing_ means there is still something to simulate, so a
 * stopped system plays on until its last particle dies. Positions and velocities are stored in the
 * space named by simulationSpace, and are converted when that changes through SetSimulationSpace.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderContext.h"
#include "engine/runtime/Random.h"

namespace engine {

namespace {

// The soft round dot drawn when a system has no sprite.
const Sprite& DefaultDot() {
  static std::unique_ptr<Sprite> dot = [] {
    const int n = 16;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        // Opacity falls from 1 at the centre to 0 at the rim; doubling it below keeps the inner
        // half of the radius solid, so distance 0.75 gets alpha 0.5.
        float a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        img.Set(x, y, Color{1, 1, 1, std::min(1.0f, a * 2)});
      }
    return Sprite::FromImage(std::move(img), {0.5f, 0.5f}, n);
  }();
  return *dot;
}

// A direction or velocity (not a point) from local to world space and back.
Vector2 ToWorldVector(const Transform& t, Vector2 v) { return Vector2(t.TransformPoint(v)) - Vector2(t.TransformPoint({})); }
// Subtracting the transformed origin cancels the translation, leaving just the rotation and scale
// that a velocity needs.
Vector2 ToLocalVector(const Transform& t, Vector2 v) {
  Vector3 o = t.position();
  return Vector2(t.InverseTransformPoint(o + Vector3(v))) - Vector2(t.InverseTransformPoint(o));
}

}  // namespace

void FloatRange::Fields(FieldSet& f) {
  f("min", min);
  f("max", max);
}
void ParticleBurst::Fields(FieldSet& f) {
  f("time", time);
  f("count", count);
}
void SizeOverLifetime::Fields(FieldSet& f) {
  f("start", start);
  f("end", end);
}
void ColorOverLifetime::Fields(FieldSet& f) {
  f("start", start);
  f("end", end);
}

void ParticleSystem::Fields(FieldSet& f) {
  Renderer::Fields(f);
  f("duration", duration);
  f("looping", looping);
  f("playOnAwake", playOnAwake);
  f("startLifetime", startLifetime);
  f("startSpeed", startSpeed);
  f("startSize", startSize);
  f("startColor", startColor);
  f("gravityModifier", gravityModifier);
  f("simulationSpace", simulationSpace);
  f("maxParticles", maxParticles);
  f("rateOverTime", rateOverTime);
  f("bursts", bursts);
  f("shapeRadius", shapeRadius);
  f("direction", direction);
  f("spread", spread);
  f("sizeOverLifetime", sizeOverLifetime);
  f("colorOverLifetime", colorOverLifetime);
  f("sprite", sprite);
  f("additive", additive);
  f("randomSeed", randomSeed);
}

void ParticleSystem::OnLoaded(LoadContext& ctx) {
  Renderer::OnLoaded(ctx);
  const std::string most = std::to_string(kMaxParticles);
  if (maxParticles < 0 || maxParticles > kMaxParticles) ctx.Error("maxParticles", "must be 0 to " + most);
  // Written as a negated range test so that NaN, which fails each comparison, is reported as well.
  if (!(rateOverTime >= 0 && rateOverTime <= kMaxRateOverTime))
    ctx.Error("rateOverTime", "must be 0 to " + std::to_string(static_cast<int>(kMaxRateOverTime)) + " per second");
  for (size_t i = 0; i < bursts.size(); ++i)
    if (bursts[i].count < 0 || bursts[i].count > kMaxParticles)
      ctx.Error("bursts[" + std::to_string(i) + "].count", "must be 0 to " + most);
}

void ParticleSystem::Awake() {
  // A nonzero seed repeats the same random sequence; 0 takes a fresh seed from the shared engine.
  rng_.seed(randomSeed != 0 ? randomSeed : static_cast<uint32_t>(Random::Engine()()));
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  // A hidden system loses its particles, and shows again only when played.
  particles_.clear();
  playing_ = emitting_ = false;
}

void ParticleSystem::Play(bool withChildren) {
  if (withChildren) {
    // Passing false makes each system handle only itself instead of walking its own children
    // again.
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>()) p->Play(false);
    return;
  }
  if (playing_ && emitting_) return;  // already running: it carries on
  // A system that was stopped but still has live particles keeps them when it is played again.
  if (!playing_) particles_.clear();
  playing_ = emitting_ = true;
  time_ = 0;
  emitCarry_ = 0;
  nextBurst_ = 0;
  // Simulate walks the bursts with an index that only moves forward until the loop restarts, so
  // they must be in time order. Bursts with equal times keep their listed order.
  std::stable_sort(bursts.begin(), bursts.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  if (withChildren) {
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>()) p->Stop(false, behavior);
    return;
  }
  emitting_ = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
  // With particles left, playing_ stays true so that Simulate can age them; it clears the flag
  // after the last one dies.
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear(bool withChildren) {
  if (withChildren) {
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>()) p->Clear(false);
    return;
  }
  particles_.clear();
  if (!emitting_) playing_ = false;
}

float ParticleSystem::RandomIn(FloatRange r) {
  if (r.max <= r.min) return r.min;
  return std::uniform_real_distribution<float>(r.min, r.max)(rng_);
}

void ParticleSystem::Emit(int count) {
  // A full system makes this zero or negative, and the loop then emits nothing.
  count = std::min(count, maxParticles - particleCount());
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  std::uniform_real_distribution<float> unit(0, 1);
  // The spread is centred on the direction: 90 degrees with a spread of 30 gives angles from 75 to
  // 105. The order of the random draws in this method matters, since changing it alters what a
  // fixed seed shows.
  float angle = (direction + (unit(rng_) - 0.5f) * spread) * Mathf::Deg2Rad;
  // The square root spreads points evenly over the disc's area: a draw of 0.25 lands at half the
  // radius, which encloses a quarter of the area.
  float r = shapeRadius * std::sqrt(unit(rng_));
  float theta = unit(rng_) * 2 * Mathf::PI;
  Particle p;
  p.position = {r * std::cos(theta), r * std::sin(theta)};
  p.velocity = Vector2{std::cos(angle), std::sin(angle)} * RandomIn(startSpeed);
  // The floor keeps Draw's division of age by lifetime away from zero.
  p.lifetime = std::max(RandomIn(startLifetime), 1e-4f);
  p.size = RandomIn(startSize);
  p.color = startColor;
  if (simulationSpace == ParticleSimulationSpace::World) {
    // Emitted through the object's transform: a negative scale mirrors the emission.
    const Transform& t = *transform();
    p.velocity = ToWorldVector(t, p.velocity);
    p.position = t.TransformPoint(p.position);
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (!playing_ || dt <= 0) return;
  // Gravity pulls down in the world, whatever the space.
  Vector2 gravity{0, -9.81f * gravityModifier};
  if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0)
    gravity = ToLocalVector(*transform(), gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Dead particles go before emission so that their places count as free under maxParticles. New
  // ones are added afterwards and start at age 0, unmoved in this step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    // The quality level thins every emission alike.
    const float emission = QualitySettings::Current().particleEmission;
    // time_ has not advanced yet, so a burst at time 0 fires in the first step. Counts are rounded
    // after thinning: 10 at an emission of 0.25 is 2.5, which gives 3.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_)
      Emit(static_cast<int>(std::lround(static_cast<float>(bursts[nextBurst_++].count) * emission)));
    // At most what there is room for, so any rate set in play converts to an int.
    const float room = static_cast<float>(std::max(0, maxParticles - particleCount()));
    // Fractions carry over between steps: a rate of 10 with steps of 0.016 s adds 0.16 each time,
    // so the seventh step reaches 1.12, emits one and keeps 0.12.
    emitCarry_ += rateOverTime * emission * dt;
    emitCarry_ = emitCarry_ >= 0 ? std::min(emitCarry_, room) : 0;  // NaN too
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    time_ += dt;
    if (time_ >= duration) {
      if (looping && duration > 0) {
        // The overshoot is kept so that loops do not drift: 5.01 with a duration of 5 restarts at
        // 0.01. A duration of 0 must not get here, as fmod would return NaN.
        time_ = std::fmod(time_, duration);
        nextBurst_ = 0;
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

Vector2 ParticleSystem::WorldPosition(const Particle& p) const {
  // Local particles go through the transform at each call, so they follow the object as it moves.
  return simulationSpace == ParticleSimulationSpace::World ? p.position : Vector2(transform()->TransformPoint(p.position));
}

void ParticleSystem::SetSimulationSpace(ParticleSimulationSpace space) {
  if (space == simulationSpace) return;
  const Transform& t = *transform();
  // Live particles are converted with the current transform, so they stay where they are in the
  // world when the space changes.
  for (Particle& p : particles_) {
    if (space == ParticleSimulationSpace::World) {
      p.velocity = ToWorldVector(t, p.velocity);
      p.position = t.TransformPoint(p.position);
    } else {
      p.velocity = ToLocalVector(t, p.velocity);
      p.position = t.InverseTransformPoint(p.position);
    }
  }
  simulationSpace = space;
}

void ParticleSystem::SimulateAll(float dt) {
  // Collect first: a system is free to change the renderer list meanwhile.
  std::vector<ParticleSystem*> systems;
  for (Renderer* r : Renderer::All())
    if (auto* p = dynamic_cast<ParticleSystem*>(r)) systems.push_back(p);
  for (ParticleSystem* p : systems) p->Simulate(dt);
}

void ParticleSystem::Draw(RenderContext& context) {
  if (particles_.empty()) return;
  const Sprite& s = sprite ? *sprite : DefaultDot();
  // A sprite of no height counts as 1 unit high, which keeps the division below valid.
  const float spriteHeight = s.size().y > 0 ? s.size().y : 1;
  const BlendMode blend = additive ? BlendMode::Additive : BlendMode::Alpha;
  for (const Particle& p : particles_) {
    // Simulate removes a particle once its age reaches its lifetime, so t stays below 1 for those
    // it leaves.
    float t = p.age / p.lifetime;
    float size = p.size * Mathf::Lerp(sizeOverLifetime.start, sizeOverLifetime.end, t);
    Color c = p.color * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, t);
    // A particle's size is its height in world units: size 0.5 with a sprite 2 units high gives a
    // scale of 0.25, used on both axes to keep the sprite's proportions.
    float k = size / spriteHeight;
    context.DrawSprite(s, WorldPosition(p), 0, {k, k}, c, material.get(), blend);
  }
}

}  // namespace engine
