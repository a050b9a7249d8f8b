#include "collision/PL_CollisionManager.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEntity_EventHandler.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionPairOverlapManager.h"
#include "collision/PL_CollisionProfiler.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_CollisionSubEntity.h"
#include "collision/PL_CollisionTriangle.h"
#include "collision/PL_PhysicsKinematicParticle.h"
#include "foundation/support/QOR_FatalError.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDefaultPairPassCount = 2;
constexpr int kDefaultSceneFacesPassCount = 2;
// Gravity as a velocity change per frame until the game sets its own from its time step.
constexpr mlVector3D kDefaultGravityPerFrame(0.0f, 0.0f, -0.3266667f);
constexpr int kProfilerEventDescriptions = 8;
// The separation push ends this far clear of the other collider.
constexpr float kSeparationMargin = 0.01f;

[[noreturn]] void plCollisionManager_Fatal(const char* text, const char* detail) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("plCollisionManager: %s%s\n", text, detail));
  qorFatalErrorMinimal();
}

bool MaterialFlag(const plCollisionMaterial* material, int flag) {
  return (material->flags & flag) != 0;
}

bool Reacts(const plCollisionMaterial* a, const plCollisionMaterial* b) {
  return ((a->reactTypeMask & b->typeAttributes) | (b->reactTypeMask & a->typeAttributes)) != 0;
}

bool TestEachOther(const plCollisionMaterial* a, const plCollisionMaterial* b) {
  return ((a->testTypeMask & b->typeAttributes) | (b->testTypeMask & a->typeAttributes)) != 0;
}

bool IsMesh(const plCollisionModel* model) {
  const int type = model->GetType();
  return type == plCollisionModel::kTypeMesh || type == plCollisionModel::kTypeMeshAxisAligned;
}

// Tries the separation push of one side in place: moved, pushed back out of the scene, measured, moved
// back; only the pending vector keeps the push.
void TrySeparation(plCollisionEntity* entity, const mlVector3D& push) {
  const mlVector3D p0 = entity->GetPosition();
  entity->Translate(push);
  entity->SceneTest();
  const mlVector3D moved = entity->GetPosition() - p0;
  entity->pendingNormalisation += moved;
  entity->Translate(moved * -1.0f);
}

// The first hit of the segment on the end copy of a path.
bool PathLineHit(const plCollisionModelPath& path, float& t, const mlVector3D& from, const mlVector3D& to) {
  mlVector3D normal;
  return path.GetModelT1()->TestLine(t, normal, from, to);
}

// One model of an entity added to a snapshot: a mesh by its triangles, any other model whole when it is
// near the sweep (by its triangles when the snapshot has no room for another model).
void AddToSnapshot(plCollisionSnapshot& snapshot, const plCollisionModel* model, const plCollisionMaterial* material,
                   plCollisionEntity* entity, const mlVector3D& from, const mlVector3D& to, float radius) {
  if (IsMesh(model)) {
    model->GetCollisionSnapshotSweptSphere(snapshot, from, to, radius);
    return;
  }
  float t;
  if (!model->TestSweptSphere(t, from, to, radius)) return;
  if (!snapshot.AddModel(model, material, entity)) model->GetCollisionSnapshotSweptSphere(snapshot, from, to, radius);
}

}  // namespace

bool g_collisionManagerPairTestLoop = false;
plCollisionManager::Data plCollisionManager::s_data;
plCollisionTestCase plCollisionManager::testCase;
bool plCollisionManager::s_running = false;

bool SubEntityTestRequired(const plCollisionEntity* a, const plCollisionEntity* b) {
  return ((a->subEntityTestUnion & b->subEntityTypeUnion) | (b->subEntityTestUnion & a->subEntityTypeUnion)) != 0;
}

bool SubEntityTestRequired(const plCollisionMaterial* m, const plCollisionEntity* e) {
  return ((m->testTypeMask & e->subEntityTypeUnion) | (e->subEntityTestUnion & m->typeAttributes)) != 0;
}

