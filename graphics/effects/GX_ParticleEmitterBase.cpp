/*
 * Simulates a ring of particles and draws them as sprites, streaks or a ribbon. Update works off
 * the releases that have fallen due, starting each particle with Release and bringing it forward
 * with Tick, then ticks the whole ring. Render picks a path by style; streaks and ribbons collect
 * vertices in a shared buffer that is flushed when full and at the end. Colour, radius and texture
 * mapping come from functions chosen by index. The drawing state is static, so only one emitter
 * can be drawing at a time.
 */
#include "graphics/effects/GX_ParticleEmitterBase.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_ScratchPad.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_MicrocodePrimitive.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/effects/GX_EffectFactory.h"
#include "graphics/effects/GX_EffectManager.h"
#include "graphics/scene/GX_Serialise.h"

#include <cmath>
#include <cstdio>

namespace {

// The emitter block's texts, in the order they are written.
constexpr const char* kParticleCountText = "Particle count: ";
constexpr const char* kReleaseRateText = "Release rate: ";
constexpr const char* kParticleLifeText = "Particle life: ";
constexpr const char* kReleaseVelocityText = "Release velocity: (";
constexpr const char* kRadiusDeltaText = "Radius delta: ";
constexpr const char* kReleaseEnabledText = "Release enabled: ";
constexpr const char* kUpdateInWorldSpaceText = "Update in world space: ";
constexpr const char* kRenderStyleLabel = "RenderStyle:";
constexpr const char* kRadiusFunctionLabel = "RadiusFunction:";
constexpr const char* kColorFunctionLabel = "ColorFunction:";
constexpr const char* kVertexFunctionLabel = "VertexFunction:";
constexpr const char* kEmitterCloseText = ")";

constexpr const char* kEmitterClassLevel = "gxxParticleEmitterBase";

// The random sequence of the ballistic spread.
constexpr std::uint32_t kRandomMultiplier = 1103515245u;
constexpr std::uint32_t kRandomIncrement = 12345u;
// Shifts a random byte from 0..255 to -128..127.
constexpr int kRandomCentre = 128;

// The spinning texture vector: its start, and the angle of the mirror step (one radian).
constexpr float kSpinStartX = 0.0f;
constexpr float kSpinStartY = 0.5f;
constexpr float kSpinStepRadians = 1.0f;

// Eight animation frames side by side in U.
constexpr float kFramesInU = 8.0f;
constexpr float kFrameWidth = 0.125f;

// Strip texture U by rib: inside a ribbon (both neighbours alive) and at its ends, odd and even slots.
constexpr std::uint32_t kStripInside = 3;
constexpr float kStripInsideOddU = 2.0f / 3.0f;
constexpr float kStripInsideEvenU = 1.0f / 3.0f;
constexpr float kStripEndOddU = 0.0f;
constexpr float kStripEndEvenU = 1.0f;

// Strip neighbour flags.
constexpr std::uint32_t kNextAlive = 1;
// Both flags together make 3, the kStripInside that VertexFunction_StripTiling compares with, so
// these three constants must change together.
constexpr std::uint32_t kPreviousAlive = 2;

// Below this the streak has no sideways length of its own.
constexpr float kShortestStreak = 0.001f;

// A ring larger than the console's 32 MB of main memory can only come from bad data (it would also
// overflow a 32-bit array size long before that).
constexpr int kLargestParticleCount = static_cast<int>((32u << 20) / sizeof(gxxParticleEmitterBase::ParticleBase));

// Used only before the memory manager has made the scratchpad pool, or when the pool is full.
gxPrimitiveVertex s_mainMemoryVertexBuffer[gxxParticleEmitterBase::kVertexBufferSize];

// Shared by the emitters that use VertexFunction_Spinning and advanced once per particle drawn, so
// a particle's texture angle depends on how many were drawn before it.
mlVector2D s_spin;
bool s_spinStarted = false;

mlVector3D Load(const mlVector3DPacked& v) {
  return mlVector3D(v.x, v.y, v.z);
}

void Store(mlVector3DPacked& out, const mlVector3D& v) {
  out.x = v.x;
  out.y = v.y;
  out.z = v.z;
}

void SetVertexUV(gxPrimitiveVertex& vertex, std::uint32_t colour, float u, float v) {
  vertex.colour = colour;
  vertex.u = u;
  vertex.v = v;
}

void SetVertexPosition(gxPrimitiveVertex& vertex, const mlVector3D& p) {
  vertex.x = p.x;
  vertex.y = p.y;
  vertex.z = p.z;
}

// Stops loading with the block's type, the field and its value. The reported offset is the place
// reached when the check ran, after the whole emitter block was read, not the place of the bad
// field.
[[noreturn]] void BadEmitterData(pkSerialiser& s, const qorString& block, const char* what, int value) {
  char check[160];
  std::snprintf(check, sizeof check, "%s block: %s %d", block.c_str(), what, value);
  qorFatalBadData(s.FileName().c_str(), s.Tell(), check);
}

class gxxParticleEmitterBaseFactory : public gxxEffectFactoryTemplate<gxxParticleEmitterBase> {};
gxxParticleEmitterBaseFactory s_emitterFactory;

}  // namespace

