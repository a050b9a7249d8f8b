/*
 * Eases one deploy value toward the wanted glide deploy and derives the wing scale, node
 * rotations, bounding spheres and contrail strength from it. Init looks up the prop, its nodes and
 * their rest rotations, and DoPostPostUpdate calls it again while the prop is missing. Each
 * rotation is composed on the stored rest rotation instead of the node's present one, so turns do
 * not pile up from frame to frame. The deploy value advances even while the prop has no parent;
 * the hooks and the posing of nodes wait for one.
 */
#include "game/player/effects/GM_MorphonMotionShaderGlidePack.h"

#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <algorithm>
#include <cmath>

namespace gmMorphonMotionShaderGlidePackImpl {
// Both angles are in radians: 50 degrees of sweep at full speed, 35 degrees of flap for a mix of
// 1.
constexpr float kSweepAngle = 0.8726646f;
constexpr float kFlapAngle = 0.6108652f;
bool SameName(const qorString& nodeName, const char* name) {
  return nodeName == name;
}
}  // namespace gmMorphonMotionShaderGlidePackImpl

gmMorphonMotionShaderGlidePack::gmMorphonMotionShaderGlidePack(gmMorphonData* data)
    : gmMorphonState("GlidePack", data) {
  for (mlQuaternion& rest : m_rest) rest = mlQuaternionIdentity;
  Init(data);
}

float gmMorphonMotionShaderGlidePack::WingScale(float d) {
  // A deploy of 0.5 gives 1.9 × (0.75 − 0.25) = 0.95 and a deploy of 1 gives 1.9; the slope is
  // flat at both ends.
  return 1.9f * (3.0f * d * d - 2.0f * d * d * d);
}

void gmMorphonMotionShaderGlidePack::Init(gmMorphonData* data) {
  m_prop = data != nullptr ? gmMorphonStateHost::Of(*data).GetGlidePackProp() : nullptr;
  if (m_prop == nullptr) {
    m_nodes.fill(nullptr);
    return;
  }
  for (int i = 0; i < Node_Count; ++i) {
    m_nodes[i] = m_prop->FindNode(c_nodeNames[i], &gmMorphonMotionShaderGlidePackImpl::SameName);
    // The rest rotation is read before this class has turned the node; a node that is missing or
    // has no local transform rests at identity.
    const mlTransform* local = m_nodes[i] != nullptr ? m_nodes[i]->GetLocalToParentTransform() : nullptr;
    m_rest[i] = local != nullptr ? local->GetRotation() : mlQuaternionIdentity;
  }
  // One radius serves both wings: the left wing's if that node exists, else the right's, else 1.
  if (m_nodes[Node_WingL] != nullptr)
    m_baseRadius = m_nodes[Node_WingL]->GetBoundingVolume().GetSphereRadius();
  else if (m_nodes[Node_WingR] != nullptr)
    m_baseRadius = m_nodes[Node_WingR]->GetBoundingVolume().GetSphereRadius();
  else
    m_baseRadius = 1.0f;
  m_wingScale = 0.001f;
  m_inverseScale = 1000.0f;
}