void plCollisionManager::Startup(int maxEntities, int maxPairs, int maxEvents, int maxMaterials) {
  if (s_running) return;
  s_running = true;
  plCollisionPairOverlapManager::Startup(maxPairs, maxEntities);
  Data& d = s_data;
  d.pairPassCount = kDefaultPairPassCount;
  d.maxSceneFacesPassCount = kDefaultSceneFacesPassCount;
  d.frameCount = 0;
  d.maxEntities = maxEntities;
  d.entityPool = new plCollisionEntity[maxEntities];
  d.freeEntityList = nullptr;
  for (int i = 0; i < maxEntities; ++i) d.entityPool[i].AddToList(d.freeEntityList);
  d.activeEntities.clear();
  d.activeEntities.reserve(static_cast<std::size_t>(maxEntities));
  d.deferredDestroyList = new plCollisionEntity*[maxEntities];
  d.deferredDestroyCount = 0;
  d.maxMaterials = maxMaterials;
  d.materialsUsed = 0;
  d.materialPool = new plCollisionMaterial[maxMaterials];
  d.usedMaterialList = nullptr;
  d.freeMaterialList = nullptr;
  for (int i = maxMaterials - 1; i >= 0; --i) {
    d.materialPool[i].index = i;
    d.materialPool[i].AddToList(d.freeMaterialList);
  }
  d.maxEvents = maxEvents;
  d.eventsUsed = 0;
  d.eventsDropped = 0;
  d.eventPool = new plCollisionEvent[maxEvents];
  d.inTick = false;
  d.gravityPerFrame = kDefaultGravityPerFrame;
  plCollisionProfiler::Startup(kProfilerEventDescriptions);
}

void plCollisionManager::Shutdown() {
  if (!s_running) return;
  plCollisionProfiler::Shutdown();
  plCollisionPairOverlapManager::Shutdown();
  Data& d = s_data;
  d.activeEntities.clear();
  delete[] d.entityPool;
  d.entityPool = nullptr;
  d.freeEntityList = nullptr;
  delete[] d.eventPool;
  d.eventPool = nullptr;
  delete[] d.materialPool;
  d.materialPool = nullptr;
  d.usedMaterialList = nullptr;
  d.freeMaterialList = nullptr;
  d.materialsUsed = 0;
  delete[] d.deferredDestroyList;
  d.deferredDestroyList = nullptr;
  d.deferredDestroyCount = 0;
  s_running = false;
}

plCollisionEntity* plCollisionManager::CreateCollisionEntity(mlTransform* transform, plPhysicsKinematicParticle* body,
                                                             plCollisionModelPath* path,
                                                             plCollisionMaterial* material) {
  Data& d = s_data;
  if (d.freeEntityList == nullptr) plCollisionManager_Fatal("no free collision entity", "");
  for (plCollisionEntity* live : d.activeEntities) {
    if (live->modelPath != path) continue;
    plCollisionEntity** end = d.deferredDestroyList + d.deferredDestroyCount;
    if (std::find(d.deferredDestroyList, end, live) == end) {
      plCollisionManager_Fatal("a live entity already uses this model path", "");
    }
  }
  plCollisionEntity* entity = d.freeEntityList;
  entity->RemoveFromList(d.freeEntityList);
  entity->Initialise(transform, body, path, material);
  d.activeEntities.push_back(entity);
  return entity;
}

plCollisionEntity* plCollisionManager::CreateCollisionEntity(plPhysicsKinematicParticle* body,
                                                             plCollisionModelPath* path,
                                                             plCollisionMaterial* material) {
  return CreateCollisionEntity(nullptr, body, path, material);
}

plCollisionEntity* plCollisionManager::CreateCollisionEntity(mlTransform* transform, plCollisionModelPath* path,
                                                             plCollisionMaterial* material) {
  return CreateCollisionEntity(transform, nullptr, path, material);
}

void plCollisionManager::FreeEntity(plCollisionEntity* entity) {
  entity->Deinitialise();
  entity->AddToList(s_data.freeEntityList);
  auto& active = s_data.activeEntities;
  const auto found = std::find(active.begin(), active.end(), entity);
  if (found != active.end()) active.erase(found);
}