const qorString gxxParticleEmitterBase::typeName = "Emitter";

void gxxParticleEmitterBase::LinkMe() {}

// An entry's position in these three tables is the index that SerialiseEmitterData stores, so
// reordering entries changes how existing data looks. Entry 0 must stay the default, because
// Initialise pairs index 0 with the default functions.
const gxxParticleEmitterBase::RadiusFunction gxxParticleEmitterBase::s_radiusFunctions[kRadiusFunctionCount] = {
    RadiusFunction_Default, RadiusFunction_LinearGrowth};
const gxxParticleEmitterBase::ColorFunction gxxParticleEmitterBase::s_colorFunctions[kColorFunctionCount] = {
    ColorFunction_Default, ColorFunction_FadeToBlack, ColorFunction_Rainbow, ColorFunction_BlackBody,
    ColorFunction_UsePad};
const gxxParticleEmitterBase::VertexFunction gxxParticleEmitterBase::s_vertexFunctions[kVertexFunctionCount] = {
    VertexFunction_Default, VertexFunction_Spinning, VertexFunction_8FramesInU, VertexFunction_StripTiling};

// One sequence for all emitters, so the draws an emitter gets depend on what the others took
// before it. From seed 0 the first two draws are -128 and 92.
std::uint32_t gxxParticleEmitterBase::s_randomSeed = 0;
// Render sets this and vertexFunction for the emitter being drawn; the static Submit functions
// reach the emitter through them.
gxxParticleEmitterBase* gxxParticleEmitterBase::currentEmitter = nullptr;
gxxParticleEmitterBase::VertexFunction gxxParticleEmitterBase::vertexFunction = nullptr;
gxPrimitiveVertex* gxxParticleEmitterBase::vertexBuffer = nullptr;
// Counts vertices, not quads; it is a multiple of four between submits.
int gxxParticleEmitterBase::vertexBufferIndex = 0;

gxxParticleEmitterBase::gxxParticleEmitterBase(bool addToUpdateList) {
  Initialise(addToUpdateList);
  m_particleCapacity = 0;
  m_particleCount = 0;
  // SetParticleCapacity and the destructor delete this pointer, so it must be null until a ring
  // exists.
  m_particles = nullptr;
}

gxxParticleEmitterBase::~gxxParticleEmitterBase() {
  delete[] m_particles;
  m_particles = nullptr;
  // Runs even if the constructor was told not to add the emitter to the list.
  gxxEffectManager::RemoveFromUpdateList(this);
}

// Defaults are one release per second and a life of one second. The particle array is not touched,
// so this is no substitute for Reset.
void gxxParticleEmitterBase::Initialise(bool addToUpdateList) {
  m_releaseCursor = 0;
  m_releaseTimer = 0.0f;
  m_releasePeriod = 1.0f;
  m_lifeRate = 1.0f;
  m_releaseEnabled = true;
  m_updateInWorldSpace = true;
  m_radiusDelta = 0.0f;
  m_renderStyle = kRenderBall;
  m_radiusFunction = RadiusFunction_Default;
  m_colorFunction = ColorFunction_Default;
  m_vertexFunction = VertexFunction_Default;
  m_radiusFunctionIndex = 0;
  m_colorFunctionIndex = 0;
  m_vertexFunctionIndex = 0;
  if (addToUpdateList) gxxEffectManager::AddToUpdateList(this);
}

// Update advances the simulation by this step, and RenderStreaks multiplies velocity by it to get
// a streak's length.
void gxxParticleEmitterBase::SetTimeStep(float timeStep) {
  s_timeStep = timeStep;
}

// Marks the slots unused without freeing them. With the timer at zero, the next Update that has
// releases enabled and a positive step releases a particle at once.
void gxxParticleEmitterBase::Reset() {
  for (int i = 0; i < m_particleCapacity; ++i) m_particles[i].age = kUnusedAge;
  m_releaseCursor = 0;
  m_releaseTimer = 0.0f;
}

void gxxParticleEmitterBase::TransformCoordinates(const mlTransform& transform) {
  gxxEffectBase::TransformCoordinates(transform);
  // Affects future releases only; velocities already copied into particles are left alone here.
  m_releaseVelocity = transform.TransformVector(m_releaseVelocity);
}

const qorString& gxxParticleEmitterBase::GetEffectType() const {
  return typeName;
}

int gxxParticleEmitterBase::GetCodeVersion() const {
  return kCodeVersion;
}

bool gxxParticleEmitterBase::RenderInWorldSpace() const {
  return m_updateInWorldSpace;
}

