// The static-scene lists: the marks a node gets when it is added (grass cover by distance, the radius scaled by
// the matrix; the ecosystem's shadow, detail textures and shadow casters from their registered sources), the
// splats, the grass and shadow passes' frame and depth settings, the world-space list's one transform, and
// the proxy's routing.
#include "game/render/displaylists/GM_DisplayList_StaticScene.h"
#include "game/render/displaylists/GM_DisplayList_StaticSceneProxy.h"
#include "game/render/displaylists/GM_DisplayList_StaticSceneWorldSpace.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/scenes/GM_StaticSceneSplatSources.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_Shader_AlphaFog.h"
#include "graphics/device/GX_Shader_Drift.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class StaticSceneList : public ::testing::Test {
 protected:
  void SetUp() override {
    gmDisplayListMemoryManager::Startup(307200);
    // The switch is process-wide. Its value is kept so that TearDown can hand it back whatever it
    // was.
    m_wasDrawing = gxPerformanceManager::GetSwitch(gxPerformanceSwitch_DisplayListRender);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, true);
    matrix.SetIdentity();
  }
  void TearDown() override {
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, m_wasDrawing);
    gmDisplayListMemoryManager::Shutdown();
  }
  // A mesh with grass cover and a sphere of `radius` at its origin.
  static void Grassy(gxMeshSurface& mesh, float radius) {
    mesh.SetFlags(mesh.GetFlags() | gmDisplayList_StaticScene::kGrassCover);
    mesh.SetBoundingVolume(gxBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), radius));
  }
  int FrameWrites() const {
    int count = 0;
    // rfind with position 0 is a prefix test. The comma after the register number keeps a longer
    // number with the same start from matching.
    for (const std::string& call : device.CallsNamed("SetGSRegister")) count += call.rfind("SetGSRegister(0x4c,", 0) == 0;
    return count;
  }

  tsRecordingDevice device;
  mlMatrix3x4 matrix;
  bool m_wasDrawing = false;
};

