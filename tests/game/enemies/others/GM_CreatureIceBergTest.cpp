// The floating iceberg in the running creature system: it drifts at its speed towards its node (a squared
// distance of exactly 16 still moves it), spawns at most three of its waiting creatures in list order, fires
// its finished event at every spawn call, respawns every update on a dead-end node of hint 0x8000, and is
// culled by the one renderer at each berg's transform; a "VisualType" outside 0 to 2 is fatal, and a berg
// that is destroyed leaves the renderer's register.
#include "game/enemies/others/GM_CreatureIceBerg.h"

#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/commands/GM_CommandNode.h"
#include "game/enemies/others/GM_IceBergRenderer.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventCallback.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/game/enemies/TS_CarrierLevel.h"
#include "tests/support/TS_CollisionMeshFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace creatureIceBergTest {

using B = gmCreatureIceBerg;
using tsCreatureLife::EventHits;
using tsCreatureLife::Object;
// At the default speed of 5 one update moves a berg 0.5.
constexpr float c_step = 0.1f;

// The types a level of these tests may place, with the values an object has when its placement
// leaves a field out: a berg moves at 5, is of type 0 and is generated at once. "VisualType" lists
// four names, so the index 3 used by the last test is one the list knows, although the berg itself
// refuses it.
std::string BergDictionary() {
  return tsActors::Dictionary(
      tsActors::Type("CreatureLightGrunt",
                     "\t\tInteger \"False\" \"Health\" 60 \"\"\n"
                     "\t\tFloat \"False\" \"SuspensionRange\" 5000 \"\"\n"
                     "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                     "\t\tBool \"False\" \"Generate\" true \"\"\n") +
      tsActors::Type("CreatureIceBerg",
                     "\t\tFloat \"False\" \"SuspensionRange\" 5000 \"\"\n"
                     "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                     "\t\tQuaternion \"False\" \"Orientation\" 1 0 0 0 \"\"\n"
                     "\t\tBool \"False\" \"Generate\" true \"\"\n"
                     "\t\tLink \"False\" \"MoveToNode\" \"\"\n"
                     "\t\tFloat \"False\" \"Speed\" 5 \"\"\n"
                     "\t\tEnum \"False\" \"VisualType\" \"Berg1\" \"[Berg1,Berg2,Berg3,Berg4]\"\n"
                     "\t\tString \"False\" \"SpawnList\" \"\" \"\"\n"
                     "\t\tString \"False\" \"CreatureMix\" \"\" \"\"\n"
                     "\t\tLinkArray \"False\" \"CreaturesToSpawn\" 0 \"\"\n"
                     "\t\tLinkArray \"False\" \"SpawnPoints\" 0 \"\"\n"
                     "\t\tString \"False\" \"SpawnEvent\" \"\" \"\"\n"
                     "\t\tString \"False\" \"EventWhenFinished\" \"\" \"\"\n"
                     "\t\tEnum \"False\" \"SpawnPointScheme\" \"Random\" \"[Random,Sequential]\"\n") +
      tsCarrierLevel::CommandNodeType() +
      tsActors::Type("GlobalCreatureData", "\t\tInteger \"False\" \"BadBotFleeAggressionValue\" 20 \"\"\n"));
}

// A node that records the transforms it is culled at.
class RecordingModel : public gxSceneNode {
 public:
  // Recorded at the call, because one model serves several bergs in turn: looked at afterwards,
  // its transform would show just the last of them. The order of the entries is the order of
  // drawing.
  void Cull() override { culls.push_back(GetLocalToParentTransform()->GetTranslation()); }
  std::vector<mlVector3D> culls;
};

class IceBergLife : public tsCreatureLife::CreatureLife {
 protected:
  // The base comes first, as it prepares what the level is built on. A mesh is written for every
  // berg scene, not just for the types a level places, since the renderer holds a collision model
  // for unused types too.
  void SetUp() override {
    CreatureLife::SetUp();
    Dictionary(BergDictionary());
    for (const char* scene : gmIceBergRenderer::c_bergScenes)
      m_root.Write(std::string("animation/") + scene + "_Collision.bin", tsCollisionMeshFile::Deck(10.0f));
  }
  // The creature system goes before the renderer: a destroyed berg takes itself out of the
  // renderer's register, which must still exist then. The check is needed for the fatal test,
  // where the level is started in a child process and this one has no system running; deleting a
  // null renderer does nothing.
  void TearDown() override {
    if (gmCreatureSystem::IsStarted()) gmCreatureSystem::Shutdown();
    delete gmIceBergRenderer::GetInstance();
    CreatureLife::TearDown();
  }
  // Berg 1 on node 100 heading for 101, with its passengers 10 on.
  void StartBerg(std::vector<std::pair<std::string, std::string>> fields, int passengers,
                 std::vector<Object> more = {}) {
    // Three passengers, for example, get the ids 10, 11 and 12, in the order in which they are to
    // be spawned.
    std::vector<int> ids;
    for (int i = 0; i < passengers; ++i) ids.push_back(10 + i);
    fields.push_back({"MoveToNode", "100"});
    fields.push_back({"CreaturesToSpawn", tsCarrierLevel::IdList(ids)});
    std::vector<Object> level = {{"CreatureIceBerg", 1, fields}};
    // Not generated, so that they wait for the berg; with the dictionary's default of true they
    // would come in by themselves and the spawn tests would prove nothing.
    for (int id : ids) level.push_back({"CreatureLightGrunt", id, {{"Position", "0 0 0"}, {"Generate", "false"}}});
    // The level's order is berg 1, its passengers, then these. Tests that look at the second or
    // third berg in the register rely on it.
    for (Object& o : more) level.push_back(std::move(o));
    Start(level);
  }
  // The cast is unchecked: `id` must be that of a berg. An id that is not found gives null.
  static B* Berg(int id = 1) { return static_cast<B*>(gmCreatureSystem::FindCreature(id)); }
  static bool Alive(int id) {
    // A passenger that was spawned and then suspended still counts as alive. The id must exist in
    // the level, as the result of the search is used without a check.
    return gmCreatureSystem::FindCreature(id)->IsStatus(gmCreatureBase::Status_Active | gmCreatureBase::Status_Suspended);
  }
};

