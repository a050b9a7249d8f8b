// The creatures' levels of detail: the descriptions read per prototype (and the bad ones that stop the
// program), the level an actor works out from its distance, and the group switcher keeping the strip
// vertices of all visible actors near its budget.
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/flow/lod/GM_ActorGroupLODSwitcher.h"
#include "game/flow/lod/GM_ActorLODManager.h"
#include "game/flow/lod/GM_LODAnimationActor.h"
#include "game/flow/lod/GM_PrototypeLODDescriptionGroup.h"
#include "game/flow/lod/GM_PrototypeLODDescriptionGroupDatabase.h"
#include "game/flow/models/GM_Visitor_ForEachNodeInNeutralData.h"
#include "game/flow/models/GM_Visitor_ForEachNodeInTreeStoppingAtQuillonPrototype.h"
#include "game/flow/models/GM_Visitor_ForEachQuillonNeutralDataInPrototype.h"
#include "graphics/scene/GX_SceneStateSwitcher.h"
#include "tests/support/TS_CullWalk.h"
#include "tests/support/TS_LodDescriptions.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace actorLODTest {

using Level = ts::LodLevel;

// Sets up what an actor needs to find its levels: the dictionary on the disc and a prototype
// registered by name. The description database is left to the tests, which start it themselves or
// through the manager.
class ActorLOD : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    anAnimationManager::Startup(4, 4, 4);
    static const std::string dictionary = std::string(ts::kLodDescriptionDirectory) + "LodDescription.tmd";
    root.Write(dictionary, ts::LodDescriptionDictionary());
    prototype.SetName("AnimProto_Grunt");
    anAnimationManager::AddPrototype(&prototype);
  }
  // Actors go first, since they point at the prototype and at groups held by the database. The
  // prototype is a member of the fixture, so it is taken out of the animation manager before that
  // shuts down.
  void TearDown() override {
    actors.clear();
    gmPrototypeLODDescriptionGroupDatabase::Shutdown();
    anAnimationManager::RemovePrototype(&prototype);
    anAnimationManager::Shutdown();
    dbDictionaryManager::Shutdown();
  }
  // The file name is fixed while the name inside can differ, which lets one test write a file
  // whose content names another group. A group is read once, so the file has to be written before
  // the first actor is made.
  void WriteGroup(float start, float finish, const std::vector<Level>& levels,
                  const std::string& name = "LodDescription_Grunt") {
    static const std::string file = std::string(ts::kLodDescriptionDirectory) + "LodDescription_Grunt.tdb";
    root.Write(file, ts::LodGroupDatabase(name, start, finish, levels));
  }
  // The fixture owns the actor; the pointer stays good as the vector grows, because only the
  // owning pointers move.
  gmLODAnimationActor* Make() {
    actors.push_back(std::make_unique<gmLODAnimationActor>(&prototype, true));
    return actors.back().get();
  }
  // Levels are worked out from the reciprocal of the distance, so a larger value means nearer.
  // Start 10 and finish 40 become the bounds 0.1 and 0.025, and distance 20 gives 0.05, between
  // them.
  static float X(float distance, float tangent = 1.0f) { return 1.0f / (distance * tangent); }

  tsTempDataRoot root;
  anAnimationPrototype prototype;
  std::vector<std::unique_ptr<gmLODAnimationActor>> actors;
};

// A prototype without a file is no error: it gets a dummy group with one level at full detail,
// registered under the name the file would have had. With one level there is nothing to choose, so
// the distance does not matter.
TEST_F(ActorLOD, APrototypeWithoutFileHasOneLevel) {
  gmPrototypeLODDescriptionGroupDatabase::Startup();
  gmLODAnimationActor* actor = Make();
  EXPECT_EQ(actor->GetDescriptionCount(), 1);
  EXPECT_EQ(actor->GetGroup()->GetName(), qorString("LodDescription_Grunt"));
  EXPECT_EQ(actor->GetDescription().GetMeshDetailLevel(), 1.0f);
  EXPECT_EQ(actor->GetNearBound(), 100.0f) << "no start distance: 1 / 0.01";
  EXPECT_EQ(actor->GetSlope(), 0.0f);
  EXPECT_EQ(Make()->GetGroup(), actor->GetGroup()) << "the dummy group is found again";
  for (const float d : {0.5f, 5.0f, 500.0f}) {
    actor->CalculateLODLevel(X(d));
    EXPECT_EQ(actor->GetLevel(), 0) << d;
  }
}