void plCollisionManager::DestroyCollisionEntity(plCollisionEntity* entity) {
  Data& d = s_data;
  if (!d.inTick) {
    FreeEntity(entity);
    return;
  }
  plCollisionEntity** end = d.deferredDestroyList + d.deferredDestroyCount;
  if (std::find(d.deferredDestroyList, end, entity) == end) d.deferredDestroyList[d.deferredDestroyCount++] = entity;
}

plCollisionMaterial* plCollisionManager::CreateMaterial(const qorString& name) {
  Data& d = s_data;
  if (GetMaterial(name) != nullptr) plCollisionManager_Fatal("a material is already named ", name.c_str());
  // Every slot of the pool can be handed out.
  if (d.freeMaterialList == nullptr) plCollisionManager_Fatal("no free material for ", name.c_str());
  plCollisionMaterial* material = d.freeMaterialList;
  material->RemoveFromList(d.freeMaterialList);
  material->AddToList(d.usedMaterialList);
  ++d.materialsUsed;
  material->name = name;
  return material;
}

plCollisionMaterial* plCollisionManager::GetMaterial(const qorString& name) {
  for (plCollisionMaterial* m = s_data.usedMaterialList; m != nullptr; m = m->next) {
    if (m->name == name) return m;
  }
  return nullptr;
}

plCollisionEvent* plCollisionManager::GetNextFreeEvent() {
  Data& d = s_data;
  if (d.eventsUsed >= d.maxEvents) {
    ++d.eventsDropped;
    return nullptr;
  }
  return &d.eventPool[d.eventsUsed++];
}

void plCollisionManager::Tick(float timeStep) {
  Data& d = s_data;
  if (d.inTick) plCollisionManager_Fatal("Tick entered from inside a tick", "");
  plCollisionProfiler::StartOfTick();
  d.eventsUsed = 0;
  d.eventsDropped = 0;
  d.inTick = true;
  ++d.frameCount;
  for (plCollisionEntity* entity : d.activeEntities) entity->TickSetup();
  DoEntityPairTests(timeStep);
  // Entities created by handlers join from the next tick; the lists only grow while the steps run.
  const std::size_t present = d.activeEntities.size();
  for (std::size_t i = 0; i < present; ++i) d.activeEntities[i]->SceneTest();
  for (std::size_t i = 0; i < present; ++i) d.activeEntities[i]->TickUpdate();
  for (std::size_t i = 0; i < present; ++i) d.activeEntities[i]->TickCallbacks();
  d.inTick = false;
  for (int i = 0; i < d.deferredDestroyCount; ++i) FreeEntity(d.deferredDestroyList[i]);
  d.deferredDestroyCount = 0;
  if (d.eventsDropped > 0) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "plCollisionManager: %d contacts found no free event (pool of %d); their events and impulses are lost\n",
        d.eventsDropped, d.maxEvents));
  }
  const int unrecorded = plCollisionPairOverlapManager::TakeUnrecordedOverlaps();
  if (unrecorded > 0) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "plCollisionManager: %d overlaps found no free pair (pool of %d) and are not tested\n", unrecorded,
        plCollisionPairOverlapManager::s_data.maxPairs));
  }
  plCollisionProfiler::EndOfTick();
}

void plCollisionManager::DoEntityPairTests(float) {
  plCollisionPairOverlapManager::Update();
  for (int pass = 0; pass < s_data.pairPassCount; ++pass) {
    g_collisionManagerPairTestLoop = true;
    const bool reacted = plCollisionPairOverlapManager::Test();
    g_collisionManagerPairTestLoop = false;
    if (!reacted) break;
    for (plCollisionEntity* entity : s_data.activeEntities) {
      mlVector3D& pending = entity->pendingNormalisation;
      if (pending.x == 0.0f && pending.y == 0.0f && pending.z == 0.0f) continue;
      const mlVector3D& scale = entity->material->normaliseDirectionScale;
      entity->Translate(mlVector3D(pending.x * scale.x, pending.y * scale.y, pending.z * scale.z));
      pending.SetZero();
    }
  }
}

