/*
 * Supplies the first-stage constants of the particle pipelines. Each stage registers its
 * adjustable members with their limits, and at draw time writes them, together with the current
 * draw state, into a block of 16-byte quadwords. Derived emitters let their base write first, then
 * append quadwords or overwrite single floats, so the base layout must not move without changing
 * them too. The size set in each constructor has to cover the highest quadword that its
 * UploadContext writes.
 */
#include "graphics/effects/GX_EmitterContexts.h"

#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/effects/GX_ParticleDrawState.h"
#include "graphics/effects/GX_ParticleManager.h"
#include "graphics/scene/GX_Camera.h"

#include <algorithm>
#include <cmath>

namespace {

// The two seed vectors of the microprogram's random streams, and the field's further constants.
constexpr float kStreamS[4] = {1.5056714f, 1.9873233f, 1.3112310f, 1.5314389f};
constexpr float kStreamM[4] = {1.5874147f, 1.0323112f, 1.0832731f, 1.1992160f};
constexpr float kFieldConstant1 = 1.1240323f;
constexpr float kFieldConstant2 = 1.0932000f;
// Field: span of time after which its motion repeats, and the offset that keeps wrapped positions positive.
constexpr float kFieldPeriod = 100.0f;
// Added to a position counted in cubes, so anything above -65536.5 cubes stays positive. Floats of
// this size are 1/128 apart, which limits how finely the position can move.
constexpr float kFieldOffset = 65536.5f;
constexpr float kFieldNear = 0.1f;
constexpr float kFieldFar = 20.0f;
// First quadword after the six (0 to 5) that the point emitter writes.
constexpr int kSplinePointBase = 6;

// Starting values only: each spline emitter copies them into its own points, which can then be
// adjusted separately.
const mlVector3D kSplinePoints[4] = {{1.0f, 1.0f, 1.0f}, {3.0f, 9.0f, 2.5f}, {6.0f, 4.0f, 7.0f}, {10.0f, 10.0f, 10.0f}};

mlVector3D Splat3(float v) {
  return mlVector3D(v, v, v);
}

// A missing node or transform counts as standing at the origin, so callers need no check of their
// own.
mlVector3D NodeTranslation(const gxSceneNode* node) {
  if (node == nullptr || node->GetLocalToParentTransform() == nullptr) return mlVector3D(0.0f, 0.0f, 0.0f);
  return node->GetLocalToParentTransform()->GetTranslation();
}

}  // namespace

gxxParticleContext_PhysicsPointEmitter::gxxParticleContext_PhysicsPointEmitter()
    : m_acceleration(0.0f, 0.0f, 0.0f),
      m_initialVelocity(0.5f, 0.0f, 1.0f),
      m_randomVelocity(0.3f, 0.3f, 0.3f),
      m_randomSeed(1.0f) {
  SetContextSizeInBytes(6 * 16);
}

void gxxParticleContext_PhysicsPointEmitter::DoRegisterMemberVariables() {
  // Each member is passed both as the variable and for its present value, so the constructor must
  // have set it before registration.
  RegisterMemberVariable("Acceleration", m_acceleration, m_acceleration, Splat3(-100.0f), Splat3(100.0f));
  RegisterMemberVariable("Initial Velocity", m_initialVelocity, m_initialVelocity, Splat3(-100.0f), Splat3(100.0f));
  RegisterMemberVariable("Random Velocity", m_randomVelocity, m_randomVelocity, Splat3(0.0f), Splat3(100.0f));
  RegisterMemberVariable("Random Seed", m_randomSeed, m_randomSeed, 0.0f, 1.0f);
}

