// The home world's towers: horizon culling on the planet, the collision pool near the player, the sucked-up
// towers' pieces (the same every frame for the same time, gone at 5 seconds), the depth-only markers, the
// scene block read back in both forms and the fatal stops on indices past their arrays.
#include "game/world/GM_FerronisTowerManager.h"

#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "foundation/maths/ML_Sphere.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_System.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "tests/support/TS_CullWalk.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tools/world/TL_TowerPlanet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace gmFerronisTowerManagerTest {

// The radius is 10500, and the tests place towers and cameras relative to it.
constexpr float kR = gmFerronisTowerManager::c_planetRadius;

// A node that notes the matrix it is culled with.
class Probe : public gxSceneNode {
 public:
  // It does not call the base class, so a probe queues nothing itself and whatever stands in a
  // display list came from the manager. A current traversal must exist, which the fixture's walk
  // provides.
  void Cull() override { matrices.push_back(gxSceneTraversalInfo::s_current_traversal_info->GetTopMatrix()); }
  // One entry for each cull, so the size counts the draws. Entries pile up until someone clears
  // them: Drawn empties the intact and destroyed probes, but not the mask or the pieces.
  std::vector<mlMatrix3x4> matrices;
};

// A manager whose model 0 has probes for its intact (child 0), destroyed (1) and depth-mask (2) nodes and a
// pieces node (3) of `pieces` probes, one bit each.
struct Towers {
  explicit Towers(int pieces = 0) {
    intact = new Probe;
    destroyed = new Probe;
    mask = new Probe;
    // The order of parenting sets the child indices: 0, 1 and 2 here, then 3 for the pieces node
    // below. The model's indices depend on it.
    for (Probe* p : {intact, destroyed, mask}) p->SetParent(&manager, gxSceneNode::kLastChild);
    auto* piecesNode = new gxSceneNode;
    piecesNode->SetParent(&manager, gxSceneNode::kLastChild);
    gmFerronisTowerModel model;
    model.intactNodeIndex = 0;
    model.destroyedNodeIndex = 1;
    model.depthMaskNodeIndex = 2;
    model.piecesNodeIndex = 3;
    for (int i = 0; i < pieces; ++i) {
      auto* piece = new Probe;
      // Each piece's own sphere centre, about which it spins and shrinks.
      piece->SetBoundingVolume(gxBoundingVolume(mlVector3D(1.0f + i, 2.0f, 30.0f), 5.0f));
      piece->SetParent(piecesNode, gxSceneNode::kLastChild);
      this->pieces.push_back(piece);
      gmFerronisTowerBit bit;
      // The index counts the children of the pieces node, not those of the manager, so piece i is
      // child i.
      bit.nodeIndex = i;
      model.bits.push_back(bit);
    }
    manager.GetModels().push_back(model);
  }
  // Towers are added before Initialise, which stands them up and turns the models' indices into
  // node pointers. The model number is stored in 8 bits.
  void Add(const mlVector3D& at, float radius = 50.0f, int model = 0) {
    gmFerronisTower tower;
    tower.transform = mlTransform(mlQuaternionIdentity, at, 1.0f);
    // The sphere is centred on the tower's own place, so the radius says how far a tower may lie
    // behind the horizon plane and still reach over it.
    tower.boundingSphere = gxBoundingVolume(at, radius);
    tower.modelIndex = static_cast<std::uint8_t>(model);
    manager.GetTowers().push_back(tower);
  }
  // The number of towers the cull from `camera` draws (display list 0 emptied first).
  int Drawn(const mlVector3D& camera) {
    intact->matrices.clear();
    destroyed->matrices.clear();
    gxSceneTraversalInfo::s_current_traversal_info->GetDisplayList(0)->Clear();
    manager.CullFrom(camera);
    // A drawn tower culls either its intact or its destroyed node, so the sum of both counts
    // towers whatever their state.
    return static_cast<int>(intact->matrices.size() + destroyed->matrices.size());
  }