// Start places the berg on node 100 and already aims it at 101, 4 away. The first update finds 16,
// moves it by 0.5 and leaves 3.5; the second finds 12.25, which is below 16, and takes 102 as the
// next node.
TEST_F(IceBergLife, TheBergDriftsAtItsSpeedAndASquaredDistanceOfSixteenStillMovesIt) {
  // From node 100 to 101 exactly 4 away, then on to 102.
  StartBerg({}, 0,
            {{"CommandNode", 100, {{"Position", "0 0 0"}, {"Links", "1 101"}}},
             {"CommandNode", 101, {{"Position", "4 0 0"}, {"Links", "1 102"}}},
             {"CommandNode", 102, {{"Position", "104 0 0"}}}});
  ASSERT_NE(Berg(), nullptr);
  ASSERT_NE(Berg()->GetCurrentNode(), nullptr);
  EXPECT_EQ(Berg()->GetCurrentNode()->GetID(), 101);
  EXPECT_NEAR(Berg()->GetPosition().x, 0.0f, 1e-5f) << "placed on its start node";
  gmCreatureSystem::Update(c_step);
  EXPECT_NEAR(Berg()->GetPosition().x, 0.5f, 1e-4f) << "16.0 is not below 16: a step of 5 × 0.1";
  for (int i = 0; i < 10; ++i) gmCreatureSystem::Update(c_step);
  EXPECT_EQ(Berg()->GetCurrentNode()->GetID(), 102) << "arrived within 4 of 101";
  // Measured from here, so it does not matter where exactly the berg changed nodes. Twenty updates
  // of 0.5 make 10, and 102 is far enough off that the berg cannot arrive meanwhile.
  const float x = Berg()->GetPosition().x;
  for (int i = 0; i < 20; ++i) gmCreatureSystem::Update(c_step);
  EXPECT_NEAR(Berg()->GetPosition().x - x, 10.0f, 1e-3f) << "5 units a second";
  EXPECT_NEAR(Berg()->GetPosition().y, 0.0f, 1e-5f);
}

// Starting makes the first spawn call (10, 11 and 12; one event). The first update brings 13 and
// 14, the next three find nobody left, and still the event fires: 1 + 4 = 5.
TEST_F(IceBergLife, OfFiveWaitingThreeSpawnInListOrderAndTheFinishedEventFiresAtEveryCall) {
  // Listening has to begin before the level starts, because the start itself fires the event once.
  EventHits done("BergDone");
  // A dead end of hint 0x8000 (15) right by the start: every update snaps the berg there and spawns again.
  StartBerg({{"EventWhenFinished", "\"BergDone\""}}, 5,
            {{"CommandNode", 100, {{"Position", "0 0 0"}, {"Links", "1 101"}}},
             {"CommandNode", 101, {{"Position", "1 0 0"}, {"Hint", "15"}}}});
  EXPECT_TRUE(Alive(10) && Alive(11) && Alive(12));
  EXPECT_FALSE(Alive(13) || Alive(14)) << "three at a time";
  const int afterStart = done.hits;
  EXPECT_EQ(afterStart, 1);
  // Node 101 is 1 away, a squared distance of 1, so the berg counts as arrived from the first
  // update on.
  for (int i = 0; i < 4; ++i) gmCreatureSystem::Update(c_step);
  EXPECT_EQ(done.hits, afterStart + 4) << "one spawn call every update on the dead end, spawning or not";
  EXPECT_NEAR(Berg()->GetPosition().x, 1.0f, 1e-5f);
  EXPECT_TRUE(Alive(13) && Alive(14)) << "the next call brought the rest";
}

