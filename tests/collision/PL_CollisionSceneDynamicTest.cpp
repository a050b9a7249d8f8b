/*
 * Exercises a scene of movable collision objects through creation, ray and sweep queries,
 * snapshots, hit messages and debug drawing. Balls places unit spheres and keeps their pointers,
 * so a test can query the scene and compare the result's userData with the object it expects. A
 * CollisionSceneRun is alive before a scene is built and outlives it. The ignore mask, the solid
 * drawing flag and the registered drawer are statics shared between scenes, so the tests that
 * change them put them back.
 */
#include "collision/PL_CollisionSceneDynamic.h"

#include "collision/PL_CollisionDebugDraw.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelMeshAxisAligned.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionSceneDynamic_MessageHandler.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "collision/PL_CollisionSceneRender.h"
#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_CollisionTriangle.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <vector>

namespace plCollisionSceneDynamicTest {

// Objects made from this sphere hold models of their own, so moving or scaling one leaves the
// constant unchanged for the other tests.
const plCollisionModelSphere kBall(mlVector3DZero, 1.0f);

// A scene whose objects are unit spheres placed at the given points.
struct Balls {
  explicit Balls(std::initializer_list<mlVector3D> at, int capacity = 4, bool growable = true)
      : scene(capacity, growable) {
    // SetPosition is called on the new object at once, and CreateObject gives null when a fixed
    // scene is full, so a scene that cannot grow needs capacity for all the points.
    for (const mlVector3D& p : at) {
      plCollisionSceneDynamic_Object* o = scene.CreateObject(kBall, nullptr, true);
      o->SetPosition(p);
      objects.push_back(o);
    }
  }
  // The object a vertical ray through (x, y) hits first, or null.
  plCollisionSceneDynamic_Object* Above(float x, float y) {
    plCollisionResult r;
    // The ray runs 100 units down through z = 0, so a unit sphere centred there is met at time 49
    // / 100 = 0.49. A time of 1 or more counts as a miss.
    scene.TestRay(r, mlVector3D(x, y, 50), mlVector3D(x, y, -50));
    return r.time < 1.0f ? static_cast<plCollisionSceneDynamic_Object*>(r.userData) : nullptr;
  }

