// One kind of static collision geometry registered with the collision scene. The base answers every query
// neutrally; a derived database says which kinds of query it supports, and the scene sends it only those.
// Its scene material names it (block name in the scene file, key of FindDatabase) and gives its scene type.
#pragma once

class mlVector3D;
class pkSerialiser;
class plCollisionMaterial;
class plCollisionModel;
class plCollisionModelPath;
class plCollisionResult;
class plCollisionSnapshot;
class plHeightMapResult;

class plCollisionSceneDatabase {
 public:
  plCollisionSceneDatabase() = default;
  virtual ~plCollisionSceneDatabase();
  plCollisionSceneDatabase(const plCollisionSceneDatabase&) = delete;
  plCollisionSceneDatabase& operator=(const plCollisionSceneDatabase&) = delete;

  // Queries: each replaces the result only with a nearer finding than the one it holds.
  virtual void TestRay(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1);
  virtual void TestCylinder(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1, float radius);
  virtual void GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& p0,
                                               const mlVector3D& p1, float radius);
  virtual void GetFirstCollision(plCollisionResult& result, const plCollisionModelPath& path);
  virtual void GetIntersection(plCollisionResult& result, const plCollisionModel& model);
  virtual bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& point, void* userData);
  virtual void GetIntersectionPoints(plCollisionResult* results, int& count, int maxCount, const mlVector3D& centre,
                                     float radius);
  // Debug display: no display of its own.
  virtual void* CreateDisplay();
  virtual void* CreateDisplayNormals();
  virtual void Render();
  virtual bool HasCacheData();
  // The kinds of query the database answers; the scene sorts it into one list per kind at registration.
  virtual bool HasRayTest();
  virtual bool HasCylinderTest();
  virtual bool HasCollisionTest();
  virtual bool HasIntersectionTest();
  virtual bool HasHeightTest();
  virtual bool IsMaterialInDatabase(plCollisionMaterial* material) const;
  // The database's block of the scene file; a database without a file form writes and reads nothing.
  virtual void Serialise(pkSerialiser& s);
  // Bytes used, or -1 when the database does not say.
  virtual int GetMemorySize();

  plCollisionMaterial* GetMaterial() const { return material; }

  plCollisionMaterial* material = nullptr;
};
