/*
 * Sends each query to the registered databases that support it and lets them compete for one
 * shared result, so the nearest finding is what remains. Registration sorts a database into the
 * query lists, and from then on the scene owns it until it is deregistered. Shutdown deletes
 * databases before the scene materials they refer to. File reading and writing build a temporary
 * table that turns material pointers into indices and back; it must exist before any database
 * block is handled and is freed afterwards. All state is static and shared by every caller.
 */
#include "collision/PL_CollisionScene.h"

#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionSceneDatabase.h"
#include "collision/PL_CollisionSceneFormat.h"
#include "collision/PL_CollisionSceneHeightGrid.h"
#include "collision/PL_CollisionSceneStrips.h"
#include "collision/PL_DataCheck.h"
#include "collision/PL_HeightMapResult.h"
#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "graphics/scene/GX_Serialise.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

namespace {

namespace sceneFormat = plCollisionSceneFormat;

constexpr const char* kSceneOwner = "plCollisionScene";
// Room each query list keeps from the start.
constexpr std::size_t kReservedDatabases = 8;
// Friction and rebound of every new scene material: the game sets the real values from its own data.
constexpr float kSceneMaterialFriction = 1.0f;
constexpr float kSceneMaterialRebound = 1.0f;
// Surface type bits that only the scene's own bookkeeping uses (24 to 30): height answers clear them.
constexpr int kSurfaceTypeSceneBits = 0x7F000000;
// Up vector and limit under which no triangle's normal is excluded.
constexpr float kDefaultMaxCosAngleToUp = 1.01f;
// More materials than any scene file holds: the count is damaged.
constexpr int kMaximumMaterials = 1 << 16;

// The serialiser of the file being read, for the checks of the strips' material indices.
pkSerialiser* s_plCollisionSceneReading = nullptr;

// The sizes are compared first because std::equal reads b for as many characters as a has. The
// casts matter because tolower accepts no negative character values. "Grass" and "GRASS" are equal
// here, "Grass" and "Grass2" are not.
bool plCollisionScene_SameNameIgnoringCase(const qorString& a, const qorString& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Whether the database's material shares a bit with the scene type.
bool plCollisionScene_Matches(const plCollisionSceneDatabase* database, int sceneType) {
  // A material with attributes 0x09000000 answers scene types 0x01000000 and 0x08000000, but not
  // 0x02000000. Scene type 0 matches no database.
  return (database->material->typeAttributes & sceneType) != 0;
}

// Takes out each occurrence and keeps the order of the rest; a database that is not in the list
// leaves it unchanged.
void plCollisionScene_Remove(std::vector<plCollisionSceneDatabase*>& list, plCollisionSceneDatabase* database) {
  list.erase(std::remove(list.begin(), list.end(), database), list.end());
}

// Only these databases have a file form: any other (the dynamic scene) is left out of files.
bool plCollisionScene_HasFileForm(const plCollisionSceneDatabase* database) {
  // The comparison is exact, including case, because the same name is written as the block name
  // and compared again when the file is read.
  const qorString& name = database->material->name;
  return name == sceneFormat::kStripsBlock || name == sceneFormat::kHeightGridBlock;
}

// One entry of the material table: the name and the surface type.
void plCollisionScene_MaterialEntry(pkSerialiser& s, qorString& name, int& surfaceType) {
  // Reading and writing share this function, so the order of the fields cannot differ between
  // them.
  gxSerialise(s, name, sceneFormat::kMaterialNameLabel);
  gxSerialise(s, surfaceType, sceneFormat::kMaterialSurfaceTypeLabel);
}

// Deletes only the array of pointers; the materials in it belong to the scene list. The count of
// -1 marks that no table exists and makes index searches end at once.
void plCollisionScene_FreeTable() {
  plCollisionScene::InternalData& d = plCollisionScene::s_data;
  delete[] d.serialisedMaterials;
  d.serialisedMaterials = nullptr;
  d.serialisedMaterialCount = -1;
}

// The material table and the reading serialiser exist only while one file is read: gone on every way out.
class plCollisionScene_ReadingGuard {
 public:
  explicit plCollisionScene_ReadingGuard(pkSerialiser& s) { s_plCollisionSceneReading = &s; }
  ~plCollisionScene_ReadingGuard() {
    s_plCollisionSceneReading = nullptr;
    plCollisionScene_FreeTable();
  }
  // A copy would free the table in its own destructor while the file is still being read.
  plCollisionScene_ReadingGuard(const plCollisionScene_ReadingGuard&) = delete;
  plCollisionScene_ReadingGuard& operator=(const plCollisionScene_ReadingGuard&) = delete;
};

}  // namespace

int g_plCollisionSceneVersion = -1;
bool plCollsionSceneIsRunning = false;

// With mask 0 no object is left out because of its surface type.
int plCollisionScene::s_geometryIgnoreMask = 0;
float plCollisionScene::s_maxCosAngleToUp = kDefaultMaxCosAngleToUp;
mlVector3D plCollisionScene::s_upVector(0.0f, 0.0f, 1.0f);
plCollisionScene::InternalData plCollisionScene::s_data;

// The vectors get their room when the static data is constructed, so databases can be registered
// before Startup is called.
plCollisionScene::InternalData::InternalData()
    : sceneMaterials(nullptr), serialisedMaterialCount(-1), serialisedMaterials(nullptr) {
  allDatabases.reserve(kReservedDatabases);
  rayTestDatabases.reserve(kReservedDatabases);
  cylinderTestDatabases.reserve(kReservedDatabases);
  collisionTestDatabases.reserve(kReservedDatabases);
  intersectionTestDatabases.reserve(kReservedDatabases);
  heightTestDatabases.reserve(kReservedDatabases);
}

void plCollisionScene::Startup() {
  if (plCollsionSceneIsRunning) return;
  // Scene materials made before the start (a database built ahead of it) stay on the list: Shutdown frees them.
  s_data.serialisedMaterialCount = -1;
  // The pointer is overwritten without a delete, since a table lives only within one read or
  // write.
  s_data.serialisedMaterials = nullptr;
  plCollsionSceneIsRunning = true;
}

void plCollisionScene::Shutdown() {
  // Deregistering shortens the list, which is what ends this loop, and it removes repeated entries
  // too, so a database registered twice is deleted once.
  while (!s_data.allDatabases.empty()) {
    plCollisionSceneDatabase* database = s_data.allDatabases.back();
    DeregisterDatabase(database);
    delete database;
  }
  // Materials go last because databases hold pointers to them. Each one leaves the list before it
  // is deleted, so the list head does not point to freed memory.
  while (s_data.sceneMaterials != nullptr) {
    plCollisionMaterial* material = s_data.sceneMaterials;
    material->RemoveFromList(s_data.sceneMaterials);
    delete material;
  }
  plCollsionSceneIsRunning = false;
}

// The support questions are asked only here, so a database must be able to answer them by now; a
// later change of an answer has no effect until it is registered again. Duplicates are not
// filtered: a database registered twice is queried twice. Its material must be set, because the
// queries and name searches read it without a null check.
void plCollisionScene::RegisterDatabase(plCollisionSceneDatabase* database) {
  s_data.allDatabases.push_back(database);
  if (database->HasRayTest()) s_data.rayTestDatabases.push_back(database);
  if (database->HasCylinderTest()) s_data.cylinderTestDatabases.push_back(database);
  if (database->HasCollisionTest()) s_data.collisionTestDatabases.push_back(database);
  if (database->HasIntersectionTest()) s_data.intersectionTestDatabases.push_back(database);
  if (database->HasHeightTest()) s_data.heightTestDatabases.push_back(database);
}

void plCollisionScene::DeregisterDatabase(plCollisionSceneDatabase* database) {
  plCollisionScene_Remove(s_data.allDatabases, database);
  plCollisionScene_Remove(s_data.rayTestDatabases, database);
  plCollisionScene_Remove(s_data.cylinderTestDatabases, database);
  plCollisionScene_Remove(s_data.collisionTestDatabases, database);
  plCollisionScene_Remove(s_data.intersectionTestDatabases, database);
  plCollisionScene_Remove(s_data.heightTestDatabases, database);
}

// Registration order decides between databases with equal names. Unlike the search for scene
// materials, case counts.
plCollisionSceneDatabase* plCollisionScene::FindDatabase(const qorString& name) {
  for (plCollisionSceneDatabase* database : s_data.allDatabases) {
    if (database->material->name == name) return database;
  }
  return nullptr;
}

// The pointer leads into the list's own storage, so use it together with GetCollisionDatabaseCount
// and fetch it again after a database is registered or deregistered.
plCollisionSceneDatabase** plCollisionScene::GetCollisionDatabaseArray() {
  return s_data.collisionTestDatabases.data();
}

int plCollisionScene::GetCollisionDatabaseCount() {
  return static_cast<int>(s_data.collisionTestDatabases.size());
}

int plCollisionScene::GetDatabaseCount() {
  return static_cast<int>(s_data.allDatabases.size());
}

// The index is not checked and must lie from 0 to GetDatabaseCount() - 1.
plCollisionSceneDatabase* plCollisionScene::GetDatabase(int index) {
  return s_data.allDatabases[static_cast<std::size_t>(index)];
}

// The scene keeps ownership, and Shutdown deletes the material. Names are not checked for
// duplicates: a new material with a used name stands before the older one and is the one
// FindSceneMaterial returns.
plCollisionMaterial* plCollisionScene::CreateSceneMaterial(const qorString& name) {
  plCollisionMaterial* material = new plCollisionMaterial(name, 0, true);
  material->AddToList(s_data.sceneMaterials);
  material->SetFriction(kSceneMaterialFriction);
  material->SetRebound(kSceneMaterialRebound);
  return material;
}

plCollisionMaterial* plCollisionScene::FindSceneMaterial(const qorString& name) {
  for (plCollisionMaterial* m = s_data.sceneMaterials; m != nullptr; m = m->next) {
    if (plCollisionScene_SameNameIgnoringCase(m->name, name)) return m;
  }
  return nullptr;
}

plCollisionMaterial* plCollisionScene::GetFirstSceneMaterial() {
  return s_data.sceneMaterials;
}

// Fetch the next material before removing or deleting this one, since the link is stored in the
// material itself.
plCollisionMaterial* plCollisionScene::GetNextSceneMaterial(plCollisionMaterial* material) {
  return material->next;
}

// The answer 0 can mean the first entry or a material that is not in the table. Without a table
// the count is -1, so the loop does not run and the answer is also 0.
int plCollisionScene::GetSerialisedMaterialIndex(plCollisionMaterial* material) {
  for (int i = 0; i < s_data.serialisedMaterialCount; ++i) {
    if (s_data.serialisedMaterials[i] == material) return i;
  }
  return 0;
}

// The version of the last file read or written selects the meaning of i: a table index, or a
// surface type for which a material is made on demand.
plCollisionMaterial* plCollisionScene::GetSerialisedMaterial(int i) {
  if (g_plCollisionSceneVersion >= sceneFormat::kOldestVersion) {
    const bool inTable = i >= 0 && i < s_data.serialisedMaterialCount;
    // Only a read has a serialiser to report to. Outside a read, a bad index gives null without a
    // report.
    if (!inTable && s_plCollisionSceneReading != nullptr) {
      plDataCheck(*s_plCollisionSceneReading, false, kSceneOwner, "material index outside the material table");
    }
    return inTable ? s_data.serialisedMaterials[i] : nullptr;
  }
  for (plCollisionMaterial* m = s_data.sceneMaterials; m != nullptr; m = m->next) {
    if (m->surfaceType == i) return m;
  }
  char name[16];
  std::snprintf(name, sizeof name, sceneFormat::kSurfaceTypeMaterialName, static_cast<unsigned>(i));
  plCollisionMaterial* material = CreateSceneMaterial(qorString(name));
  material->SetTypeAttributes(sceneFormat::kSceneTypeAll);
  // Storing the surface type lets the next call with the same i find this material instead of
  // making another.
  material->surfaceType = i;
  return material;
}

bool plCollisionScene::GetIntersection(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1,
                                       plCollisionSceneType sceneType) {
  result.Reset();
  for (plCollisionSceneDatabase* database : s_data.rayTestDatabases) {
    if (plCollisionScene_Matches(database, sceneType)) database->TestRay(result, p0, p1);
  }
  // The databases keep the nearest contact in the one result. The limit is strict: a contact at
  // time 0.5 counts, one at exactly 1.0 does not, and neither does the reset value 2.0.
  return result.time < 1.0f;
}

bool plCollisionScene::GetIntersection(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1,
                                       float radius, plCollisionSceneType sceneType) {
  // Without a positive radius the sweep is a plain line, so the ray databases answer instead of
  // the cylinder databases.
  if (radius <= 0.0f) return GetIntersection(result, p0, p1, sceneType);
  result.Reset();
  for (plCollisionSceneDatabase* database : s_data.cylinderTestDatabases) {
    if (plCollisionScene_Matches(database, sceneType)) database->TestCylinder(result, p0, p1, radius);
  }
  return result.time < 1.0f;
}

bool plCollisionScene::GetIntersection(plCollisionResult& result, const plCollisionModel& model,
                                       plCollisionSceneType sceneType) {
  result.Reset();
  for (plCollisionSceneDatabase* database : s_data.intersectionTestDatabases) {
    if (plCollisionScene_Matches(database, sceneType)) database->GetIntersection(result, model);
  }
  // A model standing still has no time of contact to judge by, so a positive depth is what counts
  // as a hit.
  return result.depth > 0.0f;
}

bool plCollisionScene::GetFirstCollision(plCollisionResult& result, const plCollisionModelPath& path,
                                         plCollisionSceneType sceneType) {
  result.Reset();
  for (plCollisionSceneDatabase* database : s_data.collisionTestDatabases) {
    if (plCollisionScene_Matches(database, sceneType)) database->GetFirstCollision(result, path);
  }
  return result.time < 1.0f;
}

// The result is not reset here, so the caller prepares it. All height databases receive the same
// result, even after one has found something.
bool plCollisionScene::GetHeightMapData(plHeightMapResult& result, const mlVector3D& point, void* userData) {
  bool found = false;
  for (plCollisionSceneDatabase* database : s_data.heightTestDatabases) {
    if (database->GetHeightAboveGround(result, point, userData)) found = true;
  }
  // For example 0x09000012 becomes 0x00000012. Bit 31 lies outside the mask and keeps its value.
  if (found) result.surfaceType &= ~kSurfaceTypeSceneBits;
  return found;
}

void plCollisionScene::GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& p0,
                                                       const mlVector3D& p1, float radius) {
  // Snapshots have no list of their own: a database takes part only if it reported a collision
  // test at registration.
  for (plCollisionSceneDatabase* database : s_data.collisionTestDatabases) {
    database->GetCollisionSnapshotSweptSphere(snapshot, p0, p1, radius);
  }
}