// Replaces the ring, so live particles are lost even when the size stays the same. Zero or less
// leaves a null array with count 0, which Update and Render both accept.
void gxxParticleEmitterBase::SetParticleCapacity(int capacity) {
  delete[] m_particles;
  m_particles = capacity > 0 ? new ParticleBase[static_cast<unsigned>(capacity)] : nullptr;
  m_particleCapacity = capacity > 0 ? capacity : 0;
  m_particleCount = m_particleCapacity;
  Reset();
}

// The indices are what gets saved and the pointers are what gets called, so each pair is set
// together here. The range check comes first because an index outside its table would read a stray
// pointer.
void gxxParticleEmitterBase::SetFunctions(int radiusIndex, int colorIndex, int vertexIndex) {
  if (radiusIndex < 0 || radiusIndex >= kRadiusFunctionCount || colorIndex < 0 || colorIndex >= kColorFunctionCount ||
      vertexIndex < 0 || vertexIndex >= kVertexFunctionCount) {
    qorFatalErrorMinimal();
  }
  m_radiusFunctionIndex = radiusIndex;
  m_colorFunctionIndex = colorIndex;
  m_vertexFunctionIndex = vertexIndex;
  m_radiusFunction = s_radiusFunctions[radiusIndex];
  m_colorFunction = s_colorFunctions[colorIndex];
  m_vertexFunction = s_vertexFunctions[vertexIndex];
}

namespace {

// The same calls serve reading and writing, so the order in which lines are serialised is the data
// format.
template <typename T>
void SerialiseTextAndValue(pkSerialiser& s, const char* text, T& value) {
  s.TextFormatting(text);
  s.Serialise(value);
  s.TextNewLine();
}

}  // namespace

void gxxParticleEmitterBase::SerialiseLine(pkSerialiser& s, const char* text, float& value) {
  SerialiseTextAndValue(s, text, value);
}

void gxxParticleEmitterBase::SerialiseLine(pkSerialiser& s, const char* text, int& value) {
  SerialiseTextAndValue(s, text, value);
}

void gxxParticleEmitterBase::SerialiseLine(pkSerialiser& s, const char* text, bool& value) {
  SerialiseTextAndValue(s, text, value);
}

// The text passed in must contain the opening bracket, since only the closing one is added here.
void gxxParticleEmitterBase::SerialiseVector(pkSerialiser& s, const char* text, mlVector3D& v) {
  s.TextFormatting(text);
  s.Serialise(v.x);
  s.Serialise(v.y);
  s.Serialise(v.z);
  s.TextFormatting(kEmitterCloseText);
  s.TextNewLine();
}

void gxxParticleEmitterBase::SerialiseData(pkSerialiser& s) {
  gxxEffectBase::SerialiseData(s);
  SerialiseEmitterData(s);
}

// Reads or writes the emitter's own block. Data holds releases per second and life in seconds
// while the members hold their reciprocals: rate 4 becomes period 0.25, and life 2 becomes life
// rate 0.5. Returns false, with nothing changed, if the class version call fails.
bool gxxParticleEmitterBase::SerialiseEmitterData(pkSerialiser& s) {
  if (!SerialiseClassVersion(s, kEmitterClassLevel)) return false;
  int capacity = m_particleCapacity;
  float rate = 1.0f / m_releasePeriod;
  float life = 1.0f / m_lifeRate;
  SerialiseLine(s, kParticleCountText, capacity);
  SerialiseLine(s, kReleaseRateText, rate);
  SerialiseLine(s, kParticleLifeText, life);
  SerialiseVector(s, kReleaseVelocityText, m_releaseVelocity);
  SerialiseLine(s, kRadiusDeltaText, m_radiusDelta);
  SerialiseLine(s, kReleaseEnabledText, m_releaseEnabled);
  SerialiseLine(s, kUpdateInWorldSpaceText, m_updateInWorldSpace);
  // Read into locals so that an unchecked index never reaches the members; SetFunctions stores
  // them after the range checks below.
  int radiusIndex = m_radiusFunctionIndex;
  int colorIndex = m_colorFunctionIndex;
  int vertexIndex = m_vertexFunctionIndex;
  // Goes straight into its member without a check here, because Render ignores a style outside its
  // range.
  gxSerialise(s, m_renderStyle, kRenderStyleLabel);
  gxSerialise(s, radiusIndex, kRadiusFunctionLabel);
  gxSerialise(s, colorIndex, kColorFunctionLabel);
  gxSerialise(s, vertexIndex, kVertexFunctionLabel);
  // On writing this merely turns the local values back into the members they came from.
  m_releasePeriod = 1.0f / rate;
  m_lifeRate = 1.0f / life;
  if (!s.Input()) return true;

  // Each index selects a function pointer: one outside its table would call anywhere.
  const qorString& block = GetEffectType();
  if (radiusIndex < 0 || radiusIndex >= kRadiusFunctionCount) BadEmitterData(s, block, "RadiusFunction", radiusIndex);
  if (colorIndex < 0 || colorIndex >= kColorFunctionCount) BadEmitterData(s, block, "ColorFunction", colorIndex);
  if (vertexIndex < 0 || vertexIndex >= kVertexFunctionCount) BadEmitterData(s, block, "VertexFunction", vertexIndex);
  if (capacity < 0 || capacity > kLargestParticleCount) BadEmitterData(s, block, "Particle count", capacity);
  // Allocation waits until the count has passed its check, and the new ring starts with all slots
  // unused.
  SetParticleCapacity(capacity);
  SetFunctions(radiusIndex, colorIndex, vertexIndex);
  return true;
}

