/*
 * Carries a limb from its actor node into free flight and back. Initialise works out mass, radius,
 * world placement and centre of mass, then InitialisePhysics borrows sphere, path and body from
 * the dismember pool, which must already be started. TickPhysics steps the body, reading the last
 * impulse and normal left by the collision handler. ReleasePhysics returns the loans. A non-null
 * collisionModel is what marks the limb as free.
 */
#include "game/weapons/dismember/GM_LimbNode.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/dismember/GM_DismemberRandom.h"
#include "game/weapons/dismember/GM_PhysicsPoolManager.h"
#include "graphics/scene/GX_SceneNode.h"

namespace {

// The actor's place in the world; the identity when it has none.
const mlTransform& ActorWorld(const anAnimationActor* actor) {
  const mlTransform* world = actor != nullptr ? actor->GetLocalToParentTransform() : nullptr;
  return world != nullptr ? *world : mlTransformIdentity;
}

}  // namespace

LimbNode::LimbNode() {
  // The handler reads the limb's type through this pointer when it picks impact sounds.
  collisionHandler.owner = this;
}

LimbNode::~LimbNode() {
  ReleasePhysics();
  // ReleasePhysics returns early for a limb that is not free, so an effect still running on such a
  // limb is ended here.
  if (limbEffect != nullptr && limbEffect->IsStarted()) limbEffect->EndEffect();
  delete limbEffect;
}

void LimbNode::CreateEffect(const gmDataDrivenEffectHandle* handle) {
  delete limbEffect;
  limbEffect = handle != nullptr
                   ? new gmDataDrivenEffectInstance(handle, effectParameters, s_LimbEffectParametersDescription)
                   : nullptr;
}

void LimbNode::SetMassAndRadiusFromType() {
  // Catches both the untyped -1 and LimbType_Count, the template's default. Get indexes its table
  // without a range check.
  if (limbType < 0 || limbType >= LimbType_Count) {
    mass = gmLimbTypeInfo::c_untypedMass;
    radius = gmLimbTypeInfo::c_untypedRadius;
    return;
  }
  const gmLimbTypeInfo& info = gmLimbTypeInfo::Get(limbType);
  mass = info.mass;
  radius = info.radius;
  // The draw is repeated at each Initialise. A head of mass 70 ends up between 42 and 98.
  if (limbType != LimbType_LargeDropShipPart)
    mass *= 1.0f + gmDismemberRandom::Uniform(-c_massVariation, c_massVariation);
}

void LimbNode::CopyNodeTransform() {
  // Without a node the local transform keeps whatever it held.
  if (node == nullptr) return;
  localTransform.SetRotation(node->transform.GetRotation());
  localTransform.SetTranslation(node->transform.GetTranslation());
  localTransform.SetScale(node->transform.GetScale());
}

void LimbNode::Initialise(anAnimationActor* actor, bool resetTransform) {
  // A second borrow would overwrite the pointers to the first, and those objects could no longer
  // be returned to the pool.
  if (collisionModel != nullptr) return;
  SetMassAndRadiusFromType();
  if (resetTransform) CopyNodeTransform();
  mlTransform world;
  mlCombineTransform(world, localTransform, ActorWorld(actor));
  worldScale = world.GetScale();
  mlVector3D offset = mlVector3DZero;
  const gxSceneNode* scene = node != nullptr ? node->sceneNode : nullptr;
  // The geometry's sphere replaces the type's radius but not its mass: a radius of 0.5 at world
  // scale 2 becomes 1. When the volume is wanted but is not a sphere, the type's radius and a zero
  // offset stay, and centreNode is not consulted.
  if (useBoundingVolume && scene != nullptr && scene->GetBoundingVolume().IsSphere()) {
    offset = scene->GetBoundingVolume().GetSphereCentre();
    radius = scene->GetBoundingVolume().GetSphereRadius() * worldScale;
  } else if (!useBoundingVolume && centreNode != nullptr) {
    offset = centreNode->transform.GetTranslation() * worldScale;
  }
  // Radius and offset must be final here, as the sphere and the inertia are built from them. The
  // body is placed only afterwards, because it is borrowed and reset inside this call.
  InitialisePhysics(offset);
  body->SetPosition(world.GetTranslation());
  body->SetOrientation(world.GetRotation());
  body->SetCenterOfMassOffset(offset);
  if (collisionEntity != nullptr) {
    collisionEntity->SetImmovable(false);
    collisionEntity->SetVisible(true);
    collisionEntity->Teleport();
  }
  if (limbEffect != nullptr) limbEffect->StartEffect();
}