TEST_F(StaticSceneList, GrassIsMarkedStrictlyInsideTheCoverRadius) {
  // The cover radius is 200 beyond the sphere's own: 200 + 10 = 210. A node at exactly 210 is not
  // marked and one at 209.99 is, so the comparison is strict.
  const float radius = 10.0f;
  const struct {
    float distance;
    bool grass;
  } cases[] = {{210.0f, false}, {209.99f, true}, {0.0f, true}, {400.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    gmDisplayList_StaticScene list(false);
    gxMeshSurface mesh;
    Grassy(mesh, radius);
    matrix.row3 = mlVector3D(0.0f, 0.0f, c.distance);
    list.Add(mesh, matrix, 0x3F);
    EXPECT_EQ(list.HasGrass(), c.grass);
    gmDisplayListBase::Iterator it(list);
    auto* record = static_cast<gmDisplayList_StaticScene::StaticSceneData*>(it.Next());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ((record->marks & gmDisplayList_StaticScene::kMarkGrass) != 0, c.grass);
    // No caster source is registered in this fixture, so the count has to be set to zero and not
    // left as it was in the record's memory.
    EXPECT_EQ(record->shadowCasterCount, 0);
    list.Clear();
    // The grass flag belongs to the list and not to a record, so Clear has to reset it too.
    // Otherwise an emptied list would still run its grass pass.
    EXPECT_FALSE(list.HasGrass());
  }
}

TEST_F(StaticSceneList, ARadiusIsScaledOnlyWhenTheAxisIsClearlyNotUnit) {
  // Just beyond (200 + 1000) unscaled; within it when the radius grows by a thousandth.
  const struct {
    float axisSquared;
    bool grass;
  } cases[] = {{1.0f, false}, {1.0009f, false}, {1.002f, true}, {0.998f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axisSquared);
    gmDisplayList_StaticScene list(false);
    gxMeshSurface mesh;
    Grassy(mesh, 1000.0f);
    // The square root makes the row's squared length equal to the table's value. With 1.002 the
    // radius becomes about 1001, so the limit is 1201 and 1200.5 falls inside. With 1 it stays at
    // 1200 and the node is outside.
    matrix.row0 = mlVector3D(std::sqrt(c.axisSquared), 0.0f, 0.0f);
    matrix.row3 = mlVector3D(0.0f, 0.0f, 1200.5f);
    list.Add(mesh, matrix, 0);
    EXPECT_EQ(list.HasGrass(), c.grass);
  }
}

TEST_F(StaticSceneList, NodesThatAreNotSpheresOrMeshesAreDrawnButNeverMarked) {
  gmDisplayList_StaticScene list(false);
  gxMeshSurface infinite, empty;
  Grassy(infinite, 1.0f);
  // These nodes carry the grass flag and lie at the origin, so distance would let them through. It
  // is the kind of bounding volume, or for the plain node not being a mesh, that keeps the mark
  // away.
  infinite.SetBoundingVolume(gxBoundingVolume(gxBoundingVolumeType_Infinite));
  Grassy(empty, 1.0f);
  empty.SetBoundingVolume(gxBoundingVolume(gxBoundingVolumeType_Zero));
  gxSceneNode plain;
  plain.SetFlags(plain.GetFlags() | gmDisplayList_StaticScene::kGrassCover);
  for (gxSceneNode* node : {static_cast<gxSceneNode*>(&infinite), static_cast<gxSceneNode*>(&empty), &plain})
    list.Add(*node, matrix, 0);
  EXPECT_EQ(list.GetNodeCount(), 3);
  EXPECT_FALSE(list.HasGrass());
  device.ClearCalls();
  list.Render();
  // All three are still drawn: lacking a usable sphere costs a node its marks, not its place in
  // the normal pass.
  EXPECT_EQ(device.CallsNamed("SetTransformModelToCamera").size(), 3u);
}

TEST_F(StaticSceneList, TheGrassPassLeavesDepthWriteOnAndTheAlphaUnwritten) {
  // Depth write goes off and on twice in a pass, and the last call leaves it on for whatever draws
  // next. The same four calls are expected with and without marked nodes.
  const std::vector<std::string> depthTwice = {"SetRenderOption(7, 0)", "SetRenderOption(7, 1)", "SetRenderOption(7, 0)",
                                               "SetRenderOption(7, 1)"};
  gmDisplayList_StaticScene list(false);
  gxSceneNode plain;
  list.Add(plain, matrix, 0);
  device.ClearCalls();
  list.RenderGrass();
  EXPECT_EQ(device.CallsNamed("SetRenderOption"), depthTwice);
  EXPECT_EQ(FrameWrites(), 0) << "no grass, no frame change";
  EXPECT_TRUE(device.CallsNamed("SetTransformModelToCamera").empty());

  gxMeshSurface near, far;
  Grassy(near, 1.0f);
  Grassy(far, 1.0f);
  list.Add(near, matrix, 0);
  // At 500 the second mesh is well outside the limit of 201, while the first sits at distance 0.
  // The list then holds marked and unmarked records side by side, and the pass must skip the
  // unmarked ones.
  matrix.row3 = mlVector3D(500.0f, 0.0f, 0.0f);
  list.Add(far, matrix, 0);
  ASSERT_TRUE(list.HasGrass());
  device.ClearCalls();
  list.RenderGrass();
  EXPECT_EQ(device.CallsNamed("SetRenderOption"), depthTwice);
  const std::vector<std::string> frames = device.CallsNamed("SetGSRegister");
  // One write masks the alpha and one restores the frame. A single write would leave the mask on
  // for later drawing.
  ASSERT_EQ(FrameWrites(), 2);
  // The destination alpha masked while the grass draws, the frame put back after.
  EXPECT_NE(frames.front().find("0xff000000"), std::string::npos) << frames.front();
  EXPECT_EQ(device.CallsNamed("SetTransformModelToCamera").size(), 1u) << "the marked record only";
  g_gmRenderGrass = false;
  device.ClearCalls();
  list.RenderGrass();
  // Switched back on before the check, so the global is restored whatever the result.
  g_gmRenderGrass = true;
  EXPECT_EQ(FrameWrites(), 0);
}

TEST_F(StaticSceneList, TheWorldSpaceListSetsTheTransformOnceAndClipStatusPerNode) {
  gmDisplayList_StaticSceneWorldSpace list;
  EXPECT_FALSE(list.ClearsAlphaFirst());
  // Empty: no transform in any pass.
  device.ClearCalls();
  // The shared transform comes from the first record, so an empty list has nothing to read it from
  // and must return before setting one.
  list.Render();
  list.RenderGrass();
  list.RenderShadows();
  EXPECT_TRUE(device.CallsNamed("SetTransformModelToCamera").empty());

  gxSceneNode a, b, c;
  matrix.row3 = mlVector3D(1.0f, 2.0f, 3.0f);
  list.Add(a, matrix, 0x1);
  // The second and third nodes get a different matrix on purpose. The single transform call shows
  // that a world-space list does not use it when drawing.
  mlMatrix3x4 other = matrix;
  other.row3 = mlVector3D(9.0f, 9.0f, 9.0f);
  list.Add(b, other, 0x2);
  list.Add(c, other, 0x4);
  device.ClearCalls();
  list.Render();
  const std::vector<std::string> transforms = device.CallsNamed("SetTransformModelToCamera");
  ASSERT_EQ(transforms.size(), 1u);
  EXPECT_NE(transforms[0].find("0x3f"), std::string::npos) << "every clip bit: " << transforms[0];
  // The one transform is set with all clip bits, so the nodes' own bits have to follow separately,
  // in the order they were added.
  EXPECT_EQ(device.CallsNamed("SetRenderStateClipStatus"),
            (std::vector<std::string>{"SetRenderStateClipStatus(1)", "SetRenderStateClipStatus(2)",
                                      "SetRenderStateClipStatus(4)"}));
}

TEST_F(StaticSceneList, TheStaticSceneListClearsTheTargetsAlphaOnlyWhenAsked) {
  // Without a render target there is nothing to clear: the geometry is drawn all the same.
  for (const bool clear : {false, true}) {
    // Both settings must give the same calls here: one transform for the node and no rectangle,
    // even when clearing was asked for.
    gmDisplayList_StaticScene list(clear);
    gxSceneNode node;
    list.Add(node, matrix, 0);
    device.ClearCalls();
    list.Render();
    EXPECT_EQ(device.CallsNamed("SetTransformModelToCamera").size(), 1u);
    EXPECT_TRUE(device.CallsNamed("RenderRect").empty());
  }
}

TEST_F(StaticSceneList, TheProxyRoutesByTheWorldSpaceFlagAndCountsNothing) {
  gmDisplayList_StaticScene local(false);
  gmDisplayList_StaticSceneWorldSpace world;
  gmDisplayList_StaticSceneProxy proxy(&local, &world);
  gxSceneNode inModel, inWorld;
  // The flag on the node decides the list. The proxy gets the same matrix and clip bits for both,
  // so nothing else tells them apart.
  inWorld.SetFlags(inWorld.GetFlags() | gmDisplayList_StaticScene::kWorldSpace);
  proxy.Add(inModel, matrix, 0);
  proxy.Add(inWorld, matrix, 0);
  proxy.Add(inWorld, matrix, 0);
  EXPECT_EQ(local.GetNodeCount(), 1);
  EXPECT_EQ(world.GetNodeCount(), 2);
  // The nodes went to the two lists behind the proxy, so its own count stays at zero after three
  // adds. Callers that need a number have to ask those lists.
  EXPECT_EQ(proxy.GetNodeCount(), 0);
  proxy.Clear();
  EXPECT_EQ(world.GetNodeCount(), 2) << "the proxy clears nothing";
}

// The extra passes' marks and splats, from sources registered as their managers would.
namespace staticSceneSplats {

// Answers from public fields, so a test can change the shadow sphere, the switch or the grass
// types even after registering it. GetGrassType does no range check, so the caller must keep the
// index below GetGrassTypeCount.
class Ecosystem : public gmStaticSceneSplatSources::Ecosystem {
 public:
  bool ShadowsEnabled() const override { return enabled; }
  mlxSphere GetShadowSphere() const override { return sphere; }
  const mlMatrix4x4& GetShadowProjection() const override { return projection; }
  void* GetShadowRenderStateBlock() const override { return shadowBlock; }
  int GetGrassTypeCount() const override { return static_cast<int>(grass.size()); }
  const gmStaticSceneSplatSources::GrassType& GetGrassType(int i) const override {
    return grass[static_cast<std::size_t>(i)];
  }
  // The drift's largest alpha is 128 times this, which gives the 64 checked in the last test.
  float GetGroundMistOpacity() const override { return 0.5f; }
  float GetGroundMistAnimationSpeed() const override { return 2.0f; }
  mlVector3D GetGroundMistTravel() const override { return mlVector3D(1.0f, 2.0f, 0.0f); }

  bool enabled = true;
  mlxSphere sphere{mlVector3D(30.0f, 0.0f, 0.0f), 25.0f};
  mlMatrix4x4 projection;
  // A made-up address that serves as an identity: the tests compare it with what the recording
  // device was given.
  void* shadowBlock = reinterpret_cast<void*>(0xE0);
  std::vector<gmStaticSceneSplatSources::GrassType> grass;
};

class Details : public gmStaticSceneSplatSources::DetailTextures {
 public:
  // Added to a node's radius when it is marked: with the radius of 10 used below, the limit is 50
  // + 10 = 60.
  float GetDetailDistance() const override { return 50.0f; }
  bool IsEnabled() const override { return enabled; }
  int GetDetailCount() const override { return static_cast<int>(entries.size()); }
  const gmStaticSceneSplatSources::DetailTexture& GetDetail(int i) const override {
    return entries[static_cast<std::size_t>(i)];
  }
  bool enabled = true;
  std::vector<gmStaticSceneSplatSources::DetailTexture> entries;
};

// Casters 0 to count-1; those listed in `meeting` meet every sphere, in camera space or in world space.
class Casters : public gmStaticSceneSplatSources::ShadowCasters {
 public:
  int GetCasterCount() const override { return count; }
  // The sphere is ignored. Just one of the two questions can say yes, chosen by `world`, so a test
  // can tell which space a list asked in.
  bool CapsuleMeetsCameraSpaceSphere(int i, const mlxSphere&) const override { return !world && Meets(i); }
  bool CapsuleMeetsWorldSpaceSphere(int i, const mlxSphere&) const override { return world && Meets(i); }
  // A different address for each caster, 0xC0 for the first and 0xD0 for the second, so a recorded
  // call shows whose block was used.
  void* GetRenderStateBlock(int i) const override { return reinterpret_cast<void*>(0xC0 + 0x10 * i); }
  const mlMatrix4x4& GetProjection1(int) const override { return projection; }
  const mlMatrix4x4& GetProjection2(int) const override { return projection; }
  float GetIntensity(int i) const override { return 0.25f * static_cast<float>(i + 1); }
  bool Meets(int i) const {
    for (const int m : meeting)
      if (m == i) return true;
    return false;
  }
  int count = 0;
  std::vector<int> meeting;
  bool world = false;
  mlMatrix4x4 projection;
};

// Fills in the one function it needs to be created. The tests use its address and its shader
// block, not its contents.
class Geometry : public gxGeometrySet {
 public:
  void GetDescription(gxGeometryDescription&) override {}
};

class Splats : public StaticSceneList {
 protected:
  void TearDown() override {
    // The registry holds plain pointers to this fixture's members, which are destroyed after
    // TearDown. They are withdrawn here so that no later test reaches them.
    gmStaticSceneSplatSources::SetEcosystem(nullptr);
    gmStaticSceneSplatSources::SetDetailTextures(nullptr);
    gmStaticSceneSplatSources::SetShadowCasters(nullptr);
    g_gmUseEcosystemShadows = true;
    // This override replaces the base version, so it has to be called by hand or the memory
    // manager and the render switch would stay as the test left them.
    StaticSceneList::TearDown();
  }
  static void Sphere(gxMeshSurface& mesh, unsigned int flags, float radius) {
    mesh.SetFlags(mesh.GetFlags() | flags);
    mesh.SetBoundingVolume(gxBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), radius));
  }
  static const gmDisplayList_StaticScene::StaticSceneData& First(gmDisplayList_StaticScene& list) {
    // Takes the first record without checking for the end, so the list must hold at least one
    // node. The reference points into the list's record and should not be used after Clear.
    gmDisplayListBase::Iterator it(list);
    return *static_cast<gmDisplayList_StaticScene::StaticSceneData*>(it.Next());
  }
  // An element with the attribute bits and user type, and a geometry set whose own shader block is 0x77.
  static Geometry* AddElement(gxMeshSurface& mesh, unsigned int attributes, int userType) {
    mesh.AppendElement(gxMeshElement(gxMaterial(), nullptr));
    // The element is fetched back from the mesh after appending, so that the attributes and the
    // geometry are set on the one the mesh holds and not on the temporary.
    gxMeshElement& element = mesh.GetElement(mesh.GetElementCount() - 1);
    element.SetAttribute(attributes, true);
    element.SetUserType(userType);
    auto* geometry = new Geometry;
    geometry->SetShaderBlock(0x77);
    element.SetGeometrySet(geometry);
    return geometry;
  }

  Ecosystem ecosystem;
  Details details;
  Casters casters;
};