  gmFerronisTowerManager manager;
  // Plain pointers into the manager's node tree, which nothing here deletes. They are of use only
  // while the manager lives.
  Probe* intact = nullptr;
  Probe* destroyed = nullptr;
  Probe* mask = nullptr;
  std::vector<Probe*> pieces;
};

// The device is declared before the walk because members are constructed in that order and the
// walk is built on the device.
class TowerManager : public ::testing::Test {
 protected:
  tsRecordingDevice device;
  ts::CullWalk walk{device};
};

TEST_F(TowerManager, ThePlanetHidesWhatLiesBehindItsHorizonAndACameraInsideItDrawsNothing) {
  // From 20000 above the pole the horizon plane lies at R^2 / d = 5512.5, the horizon circle's radius 8936.6.
  const float h0 = kR * kR / 20000.0f;
  const float rim = std::sqrt(kR * kR - h0 * h0);
  struct Case {
    const char* what;
    mlVector3D at;
    bool drawn;
  };
  // A tower is hidden when it is both behind the plane and inside the cone the planet covers. The
  // one at x = 15000 is behind the plane, but the line to it from the camera passes 20000 * 15000
  // / 25000 = 12000 from the centre, clear of the 10500 radius. The equator tower lies 5512.5
  // behind the plane, far more than its radius of 50.
  const Case cases[] = {
      {"on the near pole", {0, 0, kR}, true},
      {"on the far pole", {0, 0, -kR}, false},
      {"on the equator, past the horizon", {kR, 0, 0}, false},
      {"straddling the horizon plane on its circle", {rim, 0, h0}, true},
      {"in space beside the planet's limb", {15000, 0, 0}, true},
      {"in space behind the planet", {0, 0, -15000}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Towers towers;
    towers.Add(c.at);
    towers.manager.Initialise();
    EXPECT_EQ(towers.Drawn(mlVector3D(0, 0, 20000)), c.drawn ? 1 : 0);
  }
  // All six together, so that one tower's result cannot depend on its being alone.
  Towers all;
  for (const Case& c : cases) all.Add(c.at);
  all.manager.Initialise();
  EXPECT_EQ(all.Drawn(mlVector3D(0, 0, 20000)), 3);
  // The picture is mirrored: the tower at z = -15000 now stands between the camera and the planet,
  // while the near pole, the equator and the old horizon circle are hidden.
  EXPECT_EQ(all.Drawn(mlVector3D(0, 0, -20000)), 3) << "from the other pole: that pole, beside the limb, behind";
  // Inside the planet the horizon has no meaning: at d = 10499 the plane R^2 / d would lie at
  // about 10501, beyond the camera itself. The next camera is 5000 from the centre.
  EXPECT_EQ(all.Drawn(mlVector3D(0, 0, kR - 1.0f)), 0) << "inside the planet";
  EXPECT_EQ(all.Drawn(mlVector3D(3000, 4000, 0)), 0);
}

TEST_F(TowerManager, ATowerIsDrawnAtItsPlaceByItsStatesNodeAndTheDepthMaskBetweenTheMarkers) {
  Towers towers;
  towers.Add(mlVector3D(0, 0, kR));
  towers.manager.Initialise();
  ASSERT_EQ(towers.Drawn(mlVector3D(0, 0, 20000)), 1);
  ASSERT_EQ(towers.intact->matrices.size(), 1u);
  // Row 3 of the matrix holds the translation, so the node was culled under the tower's own
  // transform.
  EXPECT_EQ(towers.intact->matrices[0].row3.z, kR);
  EXPECT_TRUE(towers.mask->matrices.empty()) << "a standing tower has no mask";
  EXPECT_TRUE(walk.Queued().empty());

  // Destroyed: the destroyed node, then on, mask, off; the markers queue themselves in the mask's list.
  towers.mask->SetDisplayListIndex(1);
  towers.manager.SuckUpTowersInRange(mlxSphere(mlVector3D(0, 0, kR), 1.0f));
  // A destroyed tower still counts as drawn: its destroyed node takes the place of the intact one.
  ASSERT_EQ(towers.Drawn(mlVector3D(0, 0, 20000)), 1);
  EXPECT_EQ(towers.destroyed->matrices.size(), 1u);
  EXPECT_EQ(towers.mask->matrices.size(), 1u);
  EXPECT_TRUE(walk.Queued(0).empty());
  const std::vector<const gxSceneNode*> queued = walk.Queued(1);
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0], &towers.manager.GetDepthOnlyOn());
  EXPECT_EQ(queued[1], &towers.manager.GetDepthOnlyOff());
  // Only the base matrix may be left. An unmatched push would shift whatever is culled afterwards.
  EXPECT_EQ(walk.walk->GetMatrixDepth(), 1) << "every push is popped";

  // The markers switch colour writes off and on again, both texture stages.
  device.ClearCalls();
  // The getters return const references and Render is not const, hence the casts.
  const_cast<gmFerronisDepthOnly&>(towers.manager.GetDepthOnlyOn()).Render();
  const_cast<gmFerronisDepthOnly&>(towers.manager.GetDepthOnlyOff()).Render();
  // The order matters: each write to state 15 follows the write to state 16 that it goes with. The
  // first four calls come from the on marker and write 0, the last four from the off marker and
  // write -1, all bits set.
  EXPECT_EQ(device.CallsNamed("SetRenderState"),
            (std::vector<std::string>{"SetRenderState(16, 1)", "SetRenderState(15, 0)", "SetRenderState(16, 0)",
                                      "SetRenderState(15, 0)", "SetRenderState(16, 1)", "SetRenderState(15, -1)",
                                      "SetRenderState(16, 0)", "SetRenderState(15, -1)"}));
}

