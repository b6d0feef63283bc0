#pragma once
// A particle system that simulates and draws its own particles. Authored:
// duration and looping, emission (a rate per second and timed bursts), the
// start lifetime, speed and size (each a random range), start colour,
// gravity, a start shape (a circle of `shapeRadius`, directions `direction`
// ± `spread` / 2 degrees), size and colour over life (linear from start to
// end multipliers), the simulation space and the sprite (a soft dot when
// none).
//
// In local space live particles move with the object; in world space they
// stay where they were emitted. Switching the space keeps every live particle
// where it is on screen. A negative scale mirrors the emission (and, in local
// space, the particles). Play, Stop and Clear act on child systems too.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class ParticleSimulationSpace { Local = 0, World = 1 };
enum class ParticleStopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };

struct FloatRange {
  float min = 0, max = 0;
  void Fields(FieldSet& f);
};

struct ParticleBurst {
  float time = 0;
  int count = 10;
  void Fields(FieldSet& f);
};

struct SizeOverLifetime {
  float start = 1, end = 1;
  void Fields(FieldSet& f);
};

struct ColorOverLifetime {
  Color start = Color::white(), end = Color::white();
  void Fields(FieldSet& f);
};

struct Particle {
  Vector2 position;  // in the simulation space
  Vector2 velocity;  // units per second, in the simulation space
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color = Color::white();
};

class ParticleSystem : public Renderer {
 public:
  // The most authored data may ask for; above them a few bytes of data
  // would ask for millions of particles a frame.
  static constexpr int kMaxParticles = 100000;
  static constexpr float kMaxRateOverTime = 100000;  // particles per second

  float duration = 1;
  bool looping = false;
  bool playOnAwake = true;
  FloatRange startLifetime{1, 1};
  FloatRange startSpeed{1, 1};
  FloatRange startSize{0.2f, 0.2f};
  Color startColor = Color::white();
  float gravityModifier = 0;  // times 9.81 units per second squared, downward in the world
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  int maxParticles = 1000;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  float shapeRadius = 0;
  float direction = 90;  // degrees, 0 along +x, 90 up
  float spread = 360;    // degrees
  SizeOverLifetime sizeOverLifetime;
  ColorOverLifetime colorOverLifetime;
  Ref<Sprite> sprite;
  bool additive = false;
  uint32_t randomSeed = 0;  // 0: drawn from the game's random source when created

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Draw(RenderContext& context) override;

  // Starts emitting; a system already playing and emitting carries on as it was.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits `count` particles at once.
  void Emit(int count);
  // Advances the simulation by `dt` game seconds (the render system calls it every frame).
  void Simulate(float dt);

  // Playing: emitting, or stopped but with particles still alive.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // A live particle's world position.
  Vector2 WorldPosition(const Particle& p) const;

  // Changes the simulation space, converting the live particles.
  void SetSimulationSpace(ParticleSimulationSpace space);

  // Every live system (the render system steps them).
  static void SimulateAll(float dt);

 private:
  void EmitOne();
  float RandomIn(FloatRange r);
  std::vector<Particle> particles_;
  std::mt19937 rng_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float emitCarry_ = 0;
  size_t nextBurst_ = 0;
};

}  // namespace engine
