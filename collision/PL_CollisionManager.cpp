#include "collision/PL_CollisionManager.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEntity_EventHandler.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionModelBoxGeneric.h"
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
// A side whose separation the static scene took back by more than this share of its push is held by the
// scene, and passes the other side's push on to it; less than this distance taken back is none.
constexpr float kHeldShare = 0.5f;
constexpr float kHeldAtAll = 1e-5f;
// A contact whose normal leans less than this cosine from a direction pushes along it, for resting.
constexpr float kRestingCosine = 0.7f;
// How many bodies a chain of bodies resting on each other may hold before the scene.
constexpr int kRestingChain = 8;
// A held body moving against the other at more than this share of one frame's gravity is not at rest.
constexpr float kStillShare = 0.1f;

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

const plCollisionModelBoxGeneric* AsBox(const plCollisionModel* model) {
  const int type = model->GetType();
  if (type != plCollisionModel::kTypeBox && type != plCollisionModel::kTypeBoxAA) return nullptr;
  return static_cast<const plCollisionModelBoxGeneric*>(model);
}

bool IsMesh(const plCollisionModel* model) {
  const int type = model->GetType();
  return type == plCollisionModel::kTypeMesh || type == plCollisionModel::kTypeMeshAxisAligned;
}

// How far apart along n two entities stood at the start of the tick, when both are boxes (how far they
// reach along n from their centres, less how far those lie apart); otherwise the separation margin itself.
// A separation pushes them no further apart than that, so that it lifts no body above where it began.
float StartClearance(const plCollisionEntity* a, const plCollisionEntity* b, const mlVector3D& n) {
  const auto* boxA = AsBox(a->modelPath->GetModelT0());
  const auto* boxB = AsBox(b->modelPath->GetModelT0());
  if (boxA == nullptr || boxB == nullptr) return kSeparationMargin;
  const auto reach = [&](const plCollisionModelBoxGeneric& box) {
    const mlVector3D& R = box.GetRadii();
    return R.x * std::fabs(n * box.GetAxisI()) + R.y * std::fabs(n * box.GetAxisJ()) +
           R.z * std::fabs(n * box.GetAxisK());
  };
  const float apart = (boxA->GetCenter() - boxB->GetCenter()) * n - reach(*boxA) - reach(*boxB);
  return std::fmax(apart, 0.0f);
}

// Whether the entity rests along n on the static scene this tick: it is immovable, or one of this tick's
// contacts pushes it along n from the scene or from an entity that so rests itself (a crate on a crate on
// the ground). `depth` bounds how many entities the chain may pass through.
bool RestsAlong(const plCollisionEntity* entity, const mlVector3D& n, int depth) {
  if (entity->IsImmovable()) return true;
  if (depth == 0) return false;
  for (const plCollisionEvent* event = entity->GetEvents(); event != nullptr; event = event->GetNext()) {
    if (!(event->GetNormal() * n > kRestingCosine)) continue;
    const plCollisionEntity* other = event->GetOtherEntity();
    if (other == nullptr || RestsAlong(other, n, depth - 1)) return true;
  }
  return false;
}

