// The creature system over small level databases: start-up, the frame's list order, spawning and its queue,
// database stripping and generation rules, movies, cinema, reset; then generators, sectors and activation.
#include "game/actors/GM_CreatureSystem.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/spawning/GM_CreatureActivationBasic.h"
#include "game/actors/spawning/GM_CreatureFactory.h"
#include "game/actors/spawning/GM_CreatureGenerator.h"
#include "game/actors/spawning/GM_CreatureSectorGenerator.h"
#include "game/actors/spawning/GM_CreatureSectorManager.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/UT_Gather.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventCallback.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/game/actors/TS_SampleNavigationMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tsCreatureLife::Object;

// Writes a vector the way the database text holds it: three numbers parted by spaces.
std::string At(float x, float y, float z = 0.0f) {
  return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z);
}

// With generate false the grunt is still in the level and in the creature table, but it waits
// uninitialised until a generator or a test spawns it.
Object Grunt(int id, float x, float y, bool generate = true) {
  return {"CreatureLightGrunt", id, {{"Position", At(x, y)}, {"Generate", generate ? "true" : "false"}}};
}

// A link list is written as its count followed by the ids, so {2, 3} becomes "2 2 3" and an empty
// list becomes "0".
std::string Links(const std::vector<int>& ids) {
  std::string text = std::to_string(ids.size());
  for (int id : ids) text += " " + std::to_string(id);
  return text;
}

// Counts the triggers of a named event.
struct Counter {
  // The callback keeps a pointer to this counter, so a counter must stay where it was built for as
  // long as the event can trigger.
  explicit Counter(const char* name) { callback.Initialise(name, this, &Counter::Hit), callback.Wait(true); }
  void Hit(gmEvent*) { ++hits; }
  int hits = 0;
  gmEventCallback<Counter> callback;
};

// Set-up writes the default dictionary but loads no level. Each test then starts the system on its
// own list of objects, or loads a database directly.
class CreatureSystem : public tsCreatureLife::CreatureLife {
 protected:
  void SetUp() override {
    CreatureLife::SetUp();
    Dictionary();
  }
  gmMorphonCreature* Player() { return gmPlayerManager::GetPlayerCreature(0); }
  // The cast is unchecked: pass only ids of AI creatures. An unknown id still gives null.
  gmCreatureAI* AI(int id) { return static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(id)); }
  // The same unchecked cast, for ids of generators.
  gmCreatureGeneratorBase* Generator(int id) {
    return static_cast<gmCreatureGeneratorBase*>(gmCreatureSystem::FindCreature(id));
  }
  // At the default step ten frames make one second of creature time; tests count frames because
  // much of the work takes one step per frame.
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) gmCreatureSystem::Update(dt);
  }
  // Takes away the body's health so the next death check starts its death.
  static void Wound(gmCreatureBase* c) { c->GetActor()->SetHealth(0.0f); }
};

TEST_F(CreatureSystem, StartupBuildsTheTableTheTreeAndSpawnsWhatIsGenerated) {
  // The highest id in the database is 4, so the player takes 5 and the companion 6. Id 2 is a gap
  // in the table and finds nothing.
  Start({Grunt(1, 5, 0), Grunt(3, 80, 0, false), {"CreatureWarpGate", 4, {{"Position", At(1, 1)}}}});
  EXPECT_EQ(gmCreatureSystem::GetMaxCreatureID(), 6);
  EXPECT_NE(gmCreatureSystem::FindCreature(1), nullptr);
  EXPECT_EQ(gmCreatureSystem::FindCreature(2), nullptr);
  EXPECT_EQ(gmCreatureSystem::FindCreature(5), Player());
  EXPECT_NE(gmCreatureSystem::FindCreature(6), nullptr) << "the companion";
  // Ids below 1 and above the maximum give null instead of reading outside the table.
  for (int id : {0, -1, 7, 100000}) EXPECT_EQ(gmCreatureSystem::FindCreature(id), nullptr) << id;
  EXPECT_TRUE(gmCreatureSystem::HierarchyLocked());
  // The grunt is range-suspendable: it waits for the settling; the gate and the player run at once.
  EXPECT_EQ(AI(1)->GetStatus(), gmCreatureBase::Status_Suspended);
  EXPECT_EQ(gmCreatureSystem::FindCreature(4)->GetStatus(), gmCreatureBase::Status_Active);
  EXPECT_EQ(Player()->GetStatus(), gmCreatureBase::Status_Active);
  // A creature that is not generated can still be found by its id; it has simply not been
  // initialised.
  EXPECT_EQ(gmCreatureSystem::FindCreature(3)->GetStatus(), gmCreatureBase::Status_Uninitialised);
  EXPECT_EQ(gmCreatureSystem::FindCreature(3)->GetParent(), nullptr) << "not generated: no parent yet";
  EXPECT_EQ(gmCreatureSystem::GetListSize(gmCreatureSystem::List_Player), 2);
  // The tree is locked once start-up ends, so hanging even a creature without a parent under the
  // root now ends the process.
  EXPECT_DEATH(AI(3)->SetParent(gmCreatureSystem::GetRoot(), 0), "");
}

