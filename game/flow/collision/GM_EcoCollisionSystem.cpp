/*
 * Moves a fixed set of collision objects among the trees around the camera. Each Update weighs the
 * active trees, removes those outside the previous frustum, then queries the quadtree with the new
 * one; the visitor calls Promote for trees that IsKnown does not hold. Active instances fill
 * m_instances from 0 to m_count - 1, and RemoveInstance keeps that range without gaps. Update does
 * nothing until SetStarted was called.
 */
#include "game/flow/collision/GM_EcoCollisionSystem.h"

#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionSceneDynamic.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "graphics/scene/GX_Camera.h"

#include <cmath>

mlVector3D g_gmSunDirection(0.0f, 0.0f, -1.0f);
float g_treeProximityObserverOffset = 5.0f;
float g_gmEcoTreeEffectDistance = 20.0f;

namespace gmEcoCollisionSystemImpl {
// Stands for "no tree" in m_nearestDistance, larger than a distance met in a level.
constexpr float kNoDistance = 3.4e37f;
constexpr float kPi = 3.14159265f;
// The first frustum, before any camera was seen: a small one at the origin.
constexpr float kInitialNear = 0.1f;
constexpr float kInitialFar = 1.0f;
constexpr float kInitialHalfAngle = 0.3927f;

const mlTransform* CameraTransform() {
  const gmViewManager* views = gmViewManager::GetInstance();
  const gxCamera* camera = views != nullptr ? views->GetCamera(0) : nullptr;
  return camera != nullptr ? camera->GetLocalToParentTransform() : nullptr;
}
}  // namespace gmEcoCollisionSystemImpl

gmEcoCollisionSystem::gmEcoCollisionSystem(plCollisionSceneDynamic& scene, ecoCollection& collection)
    : m_scene(scene), m_visitor(*this), m_quadtree(collection.GetQuadtree()) {
  using namespace gmEcoCollisionSystemImpl;
  m_previousFrustum.SetNear(kInitialNear);
  m_previousFrustum.SetFar(kInitialFar);
  m_previousFrustum.SetHorizontalTangent(std::tan(kInitialHalfAngle));
  for (gmEcoCollisionInstance& instance : m_instances) instance.Attach(m_scene.CreateEmptyObject());
  for (int type = 0; type < ecoCollection::c_typeCount; ++type) {
    const ecoObjectTypeInfo& entry = collection.GetType(type);
    // A skipped type keeps a null material, which is what Promote tests to refuse its trees.
    if (entry.collisionModel == nullptr) continue;
    // A type's trunks take the collision material named like its model.
    plCollisionMaterial* material = plCollisionManager::GetMaterial(entry.modelName.c_str());
    m_types[type].Initialise(collection, type, material);
  }
}

gmEcoCollisionSystem::~gmEcoCollisionSystem() {
  while (m_count > 0) RemoveInstance(m_count - 1);
  // The handlers are members of the instances and end with them, so the objects must not keep
  // pointing at them.
  for (gmEcoCollisionInstance& instance : m_instances) {
    if (instance.object != nullptr) instance.object->messageHandler = nullptr;
  }
}

bool gmEcoCollisionSystem::IsKnown(const mlVector3D& position) const {
  if (m_previousFrustum.Test(position) != mlxFrustum::kOutside) return true;
  for (int i = 0; i < m_rectangleCount; ++i) {
    if (m_rectangles[i].Contains(position)) return true;
  }
  return false;
}

bool gmEcoCollisionSystem::BuildCameraFrustum(mlxFrustum& frustum) {
  using namespace gmEcoCollisionSystemImpl;
  const gmViewManager* views = gmViewManager::GetInstance();
  const gxCamera* camera = views != nullptr ? views->GetCamera(0) : nullptr;
  const mlTransform* transform = camera != nullptr ? camera->GetLocalToParentTransform() : nullptr;
  if (transform == nullptr) return false;
  const float tangent = std::tan(0.5f * camera->GetFieldOfView() * kPi / 180.0f);
  // Written as a negation so that a NaN is refused too, before the division by the tangent.
  if (!(tangent > 0.0f)) return false;
  // At this distance behind the camera the frustum is 10 to each side when it reaches the camera,
  // whatever the field of view. For 90 degrees the tangent is 1 and back is 10; near becomes 11
  // and far 160, still 1 and 150 ahead of the camera.
  const float back = c_frustumBackOff / tangent;
  const mlVector3D look = transform->GetMatrix().row0;
  mlTransform place;
  place.SetRotation(transform->GetRotation());
  place.SetTranslation(transform->GetTranslation() - look * back);
  frustum.SetTransform(place);
  frustum.SetNear(c_frustumNear + back);
  frustum.SetFar(c_frustumFar + back);
  frustum.SetHorizontalTangent(tangent);
  return true;
}