TEST_F(TowerManager, StandingTowersNearThePlayerShareThirtyTwoCollisionObjectsAModel) {
  gmCollisionSceneManager::Startup();
  {
    // The inner block destroys the towers, and the collision objects they hold, before the
    // collision scene is shut down.
    Towers towers;
    gmFerronisTowerModel bare;  // model 1: no mesh, no collision
    towers.manager.GetModels().push_back(bare);
    // The mesh must be in place before Initialise, which makes the model's collision objects. The
    // model owns it.
    towers.manager.GetModels()[0].collisionMesh =
        std::make_unique<plCollisionModelBox>(mlVector3D(-1, -1, 0), mlVector3D(1, 1, 40));
    // One tower more than there are objects, at x = 0 to 320, all within range of the player at
    // the origin.
    for (int i = 0; i < 33; ++i) towers.Add(mlVector3D(10.0f * i, 0, 0));
    towers.Add(mlVector3D(0, 1501, 0));  // beyond the range
    towers.Add(mlVector3D(5, 5, 0), 50.0f, 1);
    towers.manager.Initialise();
    const auto& objects = towers.manager.GetCollisionObjects(0);
    ASSERT_EQ(objects.size(), 32u);
    EXPECT_TRUE(towers.manager.GetCollisionObjects(1).empty());
    // The objects are made up front and stay inactive until an update hands them to towers.
    for (const plCollisionSceneDynamic_Object* o : objects) EXPECT_FALSE(o->IsActive());

    const mlVector3D player(0, 0, 0);
    towers.manager.UpdateWithTimeStep(&player, 1.0f / 30.0f);
    EXPECT_EQ(towers.manager.GetActiveCollisionCount(0), 32);
    EXPECT_EQ(towers.manager.GetActiveCollisionCount(1), 0);
    for (std::size_t i = 0; i < objects.size(); ++i) {
      EXPECT_TRUE(objects[i]->IsActive());
      // The pool goes by tower order and not by distance: object i stands at 10 * i, and the 33rd
      // tower, at 320, gets none.
      EXPECT_EQ(objects[i]->transform.GetTranslation().x, 10.0f * static_cast<float>(i)) << "in tower order";
    }
    // The first tower destroyed: the 33rd takes its place.
    towers.manager.SuckUpTowersInRange(mlxSphere(mlVector3DZero, 1.0f));
    towers.manager.UpdateCollision(&player);
    EXPECT_EQ(towers.manager.GetActiveCollisionCount(0), 32);
    // Towers 1 to 32 now fill the objects, so the last one moves from 310 to 320.
    EXPECT_EQ(objects.back()->transform.GetTranslation().x, 320.0f);
    // No player: nothing collides.
    towers.manager.UpdateCollision(nullptr);
    EXPECT_EQ(towers.manager.GetActiveCollisionCount(0), 0);
    for (const plCollisionSceneDynamic_Object* o : objects) EXPECT_FALSE(o->IsActive());
  }
  gmCollisionSceneManager::Shutdown();
}

