// The owner of every moving collider of a level: fixed pools of collision entities, events and materials,
// the collision tick run once per frame (pair passes, scene tests, impulses, callbacks), and the line and
// swept-sphere queries that game code asks between ticks.
#pragma once
#include "collision/PL_CollisionTestCase.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"

#include <vector>

class mlTransform;
class plCollisionEntity;
class plCollisionEvent;
class plCollisionMaterial;
class plCollisionModelPath;
class plCollisionResult;
class plCollisionSnapshot;
class plCollisionSubEntity;
class plPhysicsKinematicParticle;

// Set only while the broad phase runs the pair tests of a pass: entities moved then leave their boxes.
extern bool g_collisionManagerPairTestLoop;

class plCollisionManager {
 public:
  // The manager's state, fields in the order it keeps them.
  struct Data {
    int pairPassCount;
    int maxSceneFacesPassCount;
    int frameCount;
    int maxEntities;
    plCollisionEntity* entityPool;
    plCollisionEntity* freeEntityList;
    int eventsUsed;
    int maxEvents;
    plCollisionEvent* eventPool;
    int materialsUsed;
    int maxMaterials;
    plCollisionMaterial* materialPool;
    plCollisionMaterial* usedMaterialList;
    plCollisionMaterial* freeMaterialList;
    bool inTick;
    plCollisionEntity** deferredDestroyList;
    int deferredDestroyCount;
    mlVector3D gravityPerFrame;
    std::vector<plCollisionEntity*> activeEntities;
    // Contacts that found no free event this tick.
    int eventsDropped;
  };

  // Pools for the given numbers of entities, broad-phase pairs, events per tick and materials; does
  // nothing when already running.
  static void Startup(int maxEntities, int maxPairs, int maxEvents, int maxMaterials);
  static void Shutdown();
  static bool IsRunning() { return s_running; }

  // A free entity following the body when given, else the transform. Fatal when none is free, or when a
  // live entity (not destroyed this tick) already uses the path.
  static plCollisionEntity* CreateCollisionEntity(mlTransform* transform, plPhysicsKinematicParticle* body,
                                                  plCollisionModelPath* path, plCollisionMaterial* material);
  static plCollisionEntity* CreateCollisionEntity(plPhysicsKinematicParticle* body, plCollisionModelPath* path,
                                                  plCollisionMaterial* material);
  static plCollisionEntity* CreateCollisionEntity(mlTransform* transform, plCollisionModelPath* path,
                                                  plCollisionMaterial* material);
  // At once outside a tick; during one, queued (once) for the tick's end.
  static void DestroyCollisionEntity(plCollisionEntity* entity);

  // The next material of the pool, named. Fatal for a name in use or an empty pool.
  static plCollisionMaterial* CreateMaterial(const qorString& name);
  // The material with that name (the most recent first), or null.
  static plCollisionMaterial* GetMaterial(const qorString& name);
  // The next event of this tick, or null when the pool is used up.
  static plCollisionEvent* GetNextFreeEvent();

  static int GetFrameCount() { return s_data.frameCount; }
  static const mlVector3D& GetGravityAccelerationPerFrame() { return s_data.gravityPerFrame; }
  static void SetGravityAccelerationPerFrame(const mlVector3D& gravity) { s_data.gravityPerFrame = gravity; }
  static int GetMaxSceneFacesPassCount() { return s_data.maxSceneFacesPassCount; }
  static void SetMaxSceneFacesPassCount(int count) { s_data.maxSceneFacesPassCount = count; }
  static void SetPairPassCount(int count) { s_data.pairPassCount = count; }
  static const std::vector<plCollisionEntity*>& GetActiveEntities() { return s_data.activeEntities; }

  // One collision step; velocities and impulses are per tick. Fatal when entered from inside a tick.
  static void Tick(float timeStep);

  // The nearest entity (or, when hitSubEntity is given, sub-entity) crossed by the segment.
  static bool TestLine(plCollisionEntity*& hitEntity, float& hitTime, const mlVector3D& from, const mlVector3D& to,
                       int typeMask, const void* ignoreUserData, plCollisionSubEntity** hitSubEntity);
  // Up to maxCount entities touched by a sphere swept from `from` to `to`, its radius growing linearly.
  static void GetEntitiesInSweptSphere(plCollisionEntity** out, int& count, int maxCount, const mlVector3D& from,
                                       const mlVector3D& to, float radiusFrom, float radiusTo, int typeMask);
  // Adds the entities' models, or their triangles, near a swept sphere to the snapshot.
  static void GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& from,
                                              const mlVector3D& to, float radius, int typeMask);

  // The steps of the pair phase.
  static void DoEntityPairTests(float timeStep);
  // Tests one broad-phase pair; true when any contact of it reacted.
  static bool PairTest(plCollisionEntity* a, plCollisionEntity* b, bool& wasInContact, int& lastOutcode);
  // Separation, impulse and events of one contact; the result's normal points from b towards a.
  static void PairCollisionProcess(plCollisionEntity* a, plCollisionEntity* b, const plCollisionResult& result,
                                   bool wasInContact, plCollisionSubEntity* subA, plCollisionSubEntity* subB);

  static Data s_data;
  // The one test case of the pair tests; its result is read right after each test.
  static plCollisionTestCase testCase;

 private:
  static void FreeEntity(plCollisionEntity* entity);
  static bool s_running;
};

// Whether either entity's sub-entities are tested by the other's.
bool SubEntityTestRequired(const plCollisionEntity* a, const plCollisionEntity* b);
// Whether the material tests the entity's sub-entities, or they test the material.
bool SubEntityTestRequired(const plCollisionMaterial* m, const plCollisionEntity* e);