// Bergs 1 and 2 share type 0 and berg 3 has type 2, so type 1 has no berg at all. The level has no
// node 100, which leaves berg 1 at its own position, and no update runs before the drawing.
TEST_F(IceBergLife, TheRendererCullsOneModelOfATypeAtEachBergsTransformAndForgetsADestroyedBerg) {
  StartBerg({{"Position", "5 6 7"}}, 0,
            {{"CreatureIceBerg", 2, {{"Position", "50 60 70"}, {"VisualType", "0"}}},
             {"CreatureIceBerg", 3, {{"Position", "-5 0 0"}, {"VisualType", "2"}}}});
  gmIceBergRenderer* renderer = gmIceBergRenderer::GetInstance();
  ASSERT_NE(renderer, nullptr);
  ASSERT_EQ(renderer->GetRegister().size(), 3u);
  RecordingModel first;
  RecordingModel third;
  // The recording models stand in for the types' models, so the test sees every draw without real
  // graphics data.
  renderer->SetModel(0, &first);
  renderer->SetModel(2, &third);
  renderer->CullBergs();
  ASSERT_EQ(first.culls.size(), 2u) << "two bergs of type 0: the one model twice";
  // The draws follow the register: berg 1 at x 5 first, then berg 2 at y 60.
  EXPECT_FLOAT_EQ(first.culls[0].x, 5.0f);
  EXPECT_FLOAT_EQ(first.culls[1].y, 60.0f);
  ASSERT_EQ(third.culls.size(), 1u);
  EXPECT_FLOAT_EQ(third.culls[0].x, -5.0f);
  EXPECT_NE(renderer->GetIceBergCollisionModel(B::VisualType_1), nullptr) << "every type's mesh, used or not";
  // Both models are locals of this test, while the renderer lives until TearDown; it must not keep
  // pointers to them.
  renderer->SetModel(0, nullptr);
  renderer->SetModel(2, nullptr);
  // The register holds no dangling berg once one is gone.
  auto extra = std::make_unique<B>(nullptr);
  // Construction alone puts a berg in the register, even one made outside the creature system and
  // without level data.
  EXPECT_EQ(renderer->GetRegister().size(), 4u);
  extra.reset();
  ASSERT_EQ(renderer->GetRegister().size(), 3u);
  // The size alone would not show which berg went; the third entry has to be berg 3 still.
  EXPECT_EQ(renderer->GetRegister()[2], Berg(3));
}

// Being drawn and having a collision object must not wait for the berg's start, so its place has
// to come from the placement as soon as it is made.
TEST_F(IceBergLife, ABergNotYetSpawnedIsDrawnAndCollidesWhereItWasPlacedNotAtTheOrigin) {
  // Berg 2 waits for a generator (not generated): drawn from its construction on, its deck active.
  struct CollisionScenes {
    // Started before the level, so the manager is there when the bergs are made. Being tied to a
    // local object, the shutdown also happens when an ASSERT leaves the test early.
    CollisionScenes() { gmCollisionSceneManager::Startup(); }
    ~CollisionScenes() { gmCollisionSceneManager::Shutdown(); }
  } scenes;
  StartBerg({}, 0,
            {{"CommandNode", 100, {{"Position", "1 2 3"}}},
             {"CreatureIceBerg", 2, {{"Position", "30 40 -20"}, {"Generate", "false"}}}});
  B* waiting = Berg(2);
  ASSERT_NE(waiting, nullptr);
  // Makes sure that the berg has really not been started; otherwise the positions below would say
  // nothing about a waiting one.
  ASSERT_TRUE(waiting->IsStatus(gmCreatureBase::Status_Uninitialised));
  EXPECT_FLOAT_EQ(waiting->GetPosition().x, 30.0f);
  EXPECT_FLOAT_EQ(waiting->GetPosition().z, -20.0f);
  RecordingModel model;
  gmIceBergRenderer::GetInstance()->SetModel(0, &model);
  gmIceBergRenderer::GetInstance()->CullBergs();
  // Taken back before the ASSERT that follows: a failed ASSERT returns at once, and the renderer
  // would be left with a pointer to a local model.
  gmIceBergRenderer::GetInstance()->SetModel(0, nullptr);
  // Berg 1 and the waiting one, in the level's order, so the second entry is berg 2.
  ASSERT_EQ(model.culls.size(), 2u);
  EXPECT_FLOAT_EQ(model.culls[1].y, 40.0f);
  ASSERT_NE(waiting->GetCollisionObject(), nullptr);
  EXPECT_FLOAT_EQ(waiting->GetCollisionObject()->transform.GetTranslation().x, 30.0f) << "its deck is not at the origin";
  EXPECT_FLOAT_EQ(waiting->GetCollisionObject()->transform.GetTranslation().z, -20.0f);
}

// EXPECT_EXIT runs the start in a child process and wants it to end with code 1. The text is a
// regular expression, which is why the brackets are escaped.
TEST_F(IceBergLife, AVisualTypeOutsideTheThreeIsFatalNamingTheObjectAndTheValue) {
  EXPECT_EXIT(StartBerg({{"VisualType", "3"}}, 0), ::testing::ExitedWithCode(1),
              "object 1 \\(CreatureIceBerg\\) has \"VisualType\" 3");
}

}  // namespace creatureIceBergTest
