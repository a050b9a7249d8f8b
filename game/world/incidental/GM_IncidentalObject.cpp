/*
 * Equips a record with a body, collision shape and path from a shared pool and an entity from the
 * collision manager. A null pointer means that nothing is held; each release hands the item back
 * and clears the pointer, so a second release does nothing. The entity is built on the other
 * parts: attach it last and release it first.
 */
#include "game/world/incidental/GM_IncidentalObject.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "game/world/incidental/GM_IncidentalPhysicsPool.h"
#include "game/world/incidental/GM_IncidentalPrototype.h"
#include "game/world/incidental/GM_IncidentalScene.h"

// Indexed by the event's value, so the order has to follow the enumeration.
const char* const gmEventName[gmIncidentalEvent_Count] = {"Collision", "Combustion", "MessageHandler"};

// For a record without a body: the pointer is overwritten, with no release first.
void gmIncidentalObject::AttachPhysicsObject() {
  physics = gmIncidentalPhysicsPool::Get().GetPhysicsObject();
  physics->Initialise();
}

void gmIncidentalObject::ReleasePhysicsObject() {
  if (physics == nullptr) return;
  gmIncidentalPhysicsPool::Get().ReturnPhysicsObject(physics);
  physics = nullptr;
}

void gmIncidentalObject::AttachCollisionModel(int type, const boxModelData& box) {
  // The old shape goes first, so when the pool has run out the record ends with no shape rather
  // than the old one.
  ReleaseCollisionModel();
  if (gmIncidentalPhysicsPool::Get().GetCollisionModelObjectGetFreeCount(type) == 0) return;
  plCollisionModel* model = gmIncidentalPhysicsPool::Get().GetCollisionModelObject(type);
  // The cast below relies on this check; a model of another shape goes back to the pool.
  if (model == nullptr || model->GetType() != plCollisionModel::kTypeBox) {
    gmIncidentalPhysicsPool::Get().ReturnCollisionModelObject(model);
    return;
  }
  static_cast<plCollisionModelBox*>(model)->Initialise(box.first, box.second);
  collisionModel = model;
}

void gmIncidentalObject::AttachCollisionModel(int type, const sphereModelData& sphere) {
  ReleaseCollisionModel();
  if (gmIncidentalPhysicsPool::Get().GetCollisionModelObjectGetFreeCount(type) == 0) return;
  plCollisionModel* model = gmIncidentalPhysicsPool::Get().GetCollisionModelObject(type);
  // Only a sphere may reach the cast below.
  if (model == nullptr || model->GetType() != plCollisionModel::kTypeSphere) {
    gmIncidentalPhysicsPool::Get().ReturnCollisionModelObject(model);
    return;
  }
  static_cast<plCollisionModelSphere*>(model)->Initialise(sphere.centre, sphere.radius);
  collisionModel = model;
}

void gmIncidentalObject::ReleaseCollisionModel() {
  if (collisionModel == nullptr) return;
  gmIncidentalPhysicsPool::Get().ReturnCollisionModelObject(collisionModel);
  collisionModel = nullptr;
}

plCollisionEntity* gmIncidentalObject::AttachCollisionEntity(const std::string& materialName,
                                                             const gmIncidentalScene* scene) {
  plCollisionMaterial* material = plCollisionManager::GetMaterial(qorString(materialName.c_str()));
  const plCollisionModel* source = collisionModel;
  // A scene selects the prototype's shape; without one the record's own must already be attached.
  if (scene != nullptr) {
    const gmIncidentalPrototype* prototype = scene->Prototype(prototypeIndex);
    source = prototype != nullptr ? prototype->collisionModel : nullptr;
  }
  if (material == nullptr || source == nullptr) return nullptr;
  // A shape whose paths are all lent makes no entity (the pool would stop the game): the record goes without.
  if (gmIncidentalPhysicsPool::Get().GetCollisionModelPathObjectGetFreeCount(source->GetType()) == 0) return nullptr;
  plCollisionModelPath* path = gmIncidentalPhysicsPool::Get().GetCollisionModelPathObject(source->GetType());
  if (path == nullptr) return nullptr;
  path->Initialise(source);
  collisionModelPath = path;
  // The entity is made on the body if there is one, otherwise on the address of the record's own
  // transform. Attach the body before this call if the entity is to use it.
  if (physics != nullptr) {
    collisionEntity = plCollisionManager::CreateCollisionEntity(physics, path, material);
  } else {
    collisionEntity = plCollisionManager::CreateCollisionEntity(&transform, path, material);
  }
  return collisionEntity;
}

void gmIncidentalObject::ReleaseCollisionEntity() {
  // The entity goes before the path it was made with. Each is tested separately, so a path held
  // without an entity is returned too.
  if (collisionEntity != nullptr) plCollisionManager::DestroyCollisionEntity(collisionEntity);
  collisionEntity = nullptr;
  if (collisionModelPath != nullptr) gmIncidentalPhysicsPool::Get().ReturnCollisionModelPathObject(collisionModelPath);
  collisionModelPath = nullptr;
}