TEST_F(Splats, TheEcosystemShadowMarksNodesItsSphereMeetsWhileItsShadowsAreOn) {
  // The node's sphere (radius 10) and the shadow sphere's centre 30 away, both taken by the node's matrix.
  const struct {
    float shadowRadius;
    bool registered, enabled, useShadows, receives, marked;
  } cases[] = {
      {25.0f, true, true, true, true, true},   {19.0f, true, true, true, true, false},
      {25.0f, false, true, true, true, false}, {25.0f, true, false, true, true, false},
      {25.0f, true, true, false, true, false}, {25.0f, true, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shadowRadius << c.registered << c.enabled << c.useShadows << c.receives);
    // The centres are 30 apart. Radii 10 + 25 = 35 reach across that and 10 + 19 = 29 do not. The
    // remaining cases all use 25 and turn off one condition at a time.
    ecosystem.sphere = mlxSphere(mlVector3D(30.0f, 0.0f, 0.0f), c.shadowRadius);
    ecosystem.enabled = c.enabled;
    gmStaticSceneSplatSources::SetEcosystem(c.registered ? &ecosystem : nullptr);
    g_gmUseEcosystemShadows = c.useShadows;
    gmDisplayList_StaticScene list(false);
    gxMeshSurface mesh;
    // A node that does not receive shadows gets the grass flag instead, so it still has a flag and
    // the same sphere, and only the missing shadow flag can explain the missing mark.
    Sphere(mesh, c.receives ? gmDisplayList_StaticScene::kReceivesShadows : gmDisplayList_StaticScene::kGrassCover,
           10.0f);
    // Moves the node 100 away. The shadow sphere passes through the same matrix, so the distance
    // between the two stays 30 and the result does not depend on where the node is.
    matrix.row3 = mlVector3D(0.0f, 0.0f, 100.0f);
    list.Add(mesh, matrix, 0x3F);
    EXPECT_EQ((First(list).marks & gmDisplayList_StaticScene::kMarkEcoShadow) != 0, c.marked);
    list.Clear();
  }
}