bool plCollisionManager::PairTest(plCollisionEntity* a, plCollisionEntity* b, bool& wasInContact, int& lastOutcode) {
  const int hidden = plCollisionEntity::kFlagHiddenFromPairs;
  if ((a->flags & hidden) != 0 || (b->flags & hidden) != 0) return false;
  if (a->IsImmovable() && b->IsImmovable()) return false;
  if (!testCase.Test(a->modelPath, b->modelPath, lastOutcode)) {
    wasInContact = false;
    return false;
  }
  const plCollisionMaterial* matA = a->material;
  const plCollisionMaterial* matB = b->material;
  const bool subOnlyA = MaterialFlag(matA, plCollisionMaterial::kFlagSubEntitiesOnly);
  const bool subOnlyB = MaterialFlag(matB, plCollisionMaterial::kFlagSubEntitiesOnly);
  bool contact = false;
  // Whether any contact of the pair reacted, so that a later pass still runs for it.
  bool reacted = false;
  if (!subOnlyA && !subOnlyB) {
    PairCollisionProcess(a, b, testCase.GetResult(), wasInContact, nullptr, nullptr);
    contact = true;
    reacted = Reacts(matA, matB);
  }
  const bool subTestA = SubEntityTestRequired(matA, b) && !subOnlyA;
  const bool subTestB = SubEntityTestRequired(matB, a) && !subOnlyB;
  const bool subSub = SubEntityTestRequired(a, b);
  if ((subTestB || subSub) && a->eventHandler != nullptr) a->eventHandler->UpdateSubEntities();
  if ((subTestA || subSub) && b->eventHandler != nullptr) b->eventHandler->UpdateSubEntities();
  if (subTestB && a->subEntities != nullptr) {
    for (plCollisionSubEntity* s : *a->subEntities) {
      if (!TestEachOther(s->material, matB)) continue;
      if (!testCase.Test(&s->modelPath, b->modelPath, lastOutcode)) continue;
      PairCollisionProcess(a, b, testCase.GetResult(), wasInContact, s, nullptr);
      contact = true;
      reacted = Reacts(s->material, matB) || reacted;
    }
  }
  if (subSub && a->subEntities != nullptr && b->subEntities != nullptr) {
    for (plCollisionSubEntity* s : *a->subEntities) {
      for (plCollisionSubEntity* t : *b->subEntities) {
        if (!TestEachOther(s->material, t->material)) continue;
        if (!testCase.Test(&s->modelPath, &t->modelPath, lastOutcode)) continue;
        PairCollisionProcess(a, b, testCase.GetResult(), wasInContact, s, t);
        contact = true;
        reacted = Reacts(s->material, t->material) || reacted;
      }
    }
  }
  if (subTestA && b->subEntities != nullptr) {
    for (plCollisionSubEntity* t : *b->subEntities) {
      if (!TestEachOther(matA, t->material)) continue;
      if (!testCase.Test(a->modelPath, &t->modelPath, lastOutcode)) continue;
      PairCollisionProcess(a, b, testCase.GetResult(), wasInContact, nullptr, t);
      contact = true;
      reacted = Reacts(matA, t->material) || reacted;
    }
  }
  wasInContact = contact;
  return reacted;
}

