/*
 * Builds and runs the collision volumes of an actor from a group of descriptions: a main volume,
 * and a container whose sub-entities are the separate body parts. Create makes the shapes, Enable
 * then makes the entities and Disable removes them while the shapes remain for the next Enable.
 * Whether an entity exists is the only record of being enabled. Volumes and body parts are moved
 * by two separate calls, Update and UpdateSubEntities, so a caller that wants both in step must
 * make both.
 */
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"

#include "animation/AN_AnimationActor.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelCapsule.h"
#include "collision/PL_CollisionModelSphere.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"
#include "game/weapons/hitlocations/GM_HitLocationDescriptionGroup.h"
#include "game/weapons/hitlocations/GM_HitLocationTypes.h"

namespace {

// The volume's shape in the space of what it follows, made by `use`; no call for a type without a shape.
template <typename Use>
void gmSetupCollisionModel(const gmHitLocationDescription& description, Use use) {
  // The rotation comes from the orientation and the translation row from the centre, giving one
  // placement for box and capsule. The shapes below are locals that die on return, so `use` must
  // copy what it wants to keep.
  mlMatrix3x4 placement(description.orientation);
  placement.row3 = description.centre;
  const mlVector3D& r = description.radii;
  switch (description.modelType) {
    case 0: {
      // A sphere needs no rotation, and only the x radius counts.
      const plCollisionModelSphere sphere(description.centre, r.x);
      use(sphere);
      return;
    }
    case 2: {
      // The radii are half extents: (1, 2, 3) gives a box of 2 by 4 by 6 about the origin, which
      // is then moved into place.
      const plCollisionModelBox unplaced(mlVector3D(-r.x, -r.y, -r.z), r);
      plCollisionModelBox box;
      box.TransformFrom(placement, 1.0f, unplaced);
      use(box);
      return;
    }
    case 6: {
      // The length argument is twice the z radius and the capsule's radius is the x one; y is
      // unused. Radii of x = 0.3 and z = 0.5 pass 1.0 and 0.3.
      const plCollisionModelCapsule unplaced(2.0f * r.z, r.x);
      plCollisionModelCapsule capsule;
      capsule.TransformFrom(placement, 1.0f, unplaced);
      use(capsule);
      return;
    }
    default:
      return;
  }
}

// An index of 0 or more follows that node. Among the negative ones, the no-update marker follows
// nothing and the rest follow the actor.
gmCollisionHelper::FollowMode FollowModeOf(std::int16_t nodeIndex) {
  if (nodeIndex >= 0) return gmCollisionHelper::Follow_Node;
  return nodeIndex == gmHitLocationDescription::c_nodeNoAutoUpdate ? gmCollisionHelper::Follow_None
                                                                     : gmCollisionHelper::Follow_Actor;
}

// An index past the actor's node count gives null just like a negative one, and UpdateSubEntities
// then places the body part by the actor's transform.
anAnimationActorNodeData* NodeOf(const gmActorBase* actor, std::int16_t nodeIndex) {
  const anAnimationActor* animation = actor != nullptr ? actor->GetAnimationActor() : nullptr;
  if (animation == nullptr || nodeIndex < 0 || nodeIndex >= animation->GetNodeCount()) return nullptr;
  return animation->GetNodeData(nodeIndex);
}

// An entity can be made only over a shape and a material, and only while the collision manager runs.
bool CanEnable(const gmCollisionHelper* helper) {
  return helper != nullptr && helper->model != nullptr && helper->material != nullptr &&
         plCollisionManager::IsRunning();
}

}  // namespace

gmHitLocationCollisionHelper::gmHitLocationCollisionHelper(gmActorBase* actor) : m_actor(actor) {}

gmHitLocationCollisionHelper::~gmHitLocationCollisionHelper() {
  // The entities go before the body parts they read.
  Disable();
}

