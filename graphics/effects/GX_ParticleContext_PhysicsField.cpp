/*
 * Places a repeating box of particles where the camera is looking. The camera's view is enclosed
 * in an axis-aligned box, whose centre is expressed relative to the effect and in units of the
 * cube size. Along with that go the random stream constants and two times wrapped to a fraction of
 * the field period. The camera comes from the particle manager at each upload, and a missing one
 * is tolerated throughout.
 */
#include "graphics/effects/GX_ParticleContext_PhysicsField.h"

#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/effects/GX_EmitterConstants.h"
#include "graphics/effects/GX_ParticleDrawState.h"
#include "graphics/effects/GX_ParticleManager.h"
#include "graphics/scene/GX_Camera.h"

#include <algorithm>
#include <cmath>

using namespace gxxParticleEmitter;

namespace {

// Field: span of time after which its motion repeats, and the offset that keeps wrapped positions positive.
constexpr float kFieldPeriod = 100.0f;
constexpr float kFieldOffset = 65536.5f;
constexpr float kFieldNear = 0.1f;
constexpr float kFieldFar = 20.0f;

// A missing node and a node without a transform both count as sitting at the origin.
mlVector3D NodeTranslation(const gxSceneNode* node) {
  if (node == nullptr || node->GetLocalToParentTransform() == nullptr) return mlVector3D(0.0f, 0.0f, 0.0f);
  return node->GetLocalToParentTransform()->GetTranslation();
}

}  // namespace

gxxParticleContext_PhysicsField::gxxParticleContext_PhysicsField()
    : m_reserved(0), m_fieldPeriod(kFieldPeriod), m_cubeSize(25.0f, 25.0f, 25.0f), m_velocityMultiplier(1.0f) {
  SetContextSizeInBytes(6 * 16);
}

void gxxParticleContext_PhysicsField::DoRegisterMemberVariables() {
  RegisterMemberVariable("Cube Size", m_cubeSize, m_cubeSize, Splat3(0.0f), Splat3(100.0f));
  RegisterMemberVariable("Velocity Multiplier", m_velocityMultiplier, m_velocityMultiplier, 0.0f, 10.0f);
}

void gxxParticleContext_PhysicsField::CalculateBoundingBox(const gxCamera* camera, mlVector3D& low, mlVector3D& high) {
  // Zeroing both corners first gives a null camera its result and also puts the camera's own
  // position inside the box.
  low = high = mlVector3D(0.0f, 0.0f, 0.0f);
  if (camera == nullptr) return;
  mlMatrix3x4 rotation;
  rotation.SetIdentity();
  if (const mlTransform* transform = camera->GetLocalToParentTransform())
    rotation.SetRotation(transform->GetRotation());
  // The view runs along local x. The same half-angle tangent serves y and z, so the cross-section
  // is square: at distance 20 with a tangent of 0.5, both reach from -10 to 10.
  const float h = camera->GetTanHalfFieldOfView();
  for (const float distance : {kFieldFar, kFieldNear}) {
    // Bit 0 of the corner picks the sign of y and bit 1 the sign of z, which covers the four
    // corners of each plane.
    for (int corner = 0; corner < 4; ++corner) {
      const mlVector3D p(distance, (corner & 1 ? -1.0f : 1.0f) * distance * h,
                         (corner & 2 ? -1.0f : 1.0f) * distance * h);
      // Only the rotation is applied, so the box stays relative to the camera; the upload adds the
      // translation.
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
  // Without a manager or a camera, the box and the camera position are both zero, and the offset
  // is just the negated effect translation.
  const gxCamera* camera = gxxParticleManager::s_instance ? gxxParticleManager::s_instance->GetFieldCamera() : nullptr;
  mlVector3D low;
  mlVector3D high;
  CalculateBoundingBox(camera, low, high);
  const mlVector3D centre = (low + high) * 0.5f;
  // The camera-relative centre becomes a world-style position by adding the camera, then
  // effect-relative by subtracting the effect's translation.
  const mlVector3D offset = centre + NodeTranslation(camera) - e.translation;
  float* q0 = gxxBlockFloats(destination, 0);
  float* q5 = gxxBlockFloats(destination, 5);
  // An unrotated view with a tangent of 0.5 is centred at x = 10; with camera and effect at the
  // same place and a cube size of 25, that is 0.4 cubes, stored as about 65536.9. Quadwords 0 and
  // 5 get the same values.
  for (int k = 0; k < 3; ++k) q0[k] = q5[k] = kFieldOffset + offset[k] / m_cubeSize[k];
  gxxSetBlockQuadword(destination, 1, m_cubeSize.x, m_cubeSize.y, m_cubeSize.z, 0.5f);
  gxxSetBlockQuadword(destination, 2, kStreamS[0], kStreamS[1], kStreamS[2], m_velocityMultiplier);
  gxxSetBlockQuadword(destination, 3, kStreamM[0], kStreamM[1], kFieldConstant2, 0.0f);
  float* q4 = gxxBlockFloats(destination, 4);
  const float p = m_fieldPeriod;
  // A time of 250 with a period of 100 wraps to 50 and is stored as 0.5.
  q4[0] = std::fmod(e.time, p) / p;
  // The half step is added before wrapping, so near the end of a period this value can be smaller
  // than the one before it: 99.99 plus 0.02 wraps to about 0.0001.
  q4[1] = e.Playing() ? std::fmod(e.time + 0.5f * e.Step(), p) / p : std::fmod(e.time, p) / p;
}