// With three levels the distance alone picks one: 0 nearer than the start, 1 between start and
// finish, 2 beyond the finish. Distance 9.9 gives 0.101, just above the near bound of 0.1, and 39
// gives 0.0256, just above the far bound of 0.025, so they stay at 0 and 1.
TEST_F(ActorLOD, ThreeLevelsFallOffBetweenStartAndFinish) {
  gmPrototypeLODDescriptionGroupDatabase::Startup();
  WriteGroup(10, 40, {{3, 1200, 1.0f}, {3, 600, 0.5f}, {3, 300, 0.25f}});
  gmLODAnimationActor* actor = Make();
  ASSERT_EQ(actor->GetDescriptionCount(), 3);
  EXPECT_FLOAT_EQ(actor->GetNearBound(), 0.1f);
  EXPECT_FLOAT_EQ(actor->GetFarBound(), 0.025f);
  EXPECT_EQ(actor->GetSlope(), 0.0f) << "fewer than 4 levels";
  EXPECT_EQ(actor->GetDescription(1).GetStripVertexCount(), 600u);
  const struct {
    float distance;
    int level;
  } cases[] = {{5, 0}, {9.9f, 0}, {20, 1}, {39, 1}, {50, 2}, {400, 2}};
  for (const auto& c : cases) {
    actor->CalculateLODLevel(X(c.distance));
    EXPECT_EQ(actor->GetLevel(), c.level) << c.distance;
  }
  EXPECT_EQ(gmPrototypeLODDescriptionGroupDatabase::GetInstance()->GetGroupCount(), 1);
  // A second actor of the same prototype shares the group, so the count stays at 1.
  Make();
  EXPECT_EQ(gmPrototypeLODDescriptionGroupDatabase::GetInstance()->GetGroupCount(), 1) << "read once";
}

// The sample disc's grunt file and its dictionary, as data/ holds them: three levels between 10 and 40 units,
// each costing the prototype's 13 mesh surfaces, drawn at full, half and a quarter of the mesh detail.
TEST_F(ActorLOD, TheSampleDiscsGruntDescriptionIsRead) {
  // The sample dictionary replaces the one SetUp wrote, so both files under test are the real
  // ones.
  for (const char* name : {"LodDescription.tmd", "LodDescription_Grunt.tdb"}) {
    const std::string text = ts::SampleDataFile(std::string(ts::kLodDescriptionDirectory) + name);
    ASSERT_FALSE(text.empty()) << name;
    root.Write(std::string(ts::kLodDescriptionDirectory) + name, text);
  }
  gmPrototypeLODDescriptionGroupDatabase::Startup();
  ::testing::internal::CaptureStderr();
  // The capture begins after Startup, which shows that the group is read when its first actor is
  // made and not when the database starts.
  gmLODAnimationActor* actor = Make();
  const std::string lines = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("gmPrototypeLODDescriptionGroupDatabase: \"LodDescription_Grunt\" read, 3 levels\n"),
            std::string::npos)
      << lines;
  ASSERT_EQ(actor->GetDescriptionCount(), 3);
  EXPECT_EQ(actor->GetGroup()->GetName(), qorString("LodDescription_Grunt"));
  EXPECT_FLOAT_EQ(actor->GetNearBound(), 0.1f);
  EXPECT_FLOAT_EQ(actor->GetFarBound(), 0.025f);
  // These values have exact binary forms, so they can be compared without a tolerance.
  const float details[] = {1.0f, 0.5f, 0.25f};
  for (int level = 0; level < 3; ++level) {
    EXPECT_EQ(actor->GetDescription(level).GetMeshSurfaceCount(), 13u) << level;
    EXPECT_EQ(actor->GetDescription(level).GetMeshDetailLevel(), details[level]) << level;
  }
  const struct {
    float distance;
    int level;
  } cases[] = {{5, 0}, {20, 1}, {50, 2}};
  for (const auto& c : cases) {
    actor->CalculateLODLevel(X(c.distance));
    EXPECT_EQ(actor->GetLevel(), c.level) << c.distance;
  }
  ::testing::internal::CaptureStderr();
  Make();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "found again by its name, not read again";
  EXPECT_EQ(gmPrototypeLODDescriptionGroupDatabase::GetInstance()->GetGroupCount(), 1);
}