TEST_F(Splats, DetailTexturesWithinTheirDistanceAndTwoCastersAtMost) {
  gmStaticSceneSplatSources::SetDetailTextures(&details);
  casters.count = 3;
  casters.meeting = {0, 1, 2};
  gmStaticSceneSplatSources::SetShadowCasters(&casters);
  const unsigned int flags = gmDisplayList_StaticScene::kDetailTexture | gmDisplayList_StaticScene::kReceivesShadows;
  // The limit is 50 + 10 = 60, again strict: 59.99 is marked and 60 is not. The casters ignore
  // distance, so both cases keep two of them.
  const struct {
    float distance;
    bool detail;
  } cases[] = {{59.99f, true}, {60.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    gmDisplayList_StaticScene list(false);
    gxMeshSurface mesh;
    Sphere(mesh, flags, 10.0f);
    matrix.row3 = mlVector3D(0.0f, 0.0f, c.distance);
    list.Add(mesh, matrix, 0x3F);
    const auto& record = First(list);
    EXPECT_EQ((record.marks & gmDisplayList_StaticScene::kMarkDetailTexture) != 0, c.detail);
    ASSERT_EQ(record.shadowCasterCount, 2) << "three casters meet; a node keeps the first two";
    EXPECT_EQ(record.shadowCasters[0], 0);
    EXPECT_EQ(record.shadowCasters[1], 1);
    list.Clear();
  }
  // Only the casters that meet, in order; the world-space list asks in world space.
  casters.meeting = {2};
  gmDisplayList_StaticScene list(false);
  gmDisplayList_StaticSceneWorldSpace world;
  gxMeshSurface mesh;
  Sphere(mesh, flags, 10.0f);
  list.Add(mesh, matrix, 0x3F);
  world.Add(mesh, matrix, 0x3F);
  EXPECT_EQ(First(list).shadowCasterCount, 1);
  EXPECT_EQ(First(list).shadowCasters[0], 2);
  // The casters still answer in camera space only, so the world-space list, which asks the other
  // question, finds none.
  EXPECT_EQ(First(world).shadowCasterCount, 0);
  casters.world = true;
  // Casters are chosen when a node is added. Changing the source does nothing to a record already
  // made, so the node has to be added again.
  world.Clear();
  world.Add(mesh, matrix, 0x3F);
  EXPECT_EQ(First(world).shadowCasterCount, 1);
  // No detail textures registered: no mark.
  gmStaticSceneSplatSources::SetDetailTextures(nullptr);
  list.Clear();
  list.Add(mesh, matrix, 0x3F);
  EXPECT_EQ(First(list).marks & gmDisplayList_StaticScene::kMarkDetailTexture, 0);
}

// Whoever holds a list as a static-scene list gets its own shadow pass: the world-space list sets the first
// record's transform once for every node, the camera-space list each marked node's own.
TEST_F(Splats, EachListsShadowPassIsItsOwnThroughTheBase) {
  gmStaticSceneSplatSources::SetShadowCasters(&casters);
  casters.count = 1;
  casters.meeting = {0};
  gmDisplayList_StaticScene camera(false);
  gmDisplayList_StaticSceneWorldSpace world;
  gxMeshSurface a, b;
  for (gxMeshSurface* mesh : {&a, &b}) {
    Sphere(*mesh, gmDisplayList_StaticScene::kReceivesShadows, 1.0f);
    // The node flag earns the record its caster, and the element attribute is what makes the splat
    // draw the element. Both are needed for a shadow to appear.
    AddElement(*mesh, 0x20000, 0);
  }
  mlMatrix3x4 other = matrix;
  other.row3 = mlVector3D(0.0f, 3.0f, 0.0f);
  camera.Add(a, matrix, 0x1);
  camera.Add(b, other, 0x2);
  // Switched between the two groups of adds, so that the caster meets the camera list's nodes in
  // camera space and the world list's in world space.
  casters.world = true;
  world.Add(a, matrix, 0x1);
  world.Add(b, other, 0x2);
  ASSERT_EQ(First(camera).shadowCasterCount, 1);
  ASSERT_EQ(First(world).shadowCasterCount, 1);
  const struct {
    gmDisplayList_StaticScene* list;
    std::vector<std::string> transforms;
  } cases[] = {
      {&camera, {"0x1", "0x2"}},
      {&world, {"0x3f"}},
  };
  for (const auto& c : cases) {
    // Called through the base type on purpose. If RenderShadows were not virtual, the world-space
    // list would run the base pass and set two transforms instead of one.
    gmDisplayList_StaticScene& asBase = *c.list;
    device.ClearCalls();
    asBase.RenderShadows();
    const std::vector<std::string> transforms = device.CallsNamed("SetTransformModelToCamera");
    ASSERT_EQ(transforms.size(), c.transforms.size());
    for (std::size_t i = 0; i < transforms.size(); ++i)
      EXPECT_NE(transforms[i].find(c.transforms[i] + ")"), std::string::npos) << transforms[i];
    // Neither shadow pass sends clip status per node, unlike the world-space list's normal pass.
    EXPECT_EQ(device.CallsNamed("SetRenderStateClipStatus").size(), 0u);
  }
}

TEST_F(Splats, SplatsDrawTheMarkedElementsAgainWithTheirPassesBlockAndGiveTheirOwnBack) {
  constexpr unsigned int kReceives = 0x20000, kGrass = 0x40000, kDetail = 0x400000;
  gmDisplayList_StaticScene list(false);
  gxMeshSurface mesh;
  Geometry* shadowed = AddElement(mesh, kReceives, 0);
  AddElement(mesh, 0, 0);
  // Grass type 1, then a type beyond the ecosystem's two; detail index 1 (bits 27-31), then one beyond.
  Geometry* grassy = AddElement(mesh, kGrass | kDetail, 1 | (1 << 3));
  AddElement(mesh, kGrass | kDetail, 5 | (7 << 3));
  Sphere(mesh, gmDisplayList_StaticScene::kReceivesShadows, 1.0f);
  ecosystem.grass.resize(2);
  ecosystem.grass[1].renderStateBlock = reinterpret_cast<void*>(0xA1);
  details.entries.resize(2);
  details.entries[1] = {5.0f, 40.0f, reinterpret_cast<void*>(0xD1)};
  casters.count = 2;
  // Two casters exist but only the second meets the node, so the record keeps index 1. This
  // catches a splat that uses the position in the record in place of the caster's index.
  casters.meeting = {1};
  gmStaticSceneSplatSources::SetEcosystem(&ecosystem);
  gmStaticSceneSplatSources::SetDetailTextures(&details);
  gmStaticSceneSplatSources::SetShadowCasters(&casters);
  list.Add(mesh, matrix, 0x3F);
  // First returns a const reference, while the splat calls below take a pointer to a record they
  // may change.
  auto& record = const_cast<gmDisplayList_StaticScene::StaticSceneData&>(First(list));
  ASSERT_EQ(record.shadowCasterCount, 1);

  // Expects exactly one block and one draw, then clears the calls so that the next splat is judged
  // alone. One draw out of four elements also proves that the others were passed over.
  const auto expectOneDraw = [this](const char* pass, void* block, Geometry* geometry) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(device.CallsNamed("SetStateBlock"),
              (std::vector<std::string>{"SetStateBlock(" + tsRecordingDevice::Pointer(block) + ")"}));
    EXPECT_EQ(device.CallsNamed("RenderGeometrySet"),
              (std::vector<std::string>{"RenderGeometrySet(" + tsRecordingDevice::Pointer(geometry) + ", " +
                                        tsRecordingDevice::Pointer(nullptr) + ")"}));
    EXPECT_EQ(geometry->GetShaderBlock(), 0x77u) << "its own block back";
    device.ClearCalls();
  };
  device.ClearCalls();
  // The splats are called directly, without their passes. The mesh has no grass or detail flag,
  // yet those splats draw below, so the record's marks are for the pass to test and the splat
  // looks at the elements' attributes.
  list.SplatEcoShadowOntoNode(&record);
  expectOneDraw("ecosystem shadow", ecosystem.shadowBlock, shadowed);
  list.SplatShadowsOntoNode(&record);
  expectOneDraw("caster 1", casters.GetRenderStateBlock(1), shadowed);
  // Caster 1 gives 0.25 x (1 + 1) = 0.5. The intensity travels to the shader through this global,
  // so it has to be written before the draw.
  EXPECT_EQ(g_gmBetwixtShadow_Intensity, 0.5f);
  list.SplatGrassCoverOntoNode(&record);
  expectOneDraw("grass type 1", ecosystem.grass[1].renderStateBlock, grassy);
  list.SplatDetailTextureOntoNode(&record);
  expectOneDraw("detail 1", details.entries[1].renderStateBlock, grassy);
  // The detail's two distances become the fog range of the alpha shader, which fades the texture
  // between 5 and 40.
  EXPECT_EQ(g_alphaShaderFogNear, 5.0f);
  EXPECT_EQ(g_alphaShaderFogFar, 40.0f);
  // After a detail, the block the node's own drawing ended with (its last element's) is made current again, so
  // that what draws next does not take the detail's texture.
  void* own = reinterpret_cast<void*>(0xE3);
  // Until now the last element had no block of its own, which is why the checks above saw a single
  // SetStateBlock. With one set, a second call must follow the detail's.
  mesh.GetElement(3).SetRenderStateBlock(own);
  device.ClearCalls();
  list.SplatDetailTextureOntoNode(&record);
  EXPECT_EQ(device.CallsNamed("SetStateBlock"),
            (std::vector<std::string>{"SetStateBlock(" + tsRecordingDevice::Pointer(details.entries[1].renderStateBlock) + ")",
                                      "SetStateBlock(" + tsRecordingDevice::Pointer(own) + ")"}));
  // The made-up address is taken out again before the mesh is destroyed at the end of the test.
  mesh.GetElement(3).SetRenderStateBlock(nullptr);
  device.ClearCalls();
  // A disabled detail manager draws nothing.
  details.enabled = false;
  // The element and its detail are still valid here, so the manager's switch alone stops the draw.
  list.SplatDetailTextureOntoNode(&record);
  EXPECT_TRUE(device.CallsNamed("RenderGeometrySet").empty());
}