std::unique_ptr<gmCollisionHelper> gmHitLocationCollisionHelper::MakeVolume(
    const gmHitLocationDescription& description) {
  auto helper = std::make_unique<gmCollisionHelper>(m_actor, this);
  helper->SetFollow(FollowModeOf(description.nodeIndex), NodeOf(m_actor, description.nodeIndex),
                    description.inverseScale);
  // Set here as well as through Setup, because Setup isn't reached for a model type without a
  // shape.
  helper->material = description.material;
  gmSetupCollisionModel(description, [&](const plCollisionModel& shape) { helper->Setup(shape, description.material); });
  helper->Update();
  return helper;
}

// The group's order matters: an optional standard volume, then an optional container, then the
// body parts. Ids of standard, container, a, b give a main volume, a container and two parts; a
// standard id further down would be taken as a body part. The lists are appended to and not
// cleared.
void gmHitLocationCollisionHelper::Create(const gmHitLocationDescriptionGroup& group) {
  const int count = group.GetCount();
  if (count == 0) return;
  int k = 0;
  if (group.Get(k).hitLocationId == gmHitLocationTypes::c_idStandard) {
    m_main = MakeVolume(group.Get(k));
    ++k;
  }
  if (k == count) return;
  if (group.Get(k).hitLocationId == gmHitLocationTypes::c_idSubEntityContainer) {
    m_container = MakeVolume(group.Get(k));
    ++k;
  }
  m_subEntities.reserve(static_cast<std::size_t>(group.GetSubEntityCount()));
  for (; k < count; ++k) {
    const gmHitLocationDescription& d = group.Get(k);
    auto sub = std::make_unique<gmHitLocationCollisionSubEntity>(this, NodeOf(m_actor, d.nodeIndex), d.hitLocationId,
                                                                 d.inverseScale);
    sub->material = d.material;
    // The shape handed over is temporary, so the body part gets a copy of its own.
    gmSetupCollisionModel(d, [&](const plCollisionModel& shape) { sub->modelPath.SetSourceModel(shape.CreateCopy()); });
    // Each part is listed for lookup, but only one with both material and shape is listed for
    // collision. The owning pointer is moved last, since `sub` is empty afterwards.
    m_subEntities.push_back(sub.get());
    if (sub->material != nullptr && sub->modelPath.GetSourceModel() != nullptr) m_testedSubEntities.push_back(sub.get());
    m_ownedSubEntities.push_back(std::move(sub));
  }
  UpdateSubEntities();
}

// The shape is not cloned, so it must outlive its use by the main volume. An old main entity is
// removed first, before its helper is replaced. That Disable also takes down the container, so the
// caller must call Enable again.
void gmHitLocationCollisionHelper::ShareMainShape(const plCollisionModel* shape, plCollisionMaterial* material) {
  if (m_main && m_main->entity != nullptr) Disable();
  m_main = std::make_unique<gmCollisionHelper>(m_actor, this);
  m_main->SetFollow(gmCollisionHelper::Follow_Actor, nullptr, 1.0f);
  m_main->SetupDontClone(const_cast<plCollisionModel*>(shape), material);
  m_main->Update();
}

bool gmHitLocationCollisionHelper::IsEnabled() const {
  return (m_main && m_main->entity != nullptr) || (m_container && m_container->entity != nullptr);
}

// A volume that can't be enabled is skipped without stopping the other. If neither gets an entity,
// IsEnabled stays false and a later call tries again; once one has an entity, further calls do
// nothing.
void gmHitLocationCollisionHelper::Enable() {
  if (IsEnabled()) return;
  for (gmCollisionHelper* helper : {m_main.get(), m_container.get()}) {
    if (!CanEnable(helper)) continue;
    // Brings the volume to the actor's present pose before its entity is made.
    helper->Update();
    helper->Enable();
  }
  // Body parts are collided with only through the container's entity. They are placed before the
  // entity receives them, and those without shape or material are left out.
  if (m_container && m_container->entity != nullptr && !m_testedSubEntities.empty()) {
    UpdateSubEntities();
    UpdateSubEntities();
    m_container->entity->SetSubEntityArray(m_testedSubEntities);
  }
}

void gmHitLocationCollisionHelper::Disable() {
  if (!IsEnabled()) return;
  for (gmCollisionHelper* helper : {m_main.get(), m_container.get()}) {
    if (helper == nullptr) continue;
    // A collision manager that has shut down took its entities with it.
    if (plCollisionManager::IsRunning())
      helper->Disable();
    else
      helper->entity = nullptr;
  }
}

