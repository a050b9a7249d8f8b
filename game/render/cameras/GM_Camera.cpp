/*
 * Places a view's camera by blending what its scripts ask for. UpdateScripts first updates the
 * active scripts and sums their weights, then blends their outputs, clips the position and sets
 * position, orientation and field of view. Clipping eases the camera's distance over several
 * frames, with its state in m_smoothedClipDistance, m_settling and m_retracted. Teleport only sets
 * flags that the next UpdateScripts acts on. The clipping switch and the retraction distance are
 * static, so all cameras share them.
 */
#include "game/render/cameras/GM_Camera.h"

#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/flow/collision/GM_SurfaceType.h"
#include "game/flow/UT_GameConfig.h"
#include "game/render/cameras/GM_CameraScript.h"
#include "game/render/cameras/GM_CameraScriptOptions.h"
#include "graphics/device/GX_DisplayMode.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/effects/GX_WaterEffect.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"

#include <algorithm>
#include <cmath>

namespace gmCameraImpl {

constexpr float kWidescreenFactor = 1.3333333f;
// Surfaces the camera sees through.
constexpr int kCameraIgnoreMask = 0x8;
constexpr int kSceneKinds = 0x0F000000;
// The water probe: from this far above, this far down, ignoring all but water, lava and what the height map
// and rag dolls do not see.
constexpr float kProbeRise = 300.0f;
constexpr gmSurfaceTypeBits kWaterProbeIgnore = 0xFFF3FB3Fu;
// The probe's mask lets through the bits 0x000C04C0, two more than these, so the surface type of a
// hit is tested again.
constexpr gmSurfaceTypeBits kWaterOrLava = 0x000C0400u;
constexpr float kNoHeight = 1000000.0f;

mlVector3D Normalised(const mlVector3D& v, const mlVector3D& fallback) {
  mlVector3D n = v;
  return n.NormaliseSafe() ? n : fallback;
}

}  // namespace gmCameraImpl

bool gmCamera::s_clipToCollisionScene = false;
float gmCamera::s_minCollisionDistanceForRetraction = 0.0f;

mlQuaternion CalcCameraOrientation(const mlVector3D& direction, const mlVector3D& up) {
  using gmCameraImpl::Normalised;
  // For direction (1, 0, 0) and up (0, 0, 1) the side is (0, 1, 0) and the top (0, 0, 1). A
  // direction that cannot be normalised is its own fallback and is used as it came.
  const mlVector3D forward = Normalised(direction, direction);
  const mlVector3D side = Normalised(mlVectorCross(up, forward), mlVectorZ);
  const mlVector3D top = Normalised(mlVectorCross(forward, side), mlVectorZ);
  return mlQuaternionFromRotationMatrix(mlMatrix3x3(forward, side, top));
}

gmCamera::gmCamera(int playerIndex) : m_playerIndex(playerIndex) {
  if (utGameConfig::IsStarted()) {
    const int index = utGameConfig::GetIndexForLabel("clipCameraToCollisionScene");
    // Overwrites the switch for every camera, not just this one; without the label it keeps its
    // value.
    if (index >= 0) s_clipToCollisionScene = utGameConfig::GetBoolean(index);
  }
  SetFieldOfView(90.0f);
  SetClipRange(0.5f, 20000.0f);
}

gmCamera::~gmCamera() {
  for (int i = 0; i < m_scriptCount; ++i) delete m_scripts[i];
}

void gmCamera::RegisterScript(gmCameraScript* script) {
  if (script == nullptr || m_scriptCount >= c_maxScripts) return;
  m_scripts[m_scriptCount++] = script;
}

bool gmCamera::ReplaceScript(gmCameraScript* script, gmCameraScript* replacement) {
  if (script == nullptr || replacement == nullptr) return false;
  for (int i = 0; i < m_scriptCount; ++i) {
    if (m_scripts[i] != script) continue;
    delete script;
    m_scripts[i] = replacement;
    return true;
  }
  return false;
}

int gmCamera::Effect(CameraEffect) {
  return 0;
}

void gmCamera::Teleport() {
  // With settling off, the next clip takes its distance at once instead of easing from the old
  // one.
  m_settling = false;
  m_teleportPending = true;
}