void gmEcoCollisionSystem::Update(const mlVector3D& position) {
  mlxFrustum frustum;
  // Without a camera the last frustum is used again, so trees inside it keep their collision and
  // the visitor finds them known.
  if (!BuildCameraFrustum(frustum)) frustum = m_previousFrustum;
  Update(position, frustum);
}

void gmEcoCollisionSystem::PublishSunDirection() {
  using namespace gmEcoCollisionSystemImpl;
  const gmVisualEnvironmentState* state = gmVisualEnvironmentState::s_instance;
  // Without an environment state the direction is straight along +z.
  g_gmSunDirection = state != nullptr ? state->GetSunDirection() : mlVector3D(0.0f, 0.0f, 1.0f);
  if (const mlTransform* camera = CameraTransform()) {
    const mlQuaternion& turn = camera->GetRotation();
    // The conjugate of the camera's unit rotation undoes it, which takes the direction from world
    // to camera space.
    const mlVector3D sun = mlQuaternion(turn.w, -turn.x, -turn.y, -turn.z).TransformVector(g_gmSunDirection);
    g_gmSunDirectionCameraSpace[0] = sun.x;
    g_gmSunDirectionCameraSpace[1] = sun.y;
    g_gmSunDirectionCameraSpace[2] = sun.z;
  }
}

void gmEcoCollisionSystem::Update(const mlVector3D& position, const mlxFrustum& frustum) {
  using namespace gmEcoCollisionSystemImpl;
  if (!m_started) return;
  PublishSunDirection();
  const mlVector3D observer = position + g_gmSunDirection * g_treeProximityObserverOffset;
  g_gmEcoTreeEffectWeight = 0.0f;
  m_nearestDistance = kNoDistance;
  for (int i = 0; i < m_count; ++i) {
    const mlVector3D d = m_instances[i].position - observer;
    const float distance = std::sqrt(d * d);
    // The weight falls from 1 at the observer to 0 at the effect distance, and the trees' weights
    // add up. With a distance of 20, a tree 10 away gives 2 / 1.5 - 1, about 0.33.
    if (distance < g_gmEcoTreeEffectDistance)
      g_gmEcoTreeEffectWeight += 2.0f / (1.0f + distance / g_gmEcoTreeEffectDistance) - 1.0f;
    if (distance < m_nearestDistance) m_nearestDistance = distance;
  }
  // The index stays put after a removal, because the last active instance now sits at i and has to
  // be tested as well.
  for (int i = 0; i < m_count;) {
    if (IsKnown(m_instances[i].position)) {
      ++i;
    } else {
      RemoveInstance(i);
    }
  }
  if (m_quadtree != nullptr) m_quadtree->Query(&m_visitor, frustum);
  // Stored only after the query: the visitor compares against the old frustum, and with the new
  // one there already it would find each gathered tree known and promote none. A tree that leaves
  // the view therefore loses its collision one update later.
  m_previousFrustum = frustum;
}

void gmEcoCollisionSystem::Promote(const mlVector3D& position, int type, float scale) {
  if (m_count >= c_maxInstances || type < 0 || type >= ecoCollection::c_typeCount) return;
  gmEcoCollisionType& kind = m_types[type];
  if (kind.GetMaterial() == nullptr) return;
  // The clone is taken before m_count grows, so a type with no clone left leaves the instances
  // unchanged.
  plCollisionModel* clone = kind.TakeClone();
  if (clone == nullptr) return;
  gmEcoCollisionInstance& instance = m_instances[m_count++];
  instance.type = &kind;
  instance.position = position;
  instance.hitReported = false;
  plCollisionSceneDynamic_Object* object = instance.object;
  // The prototype belongs to the collection: the object only borrows it, and gives it back on removal.
  object->localModel = const_cast<plCollisionModel*>(kind.GetPrototype());
  object->worldModel = clone;
  object->material = kind.GetMaterial();
  object->transform.SetScale(scale);
  object->SetPosition(position);
  // Activated last, once models, material, scale and position are those of the new tree.
  object->SetActive(true);
}

void gmEcoCollisionSystem::RemoveInstance(int i) {
  if (i < 0 || i >= m_count) return;
  gmEcoCollisionInstance& instance = m_instances[i];
  plCollisionSceneDynamic_Object* object = instance.object;
  // The object leaves collision before its models are taken away, and the clone goes back while
  // instance.type still names its pool.
  object->SetActive(false);
  instance.type->ReturnClone(object->worldModel);
  object->localModel = nullptr;
  object->worldModel = nullptr;
  object->material = nullptr;
  instance.type = nullptr;
  --m_count;
  // With 5 active and i = 1, the count drops to 4 and instances 1 and 4 swap. The emptied object
  // ends up at index 4, the next one Promote fills.
  if (i != m_count) instance.SwapWith(m_instances[m_count]);
}