void gxxParticleContext_PhysicsPointEmitter::UploadContext(void* destination) {
  const gxxParticleDrawState e = gxxGetParticleDrawState();
  // Wind acts as an extra acceleration, scaled by the effect's weatherVelocity; at 0 the effect
  // ignores the wind.
  const mlVector3D a = m_acceleration + g_gmWeatherManager_windVelocity * e.weatherVelocity;
  gxxSetBlockQuadword(destination, 0, a.x, a.y, a.z, e.lifetime);
  gxxSetBlockQuadword(destination, 1, m_randomVelocity.x, m_randomVelocity.y, m_randomVelocity.z, -e.birthPeriod);
  gxxSetBlockQuadword(destination, 2, m_initialVelocity.x, m_initialVelocity.y, m_initialVelocity.z, 1.0f);
  // The seed scales the whole vector: 1 leaves the constants as they are, 0.5 turns the first into
  // about 0.7528, and 0 makes all four zero.
  gxxSetBlockQuadword(destination, 3, kStreamS[0] * m_randomSeed, kStreamS[1] * m_randomSeed,
                      kStreamS[2] * m_randomSeed, kStreamS[3] * m_randomSeed);
  gxxSetBlockQuadword(destination, 4, kStreamM[0], kStreamM[1], kStreamM[2], kStreamM[3]);
  const float t = e.time;
  const float d = e.Playing() ? e.Step() : 0.0f;
  // Four moments half a step apart, going back from now. At time 2 with a step of 0.04 they are 2,
  // 1.98, 1.96 and 1.94; when not playing, all four equal the current time.
  gxxSetBlockQuadword(destination, 5, t, t - 0.5f * d, t - d, t - 1.5f * d);
}

// Keeps the point emitter's variables and block layout unchanged; only the source of the particles
// differs, at two quadwords each.
gxxParticleContext_PhysicsBufferEmitter::gxxParticleContext_PhysicsBufferEmitter() {
  m_inputParticleSize = 2;
  SetProperty(gxxParticleProperty_InputBuffer, true);
}

gxxParticleContext_PhysicsCubeEmitter::gxxParticleContext_PhysicsCubeEmitter() : m_cubeScale(0.5f, 0.2f, 0.2f) {
  SetContextSizeInBytes(7 * 16);
}

void gxxParticleContext_PhysicsCubeEmitter::DoRegisterMemberVariables() {
  gxxParticleContext_PhysicsPointEmitter::DoRegisterMemberVariables();
  RegisterMemberVariable("Cube Scale", m_cubeScale, m_cubeScale, Splat3(0.0f), Splat3(100.0f));
}

void gxxParticleContext_PhysicsCubeEmitter::UploadContext(void* destination) {
  gxxParticleContext_PhysicsPointEmitter::UploadContext(destination);
  // Quadword 6 follows the point emitter's block. Only three of its floats are written here.
  float* q = gxxBlockFloats(destination, 6);
  q[0] = m_cubeScale.x;
  q[1] = m_cubeScale.y;
  q[2] = m_cubeScale.z;
}

gxxParticleContext_PhysicsPointTrailEmitter::gxxParticleContext_PhysicsPointTrailEmitter() : m_trailLength(0.01f) {}

void gxxParticleContext_PhysicsPointTrailEmitter::DoRegisterMemberVariables() {
  gxxParticleContext_PhysicsPointEmitter::DoRegisterMemberVariables();
  RegisterMemberVariable("Trail Length", m_trailLength, m_trailLength, 0.0f, 1.0f);
}

void gxxParticleContext_PhysicsPointTrailEmitter::UploadContext(void* destination) {
  gxxParticleContext_PhysicsPointEmitter::UploadContext(destination);
  // Replaces the oldest of the four times, t - 1.5d, so this must follow the base upload. The
  // block therefore needs no extra quadword.
  gxxBlockFloats(destination, 5)[3] = m_trailLength;
}

gxxParticleContext_PhysicsSpiralEmitter::gxxParticleContext_PhysicsSpiralEmitter()
    : m_spiralRotation(0.0f, 0.0f, 0.0f, 1.0f),
      m_corkscrewRotation(0.0f, 0.0f, 0.0f, 1.0f),
      m_spiralRotationScale(12.566371f),
      m_corkscrewRotationScale(3.1415927f),
      m_spiralSizeScale(1.0f),
      m_corkscrewSizeScale(0.1f),
      m_spiralHeightScale(5.0f),
      m_spiralBaseDiameter(1.0f) {
  // Six quadwords from the point emitter plus four for the rotations and scales.
  SetContextSizeInBytes(10 * 16);
}