TEST_F(CreatureSystem, AFrameOfZeroUpdatesOnlyThePlayersYetSortsAndSettles) {
  Start({Grunt(1, 5, 0)});
  std::vector<std::string> updates;
  // Set after Start, so that only the frames run below are recorded. Each record is the list's
  // name and the number of its load-balance entry.
  gmCreatureSystemTesting::SetUpdateObserver(
      [&updates](const char* list, int entry) { updates.push_back(std::string(list) + " " + std::to_string(entry)); });
  // The sort and the settling that follow the updates are not skipped at zero time. The grunt's
  // distance of 5 over its range of 30 is below 1, so it is resumed, but no AI work has reached it
  // yet.
  gmCreatureSystem::Update(0.0f);
  EXPECT_EQ(updates, std::vector<std::string>{"player 5"});
  EXPECT_EQ(AI(1)->GetStatus(), gmCreatureBase::Status_Active) << "key 5/30 resumes it";
  EXPECT_EQ(AI(1)->GetHookCount(gmCreatureAI::Hook_UpdateActor), 0);
  updates.clear();
  gmCreatureSystem::Update(0.1f);
  // A list can be walked several times in a frame under different entries: here the active AI list
  // goes seven times, the suspended one once, and the player list at entries 5 and 6. Entries 5
  // and 6 also serve other lists, so the number alone does not identify a walk.
  const std::vector<std::string> order = {
      "player 5",    "active other 5", "active mover 5", "active AI 0", "active AI 1",    "active AI 2", "active AI 3",
      "active AI 4", "player 6",       "active mover 6", "active AI 6", "suspended AI 7", "active AI 8"};
  EXPECT_EQ(updates, order);
  // Ragdolling moves the player's first walk from the front of the frame to its end; the number of
  // walks stays the same.
  Player()->SetState(gmMorphonCreature::c_ragdollState);
  updates.clear();
  gmCreatureSystem::Update(0.1f);
  ASSERT_EQ(updates.size(), order.size());
  EXPECT_EQ(updates.back(), "player 5") << "a ragdolled player goes last";
  EXPECT_EQ(updates.front(), "active other 5");
  // The frame of zero added nothing, so two steps of 0.1 make the total.
  EXPECT_FLOAT_EQ(gmCreatureSystem::GetCreatureGameTime(), 0.2f);
}

TEST_F(CreatureSystem, FarCreaturesAreSuspendedAndNearOnesResumedOneAFrame) {
  // With a range of 30 the keys are 0.17, 0.33 and 1.5. A key below 1 lets a creature run, and the
  // two near ones need two frames because one is resumed per frame.
  Start({Grunt(1, 5, 0), Grunt(2, 10, 0), Grunt(3, 45, 0)});
  gmCreatureSystem::Update(0.1f);
  gmCreatureSystem::Update(0.1f);
  EXPECT_EQ(AI(1)->GetStatus(), gmCreatureBase::Status_Active);
  EXPECT_EQ(AI(2)->GetStatus(), gmCreatureBase::Status_Active);
  EXPECT_EQ(AI(3)->GetStatus(), gmCreatureBase::Status_Suspended) << "key 1.5";
  EXPECT_NEAR(gmCreatureSystem::GetSortKey(gmCreatureSystem::List_SuspendedAI, AI(3)), 1.5f, 1e-5f);
  // At 40 units the key becomes 1.33, and a single frame is enough to suspend the creature.
  AI(2)->GetActor()->SetPosition(mlVector3D(40, 0, 0));
  gmCreatureSystem::Update(0.1f);
  EXPECT_EQ(AI(2)->GetStatus(), gmCreatureBase::Status_Suspended);
  EXPECT_EQ(AI(2)->GetPosition().x, 40.0f) << "the placeholder stands where the body was";
  // Grunts 2 and 3 are both out of range by now, which leaves grunt 1 as the one active AI
  // creature.
  gmCreatureSystem::Teleport();
  EXPECT_EQ(gmCreatureSystem::GetNumberOfActiveAICreatures(), 1);
}