void plCollisionScene::Serialise(pkSerialiser& s) {
  if (s.Input()) {
    Read(s);
  } else {
    Write(s);
  }
}

// The sequence of values, line breaks and blocks must stay in step with Read, which goes through
// the same steps.
void plCollisionScene::Write(pkSerialiser& s) {
  int version = sceneFormat::kVersion;
  s.TextFormatting(sceneFormat::kHeaderText);
  s.Serialise(version);
  s.TextNewLine();
  s.TextNewLine();
  // Set before the databases are written, so that code asking for the version or for table entries
  // meanwhile gets those of this file.
  g_plCollisionSceneVersion = sceneFormat::kVersion;
  s.BeginBlock(pkSerialiser::c_emptyString, nullptr);
  int count = 0;
  for (plCollisionMaterial* m = s_data.sceneMaterials; m != nullptr; m = m->next) ++count;
  gxSerialise(s, count, sceneFormat::kMaterialCountLabel);
  // The table follows the order of the material list, and an entry's position is the index that
  // GetSerialisedMaterialIndex gives to the database blocks below.
  s_data.serialisedMaterialCount = count;
  s_data.serialisedMaterials = new plCollisionMaterial*[static_cast<std::size_t>(count)];
  int index = 0;
  for (plCollisionMaterial* m = s_data.sceneMaterials; m != nullptr; m = m->next) {
    // The serialiser functions take references for both directions, so copies are passed and the
    // material itself is left alone.
    qorString name = m->name;
    int surfaceType = m->surfaceType;
    plCollisionScene_MaterialEntry(s, name, surfaceType);
    s_data.serialisedMaterials[index++] = m;
  }
  s.TextNewLine();
  for (plCollisionSceneDatabase* database : s_data.allDatabases) {
    if (!plCollisionScene_HasFileForm(database)) continue;
    s.BeginBlock(database->material->name, nullptr);
    database->Serialise(s);
    s.EndBlock(database->material->name);
  }
  // The table must last until the final database is written, because the databases may look up
  // their material indices in it.
  plCollisionScene_FreeTable();
  s.EndBlock(pkSerialiser::c_emptyString);
}

