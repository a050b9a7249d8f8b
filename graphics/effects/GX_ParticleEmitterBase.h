// A particle emitter: a fixed ring of particles released one after another at a set rate from the effect's
// position, moved every frame and drawn as balls, view-aligned streaks, motion-blurred streaks or a ribbon,
// with colour, size and texture coordinates from small functions chosen by index in the emitter's data.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector3DPacked.h"
#include "foundation/support/QOR_String.h"
#include "graphics/effects/GX_EffectBase.h"

#include <cstdint>

struct gxPrimitiveVertex;

class gxxParticleEmitterBase : public gxxEffectBase {
 public:
  // One particle: 32 bytes, consecutive in the emitter's array.
  struct ParticleBase {
    // 0 at release, 1 at the end of its life; drawn while at most 1.0.
    float age;
    mlVector3DPacked position;
    // Units per second.
    mlVector3DPacked velocity;
    // The strip's neighbour flags, or a packed colour for ColorFunction_UsePad.
    std::uint32_t pad;
  };

  using RadiusFunction = float (*)(const gxxParticleEmitterBase& emitter, const ParticleBase& particle);
  using ColorFunction = std::uint32_t (*)(const gxxParticleEmitterBase& emitter, const ParticleBase& particle);
  // Fills the colours and texture coordinates of the quad (or, for a strip, the rib) at `vertices`.
  using VertexFunction = void (*)(gxPrimitiveVertex* vertices, const gxxParticleEmitterBase& emitter,
                                  const ParticleBase& particle);

  enum RenderStyle : int { kRenderBall = 0, kRenderStreak = 1, kRenderMotionBlur = 2, kRenderStrip = 3 };

  static constexpr int kCodeVersion = 2;
  // The age of a slot that was never released or was reset.
  static constexpr float kUnusedAge = 2.0f;
  // Vertices gathered before they go to the device: 16 quads, or 15 ribbon segments.
  static constexpr int kVertexBufferSize = 64;
  static constexpr int kRadiusFunctionCount = 2;
  static constexpr int kColorFunctionCount = 5;
  static constexpr int kVertexFunctionCount = 4;

  // The factories make emitters that join the effect manager's update list.
  explicit gxxParticleEmitterBase(bool addToUpdateList = true);
  // Frees the particles and leaves the update list.
  ~gxxParticleEmitterBase() override;

  // Release state, rates, functions and render style to their defaults; with `addToUpdateList` the emitter
  // joins the manager's update list.
  void Initialise(bool addToUpdateList);

  // Every slot unused; cursor and timer back to 0.
  void Reset() override;
  // Also turns the release velocity; particles in flight stay where they are.
  void TransformCoordinates(const mlTransform& transform) override;
  const qorString& GetEffectType() const override;
  void CloneData(gxxEffectBase& target) const override;
  // Reading replaces the particle array (capacity from the data, every slot unused) and takes the three
  // functions from their tables; a negative or oversized particle count, or a function index outside its
  // table, is fatal.
  void SerialiseData(pkSerialiser& s) override;
  int GetCodeVersion() const override;
  void Render(const mlMatrix3x4& camera) override;
  // Releases what the timer owes (at most one ring's worth), then advances every slot by the time step.
  void Update() override;
  bool RenderInWorldSpace() const override;
  gxBoundingVolume GetBoundingVolume() const override;
  // Starts the particle in `slot` at the emitter (in world space unless the root-level flag is set).
  virtual void Release(int slot);
  // Ages and moves slots `first` to `last` by `dt` seconds.
  virtual void Tick(float dt, int first, int last);

  // Particles already released live on.
  void EnableRelease(bool enable) { m_releaseEnabled = enable; }
  void SetReleaseVelocity(const mlVector3D& velocity) { m_releaseVelocity = velocity; }
  static void SetTimeStep(float timeStep);

  int GetParticleCapacity() const { return m_particleCapacity; }
  int GetParticleCount() const { return m_particleCount; }
  ParticleBase* GetParticles() const { return m_particles; }
  int GetReleaseCursor() const { return m_releaseCursor; }
  float GetReleaseTimer() const { return m_releaseTimer; }
  float GetReleasePeriod() const { return m_releasePeriod; }
  float GetLifeRate() const { return m_lifeRate; }
  const mlVector3D& GetReleaseVelocity() const { return m_releaseVelocity; }
  float GetRadiusDelta() const { return m_radiusDelta; }
  int GetRadiusFunctionIndex() const { return m_radiusFunctionIndex; }
  int GetColorFunctionIndex() const { return m_colorFunctionIndex; }
  int GetVertexFunctionIndex() const { return m_vertexFunctionIndex; }
  bool IsReleaseEnabled() const { return m_releaseEnabled; }
  int GetRenderStyle() const { return m_renderStyle; }
  void SetRenderStyle(int style) { m_renderStyle = style; }
  void SetRadiusDelta(float delta) { m_radiusDelta = delta; }
  void SetUpdateInWorldSpace(bool worldSpace) { m_updateInWorldSpace = worldSpace; }
  // Particles per second and seconds of life, as the data gives them.
  void SetReleaseRate(float rate) { m_releasePeriod = 1.0f / rate; }
  void SetParticleLife(float life) { m_lifeRate = 1.0f / life; }
  // A new ring of `capacity` unused slots (0 or more).
  void SetParticleCapacity(int capacity);
  // The three functions from their tables; an index outside a table is fatal.
  void SetFunctions(int radiusIndex, int colorIndex, int vertexIndex);

