// The scene database of moving level geometry: doors, lifts, bridges and props that colliders meet as
// scenery but that the game moves, turns, scales and switches on and off. A coarse 32 x 32 occupancy mask
// over a fixed x-y range picks each query's candidate objects before the exact model tests. Main thread
// only: queries refill one candidate array.
#pragma once
#include "collision/PL_CollisionSceneDatabase.h"
#include "collision/PL_CollisionSceneDynamic_CullData.h"

#include <vector>

class plCollisionSceneDynamic_Object;

class plCollisionSceneDynamic : public plCollisionSceneDatabase {
 public:
  // Room for `capacity` objects; a scene that is not growable makes no more. Its scene material is a new
  // one named "Dynamic".
  plCollisionSceneDynamic(int capacity, bool growable);
  // Deletes every object (each leaving the cull data first).
  ~plCollisionSceneDynamic() override;

  // The mask range; cull data keeps its old masks until its object next changes.
  static void SetMaskRange(float lowestX, float highestX, float lowestY, float highestY);
  // Bits of the mask cells an interval touches: cells 0 to 30, the range's outside falling into the
  // border cells.
  static unsigned int MaskX(float low, float high);
  static unsigned int MaskY(float low, float high);

  // A new object holding two copies of the model, with the material (the scene's when null); null when a
  // scene that is not growable is full.
  plCollisionSceneDynamic_Object* CreateObject(const plCollisionModel& model, plCollisionMaterial* objectMaterial,
                                               bool active);
  // The same with no models and no material, inactive.
  plCollisionSceneDynamic_Object* CreateEmptyObject();
  // Gives an object the next cull entry and computes it.
  void AddCullData(plCollisionSceneDynamic_Object* object);
  // Takes an object's entry out, the last used entry moving into its place.
  void RemoveCullData(plCollisionSceneDynamic_Object* object);
  // Fills the candidates with the active objects a sphere swept from start to end may touch in x-y.
  int CreateCandidateArray(const mlVector3D& start, const mlVector3D& end, float radius);

  // Queries: results carry the object hit as user data and the object's material.
  void TestRay(plCollisionResult& result, const mlVector3D& start, const mlVector3D& end) override;
  void TestCylinder(plCollisionResult& result, const mlVector3D& start, const mlVector3D& end, float radius) override;
  void GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& start, const mlVector3D& end,
                                       float radius) override;
  void GetFirstCollision(plCollisionResult& result, const plCollisionModelPath& path) override;
  void GetIntersectionPoints(plCollisionResult* results, int& count, int maximum, const mlVector3D& centre,
                             float radius) override;
  // Draws every active object through the collision debug drawing.
  void Render() override;
  bool HasRayTest() override { return true; }
  bool HasCylinderTest() override { return true; }
  bool HasCollisionTest() override { return true; }

  int GetObjectCount() const { return static_cast<int>(objects.size()); }
  plCollisionSceneDynamic_Object* GetObject(int i) const { return objects[static_cast<std::size_t>(i)]; }
  int GetActiveCount() const { return activeCount; }
  plCollisionSceneDynamic_Object* GetCandidate(int i) const { return candidates[static_cast<std::size_t>(i)]; }

  // The mask range and the inverse of its cell sizes (32 cells an axis).
  static float s_maskMinX;
  static float s_maskMaxX;
  static float s_maskMinY;
  static float s_maskMaxY;
  static float s_maskInvCellX;
  static float s_maskInvCellY;
  // Draw solid instead of wireframe.
  static bool s_enableRenderAsSolidGeo;

 private:
  plCollisionSceneDynamic_Object* AddObject(plCollisionSceneDynamic_Object* object);
  // A contact replaces the result when no later (at equal times no shallower) and facing up no more than
  // the scene's limit allows; the result then carries the object.
  bool TakeContact(plCollisionResult& result, const plCollisionResult& contact,
                   const plCollisionSceneDynamic_Object& object) const;

  std::vector<plCollisionSceneDynamic_Object*> objects;
  std::vector<plCollisionSceneDynamic_CullData> cullData;
  std::vector<plCollisionSceneDynamic_Object*> candidates;
  int activeCount;
  bool growable;
  int capacity;
};
