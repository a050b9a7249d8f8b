// Any bytes as a level's forest file: read by a vegetation collection whose ten types all collide (binary
// when the bytes begin with "PAKL", else text), its sprite groups and vertex iterators fixed up, then asked for
// the trees in a sphere, an oriented rectangle and a frustum over the whole world. The tests' device keeps the
// vertex sets that the sprite meshes and the secondary meshes are read into.
#include "collision/PL_CollisionModelSphere.h"
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_SerialiserFormat.h"
#include "files/PK_TextMemoryInputStream.h"
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Sphere.h"
#include "fuzz/support/FZ_Harness.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_Rectangle.h"
#include "game/environment/eco/ECO_Visitor.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_RecordingMeshDevice.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

int g_read = 0;
int g_trees = 0;

struct Count : ecoVisitor {
  bool Visit(const mlVector3D&, int, float) override {
    ++g_trees;
    return true;
  }
};

void fzEcoCollection_Body(const std::uint8_t* data, std::size_t size) {
  const bool binary = size >= static_cast<std::size_t>(pkSerialiserFormat::kMagicSize) &&
                      std::memcmp(data, pkSerialiserFormat::kMagic, pkSerialiserFormat::kMagicSize) == 0;
  std::unique_ptr<pkStream> stream;
  if (binary) {
    stream = std::make_unique<pkBinaryMemoryInputStream>(data, static_cast<int>(size));
  } else {
    stream = std::make_unique<pkTextMemoryInputStream>(data, static_cast<int>(size), false);
  }
  ecoCollection collection;
  collection.CreateSecondaryCollection();
  for (int type = 0; type < ecoCollection::c_typeCount; ++type)
    collection.GetType(type).collisionModel = std::make_unique<plCollisionModelSphere>(mlVector3DZero, 0.5f);
  pkSerialiser s(*stream);
  collection.Serialise(s);
  ++g_read;
  collection.FixSpriteGroups();
  collection.FixVertexIterators();
  Count count;
  collection.Query(&count, mlxSphere(mlVector3DZero, 5000.0f));
  ecoQuadtree* quadtree = collection.GetQuadtree();
  quadtree->Query(&count, ecoRectangle(mlVector3D(-200, -50, 0), mlVector3D(200, 60, 0), 40.0f));
  mlxFrustum frustum;
  frustum.SetNear(0.5f);
  frustum.SetFar(1000.0f);
  frustum.SetHorizontalTangent(1.0f);
  quadtree->Query(&count, frustum);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    gxSystem::Startup();
    gxSceneManager::Startup();
    ecoSystem_Startup();
    new tsRecordingMeshDevice;
    return true;
  }();
  (void)started;
  fzRunSurvivingFatalErrors(fzEcoCollection_Body, data, size);
  return 0;
}

extern "C" void fzReplaySummary() { std::printf("forests read: %d, trees visited: %d\n", g_read, g_trees); }