  // The shared random sequence of the ballistic spread: seed = seed * 1103515245 + 12345, and the result is
  // bits 16-23 of the new seed less 128, in [-128, 127].
  static int Random();
  static std::uint32_t GetRandomSeed() { return s_randomSeed; }
  static void SetRandomSeed(std::uint32_t seed) { s_randomSeed = seed; }

  // 0xAARRGGBB, each channel times 255 truncated to its low 8 bits.
  static std::uint32_t Pack(float r, float g, float b, float a);

  static float RadiusFunction_Default(const gxxParticleEmitterBase& emitter, const ParticleBase& particle);
  static float RadiusFunction_LinearGrowth(const gxxParticleEmitterBase& emitter, const ParticleBase& particle);
  static std::uint32_t ColorFunction_Default(const gxxParticleEmitterBase& emitter, const ParticleBase& particle);
  static std::uint32_t ColorFunction_FadeToBlack(const gxxParticleEmitterBase& emitter, const ParticleBase& particle);
  static std::uint32_t ColorFunction_Rainbow(const gxxParticleEmitterBase& emitter, const ParticleBase& particle);
  static std::uint32_t ColorFunction_BlackBody(const gxxParticleEmitterBase& emitter, const ParticleBase& particle);
  static std::uint32_t ColorFunction_UsePad(const gxxParticleEmitterBase& emitter, const ParticleBase& particle);
  static void VertexFunction_Default(gxPrimitiveVertex* vertices, const gxxParticleEmitterBase& emitter,
                                     const ParticleBase& particle);
  static void VertexFunction_Spinning(gxPrimitiveVertex* vertices, const gxxParticleEmitterBase& emitter,
                                      const ParticleBase& particle);
  static void VertexFunction_8FramesInU(gxPrimitiveVertex* vertices, const gxxParticleEmitterBase& emitter,
                                        const ParticleBase& particle);
  // Writes one rib (two vertices); the parity of the particle's slot picks the U.
  static void VertexFunction_StripTiling(gxPrimitiveVertex* vertices, const gxxParticleEmitterBase& emitter,
                                         const ParticleBase& particle);

  static const RadiusFunction s_radiusFunctions[kRadiusFunctionCount];
  static const ColorFunction s_colorFunctions[kColorFunctionCount];
  static const VertexFunction s_vertexFunctions[kVertexFunctionCount];

  static const qorString typeName;
  // Links the factory of "Emitter" into programs that start the effect manager.
  static void LinkMe();

 protected:
  // The emitter part of a block, for the ballistic emitter to read before its own.
  bool SerialiseEmitterData(pkSerialiser& s);
  void CloneEmitterData(gxxParticleEmitterBase& target) const;
  // One line of the block: `text`, the value, a line end.
  static void SerialiseLine(pkSerialiser& s, const char* text, float& value);
  static void SerialiseLine(pkSerialiser& s, const char* text, int& value);
  static void SerialiseLine(pkSerialiser& s, const char* text, bool& value);
  // `text`, the three components, ")", a line end.
  static void SerialiseVector(pkSerialiser& s, const char* text, mlVector3D& v);
  // The emitter's life in seconds, for the bounding spheres.
  float GetLife() const { return 1.0f / m_lifeRate; }

  int m_particleCapacity = 0;
  // The slots release and tick use; equal to the capacity.
  int m_particleCount = 0;
  ParticleBase* m_particles = nullptr;
  int m_releaseCursor = 0;
  // Seconds until the next release; released while negative.
  float m_releaseTimer = 0.0f;
  float m_releasePeriod = 1.0f;
  // Age added per second.
  float m_lifeRate = 1.0f;
  mlVector3D m_releaseVelocity = mlVector3D(0.0f, 0.0f, 0.0f);
  float m_radiusDelta = 0.0f;
  RadiusFunction m_radiusFunction = RadiusFunction_Default;
  ColorFunction m_colorFunction = ColorFunction_Default;
  VertexFunction m_vertexFunction = VertexFunction_Default;
  int m_radiusFunctionIndex = 0;
  int m_colorFunctionIndex = 0;
  int m_vertexFunctionIndex = 0;
  bool m_releaseEnabled = true;
  bool m_updateInWorldSpace = true;
  int m_renderStyle = kRenderBall;

 private:
  void RenderBalls();
  void RenderStreaks(const mlMatrix3x4& camera, bool motionBlur);
  void RenderStrip(const mlMatrix3x4& camera);
  // The index of `particle` in the array.
  int SlotOf(const ParticleBase& particle) const { return static_cast<int>(&particle - m_particles); }

  // Four vertices around the particle: p - a - b, p + a - b, p - a + b, p + a + b; drawn per 16 quads.
  static void SubmitQuad(ParticleBase& particle, const mlVector3D& a, const mlVector3D& b);
  // One rib at positions a and b, written twice so that each quad drawn joins a rib with the next.
  static void SubmitStripRib(ParticleBase& particle, const mlVector3D& a, const mlVector3D& b);
  // The quads of the buffer, then an empty buffer.
  static void FlushQuads();
  static void FlushStrip();
  static void DrawVertices(const gxPrimitiveVertex* vertices, int count);
  // The 64-vertex buffer from the scratchpad pool for one draw, and its return.
  static void TakeVertexBuffer();
  static void ReturnVertexBuffer();

  static std::uint32_t s_randomSeed;

  // Shared by every emitter while one of them draws.
  static gxxParticleEmitterBase* currentEmitter;
  static VertexFunction vertexFunction;
  static gxPrimitiveVertex* vertexBuffer;
  static int vertexBufferIndex;
};