// Tries the separation push of one side in place: moved, pushed back out of the scene, measured, moved
// back; only the pending vector keeps the push, which the answer gives.
mlVector3D TrySeparation(plCollisionEntity* entity, const mlVector3D& push) {
  const mlVector3D p0 = entity->GetPosition();
  entity->Translate(push);
  entity->SceneTest();
  const mlVector3D moved = entity->GetPosition() - p0;
  entity->pendingNormalisation += moved;
  entity->Translate(moved * -1.0f);
  return moved;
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
  // Entities created by handlers join from the next tick; the lists only grow while the steps run.
  const std::size_t present = d.activeEntities.size();
  // The static scene first: a body that rests on it is held there before the bodies that rest on it are
  // met, so a stack is held from the ground up within the tick. A pair's separation tests the scene again
  // for each entity it moves.
  for (std::size_t i = 0; i < present; ++i) d.activeEntities[i]->SceneTest();
  DoEntityPairTests(timeStep);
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
  // Whether a side rests on the static scene against the other (B along the normal, A against it), or
  // the scene holds it back from giving way.
  const bool restsA = RestsAlong(a, N * -1.0f, kRestingChain);
  const bool restsB = RestsAlong(b, N, kRestingChain);
  bool heldA = restsA;
  bool heldB = restsB;
  if (normA || normB) {
    const float d = result.depth + std::fmin(kSeparationMargin, StartClearance(a, b, N));
    float shareA = 0.0f;
    float shareB = 0.0f;
    if (normA && normB && restsA != restsB) {
      // The side that rests on the scene does not give way.
      shareA = restsB ? 1.0f : 0.0f;
      shareB = restsA ? -1.0f : 0.0f;
    } else if (normA && normB) {
      const float mA = a->GetMass();
      const float mB = b->GetMass();
      shareA = mB / (mA + mB);
      shareB = -mA / (mA + mB);
    } else if (normA) {
      shareA = 1.0f;
    } else {
      shareB = -1.0f;
    }
    const float movedA = shareA != 0.0f ? TrySeparation(a, N * (d * shareA)) * N : 0.0f;
    const float movedB = shareB != 0.0f ? TrySeparation(b, N * (d * shareB)) * N : 0.0f;
    // What the static scene holds back of one side's share, the other side takes when it moves: a crate
    // standing on the ground cannot give way to the one that lands on it.
    const float backA = d * shareA - movedA;
    const float backB = d * shareB - movedB;
    if (normA && backB < -kHeldAtAll) TrySeparation(a, N * -backB);
    if (normB && backA > kHeldAtAll) TrySeparation(b, N * -backA);
    heldA = heldA || (shareA != 0.0f && backA > kHeldShare * d * shareA);
    heldB = heldB || (shareB != 0.0f && backB < kHeldShare * d * shareB);
  }

  const bool reactA = a->body != nullptr && !a->IsImmovable() && (matA->reactTypeMask & matB->typeAttributes) != 0;
  const bool reactB = b->body != nullptr && !b->IsImmovable() && (matB->reactTypeMask & matA->typeAttributes) != 0;
  if (reactA || reactB) {
    // Both bodies as the impulses already found this tick leave them.
    if (reactA) a->ApplyEventImpulses(1.0f);
    if (reactB) b->ApplyEventImpulses(1.0f);
  }
  // A reacting body that the scene holds back from the other, and that does not move against it (a crate
  // bouncing off the ground is no wall for the crate above), passes the other's push on to the scene.
  const float still = kStillShare * std::fabs(GetGravityAccelerationPerFrame() * N);
  const bool passA = reactA && reactB && heldA && !heldB && -(a->body->GetVelocity() * N) <= still;
  const bool passB = reactA && reactB && heldB && !heldA && b->body->GetVelocity() * N <= still;
  // A reacting body against a side that stands like the scene (one that passes the push on, or an
  // immovable one) answers the contact as it answers the static scene: held where the two reach through
  // each other (a box over the part of its face, edge or corner that does), pushed there with the lever
  // from its centre of mass and rubbed there by friction, so that a crate landing tilted on another topples
  // onto a face as it does on the ground.
  plCollisionEntity::Contact contact{1, result.point, {result.point, result.point}, {}, 0.0f};
  contact.impulses[0] = mlVector3DZero;
  contact.impulses[1] = mlVector3DZero;
  const bool standsA = passA || (!reactA && a->IsImmovable());
  const bool standsB = passB || (!reactB && b->IsImmovable());
  const bool answersA = reactA && !passA && standsB;
  const bool answersB = reactB && !passB && standsA;
  if (answersA || answersB) {
    plCollisionEntity* answering = answersA ? a : b;
    const plCollisionEntity* surface = answersA ? b : a;
    const mlVector3D normal = answersA ? N : N * -1.0f;
    const plCollisionModelBoxGeneric* surfaceBox = AsBox(surface->modelPath->GetModelT1());
    // The surface's plane: as far as a box reaches along the normal, else through the contact point.
    float plane = normal * result.point;
    if (surfaceBox != nullptr) {
      plane = normal * surfaceBox->GetPoint(0);
      for (int i = 1; i < plCollisionModelBoxGeneric::kPointCount; ++i) {
        plane = std::fmax(plane, normal * surfaceBox->GetPoint(i));
      }
    }
    const bool surfaceFalls = surface->body != nullptr && (answersA ? reactB : reactA);
    const mlVector3D surfaceVelocity =
        surfaceFalls ? surface->body->GetPointVelocityAtV(result.point)
                     : surface->modelPath->GetModelT1()->GetCenter() - surface->modelPath->GetModelT0()->GetCenter();
    answering->ContactResponse(contact, result.point, normal, plane, *surface->material, true, surfaceBox,
                               surfaceVelocity, surfaceFalls);
  }
  mlVector3D I = mlVector3DZero;
  float j = 0.0f;
  if ((reactA || reactB) && !answersA && !answersB) {
    const float e = a->material->GetCombinedRebound(*b->material);
    const float mu = a->material->GetCombinedFriction(*b->material);
    const mlVector3D& gravity = GetGravityAccelerationPerFrame();
    // Two sides that both give way share the impulse through their centres of mass, each by its inverse
    // mass: a reacting body by its own, a side without a reacting body as a moving mass, its material's
    // suggested mass moving by its displacement over the tick.
    const auto side = [&](const plCollisionEntity* entity, bool reacts, mlVector3D& velocity, float& share) {
      if (reacts) {
        velocity = entity->body->GetVelocity();
        share = 1.0f / entity->body->GetMass();
      } else {
        velocity = entity->modelPath->GetModelT1()->GetCenter() - entity->modelPath->GetModelT0()->GetCenter();
        share = 1.0f / entity->material->suggestedMass;
      }
    };
    mlVector3D vA, vB;
    float shareA, shareB;
    side(a, reactA, vA, shareA);
    side(b, reactB, vB, shareB);
    // The impulse stops the centres' approach, this frame's gravity included, and rebounds by the approach
    // without that gravity when more than one frame of gravity would take back, as against the static scene.
    const mlVector3D relative = vA - vB;
    const float approach = -(relative * N);
    const float shares = shareA + shareB;
    if (approach > 0.0f && shares > 0.0f) {
      const mlVector3D gravityA = reactA ? gravity : mlVector3DZero;
      const mlVector3D gravityB = reactB ? gravity : mlVector3DZero;
      const float before = -((relative - gravityA + gravityB) * N);
      const float bounce = e * before > std::fabs(gravity * N) ? e * before : 0.0f;
      j = (approach + bounce) / shares;
      I = N * j;
      // Friction against the centres' sliding, no more than stops it and no more than mu j.
      mlVector3D sliding = relative - N * (relative * N);
      const float speed = sliding.Magnitude();
      if (mu > 0.0f && sliding.NormaliseSafe()) I -= sliding * std::fmin(mu * j, speed / shares);
    }
    contact.impulse = j;
    contact.impulses[0] = I;
  }
  if (reactA) a->ApplyEventImpulses(-1.0f);
  if (reactB) b->ApplyEventImpulses(-1.0f);
  // Each side's share of the contact's impulses, at the contact's points: the answering side's own, or
  // both sides' opposite shares through their centres; a side that passes the push on, or does not react,
  // takes none.
  const bool twoPoints = contact.count == 2;
  const float part = twoPoints ? 0.5f * contact.impulse : contact.impulse;
  const auto record = [&](plCollisionEntity* self, plCollisionEntity* other, bool reverse, bool takes, float sign) {
    const bool lever = answersA || answersB;
    const mlVector3D centre = takes && lever ? self->body->GetCenterOfMass() : mlVector3DZero;
    for (int i = 0; i < contact.count; ++i) {
      plCollisionResult at = result;
      if (twoPoints) at.point = contact.points[i];
      if (!takes) {
        self->AddEventPair(at, reverse, 0.0f, mlVector3DZero, other);
      } else {
        self->AddEventPair(at, reverse, part, contact.impulses[i] * sign, other,
                           lever ? contact.points[i] - centre : mlVector3DZero);
      }
    }
  };
  const bool shared = !answersA && !answersB;
  const bool takesA = answersA || (shared && !passA);
  const bool takesB = answersB || (shared && !passB);
  const float signB = answersB ? 1.0f : -1.0f;
  const bool firstOnlyA = MaterialFlag(matA, plCollisionMaterial::kFlagFirstContactOnly) && wasInContact;
  if ((matA->testTypeMask & matB->typeAttributes) != 0 && !firstOnlyA) {
    if (subA == nullptr && subB == nullptr) {
      record(a, b, false, takesA, 1.0f);
    } else {
      a->AddEventPairSub(result, false, subA, b, subB);
    }
  }
  const bool firstOnlyB = MaterialFlag(matB, plCollisionMaterial::kFlagFirstContactOnly) && wasInContact;
  if ((matB->testTypeMask & matA->typeAttributes) != 0 && !firstOnlyB) {
    if (subA == nullptr && subB == nullptr) {
      record(b, a, true, takesB, signB);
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