TEST_F(ActorLOD, FourLevelsInterpolateTheDetail) {
  gmPrototypeLODDescriptionGroupDatabase::Startup();
  WriteGroup(10, 40, {{3, 1000, 1.0f}, {3, 750, 0.75f}, {3, 500, 0.5f}, {3, 250, 0.25f}});
  gmLODAnimationActor* actor = Make();
  actor->CalculateLODLevel(X(12));
  EXPECT_NEAR(actor->GetLevelValue(), 1.444f, 0.001f);
  EXPECT_EQ(actor->GetLevel(), 1);
  actor->CalculateLODLevel(X(20));
  EXPECT_NEAR(actor->GetLevelValue(), 2.333f, 0.001f);
  EXPECT_EQ(actor->GetLevel(), 2);
  actor->CalculateLODLevel(X(8));
  EXPECT_EQ(actor->GetLevelValue(), 0.0f);
  actor->CalculateLODLevel(X(40));
  EXPECT_EQ(actor->GetLevelValue(), 3.0f);
}

// Levels 0 and 1 have the same detail, so there is no span between them in which to place a
// fraction. The answer must then be a clean 0, not 1 and not the result of a division by zero.
TEST_F(ActorLOD, EqualNeighbouringDetailsGiveTheLowerNumberedLevel) {
  gmPrototypeLODDescriptionGroupDatabase::Startup();
  // Detail rising with the level: near the finish the interpolated detail passes level 1's, equal to level 0's.
  WriteGroup(10, 40, {{3, 1000, 0.5f}, {3, 750, 0.5f}, {3, 500, 0.6f}, {3, 250, 0.9f}});
  gmLODAnimationActor* actor = Make();
  actor->CalculateLODLevel(X(39.0f));
  EXPECT_EQ(actor->GetLevelValue(), 0.0f);
  EXPECT_EQ(actor->GetLevel(), 0);
}