void gxxParticleContext_PhysicsSpiralEmitter::DoRegisterMemberVariables() {
  gxxParticleContext_PhysicsPointEmitter::DoRegisterMemberVariables();
  // The two rotations are registered without a separate start value or limits, unlike the plain
  // numbers below.
  RegisterMemberVariable("Spiral Rotation", m_spiralRotation);
  RegisterMemberVariable("Corkscrew Rotation", m_corkscrewRotation);
  RegisterMemberVariable("Spiral Rotation Scale", m_spiralRotationScale, m_spiralRotationScale, -100.0f, 100.0f);
  RegisterMemberVariable("Corkscrew Rotation Scale", m_corkscrewRotationScale, m_corkscrewRotationScale, -100.0f,
                         100.0f);
  RegisterMemberVariable("Spiral Size Scale", m_spiralSizeScale, m_spiralSizeScale, 0.0f, 100.0f);
  RegisterMemberVariable("Corkscrew Size Scale", m_corkscrewSizeScale, m_corkscrewSizeScale, 0.0f, 100.0f);
  RegisterMemberVariable("Spiral Height Scale", m_spiralHeightScale, m_spiralHeightScale, 0.0f, 100.0f);
  RegisterMemberVariable("Spiral Base Diameter", m_spiralBaseDiameter, m_spiralBaseDiameter, 0.0f, 100.0f);
}

void gxxParticleContext_PhysicsSpiralEmitter::UploadContext(void* destination) {
  gxxParticleContext_PhysicsPointEmitter::UploadContext(destination);
  // The components are taken through UploadOrder, not read directly, so the control decides in
  // which order they reach the block.
  const mlVector4D spiral = m_spiralRotation.UploadOrder();
  const mlVector4D corkscrew = m_corkscrewRotation.UploadOrder();
  gxxSetBlockQuadword(destination, 6, spiral.x, spiral.y, spiral.z, spiral.w);
  gxxSetBlockQuadword(destination, 7, corkscrew.x, corkscrew.y, corkscrew.z, corkscrew.w);
  // The base diameter travels with the rotation scales, not with the sizes. With the starting
  // values quadword 8 is (12.566371, 1, 3.1415927, 0) and quadword 9 is (1, 0.1, 5, 0).
  gxxSetBlockQuadword(destination, 8, m_spiralRotationScale, m_spiralBaseDiameter, m_corkscrewRotationScale, 0.0f);
  gxxSetBlockQuadword(destination, 9, m_spiralSizeScale, m_corkscrewSizeScale, m_spiralHeightScale, 0.0f);
}

gxxParticleContext_SplineEmitter_Common::gxxParticleContext_SplineEmitter_Common() {
  for (int i = 0; i < 4; ++i) m_points[i] = kSplinePoints[i];
}

// Writes past the point emitter's block, so a deriving emitter has to reserve ten quadwords.
void gxxParticleContext_SplineEmitter_Common::UploadPoints(void* destination) const {
  for (int i = 0; i < 4; ++i)
    gxxSetBlockQuadword(destination, kSplinePointBase + i, m_points[i].x, m_points[i].y, m_points[i].z, 0.0f);
}

// A macro because the class holding the points is not a particle context and has no
// RegisterMemberVariable; expanded inside an emitter's method, it reaches both that call and
// m_points.
#define GXX_REGISTER_SPLINE_POINTS()                                                              \
  do {                                                                                            \
    static const char* const kNames[4] = {"Point 0", "Point 1", "Point 2", "Point 3"};            \
    for (int i = 0; i < 4; ++i)                                                                   \
      RegisterMemberVariable(kNames[i], m_points[i], m_points[i], Splat3(-20.0f), Splat3(20.0f)); \
  } while (false)

gxxParticleContext_SplineEmitter::gxxParticleContext_SplineEmitter() {
  SetContextSizeInBytes(10 * 16);
}