TEST_F(TowerManager, ASuckedUpTowersPiecesRepeatEachFrameRiseAndAreGoneAtFiveSeconds) {
  // Two managers alike, one stepped in halves: the same time draws the same places.
  Towers towers(2);
  Towers halves(2);
  for (Towers* t : {&towers, &halves}) {
    t->Add(mlVector3D(0, 0, kR));
    t->Add(mlVector3D(100, 0, kR));
    t->manager.Initialise();
    // A radius of 200 takes in both towers, which stand 100 apart.
    t->manager.SuckUpTowersInRange(mlxSphere(mlVector3D(0, 0, kR), 200.0f));
  }
  // Each tower gets a record of its own, so the second one is busy too.
  EXPECT_FALSE(towers.manager.GetDestructions()[1].IsIdle());
  const mlVector3D camera(0, 0, 20000);
  auto piecesAt = [&](Towers& t) {
    // The pieces' probes are cleared here because Drawn does not do it. The result is grouped by
    // piece and then by tower: entries 0 and 1 are the first piece of the two towers, 2 and 3 the
    // second piece.
    for (Probe* p : t.pieces) p->matrices.clear();
    t.Drawn(camera);
    std::vector<mlMatrix3x4> all;
    for (Probe* p : t.pieces) all.insert(all.end(), p->matrices.begin(), p->matrices.end());
    return all;
  };
  // At the start each piece stands where the tower puts it.
  const std::vector<mlMatrix3x4> start = piecesAt(towers);
  ASSERT_EQ(start.size(), 4u) << "two pieces of two towers";
  EXPECT_NEAR(start[0].row3.z, kR, 1e-2f);
  // A first row of (1, 0, 0) means that the piece has not yet turned or shrunk.
  EXPECT_NEAR(start[0].row0.x, 1.0f, 1e-5f);

  towers.manager.UpdateWithTimeStep(nullptr, 2.0f);
  halves.manager.UpdateWithTimeStep(nullptr, 1.0f);
  halves.manager.UpdateWithTimeStep(nullptr, 1.0f);
  const std::vector<mlMatrix3x4> first = piecesAt(towers);
  // No time passes between these two draws. Motion taken from a running random sequence would
  // differ here, so the flight has to follow from the record and its time alone.
  const std::vector<mlMatrix3x4> again = piecesAt(towers);
  const std::vector<mlMatrix3x4> other = piecesAt(halves);
  ASSERT_EQ(first.size(), 4u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(i);
    for (const auto& m : {again[i], other[i]}) {
      EXPECT_FLOAT_EQ(m.row3.x, first[i].row3.x);
      EXPECT_FLOAT_EQ(m.row3.y, first[i].row3.y);
      EXPECT_FLOAT_EQ(m.row3.z, first[i].row3.z);
      EXPECT_FLOAT_EQ(m.row0.x, first[i].row0.x);
    }
    // Shrunk by 1 - (2/5)^3; risen by 160 t^2 = 640, less at most 36 of drift and 60 of the turn about the
    // piece's centre.
    const mlVector3D x(first[i].row0.x, first[i].row0.y, first[i].row0.z);
    // Turning keeps a row's length, so the length of row 0 is the scale alone. x * x is the dot
    // product, and the expected value is 1 - 0.064 = 0.936.
    EXPECT_NEAR(std::sqrt(x * x), 1.0f - 0.064f, 1e-3f);
    // The least possible rise is 640 - 36 - 60 = 544, so 500 leaves some room.
    EXPECT_GT(first[i].row3.z, kR + 500.0f);
  }
  // If both towers' pieces flew alike, the second would be exactly the towers' distance of 100
  // further along x.
  EXPECT_NE(first[0].row3.x, first[1].row3.x - 100.0f) << "each tower's pieces fly their own way";

  // At 5 seconds the pieces are gone and the records free; the towers stay destroyed.
  towers.manager.UpdateWithTimeStep(nullptr, 3.0f);
  EXPECT_TRUE(piecesAt(towers).empty());
  for (const gmFerronisTowerDestruction& record : towers.manager.GetDestructions()) EXPECT_TRUE(record.IsIdle());
  // The draw inside piecesAt filled this probe: both towers still show their destroyed node after
  // their pieces are gone.
  EXPECT_EQ(towers.destroyed->matrices.size(), 2u);
}