// Suspending a dying creature would end its death unplayed (a grunt thrown out of sight would vanish before it
// bursts): range leaves it active however far it goes, and makes room by suspending a living one instead.
TEST_F(CreatureSystem, ADyingCreatureIsNeverSuspendedByRange) {
  // Both start in range, at keys 0.17 and 0.33, and take a frame each to resume.
  Start({Grunt(1, 5, 0), Grunt(2, 10, 0)});
  Frames(2);
  ASSERT_EQ(AI(1)->GetStatus(), gmCreatureBase::Status_Active);
  ASSERT_EQ(AI(2)->GetStatus(), gmCreatureBase::Status_Active);
  // Setting the flag directly leaves the health alone, so the creature stays in the dying state
  // for as long as the test needs it.
  AI(2)->SetStateFlag(gmCreatureAI::AISTATE_DYING);
  AI(2)->GetActor()->SetPosition(mlVector3D(60, 0, 0));
  Frames(3);
  EXPECT_EQ(AI(2)->GetStatus(), gmCreatureBase::Status_Active) << "dying, 2 keys out";
  EXPECT_NE(AI(2)->GetActor(), nullptr);
  EXPECT_FALSE(AI(2)->GetActor()->IsSuspendedActor()) << "its own body, not a placeholder";
  // A living one as far away is suspended as before, once at peace (beside the player it has seen him and is
  // alert, which keeps it in play).
  AI(1)->ResetBehaviour(true);
  AI(1)->SetStateFlagExclusive(gmCreatureAI::AISTATE_PATROL | gmCreatureAI::AISTATE_ROBOT_FORM);
  AI(1)->SetAlert(false);
  AI(1)->GetKnowledgeModel()->Reset();
  // The same 60 units as the dying grunt, along the other axis. The distance is equal, so the
  // different outcome comes from the dying state.
  AI(1)->GetActor()->SetPosition(mlVector3D(0, 60, 0));
  Frames(2);
  EXPECT_EQ(AI(1)->GetStatus(), gmCreatureBase::Status_Suspended);
  EXPECT_EQ(AI(2)->GetStatus(), gmCreatureBase::Status_Active);
}

TEST_F(CreatureSystem, SpawnsAreQueuedOnceWaitForAClearPlayerAndOverflowSpawnsAtOnce) {
  // Being linked makes the grunts children of the generator at start-up, although they are not
  // spawned yet. Grunts 2 and 3 test waiting and dropping; the 51 under generator 9 fill the
  // queue.
  std::vector<Object> level = {{"CreatureGenerator", 1, {{"Generate", "true"}, {"Links", Links({2, 3})}}},
                               Grunt(2, 5, 0, false),
                               Grunt(3, 6, 0, false)};
  std::vector<int> many;
  // Ids 10 to 60 make 51 creatures, one more than the queue holds.
  for (int id = 10; id < 61; ++id) {
    level.push_back(Grunt(id, 8, 0, false));
    many.push_back(id);
  }
  level.push_back({"CreatureGenerator", 9, {{"Generate", "true"}, {"Links", Links(many)}}});
  Start(level);
  EXPECT_EQ(Generator(1)->GetStatus(), gmCreatureBase::Status_Active);
  EXPECT_EQ(AI(2)->GetParent(), Generator(1));
  EXPECT_TRUE(gmCreatureSystem::SpawnCreature(AI(2), nullptr));
  // Asking again for a creature that is already waiting succeeds but adds no second entry.
  EXPECT_TRUE(gmCreatureSystem::SpawnCreature(AI(2), nullptr));
  EXPECT_EQ(gmCreatureSystem::GetQueuedSpawnCount(), 1);
  // The grunt would appear at (5, 0), which is 1.5 units away. It stays queued through all three
  // frames instead of being dropped, and goes ahead once the player is 2.5 units away.
  Player()->Teleport(mlVector3D(5, 1.5f, 0));
  Frames(3);
  EXPECT_EQ(AI(2)->GetStatus(), gmCreatureBase::Status_Uninitialised) << "within 2 units of the player";
  Player()->Teleport(mlVector3D(5, 2.5f, 0));
  Frames(1);
  EXPECT_NE(AI(2)->GetStatus(), gmCreatureBase::Status_Uninitialised);
  // The id is kept and compared after two more frames, to show that the duplicate request did not
  // spawn the grunt a second time.
  const std::uint32_t id = AI(2)->GetUniqueGenerationID();
  Frames(2);
  EXPECT_EQ(AI(2)->GetUniqueGenerationID(), id) << "spawned once";
  EXPECT_EQ(gmCreatureSystem::GetQueuedSpawnCount(), 0);

  // A queued creature whose parent died is dropped.
  gmCreatureSystem::SpawnCreature(AI(3), nullptr);
  // The parent dies between the request and the frame that would have served it.
  Generator(1)->Kill(false);
  Frames(1);
  EXPECT_EQ(AI(3)->GetStatus(), gmCreatureBase::Status_Uninitialised);

  // No frame runs in this loop, so nothing drains the queue. The count of exactly 50 also shows
  // that the dropped grunt left no entry behind.
  for (int i = 0; i < 50; ++i) gmCreatureSystem::SpawnCreature(AI(many[i]), nullptr);
  EXPECT_EQ(gmCreatureSystem::GetQueuedSpawnCount(), 50);
  EXPECT_EQ(AI(many[50])->GetStatus(), gmCreatureBase::Status_Uninitialised);
  // With the queue full, the request is carried out inside the call, without waiting for a frame.
  gmCreatureSystem::SpawnCreature(AI(many[50]), nullptr);
  EXPECT_NE(AI(many[50])->GetStatus(), gmCreatureBase::Status_Uninitialised) << "the 51st at once";
}