void gxxParticleEmitterBase::CloneData(gxxEffectBase& target) const {
  CloneEmitterData(static_cast<gxxParticleEmitterBase&>(target));
}

// Gives the target its own copy of the ring, with live particles, cursor and timer, so it
// continues from the same moment. The target must be a different emitter: its array is deleted
// before this one is copied.
void gxxParticleEmitterBase::CloneEmitterData(gxxParticleEmitterBase& target) const {
  gxxEffectBase::CloneData(target);
  target.m_releaseEnabled = m_releaseEnabled;
  target.m_updateInWorldSpace = m_updateInWorldSpace;
  delete[] target.m_particles;
  target.m_particleCapacity = m_particleCapacity;
  target.m_particleCount = m_particleCount;
  target.m_particles = m_particleCapacity > 0 ? new ParticleBase[static_cast<unsigned>(m_particleCapacity)] : nullptr;
  for (int i = 0; i < m_particleCapacity; ++i) target.m_particles[i] = m_particles[i];
  target.m_renderStyle = m_renderStyle;
  target.m_releaseCursor = m_releaseCursor;
  target.m_releaseTimer = m_releaseTimer;
  target.m_releasePeriod = m_releasePeriod;
  target.m_lifeRate = m_lifeRate;
  target.m_releaseVelocity = m_releaseVelocity;
  target.m_radiusDelta = m_radiusDelta;
  target.m_radiusFunction = m_radiusFunction;
  target.m_colorFunction = m_colorFunction;
  target.m_vertexFunction = m_vertexFunction;
  target.m_radiusFunctionIndex = m_radiusFunctionIndex;
  target.m_colorFunctionIndex = m_colorFunctionIndex;
  target.m_vertexFunctionIndex = m_vertexFunctionIndex;
}

// Encloses the straight path of a particle: the centre is halfway along it and the radius is half
// its length plus the radius delta. Speed 4, life 2 and delta 1 put the centre 4 units ahead with
// radius 5.
gxBoundingVolume gxxParticleEmitterBase::GetBoundingVolume() const {
  const float life = GetLife();
  return gxBoundingVolume(m_position + (0.5f * life) * m_releaseVelocity,
                          m_radiusDelta + 0.5f * life * m_releaseVelocity.Magnitude());
}

void gxxParticleEmitterBase::Update() {
  const float dt = s_timeStep;
  if (m_releaseEnabled) m_releaseTimer -= dt;
  const int count = m_particleCount;
  // A negative period (a negative rate) would never pay the timer back: such an emitter releases nothing.
  if (count > 0 && m_releasePeriod > 0.0f && m_releaseTimer < 0.0f) {
    // Releases beyond one ring would only overwrite the same slots: keep the last `count` of them, at the
    // moments they were due.
    const double period = m_releasePeriod;
    const double owed = -static_cast<double>(m_releaseTimer);
    // With 4 slots, period 1 and 10.5 seconds owed, the remainder is 0.5 and the timer becomes
    // -3.5, so the four releases are those due 3.5, 2.5, 1.5 and 0.5 seconds ago.
    if (owed / period > count) {
      double part = std::fmod(owed, period);
      // An exact multiple leaves remainder zero, but its latest release was due a full period ago:
      // 10 seconds owed gives 4, 3, 2 and 1.
      if (!(part > 0.0)) part = period;
      m_releaseTimer = static_cast<float>(-(part + (count - 1) * period));
    }
    // The second condition keeps float rounding in the timer from causing a release beyond the
    // ring size.
    for (int released = 0; m_releaseTimer < 0.0f && released < count; ++released) {
      // The cursor points at the slot filled longest ago, which is reused even if its particle is
      // still alive.
      Release(m_releaseCursor);
      // Both calls are virtual, so a derived emitter's forces also act over this catch-up time.
      // The timer must be read before the period is added to it.
      Tick(-m_releaseTimer, m_releaseCursor, m_releaseCursor);
      if (++m_releaseCursor >= count) m_releaseCursor = 0;
      m_releaseTimer += m_releasePeriod;
    }
  }
  // Dead slots are ticked too, which only raises their age further. An empty ring gives the range
  // 0 to -1, so the loop does not run.
  Tick(dt, 0, count - 1);
}