TEST_F(TowerManager, TowersAreSuckedUpOnceAndPiecesWaitForAFreeRecord) {
  Towers towers(1);
  gmFerronisTowerModel plain;  // model 1 breaks into no pieces
  towers.manager.GetModels().push_back(plain);
  // Two towers more than the 32 records, stacked from z = R to R + 33, so the sphere of 40 below
  // reaches them all.
  for (int i = 0; i < 34; ++i) towers.Add(mlVector3D(0, 0, kR + i));
  towers.Add(mlVector3D(0, 0, kR), 50.0f, 1);
  towers.Add(mlVector3D(0, 0, 0));  // out of range
  towers.manager.Initialise();
  towers.manager.SuckUpTowersInRange(mlxSphere(mlVector3D(0, 0, kR), 40.0f));
  int busy = 0;
  for (const gmFerronisTowerDestruction& record : towers.manager.GetDestructions()) busy += record.IsIdle() ? 0 : 1;
  EXPECT_EQ(busy, 32) << "the 33rd and 34th towers go without pieces; the plain model's never has any";
  const auto& all = towers.manager.GetTowers();
  // The bound leaves out the last tower, the one at the planet's centre, which is checked on its
  // own below.
  for (std::size_t i = 0; i + 1 < all.size(); ++i) EXPECT_EQ(all[i].state, gmFerronisTower::State_Destroyed) << i;
  EXPECT_EQ(all.back().state, gmFerronisTower::State_Standing);

  // Again: the destroyed ones are ignored, the records keep their towers and times.
  towers.manager.UpdateWithTimeStep(nullptr, 1.0f);
  towers.manager.SuckUpTowersInRange(mlxSphere(mlVector3D(0, 0, kR), 40.0f));
  // A tower sucked up a second time would start its record again at 0. A time of 1 shows that the
  // first flight goes on, and since all records are busy the value holds for each of them.
  for (const gmFerronisTowerDestruction& record : towers.manager.GetDestructions()) EXPECT_EQ(record.time, 1.0f);
  // Initialise stands them all again.
  towers.manager.Initialise();
  for (const gmFerronisTower& tower : all) EXPECT_EQ(tower.state, gmFerronisTower::State_Standing);
}