void gmMorphonMotionShaderGlidePack::DoPostPostUpdate(gmMorphonData& data, float dt) {
  using namespace gmMorphonMotionShaderGlidePackImpl;
  if (m_prop == nullptr) Init(&data);
  if (m_prop == nullptr) return;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  const bool attached = m_prop->GetParent() != nullptr;
  const mlVector3D position = host.GetPosition();
  if (m_deploy < c_folded) m_deploy = c_folded;
  const float target = data.glideDeployTarget;
  if (target <= c_folded) {
    // The crossing is tested before m_deploy changes, so the hook fires on the step that arrives:
    // from 0.015 with dt 0.02 the step is 0.01, and 0.005 lies below the fold.
    if (attached && m_deploy > c_folded && m_deploy - c_closeRate * dt <= c_folded) host.HookAt("StopGlideAt", position);
    m_deploy = std::max(target, m_deploy - c_closeRate * dt);
  } else {
    if (attached && m_deploy <= c_folded) host.HookAt("StartGlideAt", position);
    const float step = dt * c_openRate;
    // A gap within one step snaps to the target, which prevents swinging around it. This branch
    // also lowers a half-open target at the opening rate: from 0.8 toward 0.5 the wings move at
    // 5/3 a second.
    if (std::fabs(target - m_deploy) <= step)
      m_deploy = target;
    else
      m_deploy += target > m_deploy ? step : -step;
  }
  // Readers of the movement data see 0 for folded wings, not the small floor value.
  data.glideDeploy = m_deploy > c_folded ? m_deploy : 0.0f;
  if (!attached) return;
  m_wingScale = WingScale(m_deploy);
  m_inverseScale = 1.5f / m_wingScale;
  const float x = data.moveStick.x;
  const float y = data.moveStick.y;
  // Each call closes a tenth of the gap, whatever dt is. With the stick at x = 1, y = 0 the left
  // mix heads for -1 and the right for 1.
  m_leftFlapMix += 0.1f * ((-y - x) - m_leftFlapMix);
  m_rightFlapMix += 0.1f * ((-y + x) - m_rightFlapMix);
  // The factor rises from 0 at speed 20 to 1 at speed 40, so a speed of 30 gives 0.5.
  const float speedFactor = data.speed <= 20.0f ? 0.0f : data.speed <= 40.0f ? (data.speed - 20.0f) / 20.0f : 1.0f;
  m_sweep += 0.1f * (speedFactor - m_sweep);
  const float sweepAngle = m_sweep * kSweepAngle;
  // The two turns mirror each other. Each rudder takes the opposite turn to the wing on its own
  // side.
  const mlQuaternion a(mlAxis::Z, -sweepAngle);
  const mlQuaternion b(mlAxis::Z, sweepAngle);
  if (gxSceneNode* n = m_nodes[Node_WingL]) {
    n->SetScale(m_wingScale);
    n->SetOrientation(m_rest[Node_WingL] * b);
  }
  if (gxSceneNode* n = m_nodes[Node_WingR]) {
    n->SetScale(m_wingScale);
    n->SetOrientation(m_rest[Node_WingR] * a);
  }
  if (gxSceneNode* n = m_nodes[Node_RudderL]) {
    n->SetOrientation(m_rest[Node_RudderL] * a);
    n->SetScale(m_inverseScale);
  }
  if (gxSceneNode* n = m_nodes[Node_RudderR]) {
    n->SetOrientation(m_rest[Node_RudderR] * b);
    n->SetScale(m_inverseScale);
  }
  if (gxSceneNode* n = m_nodes[Node_FlapsL])
    n->SetOrientation(m_rest[Node_FlapsL] * mlQuaternion(mlAxis::Y, m_rightFlapMix * kFlapAngle));
  if (gxSceneNode* n = m_nodes[Node_FlapsR])
    n->SetOrientation(m_rest[Node_FlapsR] * mlQuaternion(mlAxis::Y, m_leftFlapMix * kFlapAngle));
  for (int wing : {static_cast<int>(Node_WingL), static_cast<int>(Node_WingR)}) {
    gxSceneNode* n = m_nodes[wing];
    if (n == nullptr) continue;
    gxBoundingVolume volume = n->GetBoundingVolume();
    // The radius starts from the stored base, not from the node's last value, so repeated frames
    // do not compound it.
    volume.SetSphereRadius(m_baseRadius * m_inverseScale);
    n->SetBoundingVolumeTree(volume);
  }
  if (m_deploy <= c_folded) return;
  // A sine of 0.1 at speed 50 and full deploy gives 5, which becomes half strength after the
  // division below.
  float c = std::clamp(std::fabs(data.angleOfAttackSine) * data.speed * m_deploy, 0.0f, c_contrailMaximum);
  if (data.input != nullptr && data.input->IsDown(c_commandShoot)) c = c_contrailMaximum;
  c /= c_contrailMaximum;
  if (m_nodes[Node_RudderL] != nullptr) {
    const mlVector3D wing = m_nodes[Node_WingL] != nullptr ? gxSceneUtil::GetWorldSpacePosition(m_nodes[Node_WingL])
                                                            : mlVector3DZero;
    host.HookGliderWingtip(gxSceneUtil::GetWorldSpacePosition(m_nodes[Node_RudderL]), wing, c, 0, data.worldVelocity);
  }
  if (m_nodes[Node_RudderR] != nullptr) {
    const mlVector3D wing = m_nodes[Node_WingR] != nullptr ? gxSceneUtil::GetWorldSpacePosition(m_nodes[Node_WingR])
                                                            : mlVector3DZero;
    host.HookGliderWingtip(gxSceneUtil::GetWorldSpacePosition(m_nodes[Node_RudderR]), wing, c, 1, data.worldVelocity);
  }
  host.HookUpdateGlideAt(position, data.worldVelocity);
}