void gxxParticleEmitterBase::Release(int slot) {
  ParticleBase& particle = m_particles[slot];
  particle.age = 0.0f;
  // At root level the emitter's own position and velocity are used as they stand; otherwise both
  // go through the local-to-world transform, the velocity as a vector rather than a point.
  if (s_isRootLevel) {
    Store(particle.position, m_position);
    Store(particle.velocity, m_releaseVelocity);
  } else {
    const mlTransform& localToWorld = GetLocalToWorld();
    Store(particle.position, localToWorld.TransformPoint(m_position));
    Store(particle.velocity, localToWorld.TransformVector(m_releaseVelocity));
  }
}

// Both ends of the slot range are included. Age is a fraction of life, 0 at release and 1 at the
// end: life 2 gives a rate of 0.5, so a step of 0.1 adds 0.05.
void gxxParticleEmitterBase::Tick(float dt, int first, int last) {
  for (int i = first; i <= last; ++i) {
    ParticleBase& particle = m_particles[i];
    particle.age += m_lifeRate * dt;
    Store(particle.position, Load(particle.position) + Load(particle.velocity) * dt);
  }
}

int gxxParticleEmitterBase::Random() {
  // Unsigned arithmetic wraps, which the generator relies on. The result is taken from bits 16 to
  // 23 because the low bits of such a sequence repeat after few steps.
  s_randomSeed = s_randomSeed * kRandomMultiplier + kRandomIncrement;
  return static_cast<int>((s_randomSeed >> 16) & 0xFFu) - kRandomCentre;
}

std::uint32_t gxxParticleEmitterBase::Pack(float r, float g, float b, float a) {
  return gxImmediate_PackColour(gxColor(r, g, b, a));
}

// Radius and colour functions.

float gxxParticleEmitterBase::RadiusFunction_Default(const gxxParticleEmitterBase& emitter, const ParticleBase&) {
  return emitter.m_radius;
}

float gxxParticleEmitterBase::RadiusFunction_LinearGrowth(const gxxParticleEmitterBase& emitter,
                                                          const ParticleBase& particle) {
  // The delta is the growth over a whole life: radius 1 and delta 2 give 2 at age 0.5 and 3 at the
  // end.
  return emitter.m_radius + particle.age * emitter.m_radiusDelta;
}

std::uint32_t gxxParticleEmitterBase::ColorFunction_Default(const gxxParticleEmitterBase& emitter,
                                                            const ParticleBase&) {
  const gxColor& c = emitter.m_color;
  return Pack(c.r, c.g, c.b, c.a);
}

std::uint32_t gxxParticleEmitterBase::ColorFunction_FadeToBlack(const gxxParticleEmitterBase& emitter,
                                                                const ParticleBase& particle) {
  const gxColor& c = emitter.m_color;
  // Alpha fades along with the colour: at age 0.25 all four components are at 75 percent. Ages
  // above 1 would turn negative, but the render loops skip them.
  const float k = 1.0f - particle.age;
  return Pack(c.r * k, c.g * k, c.b * k, c.a * k);
}

std::uint32_t gxxParticleEmitterBase::ColorFunction_Rainbow(const gxxParticleEmitterBase& emitter,
                                                            const ParticleBase& particle) {
  // Life is split into six equal ramps, from red through yellow, green, cyan, blue and magenta
  // back to red. Age 0.25 gives h = 1.5, so red is 0.5, green 1 and blue 0. Only alpha comes from
  // the emitter.
  const float h = 6.0f * particle.age;
  float r = 0.0f, g = 0.0f, b = 0.0f;
  if (h < 1.0f) {
    r = 1.0f;
    g = h;
  } else if (h < 2.0f) {
    r = 2.0f - h;
    g = 1.0f;
  } else if (h < 3.0f) {
    g = 1.0f;
    b = h - 2.0f;
  } else if (h < 4.0f) {
    g = 4.0f - h;
    b = 1.0f;
  } else if (h < 5.0f) {
    r = h - 4.0f;
    b = 1.0f;
  } else {
    r = 1.0f;
    b = 6.0f - h;
  }
  return Pack(r, g, b, emitter.m_color.a);
}

std::uint32_t gxxParticleEmitterBase::ColorFunction_BlackBody(const gxxParticleEmitterBase&,
                                                              const ParticleBase& particle) {
  // Green and blue lag behind red, so the colour goes from black through reddish tones to white:
  // age 0.5 gives 0.5, 0.25, 0.125. The emitter's colour and alpha are ignored.
  const float t = particle.age;
  return Pack(t, t * t, t * t * t, 1.0f);
}

std::uint32_t gxxParticleEmitterBase::ColorFunction_UsePad(const gxxParticleEmitterBase&,
                                                           const ParticleBase& particle) {
  // The pad must already hold a packed colour. RenderStrip writes its neighbour flags into the
  // same field, so this function belongs with balls and streaks.
  return particle.pad;
}

// Vertex functions.