void gxxParticleContext_SplineEmitter::DoRegisterMemberVariables() {
  gxxParticleContext_PhysicsPointEmitter::DoRegisterMemberVariables();
  GXX_REGISTER_SPLINE_POINTS();
}

void gxxParticleContext_SplineEmitter::UploadContext(void* destination) {
  gxxParticleContext_PhysicsPointEmitter::UploadContext(destination);
  UploadPoints(destination);
}

gxxParticleContext_SplinePointTrailEmitter::gxxParticleContext_SplinePointTrailEmitter() {
  SetContextSizeInBytes(10 * 16);
}

void gxxParticleContext_SplinePointTrailEmitter::DoRegisterMemberVariables() {
  gxxParticleContext_PhysicsPointTrailEmitter::DoRegisterMemberVariables();
  GXX_REGISTER_SPLINE_POINTS();
}

void gxxParticleContext_SplinePointTrailEmitter::UploadContext(void* destination) {
  // The trail length lands in quadword 5 and the points start at 6, so the two additions do not
  // overlap.
  gxxParticleContext_PhysicsPointTrailEmitter::UploadContext(destination);
  UploadPoints(destination);
}

gxxParticleContext_TrailEmitter::gxxParticleContext_TrailEmitter() {
  // Eight quadwords of constants, then two runs of 14 control points: 8 to 21 and 22 to 35.
  SetContextSizeInBytes(36 * 16);
  SetProperty(gxxParticleProperty_Trail, true);
}

void gxxParticleContext_TrailEmitter::UploadContext(void* destination) {
  const gxxParticleDrawState e = gxxGetParticleDrawState();
  // Without an effect the block stays unwritten and the trail does not advance.
  if (!e.hasEffect) return;
  // Has to come before CopyControlPoints, so that the block holds the trail of this draw. Each
  // call moves the trail on, so upload once per draw.
  m_trail.Update(e);
  gxxParticleContext_PhysicsCubeEmitter::UploadContext(destination);
  // A draw of no particles uploads nothing, so N is above 0 here; a zero still never divides.
  gxxSetBlockQuadword(destination, 7, e.drawCount > 0 ? 10.0f / static_cast<float>(e.drawCount) : 0.0f, 0.0f, 0.0f,
                      0.0f);
  m_trail.CopyControlPoints(reinterpret_cast<mlVector4D*>(gxxBlockFloats(destination, 8)),
                            reinterpret_cast<mlVector4D*>(gxxBlockFloats(destination, 8 + 14)));
}

gxxParticleContext_PhysicsBuffer::gxxParticleContext_PhysicsBuffer() {
  m_inputParticleSize = 2;
  SetContextSizeInBytes(16);
  SetProperty(gxxParticleProperty_InputBuffer, true);
}

void gxxParticleContext_PhysicsBuffer::UploadContext(void* destination) {
  const gxxParticleDrawState e = gxxGetParticleDrawState();
  float* q = gxxBlockFloats(destination, 0);
  q[0] = e.time;
  // Half a step ahead while playing: at time 2 with a step of 0.04 the pair is 2 and 2.02. When
  // not playing, both are equal.
  q[1] = e.Playing() ? e.time + 0.5f * e.Step() : e.time;
}

gxxParticleContext_PhysicsBufferRandomTime::gxxParticleContext_PhysicsBufferRandomTime() {
  SetContextSizeInBytes(3 * 16);
}

void gxxParticleContext_PhysicsBufferRandomTime::UploadContext(void* destination) {
  // Fills the times in quadword 0; the constants of the random streams follow in 1 and 2.
  gxxParticleContext_PhysicsBuffer::UploadContext(destination);
  gxxSetBlockQuadword(destination, 1, kStreamS[0], kStreamS[1], kStreamS[2], kStreamS[2]);
  gxxSetBlockQuadword(destination, 2, kStreamM[0], kFieldConstant1, kFieldConstant2, kFieldConstant2);
}

gxxParticleContext_PhysicsField::gxxParticleContext_PhysicsField()
    : m_reserved(0), m_fieldPeriod(kFieldPeriod), m_cubeSize(25.0f, 25.0f, 25.0f), m_velocityMultiplier(1.0f) {
  SetContextSizeInBytes(6 * 16);
}