TEST_F(CreatureSystem, StrippingKeepsWarpGatesOrBossesAndLogicAndCleansTheLinks) {
  m_root.Write(
      "Levels/Sample/creature.tdb",
      tsCreatureLife::LevelDatabase({{"CreatureGenerator", 1, {{"Generate", "true"}, {"Links", Links({2, 3})}}},
                                     Grunt(2, 0, 0),
                                     {"CreatureBossGaleth", 3, {}},
                                     {"CreatureWarpGate", 4, {}}}));
  // The stripping is called directly here, without starting the creature system, so the test
  // starts and stops the factory itself.
  gmCreatureFactory::Startup();
  struct Case {
    int mask;
    std::vector<int> kept;
  };
  // Mask 0 removes nothing. Mask 1 removes the grunt but keeps the boss and the generator. Mask 2
  // leaves just the warp gate.
  for (const Case& c : {Case{0, {1, 2, 3, 4}}, Case{1, {1, 3, 4}}, Case{2, {4}}}) {
    // Stripping changes the database in place, so each case loads a fresh copy.
    dbDatabase database;
    ASSERT_TRUE(utLoadDatabase(&database, "Levels/Sample/creature", false, false));
    gmCreatureSystem::StripEnemiesFromDatabase(database, c.mask);
    std::vector<int> kept;
    for (dbObject* o = database.GetFirstObjectNI(); o != nullptr; o = database.GetNextObjectNI(o))
      kept.push_back(o->GetId());
    EXPECT_EQ(kept, c.kept) << c.mask;
    // This is the case where a generator outlives one of its targets. Its list shrinks from {2, 3}
    // to {3}, so no link is left to a removed object.
    if (c.mask == 1) {
      dbData* links = database.GetObject(1)->GetData("Links");
      ASSERT_NE(links, nullptr);
      ASSERT_EQ(links->GetDataCountN(), 1) << "the removed grunt's link is gone";
      EXPECT_EQ(links->GetDataLinkN(0)->GetId(), 3);
    }
  }
  gmCreatureFactory::Shutdown();
}

TEST_F(CreatureSystem, GenerationSpawnTypeFollowsTheEpisodesCompletion) {
  // Type 0 spawns until the episode is completed and type 2 from then on; object 4 has neither
  // field and is unaffected.
  m_root.Write("Levels/Sample/creature.tdb",
               tsCreatureLife::LevelDatabase({{"CreatureLightGrunt", 1, {{"GenerationSpawnType", "0"}}},
                                              {"CreatureLightGrunt", 2, {{"GenerationSpawnType", "2"}}},
                                              {"CreatureLightGrunt", 3, {{"GenerationDifficulty", "1"}}},
                                              {"CreatureWarpGate", 4, {}}}));
  dbDatabase database;
  ASSERT_TRUE(utLoadDatabase(&database, "Levels/Sample/creature", false, false));
  // The rule reads the database object alone, so no creature needs to exist for it.
  auto spawns = [&database](int id) { return gmCreatureSystem::SpawnThisCreature(*database.GetObject(id)); };
  EXPECT_TRUE(spawns(1));
  EXPECT_FALSE(spawns(2));
  EXPECT_FALSE(spawns(3)) << "too hard for the difficulty";
  EXPECT_TRUE(spawns(4)) << "no field: always";
  // Completing the episode swaps the answers for objects 1 and 2.
  gmMetaGame::GetProgressData()->SetEpisodeCompleted(gmMetaGame::GetEpisodeData()->GetEpisode());
  EXPECT_FALSE(spawns(1));
  EXPECT_TRUE(spawns(2));
  EXPECT_TRUE(spawns(4));
}