mlVector3D gmCamera::GetWorldPosition() const {
  const mlTransform* transform = GetLocalToParentTransform();
  return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

void gmCamera::UpdateScripts(float dt) {
  // Written on every update, so interpolation is frozen for the teleporting update and released by
  // the next, once the pending flag is cleared below.
  gxSceneNodeMotionInterpolator::s_freezeInterpolation = m_teleportPending;
  const mlTransform* transform = GetLocalToParentTransform();
  const mlVector3D cameraPosition = GetWorldPosition();
  const mlQuaternion cameraOrientation = transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
  const float cameraFieldOfView = GetFieldOfView();

  float total = 0.0f;
  for (int i = 0; i < m_scriptCount; ++i) {
    gmCameraScript* script = m_scripts[i];
    if (!script->IsActive()) continue;
    script->Update(dt, cameraPosition, cameraOrientation, m_lastBlendedFocus, cameraFieldOfView);
    // Asked again because a script may end itself in Update; its weight must then not count.
    // Additive scripts stay out of the total, so they do not thin the others' shares.
    if (script->IsActive() && !script->IsAdditive()) total += script->GetWeight();
  }

  // Without a weighed script there is nothing to place the camera by: it stays where it stands.
  if (total > 0.0f) {
    mlVector3D position = mlVector3DZero;
    mlVector3D clipOrigin = mlVector3DZero;
    mlVector3D focus = mlVector3DZero;
    mlVector3D up = mlVector3DZero;
    mlVector3D look = mlVector3DZero;
    float fieldOfView = 0.0f;
    float motionBlur = 0.0f;
    for (int i = 0; i < m_scriptCount; ++i) {
      const gmCameraScript* script = m_scripts[i];
      if (!script->IsActive()) continue;
      // Ordinary weights 1 and 3 become shares 0.25 and 0.75; an additive script of weight 0.5
      // comes on top with its full 0.5.
      const float w = script->IsAdditive() ? script->GetWeight() : script->GetWeight() / total;
      mlVector3D scriptLook = script->GetFocusPoint() - script->GetPosition();
      if (w == 1.0f) {
        position += script->GetPosition();
        clipOrigin += script->GetClipOrigin();
        focus += script->GetFocusPoint();
        up += script->GetUpVector();
        fieldOfView += script->GetFieldOfView();
        motionBlur += script->GetMotionBlurWeight();
        look += scriptLook;
      } else {
        position += script->GetPosition() * w;
        clipOrigin += script->GetClipOrigin() * w;
        focus += script->GetFocusPoint() * w;
        up += script->GetUpVector() * w;
        fieldOfView += script->GetFieldOfView() * w;
        motionBlur += script->GetMotionBlurWeight() * w;
        // Partial shares blend unit directions, so a script with a distant focus does not outweigh
        // one with a near focus. A full share keeps its length.
        scriptLook.NormaliseSafe();
        look += scriptLook * w;
      }
    }
    m_lastBlendedFocus = focus;
    up.NormaliseSafe();
    ClipToCollisionScene(position, clipOrigin);
    SetPosition(position);
    // Takes the blended look and not the line from the clipped position, so pulling the camera in
    // does not turn it.
    SetOrientation(CalcCameraOrientation(look, up));
    m_fieldOfViewBeforeWidescreen = fieldOfView;
    // On a widescreen a blended 90 becomes about 120; the unwidened value is kept separately just
    // above.
    SetFieldOfView(g_isWidescreen ? fieldOfView * gmCameraImpl::kWidescreenFactor : fieldOfView);
    if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
      device->SetRenderValue(gxRenderValue_MotionBlurWeight, motionBlur);
  }

  if (m_teleportPending) {
    gmCreatureSystem::Teleport();
    m_teleportPending = false;
  }
}

void gmCamera::ClipToCollisionScene(mlVector3D& position, mlVector3D& clipOrigin) {
  using namespace gmCameraImpl;
  // Leaves the water and lava check out as well, since that is called at the end of this method.
  if (!s_clipToCollisionScene) return;
  const float radius = gmCameraScriptOptions::GetClippingCylinderRadius();
  // The ignore mask is shared by the whole collision scene, so it is put back straight after the
  // trace.
  const int savedMask = plCollisionScene::s_geometryIgnoreMask;
  plCollisionScene::s_geometryIgnoreMask = kCameraIgnoreMask;
  plCollisionResult hit;
  if (radius > 0.0f) {
    plCollisionScene::GetIntersection(hit, clipOrigin, position, radius, kSceneKinds);
  } else {
    plCollisionScene::GetIntersection(hit, clipOrigin, position, kSceneKinds);
  }
  plCollisionScene::s_geometryIgnoreMask = savedMask;

  const mlVector3D offset = position - clipOrigin;
  mlVector3D clipped = position;
  const float t = hit.time;
  if (t >= 0.0f && t < plCollisionResult::kNoContact) {
    const float d = offset.Magnitude();
    // A contact too near the origin puts the camera on the origin itself. With a retraction
    // distance of 2 and a line of 10, a hit at 0.15 lies 1.5 away and retracts. It then stays
    // retracted until a trace finds no contact, which prevents flicker around the limit.
    if (t * d <= s_minCollisionDistanceForRetraction || m_retracted) {
      clipped = clipOrigin;
      m_retracted = true;
    } else {
      m_retracted = false;
      clipped = clipOrigin + offset * t;
      clipped.z += std::min(s_extraDistanceFromCollisionFudge, clipped.Magnitude());
    }
  } else {
    m_retracted = false;
  }

  // Also entered without a contact while settling, so that the camera eases back out after the
  // obstacle is gone.
  if (clipped.x != position.x || clipped.y != position.y || clipped.z != position.z || m_settling) {
    const float clippedDistance = (clipped - clipOrigin).Magnitude();
    const float desiredDistance = offset.Magnitude();
    if (!m_settling) {
      // The first clipped frame jumps to the clipped distance; easing starts from there on later
      // frames.
      m_smoothedClipDistance = clippedDistance;
    } else if (m_smoothedClipDistance > clippedDistance) {
      // The step is per call and does not depend on the frame time. From 10 towards 4 the distance
      // goes to 7; letting out from 4 towards 10 it goes only to about 4.4.
      m_smoothedClipDistance += (clippedDistance - m_smoothedClipDistance) * c_pullInFactor;
    } else if (m_smoothedClipDistance < clippedDistance) {
      m_smoothedClipDistance += (clippedDistance - m_smoothedClipDistance) * c_letOutFactor;
    }
    // Measured against the unclipped distance, so settling lasts as long as an obstacle holds the
    // camera noticeably short of it.
    m_settling = std::fabs(m_smoothedClipDistance - desiredDistance) > c_settledDistance;
    mlVector3D direction = offset;
    direction.NormaliseSafe();
    // The camera is put back on the line from the origin, so the lift off the surface above counts
    // only through the distance.
    position = clipOrigin + direction * m_smoothedClipDistance;
  }
  ClipToWaterAndLava(position);
}

void gmCamera::ClipToWaterAndLava(mlVector3D& position) const {
  using namespace gmCameraImpl;
  float height = kNoHeight;
  bool counts = false;
  if (const gmCollisionSceneManager* collision = gmCollisionSceneManager::GetInstance()) {
    gmCollisionSceneHeightResult below;
    const mlVector3D probe(position.x, position.y, position.z + kProbeRise);
    if (collision->GetIgnoreMaskedHeightAtPoint(below, kWaterProbeIgnore, probe, mlVectorZ, 0.0f) &&
        (below.surfaceType & kWaterOrLava) != 0) {
      // Turns the depth below the raised probe into the camera's height over the surface; it is
      // negative when the camera is under it.
      height = below.height - kProbeRise;
      counts = true;
    }
  }
  if (const gxxWaterEffect* water = gxxWaterEffect::s_instance) {
    // The smaller height belongs to the higher surface, which is the one to stay above.
    height = std::min(height, position.z - water->GetAverageLevelInWorldSpace());
    counts = true;
  }
  // A height of 0.4 raises the camera by 0.6, and a height of -2 raises it by 3.
  if (counts && height < c_minHeightAboveWater) position.z += c_minHeightAboveWater - height;
}