void plCollisionManager::PairCollisionProcess(plCollisionEntity* a, plCollisionEntity* b,
                                              const plCollisionResult& result, bool wasInContact,
                                              plCollisionSubEntity* subA, plCollisionSubEntity* subB) {
  const plCollisionMaterial* matA = subA != nullptr ? subA->material : a->material;
  const plCollisionMaterial* matB = subB != nullptr ? subB->material : b->material;
  const mlVector3D& N = result.normal;

  const bool normA = (matA->normaliseTypeMask & matB->typeAttributes) != 0;
  const bool normB = (matB->normaliseTypeMask & matA->typeAttributes) != 0;
  if (normA || normB) {
    const float d = result.depth + kSeparationMargin;
    float shareA = 0.0f;
    float shareB = 0.0f;
    if (normA && normB) {
      const float mA = a->GetMass();
      const float mB = b->GetMass();
      shareA = mB / (mA + mB);
      shareB = -mA / (mA + mB);
    } else if (normA) {
      shareA = 1.0f;
    } else {
      shareB = -1.0f;
    }
    if (shareA != 0.0f) TrySeparation(a, N * (d * shareA));
    if (shareB != 0.0f) TrySeparation(b, N * (d * shareB));
  }

  mlVector3D I = mlVector3DZero;
  float j = 0.0f;
  const bool reactA = a->body != nullptr && !a->IsImmovable() && (matA->reactTypeMask & matB->typeAttributes) != 0;
  const bool reactB = b->body != nullptr && !b->IsImmovable() && (matB->reactTypeMask & matA->typeAttributes) != 0;
  if (reactA || reactB) {
    const float e = a->material->GetCombinedRebound(*b->material);
    const float mu = a->material->GetCombinedFriction(*b->material);
    const mlVector3D& P = result.point;
    // The side without a reacting body stands in as a moving mass: its material's suggested mass, its
    // displacement over the tick, and the centre of its model.
    const auto standIn = [](const plCollisionEntity* entity, float& mass, mlVector3D& velocity, mlVector3D& centre) {
      mass = entity->material->suggestedMass;
      velocity = entity->modelPath->GetModelT1()->GetCenter() - entity->modelPath->GetModelT0()->GetCenter();
      centre =
          entity->GetPosition() + entity->GetOrientation().TransformVector(entity->GetCollisionModel()->GetCenter());
    };
    if (reactA && reactB) {
      j = a->body->GetBaseCollisionImpulse(P, N, *b->body) * (1.0f + e);
      I = N * j;
      if (mu > 0.0f) I += a->body->GetFrictionForce(P, N, *b->body, j, mu);
    } else if (reactA) {
      float mB;
      mlVector3D vB, cB;
      standIn(b, mB, vB, cB);
      j = a->body->GetBaseCollisionImpulse(P, N, mB, vB, cB) * (1.0f + e);
      I = N * j;
      if (mu > 0.0f) I += a->body->GetFrictionForce(P, N, j, mu);
    } else {
      float mA;
      mlVector3D vA, cA;
      standIn(a, mA, vA, cA);
      const mlVector3D reversed = N * -1.0f;
      j = b->body->GetBaseCollisionImpulse(P, reversed, mA, vA, cA) * (1.0f + e);
      I = N * j;
      if (mu > 0.0f) I -= b->body->GetFrictionForce(P, reversed, j, mu);
    }
  }

  const bool firstOnlyA = MaterialFlag(matA, plCollisionMaterial::kFlagFirstContactOnly) && wasInContact;
  if ((matA->testTypeMask & matB->typeAttributes) != 0 && !firstOnlyA) {
    if (subA == nullptr && subB == nullptr) {
      a->AddEventPair(result, false, j, I, b);
    } else {
      a->AddEventPairSub(result, false, subA, b, subB);
    }
  }
  const bool firstOnlyB = MaterialFlag(matB, plCollisionMaterial::kFlagFirstContactOnly) && wasInContact;
  if ((matB->testTypeMask & matA->typeAttributes) != 0 && !firstOnlyB) {
    if (subA == nullptr && subB == nullptr) {
      b->AddEventPair(result, true, j, I * -1.0f, a);
    } else {
      b->AddEventPairSub(result, true, subB, a, subA);
    }
  }
}