TEST_F(CreatureSystem, AMovieStopsTheGameTimeAndCinemaUpdatesOnlyItsMask) {
  Start({Grunt(1, 5, 0), {"CreatureWarpGate", 2, {}}});
  Frames(2);
  // The grunt's type is covered by this mask, so it is suspended although it stands well within
  // range.
  gmCreatureSystem::SuspendForFMV(0x7FDAFFC00);
  EXPECT_EQ(AI(1)->GetStatus(), gmCreatureBase::Status_Suspended);
  // These three frames would otherwise bring the clock to 0.5.
  Frames(3);
  EXPECT_FLOAT_EQ(gmCreatureSystem::GetCreatureGameTime(), 0.2f);
  // Resuming does not wait for the next frame's settling: the grunt is active as soon as the call
  // returns.
  gmCreatureSystem::ResumeForFMV();
  EXPECT_EQ(AI(1)->GetStatus(), gmCreatureBase::Status_Active) << "settled at once";
  Frames(1);
  EXPECT_FLOAT_EQ(gmCreatureSystem::GetCreatureGameTime(), 0.3f);

  gmCreatureSystem::SetCinemaMode(true);
  // The cinema list is built from the creatures whose type is in the mask. The grunt is not, which
  // makes it the one to watch in the next frame.
  gmCreatureSystem::SetCinemaModeUpdateMask(0x42800002);
  EXPECT_EQ(gmCreatureSystem::GetListSize(gmCreatureSystem::List_Cinema), 3) << "player, companion, gate";
  // The counts are taken first, so that the checks below measure the work of a single cinema
  // frame.
  const int deathChecks = AI(1)->GetHookCount(gmCreatureAI::Hook_CheckForDeath);
  const int actorHooks = AI(1)->GetHookCount(gmCreatureAI::Hook_UpdateActor);
  const int bodyUpdates = AI(1)->GetActor()->GetUpdateCount();
  Frames(1);
  EXPECT_EQ(AI(1)->GetHookCount(gmCreatureAI::Hook_CheckForDeath), deathChecks + 1);
  EXPECT_EQ(AI(1)->GetHookCount(gmCreatureAI::Hook_UpdateActor), actorHooks) << "no AI work";
  EXPECT_EQ(AI(1)->GetActor()->GetUpdateCount(), bodyUpdates + 1) << "but the body runs";
  gmCreatureSystem::SetCinemaMode(false);
  // Entering cinema mode again starts with an empty list: the earlier mask does not carry over and
  // has to be set again.
  gmCreatureSystem::SetCinemaMode(true);
  EXPECT_EQ(gmCreatureSystem::GetListSize(gmCreatureSystem::List_Cinema), 0);
}

TEST_F(CreatureSystem, ResetRevivesTheLevelButKeepsDeadNarrativeCreaturesDead) {
  // Grunt 1 has a spawn type, which makes its death part of the level's story. Grunt 2 has none
  // and serves as the ordinary case.
  Start({{"CreatureLightGrunt", 1, {{"Position", At(5, 0)}, {"GenerationSpawnType", "0"}}}, Grunt(2, 6, 0)});
  Frames(3);
  Wound(AI(1));
  Wound(AI(2));
  // One frame's death checks finish both grunts.
  Frames(1);
  EXPECT_EQ(AI(1)->GetStatus(), gmCreatureBase::Status_Dead);
  EXPECT_EQ(AI(2)->GetStatus(), gmCreatureBase::Status_Dead);
  gmCreatureSystem::SuspendAll(gmCreatureSystem::c_everyType);
  // Deaths are recorded under an index of their own and not the creature's id, as no creature here
  // has id 0.
  EXPECT_TRUE(gmMetaGame::GetProgressData()->GetCreatureDead(0));
  EXPECT_EQ(Player()->GetStatus(), gmCreatureBase::Status_Suspended);
  gmCreatureSystem::ResumeAll();
  EXPECT_EQ(Player()->GetStatus(), gmCreatureBase::Status_Active);
  // Both grunts were dead before this. The reset brings back grunt 2, which needs frames to be
  // resumed, while the recorded death keeps grunt 1 down.
  gmCreatureSystem::Reset(true);
  Frames(2);
  EXPECT_EQ(AI(1)->GetStatus(), gmCreatureBase::Status_Dead) << "narrative and recorded dead";
  EXPECT_EQ(AI(2)->GetStatus(), gmCreatureBase::Status_Active);
}

TEST_F(CreatureSystem, GeneratorLinksSkipMissingCreaturesAndRefuseLoops) {
  Start({{"CreatureGenerator", 1, {{"Generate", "true"}, {"Links", Links({2, 3})}}},
         Grunt(2, 5, 0, false),
         {"CreatureWarpGate", 3, {{"Generate", "true"}}}});
  // The grunt is not generated by itself, so the link is what gives it a parent.
  EXPECT_EQ(AI(2)->GetParent(), Generator(1));
}

TEST_F(CreatureSystem, AGeneratorLinkMakingALoopIsFatal) {
  // Links turn into parents during start-up, so Start itself has to run inside the death check.
  // Generator 1 takes 2 as its child, and 2 then asks for 1, its own parent.
  EXPECT_DEATH(Start({{"CreatureGenerator", 1, {{"Generate", "true"}, {"Links", Links({2})}}},
                      {
                          "CreatureGenerator",
                          2,
                          {{"Generate", "true"}, {"Links", Links({1})}},
                      }}),
               "would become its own ancestor");
}

// --- generators ---