void gxxParticleEmitterBase::VertexFunction_Default(gxPrimitiveVertex* vertices, const gxxParticleEmitterBase& emitter,
                                                    const ParticleBase& particle) {
  // The corner order matches SubmitQuad: U grows along its first axis and V along its second.
  const std::uint32_t c = emitter.m_colorFunction(emitter, particle);
  SetVertexUV(vertices[0], c, 0.0f, 0.0f);
  SetVertexUV(vertices[1], c, 1.0f, 0.0f);
  SetVertexUV(vertices[2], c, 0.0f, 1.0f);
  SetVertexUV(vertices[3], c, 1.0f, 1.0f);
}

void gxxParticleEmitterBase::VertexFunction_Spinning(gxPrimitiveVertex* vertices, const gxxParticleEmitterBase& emitter,
                                                     const ParticleBase& particle) {
  const std::uint32_t c = emitter.m_colorFunction(emitter, particle);
  if (!s_spinStarted) {
    s_spin = mlVector2D(kSpinStartX, kSpinStartY);
    s_spinStarted = true;
  }
  // The step is a mirror, not a rotation, so doing it twice restores the vector: it alternates
  // between (0, 0.5) and about (0.42, -0.27).
  const float angle = mlAngleNormalise(kSpinStepRadians);
  const float cosine = mlCosFast(angle);
  const float sine = mlSinFast(angle);
  const mlVector2D a = s_spin;
  s_spin = mlVector2D(a.x * cosine + a.y * sine, a.x * sine - a.y * cosine);
  const mlVector2D& s = s_spin;
  // The corners are the vector turned in quarter turns about the texture centre, so they stay 0.5
  // away from it, with 0 opposite 3 and 1 opposite 2.
  SetVertexUV(vertices[0], c, 0.5f + s.x, 0.5f + s.y);
  SetVertexUV(vertices[1], c, 0.5f - s.y, 0.5f + s.x);
  SetVertexUV(vertices[2], c, 0.5f + s.y, 0.5f - s.x);
  SetVertexUV(vertices[3], c, 0.5f - s.x, 0.5f - s.y);
}

void gxxParticleEmitterBase::VertexFunction_8FramesInU(gxPrimitiveVertex* vertices,
                                                       const gxxParticleEmitterBase& emitter,
                                                       const ParticleBase& particle) {
  const std::uint32_t c = emitter.m_colorFunction(emitter, particle);
  // Age 0.3 gives 2.4, hence frame 2, which covers U from 0.25 to 0.375.
  const float frame = std::trunc(particle.age * kFramesInU);
  const float u0 = frame * kFrameWidth;
  const float u1 = u0 + kFrameWidth;
  SetVertexUV(vertices[0], c, u0, 0.0f);
  SetVertexUV(vertices[1], c, u1, 0.0f);
  SetVertexUV(vertices[2], c, u0, 1.0f);
  SetVertexUV(vertices[3], c, u1, 1.0f);
}

void gxxParticleEmitterBase::VertexFunction_StripTiling(gxPrimitiveVertex* vertices,
                                                        const gxxParticleEmitterBase& emitter,
                                                        const ParticleBase& particle) {
  const std::uint32_t c = emitter.m_colorFunction(emitter, particle);
  // Consecutive slots alternate, so neighbouring ribs take different columns of the texture.
  const bool odd = (emitter.SlotOf(particle) & 1) != 0;
  float u;
  // RenderStrip stores the neighbour flags in pad just before submitting the rib. Only two
  // vertices are filled in, which suits SubmitStripRib but not the four corners of SubmitQuad.
  if (particle.pad == kStripInside) {
    u = odd ? kStripInsideOddU : kStripInsideEvenU;
  } else {
    u = odd ? kStripEndOddU : kStripEndEvenU;
  }
  SetVertexUV(vertices[0], c, u, 0.0f);
  SetVertexUV(vertices[1], c, u, 1.0f);
}

// Drawing.

void gxxParticleEmitterBase::TakeVertexBuffer() {
  void* block = nullptr;
  // The scratchpad is tried first; without a pool or a free block the static array serves instead,
  // so callers get a usable buffer either way.
  if (qorScratchPad::s_alloc != nullptr) {
    block = qorScratchPad::s_alloc->Allocate(static_cast<unsigned>(sizeof(gxPrimitiveVertex) * kVertexBufferSize));
  }
  vertexBuffer = block != nullptr ? static_cast<gxPrimitiveVertex*>(block) : s_mainMemoryVertexBuffer;
  vertexBufferIndex = 0;
}

void gxxParticleEmitterBase::ReturnVertexBuffer() {
  // The address alone tells where the buffer came from: the static array must not reach the
  // scratchpad's allocator.
  if (vertexBuffer != s_mainMemoryVertexBuffer) qorScratchPad::s_alloc->Deallocate(vertexBuffer);
  vertexBuffer = nullptr;
  vertexBufferIndex = 0;
}

void gxxParticleEmitterBase::DrawVertices(const gxPrimitiveVertex* vertices, int count) {
  // Without a device the vertices are dropped, and the flush functions still empty the buffer.
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->RenderPrimitive(gxRenderPrimitiveType_QuadList, vertices, count);
  }
}