bool plCollisionManager::TestLine(plCollisionEntity*& hitEntity, float& hitTime, const mlVector3D& from,
                                  const mlVector3D& to, int typeMask, const void* ignoreUserData,
                                  plCollisionSubEntity** hitSubEntity) {
  hitEntity = nullptr;
  if (hitSubEntity != nullptr) *hitSubEntity = nullptr;
  hitTime = plCollisionResult::kNoContact;
  bool subHit = false;
  const float xMin = std::min(from.x, to.x), xMax = std::max(from.x, to.x);
  const float yMin = std::min(from.y, to.y), yMax = std::max(from.y, to.y);
  for (plCollisionEntity* entity : s_data.activeEntities) {
    if (!entity->broadPhaseBox.Overlaps(xMin, xMax, yMin, yMax)) continue;
    const bool subOnly = MaterialFlag(entity->material, plCollisionMaterial::kFlagSubEntitiesOnly);
    float t;
    if (hitSubEntity != nullptr && (entity->subEntityTypeUnion & typeMask) != 0 &&
        PathLineHit(*entity->modelPath, t, from, to)) {
      if (entity->eventHandler != nullptr) entity->eventHandler->UpdateSubEntities();
      if (entity->subEntities != nullptr) {
        for (plCollisionSubEntity* sub : *entity->subEntities) {
          if (!PathLineHit(sub->modelPath, t, from, to) || !(t < hitTime)) continue;
          hitTime = t;
          *hitSubEntity = sub;
          hitEntity = subOnly ? nullptr : entity;
          subHit = true;
        }
      }
    }
    if ((typeMask & entity->material->typeAttributes) == 0 || subOnly) continue;
    if (ignoreUserData != nullptr && entity->userData == ignoreUserData) continue;
    if (!PathLineHit(*entity->modelPath, t, from, to) || !(t < hitTime)) continue;
    hitTime = t;
    hitEntity = entity;
    if (hitSubEntity != nullptr) *hitSubEntity = nullptr;
  }
  return hitEntity != nullptr || subHit;
}

void plCollisionManager::GetEntitiesInSweptSphere(plCollisionEntity** out, int& count, int maxCount,
                                                  const mlVector3D& from, const mlVector3D& to, float radiusFrom,
                                                  float radiusTo, int typeMask) {
  count = 0;
  if (count >= maxCount) return;
  const float xMin = std::min(from.x - radiusFrom, to.x - radiusTo);
  const float xMax = std::max(from.x + radiusFrom, to.x + radiusTo);
  const float yMin = std::min(from.y - radiusFrom, to.y - radiusTo);
  const float yMax = std::max(from.y + radiusFrom, to.y + radiusTo);
  for (plCollisionEntity* entity : s_data.activeEntities) {
    if (!entity->broadPhaseBox.Overlaps(xMin, xMax, yMin, yMax)) continue;
    if ((typeMask & entity->material->typeAttributes) == 0) continue;
    float t;
    if (!entity->modelPath->GetModelT1()->TestSweptSphere(t, from, to, radiusFrom, radiusTo)) continue;
    out[count++] = entity;
    if (count >= maxCount) return;
  }
}

void plCollisionManager::GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& from,
                                                         const mlVector3D& to, float radius, int typeMask) {
  const float xMin = std::min(from.x, to.x) - radius, xMax = std::max(from.x, to.x) + radius;
  const float yMin = std::min(from.y, to.y) - radius, yMax = std::max(from.y, to.y) + radius;
  for (plCollisionEntity* entity : s_data.activeEntities) {
    if (!entity->broadPhaseBox.Overlaps(xMin, xMax, yMin, yMax)) continue;
    const int firstTriangle = snapshot.triangleCount;
    const plCollisionMaterial* material = entity->material;
    if ((typeMask & material->typeAttributes) != 0 &&
        !MaterialFlag(material, plCollisionMaterial::kFlagSubEntitiesOnly)) {
      AddToSnapshot(snapshot, entity->modelPath->GetModelT1(), material, entity, from, to, radius);
    }
    if ((typeMask & entity->subEntityTypeUnion) != 0) {
      if (entity->eventHandler != nullptr) entity->eventHandler->UpdateSubEntities();
      if (entity->subEntities != nullptr) {
        for (plCollisionSubEntity* sub : *entity->subEntities) {
          AddToSnapshot(snapshot, sub->modelPath.GetModelT1(), material, entity, from, to, radius);
        }
      }
    }
    for (int i = firstTriangle; i < snapshot.triangleCount; ++i) {
      snapshot.triangles[i].material = material;
      snapshot.triangles[i].userData = entity;
    }
  }
}