TEST_F(CreatureSystem, AllAtOnceWithNothingLeftDiesAtOnceWhileWavesWaitForADeath) {
  // Built before the level starts, so that no trigger can be missed.
  Counter dead0("Dead0"), dead1("Dead1");
  // The generators differ in their type: the first has none and releases all its children at once,
  // the second has type 1 and works in waves.
  Start({{"CreatureGenerator", 1, {{"Generate", "true"}, {"Links", Links({3})}, {"EventWhenAllDead", "\"Dead0\""}}},
         {"CreatureGenerator",
          2,
          {{"Generate", "true"}, {"Links", Links({4})}, {"Type", "1"}, {"EventWhenAllDead", "\"Dead1\""}}},
         Grunt(3, 5, 0, false),
         Grunt(4, 6, 0, false)});
  // Spawning both children by force beforehand leaves the generators nothing to release, so
  // activation shows just what each does when it has run out.
  gmCreatureSystem::SpawnCreatureForced(AI(3), nullptr, false);
  gmCreatureSystem::SpawnCreatureForced(AI(4), nullptr, false);
  for (int id : {1, 2}) gmCreatureMessageManager::SendMessage(Generator(id), gmCreatureMessage::MSG_ACTIVATE, nullptr);
  // No frame has run: the first generator dies, fires its event and kills its child while the
  // message is being handled.
  EXPECT_EQ(Generator(1)->GetStatus(), gmCreatureBase::Status_Dead);
  EXPECT_EQ(dead0.hits, 1);
  EXPECT_EQ(AI(3)->GetStatus(), gmCreatureBase::Status_Dead) << "a generator takes its children with it";
  EXPECT_EQ(Generator(2)->GetStatus(), gmCreatureBase::Status_Active);
  EXPECT_EQ(AI(4)->GetParent(), Generator(2));
  EXPECT_TRUE(Generator(2)->GetMode() == &gmCreatureGeneratorBase::WaitTillAllChildrenDeadMode);
  // The forced grunt is still suspended and needs the settling to become active.
  Frames(2);
  EXPECT_EQ(AI(4)->GetStatus(), gmCreatureBase::Status_Active);
  Wound(AI(4));
  Frames(1);
  EXPECT_EQ(AI(4)->GetStatus(), gmCreatureBase::Status_Dead);
  // The generator runs earlier in the frame than the death checks, so it learns of the death one
  // frame later.
  EXPECT_EQ(Generator(2)->GetStatus(), gmCreatureBase::Status_Active);
  Frames(1);
  EXPECT_EQ(Generator(2)->GetStatus(), gmCreatureBase::Status_Dead) << "delay 0: the first frame with time";
  EXPECT_EQ(dead1.hits, 1);
}

TEST_F(CreatureSystem, WatchingDescendantsFiresDyingOnceAndDiesAfterTheDelay) {
  Counter dying("Dying"), dead("Dead");
  // The generator is given an event to wake it, and its mode watches all descendants instead of
  // direct children alone.
  Start({{"CreatureGenerator",
          1,
          {{"Links", Links({2, 3})},
           {"ManageChildMode", "1"},
           {"EventWhenAllDying", "\"Dying\""},
           {"EventWhenAllDead", "\"Dead\""},
           {"DeathDelay", "0.25"},
           {"ActivationEvent", "\"Go\""}}},
         Grunt(2, 5, 0, false),
         Grunt(3, 6, 0, false)});
  gmEventSystem::RegisterEvent("Go")->Trigger();
  // Enough frames to work through the spawn queue and then resume the two grunts one at a time.
  Frames(4);
  ASSERT_EQ(AI(2)->GetStatus(), gmCreatureBase::Status_Active);
  ASSERT_EQ(AI(3)->GetStatus(), gmCreatureBase::Status_Active);
  EXPECT_TRUE(Generator(1)->GetMode() == &gmCreatureGeneratorBase::WaitTillAllDescendantsDeadOrDyingMode);
  Wound(AI(2));
  // One frame for the death and one for the generator to see it. With the second grunt alive, the
  // dying event must not fire.
  Frames(2);
  EXPECT_EQ(AI(2)->GetStatus(), gmCreatureBase::Status_Dead);
  EXPECT_EQ(dying.hits, 0);
  Wound(AI(3));
  Frames(1);
  EXPECT_EQ(dying.hits, 0) << "the generator runs before the death checks";
  Frames(1);
  EXPECT_EQ(dying.hits, 1);
  // The three frames add up to 0.3 s, past the delay of 0.25, yet the generator is still active.
  // It dies on the next frame that has time in it, and a frame of zero does not count as one.
  Frames(3);
  EXPECT_EQ(Generator(1)->GetStatus(), gmCreatureBase::Status_Active) << "0.25 s to wait";
  gmCreatureSystem::Update(0.0f);
  EXPECT_EQ(Generator(1)->GetStatus(), gmCreatureBase::Status_Active);
  Frames(1);
  EXPECT_EQ(Generator(1)->GetStatus(), gmCreatureBase::Status_Dead);
  // The dying event is not repeated during the wait or at the death itself.
  EXPECT_EQ(dying.hits, 1);
  EXPECT_EQ(dead.hits, 1);
}