void gxxParticleEmitterBase::FlushQuads() {
  if (vertexBufferIndex > 0) DrawVertices(vertexBuffer, vertexBufferIndex);
  vertexBufferIndex = 0;
}

// Each rib is stored twice, so ribs A, B and C fill 12 vertices. Skipping two at each end leaves
// 8, which form the quads A-B and B-C. A lone rib draws nothing.
void gxxParticleEmitterBase::FlushStrip() {
  // The first rib's first copy starts no quad; from its second copy on, every four vertices join two ribs.
  if (vertexBufferIndex >= 5) DrawVertices(vertexBuffer + 2, vertexBufferIndex - 4);
  vertexBufferIndex = 0;
}

// The two vectors are half extents from the particle's centre. Flushing as soon as the buffer is
// full guarantees room for four vertices on the next call, provided the buffer size is a multiple
// of four.
void gxxParticleEmitterBase::SubmitQuad(ParticleBase& particle, const mlVector3D& a, const mlVector3D& b) {
  const mlVector3D p = Load(particle.position);
  gxPrimitiveVertex* v = vertexBuffer + vertexBufferIndex;
  SetVertexPosition(v[0], p - a - b);
  SetVertexPosition(v[1], p + a - b);
  SetVertexPosition(v[2], p - a + b);
  SetVertexPosition(v[3], p + a + b);
  vertexFunction(v, *currentEmitter, particle);
  vertexBufferIndex += 4;
  if (vertexBufferIndex >= kVertexBufferSize) FlushQuads();
}

// Unlike in SubmitQuad, the two vectors are finished edge points, not offsets from the particle.
void gxxParticleEmitterBase::SubmitStripRib(ParticleBase& particle, const mlVector3D& a, const mlVector3D& b) {
  gxPrimitiveVertex* v = vertexBuffer + vertexBufferIndex;
  SetVertexPosition(v[0], a);
  SetVertexPosition(v[1], b);
  vertexFunction(v, *currentEmitter, particle);
  // Copied after the vertex function has run, so that colour and texture coordinates are
  // duplicated as well: the first pair closes the quad from the previous rib and the second opens
  // the next.
  v[2] = v[0];
  v[3] = v[1];
  vertexBufferIndex += 4;
  if (vertexBufferIndex >= kVertexBufferSize) {
    // The repeated call sees an emptied buffer, so it goes one level deep as long as the buffer
    // holds more than four vertices.
    FlushStrip();
    // The next batch starts with this rib, so the ribbon goes on without a gap.
    SubmitStripRib(particle, a, b);
  }
}

void gxxParticleEmitterBase::Render(const mlMatrix3x4& camera) {
  currentEmitter = this;
  vertexFunction = m_vertexFunction;
  if (m_particles == nullptr) return;
  if (m_renderStyle == kRenderBall) {
    RenderBalls();
    return;
  }
  // Checked before the buffer is taken, so an unknown style has nothing to give back.
  if (m_renderStyle < kRenderStreak || m_renderStyle > kRenderStrip) return;
  TakeVertexBuffer();
  if (m_renderStyle == kRenderStrip) {
    RenderStrip(camera);
  } else {
    RenderStreaks(camera, m_renderStyle == kRenderMotionBlur);
  }
  // The buffer is held only during one draw; both render paths have flushed their vertices by now.
  ReturnVertexBuffer();
}

void gxxParticleEmitterBase::RenderBalls() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  // Balls go through the device's microcode sprite path; a device without one draws none.
  auto* sprites = dynamic_cast<gxMicrocodePrimitive*>(device->GetPrimitiveRenderer());
  if (sprites == nullptr) return;
  // Constant colour and radius are worked out once instead of through a function call per
  // particle.
  const bool sameColour = m_colorFunction == ColorFunction_Default;
  // Linear growth with a zero delta gives the plain radius at any age, so it counts as constant
  // too.
  const bool sameRadius = sameColour && (m_radiusFunction == RadiusFunction_Default ||
                                         (m_radiusFunction == RadiusFunction_LinearGrowth && m_radiusDelta == 0.0f));
  const std::uint32_t colour = sameColour ? Pack(m_color.r, m_color.g, m_color.b, m_color.a) : 0;
  sprites->PrimitiveStartSpriteSet();
  for (int i = 0; i < m_particleCount; ++i) {
    const ParticleBase& particle = m_particles[i];
    // Written as a negated test so that an age that is not a number is skipped along with the dead
    // ones.
    if (!(particle.age <= 1.0f)) continue;
    sprites->PrimitiveAddSpriteVertex(particle.position.x, particle.position.y, particle.position.z,
                                      sameColour ? colour : m_colorFunction(*this, particle),
                                      sameRadius ? m_radius : m_radiusFunction(*this, particle));
  }
  sprites->PrimitiveEndSpriteSet();
}

