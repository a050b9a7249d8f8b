// The static collision world: the registered scene databases sorted into one list per kind of query, the
// scene materials they share, the queries the game asks of the static world, and the collision scene file.
// A service with static members only.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"

#include <vector>

class pkSerialiser;
class plCollisionMaterial;
class plCollisionModel;
class plCollisionModelPath;
class plCollisionResult;
class plCollisionSceneDatabase;
class plCollisionSnapshot;
class plHeightMapResult;

// The version of the last scene file read or written; -1 until the first.
extern int g_plCollisionSceneVersion;
// True between Startup and Shutdown.
extern bool plCollsionSceneIsRunning;

class plCollisionScene {
 public:
  // Kinds of scene database, matched against the top byte of each database material's type attributes.
  using plCollisionSceneType = int;

  struct InternalData {
    InternalData();
    std::vector<plCollisionSceneDatabase*> allDatabases;
    std::vector<plCollisionSceneDatabase*> rayTestDatabases;
    std::vector<plCollisionSceneDatabase*> cylinderTestDatabases;
    std::vector<plCollisionSceneDatabase*> collisionTestDatabases;
    std::vector<plCollisionSceneDatabase*> intersectionTestDatabases;
    std::vector<plCollisionSceneDatabase*> heightTestDatabases;
    plCollisionMaterial* sceneMaterials;
    int serialisedMaterialCount;
    plCollisionMaterial** serialisedMaterials;
  };

  // A second call does nothing.
  static void Startup();
  // Deletes every database still registered, whoever made it, then every scene material.
  static void Shutdown();

  // Appends the database to the full list and to the list of each kind of query it answers.
  static void RegisterDatabase(plCollisionSceneDatabase* database);
  // Takes the database out of every list without deleting it.
  static void DeregisterDatabase(plCollisionSceneDatabase* database);
  // The first registered database whose material has exactly this name; null if none.
  static plCollisionSceneDatabase* FindDatabase(const qorString& name);
  static plCollisionSceneDatabase** GetCollisionDatabaseArray();
  static int GetCollisionDatabaseCount();
  static int GetDatabaseCount();
  static plCollisionSceneDatabase* GetDatabase(int index);

  // A new scene material at the head of the list: type attributes 0, friction and rebound 1.0.
  static plCollisionMaterial* CreateSceneMaterial(const qorString& name);
  // The first scene material whose name equals the given one ignoring case; null if none.
  static plCollisionMaterial* FindSceneMaterial(const qorString& name);
  static plCollisionMaterial* GetFirstSceneMaterial();
  static plCollisionMaterial* GetNextSceneMaterial(plCollisionMaterial* material);
  // While a file is read or written: the material's index in its table, 0 when it is not in it.
  static int GetSerialisedMaterialIndex(plCollisionMaterial* material);
  // While a file is read: entry i of its table; for files older than version 111, the scene material of
  // surface type i. Null for an index outside the table.
  static plCollisionMaterial* GetSerialisedMaterial(int i);

  // Queries: each resets the result, asks the databases of its kind whose material shares a bit with the
  // scene type, and answers whether anything was found.
  static bool GetIntersection(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1,
                              plCollisionSceneType sceneType);
  static bool GetIntersection(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1, float radius,
                              plCollisionSceneType sceneType);
  static bool GetIntersection(plCollisionResult& result, const plCollisionModel& model, plCollisionSceneType sceneType);
  static bool GetFirstCollision(plCollisionResult& result, const plCollisionModelPath& path,
                                plCollisionSceneType sceneType);
  // Every height database, no mask; bits 24 to 30 of the surface type are cleared on success.
  static bool GetHeightMapData(plHeightMapResult& result, const mlVector3D& point, void* userData);
  // Every collision database adds what it has near the swept sphere; the snapshot is not reset.
  static void GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& p0, const mlVector3D& p1,
                                              float radius);

  // Reads or writes the collision scene file. Reading adds its databases and merges its materials by name.
  static void Serialise(pkSerialiser& s);

  // Filters of the scene queries, changed for the duration of one entity's scene test.
  static int s_geometryIgnoreMask;
  static float s_maxCosAngleToUp;
  static mlVector3D s_upVector;

  static InternalData s_data;

 private:
  static void Write(pkSerialiser& s);
  static void Read(pkSerialiser& s);
  // The database that a block of this name holds, empty; fatal for a name no database reads.
  static plCollisionSceneDatabase* CreateDatabaseForBlock(pkSerialiser& s, const qorString& name);
};