void LimbNode::InitialisePhysics(const mlVector3D& offset) {
  gmPhysicsPool* pool = gmPhysicsPoolManager<gmDismemberDummy>::GetPool();
  auto* sphere = static_cast<plCollisionModelSphere*>(pool->GetCollisionModelObject(plCollisionModel::kTypeSphere));
  // The sphere gets its size before the path is initialised from it.
  sphere->Initialise(offset, radius);
  collisionModel = sphere;
  collisionPath = pool->GetCollisionModelPathObject(collisionModel->GetType());
  collisionPath->Initialise(collisionModel);
  body = pool->GetDynamicBodyObject();
  // Nothing of an earlier borrower stays: accumulators, damping and limits start afresh.
  body->Initialise();
  body->SetVelocity(mlVector3DZero);
  body->SetAngularVelocity(mlVector3DZero);
  body->SetAngularMomentum(mlVector3DZero);
  // The huge "no contact" impulse keeps TickPhysics from rolling the limb before its first
  // contact.
  collisionHandler.Reset();
  const bool hull = gmLimbTypeInfo::IsDropShipPart(limbType);
  body->SetMass(mass);
  // Inertia of a solid sphere, two fifths of mass times radius squared, equal about each axis.
  // Mass 100 and radius 0.6 give 14.4.
  const float k = 0.4f * mass * radius * radius;
  body->SetInertia(mlVector3D(k, k, k));
  body->SetMaxSpeed(hull ? c_maxSpeedHull : c_maxSpeed);
  body->SetMaxAngularSpeed(hull ? c_maxSpinHull : c_maxSpin);
  // With the collision manager stopped the entity stays null and the limb gets no contact events;
  // callers test for that.
  if (plCollisionManager::IsRunning()) {
    collisionEntity = plCollisionManager::CreateCollisionEntity(body, collisionPath, gmCollisionMaterial::s_cmLimb);
    collisionEntity->eventHandler = &collisionHandler;
    collisionEntity->SetTorqueAttenuation(hull ? c_torqueAttenuationHull : c_torqueAttenuation);
  }
}

void LimbNode::TickPhysics(float dt) {
  if (body == nullptr) return;
  // This tests the last recorded contact, which stands until another one or a Reset replaces it.
  if (collisionHandler.lastImpulse < c_rollImpulse && limbType != LimbType_LargeDropShipPart) {
    mlVector3D v = body->GetVelocity();
    // Linear damping over the step: with dt 0.02 the limb keeps 98.8% of its velocity, so 10
    // becomes 9.88.
    v -= v * (c_rollDamping * dt);
    body->SetVelocity(v);
    const mlVector3D& n = collisionHandler.lastNormal;
    // For a unit normal the double cross product leaves the part of v along the surface. Normal
    // (0, 0, 1) and v (3, 4, -2) give (3, 4, 0).
    const mlVector3D t = mlVectorCross(mlVectorCross(n, v), n);
    mlVector3D w = body->GetAngularVelocity();
    // The spin keeps its axis and takes the rate of rolling without slip, surface speed over
    // radius: speed 5 at radius 0.5 gives 10. The radius test avoids a division by zero.
    if (w.NormaliseSafe() && radius > 0.0f) body->SetAngularVelocity(w * (t.Magnitude() / radius));
  }
  // The body ticks last, so that this step already uses the damped velocity and the new spin.
  body->Tick(dt);
}

void LimbNode::ReleasePhysics() {
  // Makes a repeated call harmless, and leaves the node of a limb that was never freed visible.
  if (collisionEntity == nullptr && collisionModel == nullptr) return;
  if (node != nullptr) node->SetVisibleTree(false);
  // The entity was created over the body and the path, so it goes before either is returned.
  if (collisionEntity != nullptr) {
    collisionEntity->SetImmovable(true);
    collisionEntity->SetVisible(false);
    if (plCollisionManager::IsRunning()) plCollisionManager::DestroyCollisionEntity(collisionEntity);
    collisionEntity = nullptr;
  }
  // After the pool's shutdown there is nowhere to return the loans, and the pointers are just
  // cleared.
  if (gmPhysicsPool* pool = gmPhysicsPoolManager<gmDismemberDummy>::GetPool()) {
    if (body != nullptr) pool->ReturnDynamicBodyObject(body);
    // The path goes back before the model, because the pool finds the path's shape through its
    // source model.
    if (collisionPath != nullptr) pool->ReturnCollisionModelPathObject(collisionPath);
    if (collisionModel != nullptr) pool->ReturnCollisionModelObject(collisionModel);
  }
  // Clearing these lets Initialise free the limb again.
  body = nullptr;
  collisionPath = nullptr;
  collisionModel = nullptr;
  if (limbEffect != nullptr && limbEffect->IsStarted()) limbEffect->EndEffect();
}