void gxxParticleEmitterBase::RenderStreaks(const mlMatrix3x4& camera, bool motionBlur) {
  const float dt = s_timeStep;
  mlVector3D cameraLinear(0.0f, 0.0f, 0.0f);
  mlVector3D cameraAngular(0.0f, 0.0f, 0.0f);
  if (motionBlur) {
    cameraLinear = GetCameraDeltaLinear();
    cameraAngular = GetCameraDeltaAngular();
  }
  for (int i = 0; i < m_particleCapacity; ++i) {
    ParticleBase& particle = m_particles[i];
    if (!(particle.age <= 1.0f)) continue;
    const float r = m_radiusFunction(*this, particle);
    mlVector3D d = Load(particle.position) - camera.row3;
    mlVector3D s = Load(particle.velocity) * dt;
    // What remains is the particle's motion as seen from the moving camera. The cross product
    // needs the full offset from the camera, so this comes before d is scaled to unit length.
    if (motionBlur) s = s - cameraLinear - mlVectorCross(cameraAngular, d);
    const float distance = d.Magnitude();
    // A particle exactly at the camera has no view direction, and the division below would fail.
    if (distance == 0.0f) continue;
    d *= 1.0f / distance;
    // Removes the part of the motion along the line of sight, which needs d at unit length; only
    // sideways movement stretches the streak.
    mlVector3D w = s - (s * d) * d;
    // The longer the streak, the fainter it gets: radius 0.1 and length 0.4 give alpha 0.25.
    // Colour functions that ignore the emitter's alpha show no fading.
    const float length = w.Magnitude();
    // The colour functions see the fading alpha through the emitter's colour, where it stays.
    if (motionBlur) m_color.a = length < r ? 1.0f : r / length;
    // From here w has the particle's radius as its length. A nearly still particle has no usable
    // direction, so the camera's row1 stands in and avoids dividing by almost zero.
    w = length < kShortestStreak ? camera.row1 * r : w * (r / length);
    // The half length is the motion plus the radius, so a sideways motion of 0.4 with radius 0.1
    // reaches 0.5 from the centre, and a still particle remains visible.
    SubmitQuad(particle, s + w, mlVectorCross(w, camera.row0));
  }
  // Draws the last, partly filled batch before Render gives the buffer back.
  FlushQuads();
}

void gxxParticleEmitterBase::RenderStrip(const mlMatrix3x4& camera) {
  const int n = m_particleCapacity;
  if (n <= 0) return;
  // The head follows the emitter between releases.
  Store(m_particles[m_releaseCursor == 0 ? n - 1 : m_releaseCursor - 1].position, m_position);
  mlVector3D previousSide(0.0f, 0.0f, 0.0f);
  for (int k = 0; k < n; ++k) {
    // Walks from the oldest slot to the newest: with 4 slots and the cursor at 1 the order is 1,
    // 2, 3, 0.
    const int slot = (m_releaseCursor + k) % n;
    ParticleBase& particle = m_particles[slot];
    if (!(particle.age <= 1.0f)) continue;
    // Adding n - 1 steps back one slot without a negative remainder.
    const ParticleBase& previous = m_particles[(slot + n - 1) % n];
    const ParticleBase& next = m_particles[(slot + 1) % n];
    std::uint32_t flags = 0;
    // The tests on k keep the oldest and newest particles from being joined where the ring wraps
    // round.
    if (k > 0 && previous.age < 1.0f) flags |= kPreviousAlive;
    if (k < n - 1 && next.age < 1.0f) flags |= kNextAlive;
    // A particle with no living neighbour has no direction for a ribbon.
    if (flags == 0) continue;
    const mlVector3D position = Load(particle.position);
    const mlVector3D d = position - camera.row3;
    mlVector3D tangent;
    // At an end the direction comes from the one living neighbour; inside, the line between both
    // neighbours smooths the bend.
    if (flags == kNextAlive) {
      tangent = Load(next.position) - position;
    } else if (flags == kPreviousAlive) {
      tangent = position - Load(previous.position);
    } else {
      tangent = Load(next.position) - Load(previous.position);
    }
    // At right angles to both the path and the line of sight, so the ribbon turns its flat side to
    // the camera.
    mlVector3D side = mlVectorCross(tangent, d);
    const float length = side.Magnitude();
    // Happens when the path points straight along the line of sight or the points coincide; there
    // is no side to scale then.
    if (length == 0.0f) continue;
    side *= m_radiusFunction(*this, particle) / length;
    // The product is a dot product; a negative one means the side has swapped over, which would
    // twist the ribbon. The first rib compares with zero and is never flipped.
    if (side * previousSide < 0.0f) side *= -1.0f;
    previousSide = side;
    // Must precede the submit, because VertexFunction_StripTiling reads the flags from pad.
    particle.pad = flags;
    SubmitStripRib(particle, position - side, position + side);
    // The run of living particles ends here; drawing it now keeps the next run from being joined
    // to it across the gap.
    if ((flags & kNextAlive) == 0) FlushStrip();
  }
  // Catches ribs still waiting when the loop ended on a skipped particle; with an empty buffer it
  // draws nothing.
  FlushStrip();
}