// A drift turns depth writes off for what follows: grass after it draws without them; the pass turns them
// on again at its end. Two elements of one type set its parameters and block once.
TEST_F(Splats, DriftBeforeGrassLeavesTheGrassWithoutDepthWrites) {
  constexpr unsigned int kGrass = 0x40000;
  gmDisplayList_StaticScene list(false);
  gxMeshSurface mesh;
  // One drift and then two elements of the same grass type: the drift's effect on depth writes
  // must reach both, and the second grass element must not set the type's block again.
  Geometry* drift = AddElement(mesh, kGrass, 0);
  Geometry* grass = AddElement(mesh, kGrass, 1);
  Geometry* moreGrass = AddElement(mesh, kGrass, 1);
  Sphere(mesh, gmDisplayList_StaticScene::kGrassCover, 1.0f);
  ecosystem.grass.resize(2);
  // The animation flag is what makes a grass type draw as a drift. Type 1 keeps it off.
  ecosystem.grass[0].animation = true;
  ecosystem.grass[0].renderStateBlock = reinterpret_cast<void*>(0xA0);
  ecosystem.grass[1].renderStateBlock = reinterpret_cast<void*>(0xA1);
  gmStaticSceneSplatSources::SetEcosystem(&ecosystem);
  list.Add(mesh, matrix, 0x3F);
  ASSERT_TRUE(list.HasGrass());
  device.ClearCalls();
  list.RenderGrass();
  std::vector<std::string> seen;
  // Filters the calls in order and keeps only depth writes, blocks and draws, because the test is
  // about how these three kinds follow each other.
  for (const std::string& call : device.Calls()) {
    if (call.rfind("SetRenderOption(7,", 0) == 0 || call.rfind("SetStateBlock(", 0) == 0 ||
        call.rfind("RenderGeometrySet(", 0) == 0)
      seen.push_back(call);
  }
  const auto draw = [](Geometry* g) {
    return "RenderGeometrySet(" + tsRecordingDevice::Pointer(g) + ", " + tsRecordingDevice::Pointer(nullptr) + ")";
  };
  const auto block = [](std::uintptr_t b) {
    return "SetStateBlock(" + tsRecordingDevice::Pointer(reinterpret_cast<void*>(b)) + ")";
  };
  // The first off and on open the pass. The drift sets its block, switches depth writes on and
  // then off, and draws. Block 0xA1 is set once for both grass draws, which run with depth writes
  // still off. The closing off and on leave them enabled.
  EXPECT_EQ(seen, (std::vector<std::string>{"SetRenderOption(7, 0)", "SetRenderOption(7, 1)", block(0xA0),
                                            "SetRenderOption(7, 1)", "SetRenderOption(7, 0)", draw(drift),
                                            block(0xA1), draw(grass), draw(moreGrass), "SetRenderOption(7, 0)",
                                            "SetRenderOption(7, 1)"}));
  EXPECT_EQ(gxDrift_maxAlpha, 64.0f) << "128 x the mist's opacity";
  // A splat puts its pass's shader block on the geometry while it draws. The old value must
  // return, or the element's normal drawing would use the wrong block in the next frame.
  EXPECT_EQ(drift->GetShaderBlock(), 0x77u);
  EXPECT_EQ(grass->GetShaderBlock(), 0x77u);
}

}  // namespace staticSceneSplats

}  // namespace