void plCollisionScene::Read(pkSerialiser& s) {
  s.TextFormatting(sceneFormat::kHeaderText);
  // The version goes straight into the global, which makes GetSerialisedMaterial use the table for
  // the blocks that follow.
  s.Serialise(g_plCollisionSceneVersion);
  s.TextNewLine();
  s.TextNewLine();
  plDataCheck(s, s.Good(), kSceneOwner, "scene file header unreadable");
  plDataCheck(s, g_plCollisionSceneVersion >= sceneFormat::kOldestVersion, kSceneOwner, "scene file version below 111");
  s.BeginBlock(pkSerialiser::c_emptyString, nullptr);
  int count = 0;
  gxSerialise(s, count, sceneFormat::kMaterialCountLabel);
  plDataCheck(s, s.Good(), kSceneOwner, "material count unreadable");
  // The range is checked before the allocation: a negative count would turn into a huge unsigned
  // size.
  plDataCheck(s, count >= 0 && count <= kMaximumMaterials, kSceneOwner, "material count negative or beyond the file");
  // Created before the array is allocated, so the table is freed even if reading ends early.
  plCollisionScene_ReadingGuard guard(s);
  // The count grows with each stored entry instead of starting at the full size, so a lookup
  // cannot reach a slot that is not yet filled.
  s_data.serialisedMaterialCount = 0;
  s_data.serialisedMaterials = new plCollisionMaterial*[static_cast<std::size_t>(count)];
  for (int i = 0; i < count; ++i) {
    qorString name;
    int surfaceType = 0;
    plCollisionScene_MaterialEntry(s, name, surfaceType);
    plDataCheck(s, s.Good(), kSceneOwner, "material table beyond the file");
    // Merging by name keeps existing material pointers valid and leaves their attributes, friction
    // and rebound alone; only the surface type is replaced. Two entries whose names differ only in
    // case lead to the same material but keep separate indices.
    plCollisionMaterial* material = FindSceneMaterial(name);
    if (material == nullptr) {
      material = CreateSceneMaterial(name);
      material->SetTypeAttributes(sceneFormat::kSceneTypeAll);
    }
    material->surfaceType = surfaceType;
    s_data.serialisedMaterials[s_data.serialisedMaterialCount++] = material;
  }
  s.TextNewLine();
  while (!s.BlockEnded()) {
    const qorString name = s.PeekBlockType();
    // The pointer owns the database until it is registered, so it is deleted if reading ends
    // before that.
    std::unique_ptr<plCollisionSceneDatabase> database(CreateDatabaseForBlock(s, name));
    s.BeginBlock(name, nullptr);
    database->Serialise(s);
    s.EndBlock(name);
    plDataCheck(s, s.Good(), kSceneOwner, "database block damaged");
    // Registration waits until the block has been read and checked, so queries do not meet a
    // half-filled database. Ownership passes to the scene here.
    RegisterDatabase(database.release());
  }
  s.EndBlock(pkSerialiser::c_emptyString);
}

plCollisionSceneDatabase* plCollisionScene::CreateDatabaseForBlock(pkSerialiser& s, const qorString& name) {
  if (name == sceneFormat::kStripsBlock) return new plCollisionSceneStrips;
  if (name == sceneFormat::kHeightGridBlock) return new plCollisionSceneHeightGrid;
  // The name is printed first because the text of the check below is fixed and does not contain
  // it.
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("%s: block \"%s\" holds no collision scene database\n",
                                                              kSceneOwner, name.c_str()));
  plDataCheck(s, false, kSceneOwner, "unknown database block");
  return nullptr;
}