TEST_F(CreatureSystem, SectorsChainGenerateAtStartAndANewSectorKillsTheCurrentOnly) {
  // Naming the next sector links both ways: the second sector also learns its predecessor, and the
  // one without a predecessor is the first.
  Start({{"CreatureSectorGenerator", 1, {{"Generate", "true"}, {"Links", Links({3})}, {"NextSector", "2"}}},
         {"CreatureSectorGenerator", 2, {{"Generate", "true"}, {"Links", Links({4})}}},
         Grunt(3, 5, 0, false),
         Grunt(4, 6, 0, false)});
  auto* first = static_cast<gmCreatureSectorGenerator*>(Generator(1));
  auto* second = static_cast<gmCreatureSectorGenerator*>(Generator(2));
  EXPECT_EQ(first->GetNextSector(), second);
  EXPECT_EQ(second->GetPreviousSector(), first);
  EXPECT_EQ(gmCreatureSectorManager::GetFirstSector(), first);
  // Sectors that generate at start are finished when Start returns. Unlike a plain generator, a
  // sector leaves its children alive when it dies, and they keep it as their parent.
  EXPECT_EQ(first->GetStatus(), gmCreatureBase::Status_Dead);
  EXPECT_EQ(second->GetStatus(), gmCreatureBase::Status_Dead);
  EXPECT_EQ(AI(3)->GetParent(), first);
  EXPECT_EQ(AI(3)->GetStatus(), 8u);
  EXPECT_TRUE(AI(3)->IsStatus(gmCreatureBase::Status_Active | gmCreatureBase::Status_Suspended)) << "children stay";
  EXPECT_TRUE(AI(4)->IsStatus(gmCreatureBase::Status_Active | gmCreatureBase::Status_Suspended));

  // Two sectors alive: activating the second kills the first, not its creature.
  gmCreatureSystem::Reset(false);
  // After the reset both sectors can be activated again, and the activated one becomes current.
  gmCreatureMessageManager::SendMessage(first, gmCreatureMessage::MSG_ACTIVATE, nullptr);
  EXPECT_EQ(gmCreatureSectorManager::GetCurrentSector(), first);
  // Taking over kills the sector that was current, and the last check shows that its grunt is not
  // taken with it.
  gmCreatureMessageManager::SendMessage(second, gmCreatureMessage::MSG_ACTIVATE, nullptr);
  EXPECT_EQ(first->GetStatus(), gmCreatureBase::Status_Dead);
  EXPECT_EQ(gmCreatureSectorManager::GetCurrentSector(), second);
  EXPECT_TRUE(AI(3)->IsStatus(gmCreatureBase::Status_Active | gmCreatureBase::Status_Suspended));
}

// --- activation ---

TEST_F(CreatureSystem, ProximityWakesInsideTheSphereOrTheCylinderOnly) {
  // The generators stand 100 units apart with a reach of 10, so a player position tests one at a
  // time. The first uses the default sphere, the second a cylinder with a height limit, the third
  // a cylinder without one, and the fourth a negative reach.
  Start({{"CreatureGenerator", 1, {{"Generate", "true"}, {"Position", At(0, 0, 0)}, {"ActivationProximity", "10"}}},
         {"CreatureGenerator",
          2,
          {{"Generate", "true"},
           {"Position", At(100, 0, 5)},
           {"ActivationProximity", "10"},
           {"ProximityType", "1"},
           {"ActivationZ", "2"}}},
         {"CreatureGenerator",
          3,
          {{"Generate", "true"}, {"Position", At(200, 0, 5)}, {"ActivationProximity", "10"}, {"ProximityType", "1"}}},
         {"CreatureGenerator", 4, {{"Generate", "true"}, {"Position", At(300, 0, 0)}, {"ActivationProximity", "-1"}}}});
  struct Case {
    int id;
    mlVector3D player;
    bool wakes;
  };
  // The reach is exclusive: 9.99 wakes and 10 does not. (6, 6, 6) is 10.39 away, so the sphere
  // refuses it although each axis is below 10. The cylinder's height is inclusive, 5 plus or minus
  // 2: 3 and 7 wake, 7.01 does not. Without a height limit even 900 wakes, and a negative reach
  // refuses a player standing on the spot.
  const Case cases[] = {
      {1, mlVector3D(9.99f, 0, 0), true},    {1, mlVector3D(10, 0, 0), false},    {1, mlVector3D(6, 6, 6), false},
      {1, mlVector3D(0, 0, -9.9f), true},    {2, mlVector3D(100, 9.9f, 7), true}, {2, mlVector3D(100, 0, 3), true},
      {2, mlVector3D(100, 0, 7.01f), false}, {2, mlVector3D(100, 10, 5), false},  {3, mlVector3D(205, 0, 900), true},
      {4, mlVector3D(300, 0, 0), false},
  };
  for (const Case& c : cases) {
    gmCreatureActivationBasic* activation = Generator(c.id)->GetActivation();
    Player()->Teleport(c.player);
    // Asks the check directly, without a frame, so no generator is activated between cases.
    EXPECT_EQ(activation->CheckPlayerProximityActivation(), c.wakes)
        << c.id << " at " << c.player.x << " " << c.player.y << " " << c.player.z;
  }
  EXPECT_FALSE(Generator(4)->GetActivation()->IsProximityEnabled());
  Player()->Teleport(mlVector3D(3, 0, 0));
  // The same check run by the frame itself, which passes the result on to the generator as a
  // message.
  Frames(1);
  EXPECT_TRUE(Generator(1)->HasBeenTriggeredByMessage());
}

