/*
 * Gives an animated actor its level of detail from its distance to the camera. Construction
 * fetches the prototype's group of level descriptions and turns the group's distances into
 * reciprocal bounds and a slope. During a scene walk DetermineVisibility rejects hidden actors,
 * works out a reciprocal distance and passes it to CalculateLODLevel, which stores a fractional
 * and a whole level. SetLODAsInteger can then replace both, and GetDescription reads the result.
 */
#include "game/flow/lod/GM_LODAnimationActor.h"

#include "foundation/maths/ML_Sphere.h"
#include "foundation/maths/ML_Transform.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/flow/lod/GM_ActorGroupLODSwitcher.h"
#include "game/flow/lod/GM_PrototypeLODDescriptionGroup.h"
#include "game/flow/lod/GM_PrototypeLODDescriptionGroupDatabase.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"
#include "graphics/scene/GX_CellManager.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// Bounds are reciprocals, so a larger one is nearer: distances 10 and 50, if inside the clamp,
// give 0.1 and 0.02.
float Bound(float distance) {
  return 1.0f / std::clamp(distance, gmLODAnimationActor::c_minDistance, gmLODAnimationActor::c_maxDistance);
}

}  // namespace

gmLODAnimationActor::gmLODAnimationActor(anAnimationPrototype* prototype, bool instanced)
    : gmSwitcherAnimationActor(prototype, instanced) {
  SetUpGroup();
}

gmLODAnimationActor::gmLODAnimationActor(anAnimationActor_Template* actorTemplate)
    : gmSwitcherAnimationActor(actorTemplate) {
  SetUpGroup();
}

gmLODAnimationActor::~gmLODAnimationActor() {
  // An actor destroyed while attached leaves its switcher, which would otherwise keep a dangling entry.
  if (auto* switcher = dynamic_cast<gmActorGroupLODSwitcher*>(GetParent())) switcher->RemoveActor(this);
  if (m_ownsGroup) delete m_group;
}

void gmLODAnimationActor::SetUpGroup() {
  anAnimationPrototype* prototype = GetPrototype();
  if (gmPrototypeLODDescriptionGroupDatabase* database = gmPrototypeLODDescriptionGroupDatabase::GetInstance())
    m_group = database->FindDescription(prototype);
  // A dummy made without a database belongs to the actor, and the destructor deletes it; otherwise
  // the group is left alone.
  if (m_group == nullptr) {
    m_group = gmPrototypeLODDescriptionGroup::CreateLODDescriptionGroupDummy(prototype);
    m_ownsGroup = gmPrototypeLODDescriptionGroupDatabase::GetInstance() == nullptr;
  }
  m_nearBound = Bound(m_group->GetStartDistance());
  m_farBound = Bound(m_group->GetFinishDistance());
  const int n = m_group->GetDescriptionCount();
  m_slope = 0.0f;
  if (n >= 4 && m_nearBound != m_farBound)
    m_slope = (m_group->GetDescription(1).GetMeshDetailLevel() - m_group->GetDescription(n - 1).GetMeshDetailLevel()) /
              (m_nearBound - m_farBound);
}

int gmLODAnimationActor::GetDescriptionCount() const {
  return m_group->GetDescriptionCount();
}

// With details 1.0, 0.8, 0.5, 0.2 and bounds 0.1 and 0.02 the slope is 0.6 / 0.08 = 7.5. For x =
// 0.07, t = 7.5 * 0.05 + 0.2 = 0.575, between levels 1 and 2, so the value is 1 + 0.225 / 0.3 =
// 1.75 and the level 1.
void gmLODAnimationActor::CalculateLODLevel(float x) {
  const int n = m_group->GetDescriptionCount();
  float value = 0.0f;
  if (n == 2) {
    value = x <= m_nearBound ? 1.0f : 0.0f;
  } else if (n == 3) {
    if (x > m_nearBound)
      value = 0.0f;
    else
      value = x > m_farBound ? 1.0f : 2.0f;
  } else if (n > 3) {
    if (x > m_nearBound) {
      value = 0.0f;
    } else if (x <= m_farBound) {
      value = static_cast<float>(n - 1);
    } else {
      const float t = m_slope * (x - m_farBound) + m_group->GetDescription(n - 1).GetMeshDetailLevel();
      for (int i = 1; i < n; ++i) {
        const float upper = m_group->GetDescription(i - 1).GetMeshDetailLevel();
        const float lower = m_group->GetDescription(i).GetMeshDetailLevel();
        if (t > lower) {
          // Two neighbouring levels of one detail give the lower-numbered one, not a division by zero.
          value = static_cast<float>(i - 1) + (upper != lower ? (upper - t) / (upper - lower) : 0.0f);
          break;
        }
      }
    }
  }
  m_levelValue = value;
  m_level = static_cast<int>(value);
  m_level = std::clamp(m_level, 0, n > 0 ? n - 1 : 0);
}

// On false the level keeps its earlier value. A volume that is not a sphere skips both the cell
// and the frustum test and counts as visible.
bool gmLODAnimationActor::DetermineVisibility() {
  if ((GetFlags() & c_visibleFlags) != c_visibleFlags) return false;
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  if (walk == nullptr) return false;
  const mlTransform* transform = GetLocalToParentTransform();
  const gxBoundingVolume& volume = GetBoundingVolume();
  gxCellManager* cells = gxCellManager::GetCurrentInstance();
  if (!gmCreatureEffectSwitcher::s_vitrionSensorOverride && cells != nullptr && volume.IsSphere()) {
    const mlVector3D centre =
        transform != nullptr ? transform->TransformPoint(volume.GetSphereCentre()) : volume.GetSphereCentre();
    const float radius = volume.GetSphereRadius() * (transform != nullptr ? transform->GetScale() : 1.0f);
    if (!cells->IsVisible(mlxSphere(centre, radius), false)) return false;
  }
  mlMatrix3x4 modelToCamera = walk->GetTopMatrix();
  if (transform != nullptr) mlMatrixMultiply(modelToCamera, walk->GetTopMatrix(), transform->GetMatrix());
  if (volume.IsSphere() &&
      (walk->GetFrustum().TestBoundingSphereInternal(volume, modelToCamera) & gxCameraSpaceFrustum::kOutsideMask) != 0)
    return false;
  if (m_group->GetDescriptionCount() == 1) {
    m_level = 0;
    m_levelValue = 0.0f;
    return true;
  }
  const mlVector3D& origin = modelToCamera.row3;
  m_cameraDistance = std::sqrt(origin.x * origin.x + origin.y * origin.y + origin.z * origin.z);
  const float tangent = walk->GetCamera().GetTanHalfFieldOfView();
  // Distance 20 with tangent 0.5 gives 0.1. A narrower field of view raises x and so the detail; a
  // zero distance or tangent takes the constant instead of dividing by zero.
  const float x = m_cameraDistance > 0.0f && tangent > 0.0f ? (1.0f / m_cameraDistance) / tangent : c_maxDistance;
  CalculateLODLevel(x);
  return true;
}

const gmPrototypeLODDescription& gmLODAnimationActor::GetDescription() const {
  return m_group->GetDescription(m_level);
}

const gmPrototypeLODDescription& gmLODAnimationActor::GetDescription(int level) const {
  return m_group->GetDescription(level);
}

// The level is not clamped here, so the caller must keep it from 0 to GetDescriptionCount() - 1,
// because GetDescription looks it up as it is.
void gmLODAnimationActor::SetLODAsInteger(int level) {
  m_level = level;
  m_levelValue = static_cast<float>(level);
}