// The field period is not registered, so it keeps the value given by the constructor.
void gxxParticleContext_PhysicsField::DoRegisterMemberVariables() {
  RegisterMemberVariable("Cube Size", m_cubeSize, m_cubeSize, Splat3(0.0f), Splat3(100.0f));
  RegisterMemberVariable("Velocity Multiplier", m_velocityMultiplier, m_velocityMultiplier, 0.0f, 10.0f);
}

// Only the camera's rotation is applied; UploadContext adds its position afterwards. Both corners
// start at zero, so the box also contains the camera itself. With no rotation and a half-angle
// tangent of 0.5, the far corners are (20, ±10, ±10), giving a box from (0, -10, -10) to (20, 10,
// 10).
void gxxParticleContext_PhysicsField::CalculateBoundingBox(const gxCamera* camera, mlVector3D& low, mlVector3D& high) {
  low = high = mlVector3D(0.0f, 0.0f, 0.0f);
  if (camera == nullptr) return;
  mlMatrix3x4 rotation;
  rotation.SetIdentity();
  if (const mlTransform* transform = camera->GetLocalToParentTransform())
    rotation.SetRotation(transform->GetRotation());
  const float h = camera->GetTanHalfFieldOfView();
  for (const float distance : {kFieldFar, kFieldNear}) {
    for (int corner = 0; corner < 4; ++corner) {
      // The view runs along the camera's x axis. Bit 0 of the corner number flips y and bit 1
      // flips z; both use the same tangent, so the cross-section is square.
      const mlVector3D p(distance, (corner & 1 ? -1.0f : 1.0f) * distance * h,
                         (corner & 2 ? -1.0f : 1.0f) * distance * h);
      const mlVector3D r = rotation.TransformVector(p);
      for (int k = 0; k < 3; ++k) {
        low[k] = std::min(low[k], r[k]);
        high[k] = std::max(high[k], r[k]);
      }
    }
  }
}

void gxxParticleContext_PhysicsField::UploadContext(void* destination) {
  const gxxParticleDrawState e = gxxGetParticleDrawState();
  // Without a manager the camera is null, which gives an empty box and a zero camera position
  // below.
  const gxCamera* camera = gxxParticleManager::s_instance ? gxxParticleManager::s_instance->GetFieldCamera() : nullptr;
  mlVector3D low;
  mlVector3D high;
  CalculateBoundingBox(camera, low, high);
  const mlVector3D centre = (low + high) * 0.5f;
  // Centre of the viewed box as seen from the effect's translation, which makes the field follow
  // the camera.
  const mlVector3D offset = centre + NodeTranslation(camera) - e.translation;
  float* q0 = gxxBlockFloats(destination, 0);
  float* q5 = gxxBlockFloats(destination, 5);
  // Counted in cubes: an offset of 50 with a cube size of 25 gives 65538.5. Quadwords 0 and 5
  // receive the same three values.
  for (int k = 0; k < 3; ++k) q0[k] = q5[k] = kFieldOffset + offset[k] / m_cubeSize[k];
  gxxSetBlockQuadword(destination, 1, m_cubeSize.x, m_cubeSize.y, m_cubeSize.z, 0.5f);
  gxxSetBlockQuadword(destination, 2, kStreamS[0], kStreamS[1], kStreamS[2], m_velocityMultiplier);
  gxxSetBlockQuadword(destination, 3, kStreamM[0], kStreamM[1], kFieldConstant2, 0.0f);
  float* q4 = gxxBlockFloats(destination, 4);
  const float p = m_fieldPeriod;
  // Time as a fraction of the period: 250 seconds with a period of 100 gives 0.5. The half-step
  // time is wrapped on its own, so just before a repeat it can be the smaller: 99.99 plus 0.02
  // gives about 0.0001.
  q4[0] = std::fmod(e.time, p) / p;
  q4[1] = e.Playing() ? std::fmod(e.time + 0.5f * e.Step(), p) / p : std::fmod(e.time, p) / p;
}