TEST(TowerManagerBlock, ItsSceneBlockReadsBackInBothForms) {
  gxSystem::StartupInternal();
  for (const bool binary : {true, false}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    gmFerronisTowerManager original;
    original.SetName("TowerManager");
    // Four children give the indices 0 to 3 something to point at, and the grandchild under child
    // 3 is the target of the piece's index 0.
    for (int i = 0; i < 4; ++i) (new gxSceneNode)->SetParent(&original, gxSceneNode::kLastChild);
    (new gxSceneNode)->SetParent(original.GetChild(3), gxSceneNode::kLastChild);
    gmFerronisTowerModel model;
    // The four indices are all different, so two keys swapped in writing or reading would show.
    model.intactNodeIndex = 0;
    model.destroyedNodeIndex = 1;
    model.depthMaskNodeIndex = 2;
    model.piecesNodeIndex = 3;
    gmFerronisTowerBit bit;
    bit.nodeIndex = 0;
    // A quarter turn is not symmetric: transposed rows would give 1 instead of -1 for row1.x. The
    // centre and half extents use six different numbers for the same reason.
    bit.box.Set(mlMatrix3x3(mlVector3D(0, 1, 0), mlVector3D(-1, 0, 0), mlVector3D(0, 0, 1)), mlVector3D(1, 2, 3),
                mlVector3D(4, 5, 6));
    model.bits.push_back(bit);
    original.GetModels().push_back(model);
    // An empty second model, so that the tower's index 1 is valid and a model without pieces is
    // read back as well.
    original.GetModels().push_back(gmFerronisTowerModel());
    gmFerronisTower tower;
    tower.transform = mlTransform(mlQuaternion(mlVector3D(0, 0, 1), 0.5f), mlVector3D(10, 20, kR), 2.0f);
    tower.boundingSphere = gxBoundingVolume(mlVector3D(10, 20, kR + 40), 60.0f);
    tower.modelIndex = 1;
    original.GetTowers().push_back(tower);

    const std::unique_ptr<gxSceneNode> node = ts::ReadNode(ts::WriteNode(original, binary), binary);
    auto* read = dynamic_cast<gmFerronisTowerManager*>(node.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetChildCount(), 4);
    ASSERT_EQ(read->GetTowers().size(), 1u);
    const gmFerronisTower& t = read->GetTowers()[0];
    EXPECT_EQ(t.modelIndex, 1);
    // Around 10500 neighbouring floats lie about 0.001 apart, so the position gets a wider
    // tolerance than the scale.
    EXPECT_NEAR(t.transform.GetTranslation().z, kR, 1e-2f);
    EXPECT_NEAR(t.transform.GetScale(), 2.0f, 1e-5f);
    EXPECT_NEAR(t.boundingSphere.GetSphereRadius(), 60.0f, 1e-4f);
    ASSERT_EQ(read->GetModels().size(), 2u);
    const gmFerronisTowerModel& m = read->GetModels()[0];
    EXPECT_EQ(m.intactNodeIndex, 0);
    EXPECT_EQ(m.destroyedNodeIndex, 1);
    EXPECT_EQ(m.piecesNodeIndex, 3);
    EXPECT_EQ(m.depthMaskNodeIndex, 2);
    ASSERT_EQ(m.bits.size(), 1u);
    EXPECT_EQ(m.bits[0].box.GetOrientation().row1.x, -1.0f);
    EXPECT_EQ(m.bits[0].box.GetCentre().y, 2.0f);
    EXPECT_EQ(m.bits[0].box.GetHalfExtents().z, 6.0f);
    EXPECT_TRUE(read->GetModels()[1].bits.empty());
    // The block holds indices, and Initialise turns them into node pointers. It also has to accept
    // the second model, whose indices were left at their defaults.
    read->Initialise();
    EXPECT_EQ(read->GetModels()[0].piecesNode, read->GetChild(3));
    EXPECT_EQ(read->GetModels()[0].bits[0].node, read->GetChild(3)->GetFirstChild());
  }
  gxSystem::Shutdown();
}