void gmHitLocationCollisionHelper::Teleport() {
  for (gmCollisionHelper* helper : {m_main.get(), m_container.get()})
    if (helper != nullptr && helper->entity != nullptr) helper->entity->Teleport();
}

void gmHitLocationCollisionHelper::SetImmovable(bool immovable) {
  m_immovable = immovable;
  for (gmCollisionHelper* helper : {m_main.get(), m_container.get()})
    if (helper != nullptr && helper->entity != nullptr) helper->entity->SetImmovable(immovable);
}

// A live entity answers first, the main one before the container's. With none, the value last
// passed to SetImmovable is given.
bool gmHitLocationCollisionHelper::IsImmovable() const {
  for (gmCollisionHelper* helper : {m_main.get(), m_container.get()})
    if (helper != nullptr && helper->entity != nullptr) return helper->entity->IsImmovable();
  return m_immovable;
}

// Body parts get the pointer only if a container exists, and only those already made, so this must
// follow Create to reach them.
void gmHitLocationCollisionHelper::SetUserData(void* data) {
  m_userData = data;
  if (m_main) m_main->SetUserData(data);
  if (m_container) {
    m_container->SetUserData(data);
    for (plCollisionSubEntity* sub : m_subEntities) sub->userData = data;
  }
}

// Leaves the body parts where they are; UpdateSubEntities moves them.
void gmHitLocationCollisionHelper::Update() {
  if (!IsEnabled()) return;
  if (m_main) m_main->Update();
  if (m_container) m_container->Update();
}

void gmHitLocationCollisionHelper::UpdateSubEntities() {
  const anAnimationActor* animation = m_actor != nullptr ? m_actor->GetAnimationActor() : nullptr;
  for (plCollisionSubEntity* base : m_subEntities) {
    // The downcast holds because Create puts only this type in the list.
    auto* sub = static_cast<gmHitLocationCollisionSubEntity*>(base);
    if (sub->modelPath.GetSourceModel() == nullptr) continue;
    mlTransform t;
    if (animation != nullptr && sub->GetActorNode() != nullptr) {
      animation->BuildLocalToWorldTransform(t, sub->GetActorNode());
      // The part's factor multiplies the node's scale: a node scaled by 2 with a factor of 0.5
      // gives a shape at scale 1.
      t.SetScale(t.GetScale() * sub->GetScaleFactor());
    } else if (m_actor != nullptr) {
      // No node to follow: the body part stays on the actor.
      t = m_actor->GetTransform();
    }
    sub->modelPath.SetCurrentTransform(t.GetMatrix(), t.GetScale());
  }
}

// The index runs over all body parts in group order, including those left out of collision.
gmHitLocationCollisionSubEntity* gmHitLocationCollisionHelper::GetHitLocation(int index) const {
  if (index < 0 || index >= GetHitLocationCount()) return nullptr;
  return static_cast<gmHitLocationCollisionSubEntity*>(m_subEntities[static_cast<std::size_t>(index)]);
}

int gmHitLocationCollisionHelper::GetHitLocationCount(std::int32_t bodyPart) const {
  int count = 0;
  for (plCollisionSubEntity* sub : m_subEntities)
    if (static_cast<gmHitLocationCollisionSubEntity*>(sub)->GetBodyPart() == bodyPart) ++count;
  return count;
}

// Finds the n-th part of a body part, counted from 0. The decrement runs only on a match: with
// parts 3, 7, 7 and a search for 7 with n = 1, the first 7 lowers n to 0 and the second is
// returned. Too large an n gives null.
gmHitLocationCollisionSubEntity* gmHitLocationCollisionHelper::GetHitLocation(std::int32_t bodyPart, int n) const {
  for (plCollisionSubEntity* sub : m_subEntities) {
    auto* hit = static_cast<gmHitLocationCollisionSubEntity*>(sub);
    if (hit->GetBodyPart() == bodyPart && n-- == 0) return hit;
  }
  return nullptr;
}