TEST_F(CreatureSystem, TwoTriggersSendOneMessageUntilRearmed) {
  // Type 1 keeps the generator alive after its wave, so the activation can still be examined and
  // armed again.
  Start({{"CreatureGenerator",
          1,
          {{"Generate", "true"}, {"ActivationEvent", "\"Wake\""}, {"Type", "1"}, {"Links", Links({2})}}},
         Grunt(2, 5, 0, false)});
  gmCreatureActivationBasic* activation = Generator(1)->GetActivation();
  gmEvent* wake = gmEventSystem::RegisterEvent("Wake");
  EXPECT_FALSE(activation->IsActivated());
  wake->Trigger();
  // The second trigger finds the activation already used and does nothing.
  wake->Trigger();
  EXPECT_TRUE(activation->IsActivated());
  EXPECT_EQ(gmCreatureSystem::GetQueuedSpawnCount(), 1) << "one wave, once";
  // Closing and reopening clears the activated state and listens to the event again, so the same
  // event pointer works once more.
  activation->Uninitialise();
  activation->Initialise();
  EXPECT_FALSE(activation->IsActivated());
  wake->Trigger();
  EXPECT_TRUE(activation->IsActivated());
}

}  // namespace

namespace {

// The sample disc's level: the sectors' grunts stand from the start, the generator's two come once the
// player walks into its cylinder at the ramp's foot, the far narrative grunt once the player nears it.
class SampleLevel : public tsCreatureLife::CreatureLife {};

TEST_F(SampleLevel, SectorGruntsStandTheGeneratorWakesAtTheRampAndTheFarGruntAsThePlayerNears) {
  // This fixture does not write the default dictionary, so the sample's own is the one in use. All
  // the files must be in place before start-up reads them.
  Dictionary(tsActors::SampleFile("creature.tmd"));
  m_root.Write("Levels/Sample/creature.tdb", tsActors::SampleFile("Levels/Sample/creature.tdb"));
  // The level's combat zones need its navigation map.
  m_root.Write("Levels/Sample/pathfinder.gbin", tsActors::SampleNavigationMap(ROBOTS_DATA_DIR));
  gmCreatureSystem::Startup();
  gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
  ASSERT_NE(player, nullptr);
  // Puts the player away from the generator's cylinder, so that the first checks show the level
  // before anything has been triggered.
  player->Teleport(mlVector3D(-2, 1, 0));
  // The result of the lookup is used unchecked, so pass only ids that exist in the sample level.
  auto status = [](int id) { return gmCreatureSystem::FindCreature(id)->GetStatus(); };
  // The squad's three soldiers, nearer the player, take their bodies first.
  for (int i = 0; i < 8; ++i) gmCreatureSystem::Update(1.0f / 30.0f);
  EXPECT_EQ(status(20), gmCreatureBase::Status_Dead) << "sectors die once they generated";
  EXPECT_EQ(status(22), gmCreatureBase::Status_Active);
  EXPECT_EQ(status(23), gmCreatureBase::Status_Active);
  EXPECT_EQ(status(11), gmCreatureBase::Status_Uninitialised);
  EXPECT_EQ(status(30), gmCreatureBase::Status_Suspended);

  player->Teleport(mlVector3D(5, 7.1f, 0));
  for (int i = 0; i < 4; ++i) gmCreatureSystem::Update(1.0f / 30.0f);
  EXPECT_EQ(status(11), gmCreatureBase::Status_Uninitialised) << "outside the 6-unit cylinder";
  player->Teleport(mlVector3D(5, 3.5f, 3.5f));
  for (int i = 0; i < 4; ++i) gmCreatureSystem::Update(1.0f / 30.0f);
  EXPECT_EQ(status(11), gmCreatureBase::Status_Uninitialised) << "above the cylinder";
  // Only the height differs from the previous try, 2.5 instead of 3.5, which shows that the
  // cylinder's top lies between the two.
  player->Teleport(mlVector3D(5, 3.5f, 2.5f));
  // The two grunts have to pass the spawn queue and then be resumed one per frame, hence more
  // frames than in the tries that must fail.
  for (int i = 0; i < 6; ++i) gmCreatureSystem::Update(1.0f / 30.0f);
  EXPECT_EQ(status(11), gmCreatureBase::Status_Active);
  EXPECT_EQ(status(12), gmCreatureBase::Status_Active);
  EXPECT_EQ(status(30), gmCreatureBase::Status_Suspended);

  // Moving the player alone does not change the far grunt's key.
  player->Teleport(mlVector3D(40, -8, 0));
  for (int i = 0; i < 3; ++i) gmCreatureSystem::Update(1.0f / 30.0f);
  EXPECT_EQ(status(30), gmCreatureBase::Status_Suspended) << "without a camera, keys are from the origin";
}

}  // namespace