// The generated planet the fuzz seeds and the benchmark use, read back in both forms: the towers where the
// tool put them, on the planet's surface, taking the models in turn, and every model's nodes found.
TEST(TowerManagerBlock, AGeneratedPlanetReadsBackAsTheToolBuiltIt) {
  gxSystem::StartupInternal();
  gmFerronisTowerManager built;
  // 400 towers, 2 models and 3 pieces for each model. This copy never goes through a file and
  // serves as the reference for the places read back.
  tl::BuildTowerPlanet(built, 400, 2, 3);
  for (const bool binary : {true, false}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::unique_ptr<gxSceneNode> node = ts::ReadNode(tl::WriteTowerPlanet(400, 2, 3, binary), binary);
    auto* planet = dynamic_cast<gmFerronisTowerManager*>(node.get());
    ASSERT_NE(planet, nullptr);
    ASSERT_EQ(planet->GetTowers().size(), 400u);
    ASSERT_EQ(planet->GetModels().size(), 2u);
    // Four nodes for each of the two models.
    EXPECT_EQ(planet->GetChildCount(), 8);
    for (std::size_t i = 0; i < 400; ++i) {
      const gmFerronisTower& t = planet->GetTowers()[i];
      const mlVector3D at = t.transform.GetTranslation();
      // The length of the position is the distance from the planet's centre, so this puts each
      // tower on the surface.
      EXPECT_NEAR(std::sqrt(at * at), kR, 0.05f) << i;
      EXPECT_NEAR(at.x, built.GetTowers()[i].transform.GetTranslation().x, 0.05f) << i;
      EXPECT_NEAR(at.z, built.GetTowers()[i].transform.GetTranslation().z, 0.05f) << i;
      EXPECT_EQ(t.modelIndex, i % 2) << i;
    }
    planet->Initialise();
    for (int m = 0; m < 2; ++m) {
      const gmFerronisTowerModel& model = planet->GetModels()[static_cast<std::size_t>(m)];
      // Model m owns the four children from 4 * m on: model 1 has its intact node at 4 and its
      // depth mask at 7. The mask is the last of the four here, unlike in the hand-built models
      // above.
      EXPECT_EQ(model.intactNode, planet->GetChild(4 * m));
      EXPECT_EQ(model.depthMaskNode, planet->GetChild(4 * m + 3));
      ASSERT_EQ(model.bits.size(), 3u);
      EXPECT_EQ(model.bits[2].node, model.piecesNode->GetChild(2));
    }
  }
  gxSystem::Shutdown();
}

TEST(TowerManagerDeath, IndicesPastTheirArraysStopNamingTheKey) {
  struct Case {
    const char* what;
    int model;
    int intact;
    int bit;
    const char* message;
  };
  // Each case has a single bad index and the others are valid, so the message must name that one.
  // A bit of -1 stands for a model without pieces.
  const Case cases[] = {
      {"a tower's model", 1, 0, -1, "\"ModelIndex\" 1 is past the 1 tower models"},
      {"a model's node", 0, 5, -1, "\"IntactNodeIndex\" 5 is past the 1 children"},
      {"a piece", 0, 0, 2, "\"TowerBit\" 2 is past the 0 children"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          gmFerronisTowerManager manager;
          (new gxSceneNode)->SetParent(&manager, gxSceneNode::kLastChild);
          gmFerronisTowerModel model;
          model.intactNodeIndex = c.intact;
          if (c.bit >= 0) {
            // The pieces node is the manager's single child, which has no children itself, so any
            // piece index is past its end.
            model.piecesNodeIndex = 0;
            gmFerronisTowerBit bit;
            bit.nodeIndex = c.bit;
            model.bits.push_back(bit);
          }
          manager.GetModels().push_back(model);
          gmFerronisTower tower;
          tower.modelIndex = static_cast<std::uint8_t>(c.model);
          manager.GetTowers().push_back(tower);
          manager.Initialise();
        },
        ::testing::ExitedWithCode(1), c.message);
  }
}

}  // namespace gmFerronisTowerManagerTest