// Each bad file stops with one line naming it.
TEST_F(ActorLOD, BadDescriptionFilesStopNamingTheFile) {
  struct Case {
    const char* name;
    std::vector<Level> levels;
    std::string groupName;
    const char* message;
  };
  // Five levels are the most a group may have, so six is the first count that must be refused.
  const std::vector<Level> six(6, Level{1, 10, 0.5f});
  const Case cases[] = {
      {"surface count absent", {{3, 100, 1.0f}, {-5, 50, 0.5f}}, "LodDescription_Grunt", "MeshSurfaceCount"},
      {"vertex count negative", {{3, -1, 1.0f}}, "LodDescription_Grunt", "StripVertexCount"},
      {"more than five levels", six, "LodDescription_Grunt", "6 levels, more than 5"},
      {"no levels", {}, "LodDescription_Grunt", "no levels"},
      {"another name", {{3, 100, 1.0f}}, "LodDescription_Other", "\"Name\" is \"LodDescription_Other\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteGroup(10, 40, c.levels, c.groupName);
    // The database starts inside the child process, so each case reads its own file afresh and no
    // group read for one case can be found again by the next.
    EXPECT_EXIT(
        {
          gmPrototypeLODDescriptionGroupDatabase::Startup();
          Make();
        },
        ::testing::ExitedWithCode(1), std::string("Bad data in .*LodDescription_Grunt.*") + c.message);
  }
}

TEST_F(ActorLOD, LevelsOutsideTheGroupAndOtherLODTypesStop) {
  gmPrototypeLODDescriptionGroupDatabase::Startup();
  // No file was written, so the group has one level and 0 is the only valid index; 1 and -1 are
  // the nearest wrong ones on either side.
  gmLODAnimationActor* actor = Make();
  EXPECT_EXIT(actor->GetDescription(1), ::testing::ExitedWithCode(1), "level 1 of \"LodDescription_Grunt\"");
  EXPECT_EXIT(actor->GetDescription(-1), ::testing::ExitedWithCode(1), "level -1");
  EXPECT_EXIT(
      {
        gmActorLODManager manager;
        manager.AttachActor(actor, static_cast<gmActorLODType>(1));
      },
      ::testing::ExitedWithCode(1), "LOD type 1");
}

// The switcher over actors standing along the camera's view (tangent 1), each group of 3 levels from 10 to
// 40 costing 10000, 5000 and 2000 strip vertices.
class LODSwitcher : public ActorLOD {
 protected:
  // The base goes first because the manager starts the description database, which relies on the
  // dictionary and animation managers. Raising and lowering are both switched on, so each test's
  // budget decides which of them acts.
  void SetUp() override {
    ActorLOD::SetUp();
    manager = std::make_unique<gmActorLODManager>();
    switcher = manager->GetSwitcher();
    switcher->SetMode(gmActorGroupLODSwitcherMode_Raise | gmActorGroupLODSwitcherMode_Lower, true);
  }
  // The actors hang below the manager's switcher, so they go before it. The base then finds its
  // actor list already empty.
  void TearDown() override {
    actors.clear();
    manager.reset();
    ActorLOD::TearDown();
  }
  void Groups(const std::vector<Level>& levels) { WriteGroup(10, 40, levels); }
  // The actor stands on the z axis, so its position is its distance. Groups must have been called
  // before, or the actor gets the one-level dummy group.
  gmLODAnimationActor* At(float distance) {
    gmLODAnimationActor* actor = Make();
    actor->SetPosition(mlVector3D(0, 0, distance));
    manager->AttachActor(actor, gmActorLODType_Creature);
    return actor;
  }
  // A field of view of 90 degrees has a half angle of 45, whose tangent is 1, so distances compare
  // with the start of 10 and finish of 40 without scaling.
  void Cull() {
    ts::CullWalk walk(device);
    walk.camera.SetFieldOfView(90.0f);
    switcher->Cull();
  }
  // Lists the levels in the order the actors were made, not by distance.
  std::vector<int> Levels() const {
    std::vector<int> levels;
    for (const auto& a : actors) levels.push_back(a->GetLevel());
    return levels;
  }
  tsRecordingDevice device;
  std::unique_ptr<gmActorLODManager> manager;
  gmActorGroupLODSwitcher* switcher = nullptr;
};

const std::vector<Level> c_three = {{3, 10000, 1.0f}, {3, 5000, 0.5f}, {3, 2000, 0.25f}};

// The manager starts the database itself, which is why the switcher tests do not call Startup.
TEST_F(LODSwitcher, TheManagerHangsTheSwitcherAndSetsItsBudget) {
  EXPECT_EQ(switcher->GetBudget().GetStripVertexCount(), 40000u);
  EXPECT_EQ(std::string(switcher->GetName()), "Creatures");
  EXPECT_EQ(gmActorLODManager::s_instance, manager.get());
  EXPECT_NE(gmPrototypeLODDescriptionGroupDatabase::GetInstance(), nullptr);
}

// Four actors at 10000 make exactly 40000. Lowering starts only above the budget, and raising has
// nothing to do at level 0.
TEST_F(LODSwitcher, ATotalExactlyAtTheBudgetChangesNothing) {
  Groups(c_three);
  for (const float d : {2.0f, 3.0f, 4.0f, 5.0f}) At(d);
  Cull();
  EXPECT_EQ(switcher->GetTotal().GetStripVertexCount(), 40000u);
  EXPECT_EQ(Levels(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(switcher->GetLevelCount(0), 4);
}

// The two limits differ: a total equal to the budget does not start the lowering, but once begun
// it goes on until the total is below the budget.
TEST_F(LODSwitcher, LoweringTakesTheFarthestFirstAndStopsBelowTheBudget) {
  Groups(c_three);
  // Attached out of distance order: 5, 2, 9, 3, 7.
  for (const float d : {5.0f, 2.0f, 9.0f, 3.0f, 7.0f}) At(d);
  Cull();
  // 50000: the 9 to 45000, the 7 to 40000 (equal does not end it), the 5 to 35000.
  EXPECT_EQ(Levels(), (std::vector<int>{1, 0, 1, 0, 1}));
  EXPECT_EQ(switcher->GetTotal().GetStripVertexCount(), 35000u);
  EXPECT_EQ(switcher->GetLevelCount(0), 2);
  EXPECT_EQ(switcher->GetLevelCount(1), 3);
  // Index 2 is the actor at distance 9, now at level 1, whose description has detail 0.5.
  EXPECT_EQ(actors[2]->GetLevelOfDetail(), 0.5f) << "the mesh detail follows the level";
}

TEST_F(LODSwitcher, ActorsLoseAtMostFourLevelsInOneCullNearestLast) {
  Groups({{3, 10000, 1.0f}, {3, 9000, 0.9f}, {3, 8000, 0.8f}, {3, 7000, 0.7f}, {3, 6000, 0.6f}});
  // The middle number is the strip vertex budget. Even at the last level the two actors cost
  // 12000, so 1000 cannot be met and the lowering has to end by itself.
  switcher->SetBudget(gmPrototypeLODDescription(0, 1000, -1.0f));
  At(2.0f);
  At(3.0f);
  Cull();
  EXPECT_EQ(Levels(), (std::vector<int>{4, 4})) << "four passes, out of budget still";
  switcher->SetBudget(gmPrototypeLODDescription(0, 15500, -1.0f));
  Cull();
  // Each cull starts from the levels of the distance (20000); each pass lowers the far one, then the near
  // one: 19000, 18000, 17000, 16000, then the far one's third step reaches 15000 and ends it.
  EXPECT_EQ(Levels(), (std::vector<int>{2, 3}));
  EXPECT_EQ(switcher->GetTotal().GetStripVertexCount(), 15000u);
}

// All three stand beyond the finish, so the distance gives them level 2. Raising may go above that
// level where the budget has room, and it tests the cost before taking the step, so the total
// stays within the budget.
TEST_F(LODSwitcher, RaisingTakesTheNearestFirstWhileTheBudgetAllows) {
  Groups(c_three);
  for (const float d : {60.0f, 50.0f, 70.0f}) At(d);
  switcher->SetBudget(gmPrototypeLODDescription(0, 10000, -1.0f));
  Cull();
  // 6000 from level 2; the nearest (50) to level 1 (9000); then to 0 would cost 14000: the round ends.
  EXPECT_EQ(Levels(), (std::vector<int>{2, 1, 2}));
  EXPECT_EQ(switcher->GetTotal().GetStripVertexCount(), 9000u);
  switcher->SetBudget(gmPrototypeLODDescription(0, 100000, -1.0f));
  // At level 0 all three cost 30000, well within the new budget, so each is raised by both steps
  // in a single cull.
  Cull();
  EXPECT_EQ(Levels(), (std::vector<int>{0, 0, 0}));
}

TEST_F(LODSwitcher, SwitchingOffKeepsTheActorsOwnLevel) {
  Groups(c_three);
  for (const float d : {5.0f, 6.0f, 7.0f, 8.0f, 9.0f}) At(d);
  // Its 10000 vertices still count towards the total. Were they left out, the other four would
  // make exactly 40000 and nothing would be lowered.
  actors[4]->SetLevelSwitchingEnabled(false);
  Cull();
  EXPECT_EQ(actors[4]->GetLevel(), 0) << "the farthest, yet left alone";
  // 50000: the 8 to 45000, the 7 to 40000, the 6 to 35000.
  EXPECT_EQ(Levels(), (std::vector<int>{0, 1, 1, 1, 0}));
}

TEST_F(LODSwitcher, AForcedLevelAndManagingOff) {
  Groups(c_three);
  for (const float d : {5.0f, 50.0f}) At(d);
  // A forced level overrides both distance and budget: the actor at 5 would have level 0 by
  // itself, and the total of 4000 leaves ample room to raise, yet both stay at level 2.
  switcher->SetForcedLevel(7);
  Cull();
  EXPECT_EQ(Levels(), (std::vector<int>{2, 2})) << "at most the last level";
  EXPECT_EQ(switcher->GetTotal().GetStripVertexCount(), 4000u);
  switcher->SetForcedLevel(-1);
  // Takes effect at once, without a cull: the levels go back to 0, even for the actor at 50, and
  // the total and the list of visible actors are emptied.
  switcher->SetMode(gmActorGroupLODSwitcherMode_Manage, false);
  EXPECT_EQ(Levels(), (std::vector<int>{0, 0}));
  EXPECT_EQ(switcher->GetTotal().GetStripVertexCount(), 0u);
  EXPECT_TRUE(switcher->GetVisibleActors().empty());
}

// The highest level count has to be worked out again when its holder leaves, and is 0 with no
// actors left. Removal only detaches the actor, which the fixture still owns, so it can be
// attached again.
TEST_F(LODSwitcher, RemovingTheActorWithTheMostLevelsRecountsThem) {
  Groups(c_three);
  gmLODAnimationActor* three = At(5.0f);
  EXPECT_EQ(switcher->GetMostLevels(), 3);
  manager->RemoveActor(three, gmActorLODType_Creature);
  EXPECT_EQ(switcher->GetMostLevels(), 0);
  EXPECT_EQ(three->GetParent(), nullptr);
  manager->AttachActor(three, gmActorLODType_Creature);
  EXPECT_EQ(three->GetParent(), switcher);
}

TEST_F(LODSwitcher, AnActorsSwitchersOpenAndCloseItsDrawing) {
  gmLODAnimationActor* actor = Make();
  auto* first = new gxSceneStateSwitcher;
  auto* second = new gxSceneStateSwitcher;
  actor->AddSwitcher(first);
  actor->AddSwitcher(second);
  // Adding the same switcher again must change nothing; a second entry would open and close the
  // state twice around the drawing.
  actor->AddSwitcher(first);
  EXPECT_EQ(actor->GetSwitchers().size(), 2u) << "a switcher is held once";
  tsRecordingDevice device;
  ts::CullWalk walk(device);
  actor->Cull();
  const std::vector<const gxSceneNode*> queued = walk.Queued(actor->GetDisplayListIndex());
  // The switchers enclose the actor's nodes like brackets: opened first then second, closed second
  // then first. Two of them make at least four entries.
  ASSERT_GE(queued.size(), 4u);
  EXPECT_EQ(queued[0], first);
  EXPECT_EQ(queued[1], second);
  EXPECT_EQ(queued[queued.size() - 2], second);
  EXPECT_EQ(queued.back(), first);
  EXPECT_EQ(first->GetRenderCount(), 0) << "reset for the draw";
}

// Names of the nodes visited, in order.
class NameCollector : public gxVisitor_SceneNode {
 public:
  // Visit is const, so the names go into a list outside the visitor, held by reference; that list
  // must outlive it.
  explicit NameCollector(std::vector<std::string>& names) : m_names(names) {}
  void Visit(gxSceneNode& node) const override { m_names.push_back(node.GetName()); }

 private:
  std::vector<std::string>& m_names;
};

// The tree is Root with A and B, and the prototype with Spine and Head below A. The walk reports
// the prototype itself as a node but does not go down into its children.
TEST(PrototypeVisitors, APrototypeIsVisitedThroughItsNeutralDataNotItsTree) {
  gxSceneNode root;
  root.SetName("Root");
  auto* a = new gxSceneNode;
  a->SetName("A");
  a->SetParent(&root, gxSceneNode::kLastChild);
  auto* prototype = new anAnimationPrototype;
  prototype->SetName("AnimProto_Inner");
  prototype->SetParent(a, gxSceneNode::kLastChild);
  for (const char* name : {"Spine", "Head"}) {
    auto* node = new gxSceneNode;
    node->SetName(name);
    node->SetParent(prototype, gxSceneNode::kLastChild);
  }
  // Called after the children are in place, since the neutral data has to contain them for the
  // inner visitor to report them.
  prototype->EnsureNeutralData();
  auto* b = new gxSceneNode;
  b->SetName("B");
  b->SetParent(&root, gxSceneNode::kLastChild);
  std::vector<std::string> nodes, inside;
  const NameCollector nodeVisitor(nodes), insideVisitor(inside);
  // The visitors are chained: the tree walk hands a prototype to perPrototype, which passes its
  // neutral data to neutral, which calls insideVisitor for each node. Ordinary nodes go to
  // nodeVisitor, so the two lists show which way a node was reached.
  const gmVisitor_ForEachNodeInNeutralData neutral(insideVisitor);
  const gmVisitor_ForEachQuillonNeutralDataInPrototype perPrototype(neutral);
  gmVisitor_ForEachNodeInTreeStoppingAtQuillonPrototype(nodeVisitor, perPrototype).Visit(root);
  EXPECT_EQ(nodes, (std::vector<std::string>{"Root", "A", "AnimProto_Inner", "B"}));
  EXPECT_EQ(inside, (std::vector<std::string>{"Spine", "Head"}));
}

}  // namespace actorLODTest