  // Members are built in this order and destroyed in reverse, so the run exists before the scene
  // and outlives it.
  ts::CollisionSceneRun run;
  plCollisionSceneDynamic scene;
  std::vector<plCollisionSceneDynamic_Object*> objects;
};

TEST(CollisionSceneDynamic, ObjectsAreMadeUntilAFixedSceneIsFull) {
  ts::CollisionSceneRun run;
  plCollisionSceneDynamic fixed(2, false);
  EXPECT_EQ(fixed.material->name, "Dynamic");
  EXPECT_EQ(fixed.material->typeAttributes, 0x09000000);
  EXPECT_EQ(fixed.material->surfaceType, 0x09000000);
  plCollisionSceneDynamic_Object* first = fixed.CreateObject(kBall, nullptr, true);
  ASSERT_NE(first, nullptr);
  // A null material argument falls back to the scene's own material.
  EXPECT_EQ(first->material, fixed.material);
  EXPECT_NE(first->localModel, &kBall);
  EXPECT_NE(first->worldModel, first->localModel);
  // The empty object takes the second and last place although it is inactive, so both ways of
  // creating an object fail after it.
  EXPECT_NE(fixed.CreateEmptyObject(), nullptr);
  EXPECT_EQ(fixed.CreateObject(kBall, nullptr, true), nullptr);
  EXPECT_EQ(fixed.CreateEmptyObject(), nullptr);
  EXPECT_EQ(fixed.GetActiveCount(), 1) << "an empty object starts inactive";
  // A growable scene keeps every active object's entry as its arrays move.
  Balls grown(
      {mlVector3D(0, 0, 0), mlVector3D(10, 0, 0), mlVector3D(20, 0, 0), mlVector3D(30, 0, 0), mlVector3D(40, 0, 0)}, 1,
      true);
  // A starting capacity of 1 forces the scene to grow while the spheres are added; a ray over each
  // shows that its entry still leads to the right object.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(grown.Above(10.0f * i, 0.0f), grown.objects[i]) << i;
}

TEST(CollisionSceneDynamic, DeactivatedObjectsLeaveTheOthersFound) {
  Balls b({mlVector3D(0, 0, 0), mlVector3D(10, 0, 0), mlVector3D(20, 0, 0)});
  b.objects[0]->SetActive(false);
  EXPECT_EQ(b.scene.GetActiveCount(), 2);
  EXPECT_EQ(b.Above(0, 0), nullptr);
  EXPECT_EQ(b.Above(10, 0), b.objects[1]);
  EXPECT_EQ(b.Above(20, 0), b.objects[2]);
  // Reactivation brings the object back at its old place without a new SetPosition.
  b.objects[0]->SetActive(true);
  EXPECT_EQ(b.Above(0, 0), b.objects[0]);
  for (plCollisionSceneDynamic_Object* o : b.objects) o->SetActive(false);
  EXPECT_EQ(b.scene.GetActiveCount(), 0);
  EXPECT_EQ(b.Above(20, 0), nullptr);
}

TEST(CollisionSceneDynamic, CandidatesComeFromTheMaskCellsThenTheCircles) {
  // Cells are 125 wide from -2000: column 3 is [-1625, -1500), column 5 [-1375, -1250).
  Balls b({mlVector3D(-1560, 0, 0), mlVector3D(5000, -7000, 0)});
  // Widened by the radius, the sweep spans x from -1330 to -1290: 670 / 125 = 5.36 to 710 / 125 =
  // 5.68, column 5 alone. The sphere spans -1561 to -1559 in column 3, so no y can make it a
  // candidate.
  for (const float y : {-3000.0f, 0.0f, 900.0f}) {
    EXPECT_EQ(b.scene.CreateCandidateArray(mlVector3D(-1300, y, 0), mlVector3D(-1320, y + 200, 0), 10.0f), 0) << y;
  }
  // Candidates are a coarse choice: this line passes 1.12 from the sphere's centre, outside its
  // radius of 1, and the sphere is still listed.
  EXPECT_EQ(b.scene.CreateCandidateArray(mlVector3D(-1561, 0.5f, 5), mlVector3D(-1561, 0.5f, -5), 0.01f), 1);
  EXPECT_EQ(b.scene.GetCandidate(0), b.objects[0]);
  EXPECT_EQ(b.Above(5000, -7000), b.objects[1]) << "beyond the range: the border cells";
  // No movement across: the circle around the start, its reach the whole diagonal of the extents (2.83).
  EXPECT_EQ(b.scene.CreateCandidateArray(mlVector3D(-1560 + 2.8f, 0, 5), mlVector3D(-1560 + 2.8f, 0, -5), 0.0f), 1);
  EXPECT_EQ(b.scene.CreateCandidateArray(mlVector3D(-1560 + 2.9f, 0, 5), mlVector3D(-1560 + 2.9f, 0, -5), 0.0f), 0);
  // A sweep passing the object's circle sideways, and one stopping short of it.
  EXPECT_EQ(b.scene.CreateCandidateArray(mlVector3D(-1600, 2, 0), mlVector3D(-1520, 2, 0), 0.5f), 1);
  // This sweep lies in column 3 like the sphere, so the cells let it through; the circle test
  // rejects it, as it ends 40 short of the centre.
  EXPECT_EQ(b.scene.CreateCandidateArray(mlVector3D(-1620, 0, 0), mlVector3D(-1600, 0, 0), 0.5f), 0);
  // The ignore mask leaves out objects whose material's surface type it shares a bit with.
  plCollisionScene::s_geometryIgnoreMask = 0x01000000;
  EXPECT_EQ(b.scene.CreateCandidateArray(mlVector3D(-1560, 0, 5), mlVector3D(-1560, 0, -5), 0.01f), 0);
  // The mask is static, so leaving it set would hide objects from later tests.
  plCollisionScene::s_geometryIgnoreMask = 0;
}

TEST(CollisionSceneDynamic, ObjectsRecordTheirLastMove) {
  Balls b({mlVector3D(0, 0, 0)});
  plCollisionSceneDynamic_Object& o = *b.objects[0];
  // Teleport makes the present place the start of the recorded move, so the delta below comes from
  // SetPosition alone.
  o.Teleport();
  o.SetPosition(mlVector3D(1, 0, 0));
  for (const mlVector3D& p : {mlVector3D(0, 0, 0), mlVector3D(5, -3, 2)})
    EXPECT_TRUE(ts::VectorNear(o.GetPositionDeltaAt(p), mlVector3D(1, 0, 0), 1e-6f));
  o.SetScale(2.0f);
  mlTransform moved;
  moved.SetTranslation(mlVector3D(1, 0, 0));
  moved.SetScale(3.0f);
  o.SetTransform(moved);
  // SetTransform kept the position, yet the delta is still (1, 0, 0): it counts from the last
  // Teleport, not from the last setter. The scales of 2 and 3 do not enter it.
  EXPECT_TRUE(ts::VectorNear(o.GetPositionDeltaAt(mlVector3D(7, 7, 7)), mlVector3D(1, 0, 0), 1e-6f));
  // SetTransform replaces the earlier scale of 2: the radius is 1 * 3, not 1 * 2 * 3.
  EXPECT_NEAR(o.worldModel->GetRadius(), 3.0f, 1e-6f) << "the world model follows the scale";
  o.Teleport();
  EXPECT_TRUE(ts::VectorNear(o.GetPositionDeltaAt(mlVector3D(5, -3, 2)), mlVector3DZero, 0.0f));
  // A quarter turn about z carries a point one along x to one along y.
  o.SetOrientation(mlQuaternion(mlVectorZ, ts::kPi * 0.5f));
  // The object turns about its own position (1, 0, 0), so the point at (2, 0, 0) ends at (1, 1,
  // 0). The argument is the point's place before the move.
  EXPECT_TRUE(ts::VectorNear(o.GetPositionDeltaAt(mlVector3D(2, 0, 0)), mlVector3D(-1, 1, 0), 1e-3f));
  EXPECT_EQ(b.Above(1, 0), &o);
}

TEST(CollisionSceneDynamic, EqualTimesKeepTheDeeperContact) {
  // The sweep starts inside both spheres: both contacts come at time 0, the nearer centre the deeper.
  for (const bool deeperFirst : {true, false}) {
    const mlVector3D shallow(1.6f, 0, 0), deep(-0.3f, 0, 0);
    // The deep sphere is object 0 in the first pass and object 1 in the second, so the order of
    // creation cannot decide the result.
    Balls b({deeperFirst ? deep : shallow, deeperFirst ? shallow : deep});
    plCollisionResult r;
    b.scene.TestCylinder(r, mlVector3D(0, 0, 0.1f), mlVector3D(0, 0, 0), 0.5f);
    ASSERT_EQ(r.time, 0.0f) << deeperFirst;
    EXPECT_EQ(r.userData, b.objects[deeperFirst ? 0 : 1]) << deeperFirst;
    EXPECT_EQ(r.material, b.scene.material);
  }
}

// Records what the scene reports to an object's handler. The path is kept as an address to compare
// and is not read through, and the initial time of -1 cannot be mistaken for a hit.
class Counter : public plCollisionSceneDynamic_MessageHandler {
 public:
  void HitObject(const plCollisionModelPath& path, const plCollisionResult& result) override {
    ++hits;
    lastPath = &path;
    lastTime = result.time;
  }
  int hits = 0;
  const plCollisionModelPath* lastPath = nullptr;
  float lastTime = -1.0f;
};

TEST(CollisionSceneDynamic, AMovingModelTellsTheObjectItHits) {
  Balls b({mlVector3D(0, 0, 0), mlVector3D(30, 0, 0)});
  Counter handler;
  b.objects[0]->messageHandler = &handler;
  const plCollisionModelSphere probe(mlVector3DZero, 0.5f);
  plCollisionModelPath path(&probe);
  mlMatrix3x4 place = mlMatrix3x4Identity;
  place.row3 = mlVector3D(0, 0, 5);
  // The path needs two placements: the first becomes the start once the second is set. The probe
  // then moves from z = 5 to 0.5 and touches at z = 1 + 0.5, at time 3.5 / 4.5 = 0.78.
  path.SetCurrentTransform(place, 1.0f);
  place.row3 = mlVector3D(0, 0, 0.5f);
  path.SetCurrentTransform(place, 1.0f);
  plCollisionResult r;
  b.scene.GetFirstCollision(r, path);
  ASSERT_LT(r.time, 1.0f);
  EXPECT_EQ(r.userData, b.objects[0]);
  EXPECT_EQ(handler.hits, 1);
  EXPECT_EQ(handler.lastPath, &path);
  EXPECT_EQ(handler.lastTime, r.time);
}

TEST(CollisionSceneDynamic, SnapshotsAndIntersectionPointsCarryTheObject) {
  ts::CollisionSceneRun run;
  plCollisionSceneDynamic scene(4, true);
  int lengths[1] = {4};
  const mlVector3D floor[4] = {mlVector3D(-2, -2, 0), mlVector3D(-2, 2, 0), mlVector3D(2, -2, 0), mlVector3D(2, 2, 0)};
  const plCollisionModelMeshAxisAligned mesh(1, lengths, floor);
  plCollisionMaterial* stone = plCollisionScene::CreateSceneMaterial("Stone");
  plCollisionSceneDynamic_Object* ground = scene.CreateObject(mesh, stone, true);
  plCollisionSceneDynamic_Object* ball = scene.CreateObject(kBall, nullptr, true);
  ball->SetPosition(mlVector3D(0, 0, 1.5f));

  // The arguments are the room for triangles and for models. The floor's strip of four vertices
  // gives two triangles, while the sphere is stored whole as a model.
  plCollisionSnapshot withModels(16, 4);
  scene.GetCollisionSnapshotSweptSphere(withModels, mlVector3D(0.3f, 0.2f, 3), mlVector3D(0.3f, 0.2f, 0.2f), 0.5f);
  ASSERT_EQ(withModels.triangleCount, 2);
  for (int i = 0; i < withModels.triangleCount; ++i) {
    EXPECT_EQ(withModels.triangles[i].material, stone);
    EXPECT_EQ(withModels.triangles[i].userData, ground);
  }
  ASSERT_EQ(withModels.modelCount, 1);
  // The snapshot points at the object's own world model, so it depends on that object staying
  // alive.
  EXPECT_EQ(withModels.models[0].model, ball->worldModel);
  EXPECT_EQ(withModels.models[0].userData, ball);
  // No room for a model: the sphere gives triangles instead.
  plCollisionSnapshot noModels(200, 0);
  scene.GetCollisionSnapshotSweptSphere(noModels, mlVector3D(0.3f, 0.2f, 3), mlVector3D(0.3f, 0.2f, 0.2f), 0.5f);
  EXPECT_GT(noModels.triangleCount, 2);
  EXPECT_EQ(noModels.triangles[noModels.triangleCount - 1].userData, ball);

  plCollisionResult points[4];
  int count = 0;
  // The query sphere also overlaps the ball (centres 1.27 apart, radii adding to 1.5), so finding
  // only stone shows that sphere models are left out.
  scene.GetIntersectionPoints(points, count, 4, mlVector3D(0.1f, 0.2f, 0.25f), 0.5f);
  ASSERT_GE(count, 1) << "the mesh; the sphere takes no part";
  for (int i = 0; i < count; ++i) EXPECT_EQ(points[i].material, stone);
}

// Counts what the scene draws.
class Recorder : public plCollisionDebugDraw {
 public:
  void SetColor(const gxColor& c) override { colours.push_back(c); }
  void RenderLine(const mlVector3D&, const mlVector3D&) override { ++lines; }
  void RenderSphere(const mlVector3D&, float, int, int, int) override { ++spheres; }
  void RenderQuad(const mlVector3D*, std::uint32_t packed) override { quads.push_back(packed); }
  std::vector<gxColor> colours;
  int lines = 0;
  int spheres = 0;
  std::vector<std::uint32_t> quads;
};

TEST(CollisionSceneDynamic, RenderDrawsTheActiveObjects) {
  ts::CollisionSceneRun run;
  plCollisionSceneDynamic scene(4, true);
  scene.Render();  // no drawer registered: nothing happens
  Recorder recorder;
  // The static points at a local recorder, so it must be cleared before the test returns.
  plCollisionDebugDraw::s_instance = &recorder;
  plCollisionModelBox box;
  scene.CreateObject(box, nullptr, true);
  scene.CreateObject(kBall, nullptr, false);
  scene.Render();
  EXPECT_EQ(recorder.lines, 12 + 4) << "a box's edges and its extents";
  EXPECT_EQ(recorder.spheres, 0) << "the inactive sphere";
  ASSERT_EQ(recorder.colours.size(), 3u);
  EXPECT_EQ(recorder.colours[0], gxColorWhite);
  EXPECT_EQ(recorder.colours[2], plColor_DefaultWireFrame);
  EXPECT_EQ(plColor_DefaultWireFrame.a, 1.0f);
  EXPECT_EQ(plColor_DefaultWireFrame.r, 0.88f);
  EXPECT_EQ(plColor_DefaultWireFrame.b, 0.29f);
  // The flag switches Render from lines to quads, one for each of the box's six faces.
  plCollisionSceneDynamic::s_enableRenderAsSolidGeo = true;
  scene.Render();
  plCollisionSceneDynamic::s_enableRenderAsSolidGeo = false;
  ASSERT_EQ(recorder.quads.size(), 6u);
  // Truncation shows in the blue byte: 0.29 * 255 = 73.95 gives 73 (0x49), where rounding would
  // give 0x4A.
  EXPECT_EQ(recorder.quads[0], 0xFFE0AD49u) << "alpha, red, green and blue bytes, truncated";
  plCollisionDebugDraw::s_instance = nullptr;
}

}  // namespace plCollisionSceneDynamicTest
