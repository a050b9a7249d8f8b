// Trigger volumes: made by the creature factory from the level's objects, their volumes (sphere, cylinder,
// box, quad), the enter and exit events with their delays and repeats, a dead character, boss triggers of a
// completed episode, rings of linked triggers, and a quad crossed by the walking player both ways.
#include "game/flow/level/GM_CreatureTrigger.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Util.h"
#include "game/actors/spawning/GM_CreatureFactory.h"
#include "game/flow/input/GM_InputConfigUtil.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/flow/level/GM_TriggerQuad.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_State.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventCallback.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/support/TS_GameCommandPad.h"
#include "tests/support/TS_Input.h"
#include "tests/support/TS_PadSource.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_SymbolMaps.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// One frame at 30 frames a second. The tests turn delays into counts of updates with it: 2 s are
// 60 steps and 0.1 s are 3.
constexpr float kStep = 1.0f / 30.0f;

// Gives each field its type and default; an object that sets nothing becomes an entering cylinder
// with one repeat. The objects set the two enums by their index in the bracketed list, so
// ProximityType 3 is Quad and Type 2 is Both. TriggerLink is not among the fields the tests set:
// links are made by SetLinkedTrigger.
const char* const kDictionary =
    "3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~CreatureTrigger\n\t{\n"
    "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
    "\t\tQuaternion \"False\" \"Orientation\" 1 0 0 0 \"\"\n"
    "\t\tFloat \"False\" \"Radius\" 1 \"\"\n"
    "\t\tFloat \"False\" \"RadiusY\" 1 \"\"\n"
    "\t\tFloat \"False\" \"RadiusZ\" 1 \"\"\n"
    "\t\tInteger \"False\" \"RepeatCount\" 1 \"\"\n"
    "\t\tEnum \"False\" \"ProximityType\" \"Cylinder\" \"[Sphere,Cylinder,Box,Quad]\"\n"
    "\t\tEnum \"False\" \"Type\" \"Enter\" \"[Enter,Exit,Both]\"\n"
    "\t\tBool \"False\" \"BossTrigger\" false \"\"\n"
    "\t\tString \"False\" \"TriggerEvent\" \"\" \"\"\n"
    "\t\tString \"False\" \"TriggerEvent2\" \"\" \"\"\n"
    "\t\tFloat \"False\" \"TimerDelay\" 0 \"\"\n"
    "\t\tString \"False\" \"OnExit_Event1\" \"\" \"\"\n"
    "\t\tString \"False\" \"OnExit_Event2\" \"\" \"\"\n"
    "\t\tFloat \"False\" \"OnExit_DelayTime\" 0 \"\"\n"
    "\t\tLink \"False\" \"TriggerLink\" \"\"\n"
    "\t}\n}\n";

// The fields an object of the test sets, in this order (each "Default" unless given).
const char* const kFields[] = {"Position",      "Orientation",   "Radius",        "RadiusY",       "RadiusZ",
                               "RepeatCount",   "ProximityType", "Type",          "BossTrigger",   "TriggerEvent",
                               "TriggerEvent2", "TimerDelay",    "OnExit_Event1", "OnExit_Event2", "OnExit_DelayTime"};
constexpr int kFieldCount = sizeof kFields / sizeof kFields[0];

// An empty value means the field was not set, and Make then writes "Default" for it.
struct Fields {
  std::string values[kFieldCount];
  // Returns the object itself so that calls can be chained. The value is written to the file as it
  // stands, so a string has to bring its own quotation marks. A name missing from kFields changes
  // nothing and gives no error, so a misspelt field leaves its default in force.
  Fields& Set(const char* field, const std::string& value) {
    for (int i = 0; i < kFieldCount; ++i) {
      if (std::string(kFields[i]) == field) values[i] = "NotDefault " + value;
    }
    return *this;
  }
};

// Counts the triggers of one named event.
struct Counter {
  void Heard(gmEvent*) { ++count; }
  // The callback is given this counter's address, so the counter has to stay where it is until
  // UnInitialise. That is why the counters are members of the fixture and TearDown releases them
  // before the event system shuts down.
  void Listen(const char* name) {
    callback.Initialise(name, this, &Counter::Heard);
    callback.Wait(true);
  }
  int count = 0;
  gmEventCallback<Counter> callback;
};

class CreatureTrigger : public ::testing::Test {
 protected:
  // The dictionary is loaded before any level file that includes it, and the event system runs
  // before the counters listen. WriteFile is virtual, so a derived fixture can send all these
  // files to another disc.
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    WriteFile("creature.tmd", kDictionary);
    ASSERT_NE(dbDictionaryManager::LoadDictionary("creature.tmd"), nullptr);
    gmEventSystem::Startup();
    gmCreatureFactory::Startup();
    WriteFile("MetaGame.tmd", ts::SampleDataFile("MetaGame.tmd"));
    WriteFile("MetaGame.tdb", ts::SampleDataFile("MetaGame.tdb"));
    gmMetaGame::Startup();
    m_enter.Listen("In");
    m_enter2.Listen("In2");
    m_exit.Listen("Out");
    // This global outlives a single test, so it is emptied here and a later check sees only what
    // the test's own triggers put there.
    g_currentTriggerCreatureHack = nullptr;
  }
  void TearDown() override {
    // The triggers go first, while the player, the event system, the factory and the database they
    // were started from still exist. The database is released by hand because, as a member, it
    // would otherwise outlast the dictionary manager.
    m_triggers.clear();
    gmPlayerManager::Clear();
    m_enter.callback.UnInitialise();
    m_enter2.callback.UnInitialise();
    m_exit.callback.UnInitialise();
    gmMetaGame::Shutdown();
    gmCreatureFactory::Shutdown();
    gmEventSystem::Shutdown();
    m_database.reset();
    dbDictionaryManager::Shutdown();
  }

  // Triggers of objects 1, 2, ... with these fields, made through the factory, started and initialised as the
  // creature system does; the one-trigger form resumes it too.
  std::vector<gmCreatureTrigger*> Make(const std::vector<Fields>& objects) {
    // The labels and the values of each object are both written in the order of kFields. A value
    // belongs to its label by position alone, so the two loops must keep the same order.
    std::string labels;
    for (const char* field : kFields) labels += std::string("\t\t\"") + field + "\"\n";
    std::string instances;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      instances += "\t~CreatureTrigger\n\t{\n\t\tObjectId:       " + std::to_string(i + 1) + "\n";
      for (const std::string& value : objects[i].values)
        instances += "\t\t" + (value.empty() ? "Default" : value) + "\n";
      instances += "\t}\n";
    }
    WriteFile("Levels/Test/creature.tdb",
              "3507\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n"
              "\t~CreatureTrigger\n\t{\n" +
                  labels + "\t}\n}\n~Instances\n{\n" + instances + "}\n");
    // Every call writes the file anew and replaces the database, so the object ids start at 1
    // again. Triggers of earlier calls stay in m_triggers.
    m_database = std::make_unique<dbDatabase>();
    EXPECT_TRUE(dbUtil::LoadDatabase(m_database.get(), "Levels/Test/creature", true, false));
    std::vector<gmCreatureTrigger*> made;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      dbObject* object = m_database->GetObject(static_cast<int>(i + 1));
      EXPECT_NE(object, nullptr);
      auto* trigger = dynamic_cast<gmCreatureTrigger*>(gmCreatureFactory::MakeCreature(object));
      EXPECT_NE(trigger, nullptr);
      // The fixture owns the trigger from here on. The pointers handed back own nothing and hold
      // until TearDown clears the list.
      m_triggers.emplace_back(trigger);
      trigger->Startup(object);
      trigger->Initialise();
      made.push_back(trigger);
    }
    return made;
  }
  // Where the player stands during this call matters. A trigger made with the player inside takes
  // that as the starting state and sees no entry at its first update, while one made with the
  // player outside sees an entry even if the player is moved in before that update. Tests
  // therefore place the player first.
  gmCreatureTrigger* Make(const Fields& fields) {
    gmCreatureTrigger* trigger = Make(std::vector<Fields>{fields})[0];
    trigger->Resume();
    return trigger;
  }
  // Player 0 standing at p (the creature stands on z 0).
  void PlayerAt(float x, float y) {
    // Puts a new creature into slot 0 at the given place, so the player jumps there without
    // walking the way between.
    gmPlayerManager::SetPlayer(std::make_unique<gmMorphonCreature>(0, m_scene, 0, mlVector3D(x, y, 0.0f), 0.0f, 1.0f));
  }
  // A file of the disc the test runs on.
  virtual void WriteFile(const std::string& name, const std::string& content) { m_root.Write(name, content); }
  // The character's Vitrion gauge at this fraction of its maximum.
  static void SetVitrionFraction(float fraction) {
    gmMetaGameHeliantData& heliant = *gmMetaGame::GetEpisodeData()->GetHeliantData();
    // The gauge is changed by steps here, so it is first lowered by its whole level to 0 and then
    // raised: a fraction of 0.5 ends at half the maximum. At 0 the triggers treat the character as
    // dead.
    heliant.DecrementVitrionLevel(heliant.GetVitrionLevel());
    heliant.IncrementVitrionLevel(fraction * heliant.GetVitrionMaximum());
  }
  static bool Dead(const gmCreatureTrigger* trigger) { return trigger->IsStatus(gmCreatureBase::Status_Dead); }

  tsTempDataRoot m_root;
  std::unique_ptr<dbDatabase> m_database;
  std::vector<std::unique_ptr<gmCreatureTrigger>> m_triggers;
  gxSceneNode m_scene;
  Counter m_enter;
  Counter m_enter2;
  Counter m_exit;
};

// The three names are those the fixture's counters listen to. OnExit_Event2 keeps its empty
// default, and Type stays Enter unless a test changes it.
Fields Events() {
  return Fields().Set("TriggerEvent", "\"In\"").Set("TriggerEvent2", "\"In2\"").Set("OnExit_Event1", "\"Out\"");
}

TEST_F(CreatureTrigger, TheLevelObjectGivesTheFieldsAndDefaults) {
  PlayerAt(50.0f, 0.0f);
  gmCreatureTrigger* plain = Make(Fields());
  EXPECT_EQ(plain->GetCreatureType(), 0x10u);
  EXPECT_EQ(plain->GetProximityKind(), gmCreatureTrigger::Proximity_Cylinder);
  EXPECT_EQ(plain->GetTriggerType(), gmCreatureTrigger::Type_Enter);
  EXPECT_EQ(plain->GetRepeatCount(), 1);
  EXPECT_EQ(plain->GetRemainingRepeats(), 1);
  EXPECT_EQ(plain->GetQuad(), nullptr);
  gmCreatureTrigger* both = Make(Fields().Set("Type", "2").Set("RepeatCount", "3"));
  // A trigger that works both ways doubles its count: 3 repeats give 3 entries and 3 exits, 6 in
  // all.
  EXPECT_EQ(both->GetRepeatCount(), 6) << "entering and leaving count apart";
}

// Sphere, cylinder (its height from C.z - Z to C.z + Z, ends included) and box (turned by its orientation);
// a sphere or cylinder given an orientation stays upright; a quad holds nothing.
TEST_F(CreatureTrigger, VolumesHoldWhatLiesInside) {
  const float hair = 1e-4f;
  // The centre is (1, 1, 1) and the radius 2, so the point (1, 1, 3) lies exactly on the surface.
  // It counts as outside, whereas the end planes of the cylinder count as inside.
  gmCreatureTrigger* sphere = Make(Fields().Set("ProximityType", "0").Set("Radius", "2").Set("Position", "1 1 1"));
  // The orientation is a quarter turn about X, w coming first. Were it applied, the axis would lie
  // along Y with a half-height of 0.5, and the point 1.9 along Y would fall outside. It has to be
  // inside.
  gmCreatureTrigger* cylinder = Make(Fields()
                                         .Set("ProximityType", "1")
                                         .Set("Radius", "2")
                                         .Set("RadiusZ", "0.5")
                                         .Set("Position", "0 0 1")
                                         .Set("Orientation", "0.7071068 0.7071068 0 0"));
  // A box turned a quarter about Z: its X half-extent 3 lies along world Y.
  gmCreatureTrigger* box = Make(Fields()
                                    .Set("ProximityType", "2")
                                    .Set("Radius", "3")
                                    .Set("RadiusY", "1")
                                    .Set("RadiusZ", "1")
                                    .Set("Orientation", "0.7071068 0 0 0.7071068"));
  gmCreatureTrigger* quad = Make(Fields().Set("ProximityType", "3"));
  const struct {
    const char* what;
    gmCreatureTrigger* trigger;
    mlVector3D p;
    bool inside;
  } cases[] = {
      {"sphere centre", sphere, {1, 1, 1}, true},
      {"sphere, 1.99 up", sphere, {1, 1, 2.99f}, true},
      {"sphere, on its radius", sphere, {1, 1, 3}, false},
      {"cylinder, at C.z + Z", cylinder, {1.5f, 0, 1.5f}, true},
      {"cylinder, at C.z - Z", cylinder, {0, -1.5f, 0.5f}, true},
      {"cylinder, a hair above", cylinder, {0, 0, 1.5f + hair}, false},
      {"cylinder, a hair below", cylinder, {0, 0, 0.5f - hair}, false},
      {"cylinder, unrotated: 1.9 along Y at C.z + Z", cylinder, {0, 1.9f, 1.5f}, true},
      {"cylinder, outside its radius", cylinder, {2, 0.1f, 1}, false},
      {"box, 2.9 along world Y", box, {0, 2.9f, 0}, true},
      {"box, 2.9 along world X", box, {2.9f, 0, 0}, false},
      {"box, 0.9 along world X", box, {-0.9f, 0, 0.9f}, true},
      {"quad centre", quad, {0, 0, 0}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.trigger->PlayerInsideProximity(c.p), c.inside) << c.what;
  // The orientation from the file is replaced by the identity, not merely passed over in the
  // inside test.
  EXPECT_FLOAT_EQ(cylinder->GetOrientation().w, 1.0f);
}

TEST_F(CreatureTrigger, BothWaysWithOneRepeatFiresEnterOnceExitOnceThenDies) {
  PlayerAt(10.0f, 0.0f);
  // RepeatCount stays 1, which for both directions makes a budget of two: one entry and one exit.
  // The second of them uses it up and kills the trigger.
  gmCreatureTrigger* trigger = Make(Events().Set("Type", "2").Set("Radius", "2"));
  trigger->Update(kStep);
  EXPECT_EQ(m_enter.count, 0);
  PlayerAt(1.0f, 0.0f);
  trigger->Update(kStep);
  EXPECT_EQ(m_enter.count, 1) << "a zero delay fires in the frame of entry";
  EXPECT_EQ(m_enter2.count, 1);
  EXPECT_EQ(g_currentTriggerCreatureHack, trigger);
  // The player has not moved, so this update must not fire again: the change from outside to
  // inside counts, not being inside.
  trigger->Update(kStep);
  EXPECT_EQ(m_enter.count, 1);
  EXPECT_EQ(m_exit.count, 0);
  PlayerAt(10.0f, 0.0f);
  trigger->Update(kStep);
  EXPECT_EQ(m_exit.count, 1);
  EXPECT_TRUE(Dead(trigger));
  // Steps in, out and in again. A living trigger would fire at each of these moves.
  for (int i = 0; i < 3; ++i) {
    PlayerAt(i % 2 == 0 ? 0.0f : 10.0f, 0.0f);
    trigger->Update(kStep);
  }
  EXPECT_EQ(m_enter.count, 1);
  EXPECT_EQ(m_exit.count, 1);
}

TEST_F(CreatureTrigger, ADelayedTriggerFiresWhenItsTimeIsUpThoughThePlayerLeft) {
  PlayerAt(10.0f, 0.0f);
  // Two repeats keep the trigger alive after its first firing, which the last check relies on.
  gmCreatureTrigger* trigger = Make(Events().Set("TimerDelay", "2").Set("RepeatCount", "2"));
  PlayerAt(0.0f, 0.0f);
  // This single update sees the player inside and starts the delay. It comes before the counted
  // frames, and afterwards the player is outside for the whole wait.
  trigger->Update(kStep);
  PlayerAt(10.0f, 0.0f);
  int frames = 0;
  // The limit of 200 frames ends the loop if the event never comes, so that the test fails instead
  // of hanging.
  while (m_enter.count == 0 && frames < 200) {
    trigger->Update(kStep);
    ++frames;
  }
  EXPECT_GE(frames, 60) << "2 s at 30 frames a second";
  EXPECT_LE(frames, 61) << "2 s at 30 frames a second, give or take the sum's rounding";
  EXPECT_EQ(m_exit.count, 0) << "an entering trigger fires nothing as the player leaves";
  EXPECT_FALSE(Dead(trigger));
}

TEST_F(CreatureTrigger, LeavingTriggersFireOnTheWayOutOnly) {
  PlayerAt(0.0f, 0.0f);
  // A delay of 0.1 s is three steps. The first update notices that the player has left and the
  // next three run the time down, so the event comes with the fourth.
  gmCreatureTrigger* trigger = Make(Events().Set("Type", "1").Set("RepeatCount", "2").Set("OnExit_DelayTime", "0.1"));
  PlayerAt(5.0f, 0.0f);
  trigger->Update(kStep);
  trigger->Update(kStep);
  trigger->Update(kStep);
  EXPECT_EQ(m_exit.count, 0);
  trigger->Update(kStep);
  EXPECT_EQ(m_exit.count, 1) << "a player starting inside a leaving trigger sets it off on the way out";
  EXPECT_EQ(m_enter.count, 0);
  // Going back in fires nothing but is needed before the player can leave a second time. That
  // second exit uses up the two repeats.
  PlayerAt(0.0f, 0.0f);
  trigger->Update(kStep);
  PlayerAt(5.0f, 0.0f);
  for (int i = 0; i < 4; ++i) trigger->Update(kStep);
  EXPECT_EQ(m_exit.count, 2);
  EXPECT_TRUE(Dead(trigger));
}

TEST_F(CreatureTrigger, APlayerStartingInsideAnEnteringTriggerMustLeaveAndComeBack) {
  PlayerAt(0.0f, 0.0f);
  gmCreatureTrigger* trigger = Make(Events());
  trigger->Update(kStep);
  EXPECT_EQ(m_enter.count, 0);
  // The trigger needs an update with the player outside before the return can count as an entry.
  PlayerAt(5.0f, 0.0f);
  trigger->Update(kStep);
  PlayerAt(0.0f, 0.0f);
  trigger->Update(kStep);
  EXPECT_EQ(m_enter.count, 1);
}

TEST_F(CreatureTrigger, NothingReactsWhileTheCharacterIsDead) {
  PlayerAt(10.0f, 0.0f);
  gmCreatureTrigger* trigger = Make(Events().Set("Type", "2"));
  // The player was outside when the trigger was made, and moves in only once the gauge is empty.
  SetVitrionFraction(0.0f);
  PlayerAt(0.0f, 0.0f);
  for (int i = 0; i < 5; ++i) trigger->Update(kStep);
  EXPECT_EQ(m_enter.count, 0);
  // Updates during death do not record the player as inside. Brought back to life on the spot, the
  // player therefore still counts as entering, and the event fires without any further move.
  SetVitrionFraction(0.5f);
  trigger->Update(kStep);
  EXPECT_EQ(m_enter.count, 1);
  SetVitrionFraction(0.0f);
  PlayerAt(10.0f, 0.0f);
  trigger->Update(kStep);
  EXPECT_EQ(m_exit.count, 0);
}

TEST_F(CreatureTrigger, WithoutAPlayerNothingFires) {
  // Slot 0 is empty both while the trigger is made and during the updates, so each of these steps
  // has to cope with having no player.
  gmCreatureTrigger* trigger = Make(Events().Set("Type", "2"));
  for (int i = 0; i < 3; ++i) trigger->Update(kStep);
  EXPECT_EQ(m_enter.count + m_exit.count, 0);
}

TEST_F(CreatureTrigger, ABossTriggerOfACompletedEpisodeDiesAtItsFirstUpdate) {
  PlayerAt(0.0f, 0.0f);
  // The current episode is marked as completed before the triggers are made. Making the boss
  // trigger does not kill it yet; its first update does.
  gmMetaGame::GetProgressData()->SetEpisodeCompleted(gmMetaGame::GetEpisodeData()->GetEpisode());
  gmCreatureTrigger* boss = Make(Events().Set("BossTrigger", "true"));
  // An ordinary trigger under the same conditions shows that BossTrigger makes the difference. The
  // player stands inside from the start, so neither of the two has an entry to report.
  gmCreatureTrigger* plain = Make(Events());
  EXPECT_FALSE(Dead(boss));
  boss->Update(kStep);
  plain->Update(kStep);
  EXPECT_TRUE(Dead(boss));
  EXPECT_FALSE(Dead(plain));
  EXPECT_EQ(m_enter.count, 0);
}

// Each trigger of a ring of links dies once, and a trigger re-initialised after it can die again.
TEST_F(CreatureTrigger, ARingOfLinkedTriggersKillsEachOnce) {
  PlayerAt(50.0f, 0.0f);
  std::vector<gmCreatureTrigger*> ring = Make({Events(), Fields(), Fields()});
  // The remainder closes the ring: 0 links to 1, 1 to 2, and 2 back to 0.
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i]->SetLinkedTrigger(ring[(i + 1) % ring.size()]);
  // Death passes along the links from 1 to 2 to 0 and arrives at 1 again. It has to stop at a
  // trigger that is already dead, or it would go round without end.
  ring[1]->KillTrigger();
  for (gmCreatureTrigger* trigger : ring) EXPECT_TRUE(Dead(trigger));
  ring[0]->SetLinkedTrigger(nullptr);
  EXPECT_EQ(ring[0]->GetLinkedTrigger(), nullptr);
  // A link to a creature of another kind links to none.
  gmMorphonCreature other(0, m_scene, 0, mlVector3DZero, 0.0f, 1.0f);
  ring[0]->SetLinkedTrigger(&other);
  EXPECT_EQ(ring[0]->GetLinkedTrigger(), nullptr);
  // Going through Uninitialise, Initialise and Resume makes the dead trigger work again. The
  // player is still at 50 at that time, so the later move to 0 counts as an entry.
  ring[0]->Uninitialise();
  ring[0]->Initialise();
  ring[0]->Resume();
  PlayerAt(0.0f, 0.0f);
  ring[0]->Update(kStep);
  EXPECT_EQ(m_enter.count, 1);
}

TEST(TriggerQuad, CrossingsAlongAndAgainstTheNormalWithinTheRectangle) {
  // Facing +X at (5, 0, 1), 2 wide along Y and 1 high along Z.
  const gmTriggerQuad quad(mlVector3D(5, 0, 1), mlQuaternionIdentity, 2.0f, 1.0f);
  // The result is 1 for a crossing along the normal, 2 for one against it and 0 for none. A step
  // that ends on the plane counts and one that starts there does not, so a walk from 4 to 5 to 6
  // gives 1 and then 0. Split into frames at any point, a crossing is counted once.
  const struct {
    const char* what;
    mlVector3D from, to;
    int crossing;
  } cases[] = {
      {"along the normal", {4, 0, 1}, {6, 0, 1}, 1},
      {"against it", {6, 1, 1}, {4, 1, 1}, 2},
      {"ending on it", {4, 0, 1}, {5, 0, 1}, 1},
      {"going on from it", {5, 0, 1}, {6, 0, 1}, 0},
      {"coming back onto it", {6, 0, 1}, {5, 0, 1}, 2},
      {"going back on from it", {5, 0, 1}, {4, 0, 1}, 0},
      {"at its corner", {4, 1.99f, 1.99f}, {6, 1.99f, 1.99f}, 1},
      {"beside it", {4, 2.01f, 1}, {6, 2.01f, 1}, 0},
      {"above it", {4, 0, 2.01f}, {6, 0, 2.01f}, 0},
      {"short of it", {3, 0, 1}, {4.5f, 0, 1}, 0},
      {"along its plane", {5, -1, 1}, {5, 1, 1}, 0},
      {"nearly along its plane", {5.000001f, -1, 1}, {4.999999f, 1, 1}, 0},
      {"standing still", {6, 0, 1}, {6, 0, 1}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(quad.Intersects(c.from, c.to), c.crossing) << c.what;
  // Turned a quarter about Z the normal is +Y.
  const gmTriggerQuad turned(mlVector3DZero, mlQuaternion(0.7071068f, 0, 0, 0.7071068f), 1.0f, 1.0f);
  // The path along Y now crosses, while the one along X runs within the plane and gives 0.
  EXPECT_EQ(turned.Intersects(mlVector3D(0, -1, 0), mlVector3D(0, 1, 0)), 1);
  EXPECT_EQ(turned.Intersects(mlVector3D(-1, 0, 0), mlVector3D(1, 0, 0)), 0);
  // Without extent it holds nothing.
  const gmTriggerQuad flat(mlVector3DZero, mlQuaternionIdentity, 0.0f, 1.0f);
  EXPECT_EQ(flat.Intersects(mlVector3D(-1, 0, 0), mlVector3D(1, 0, 0)), 0);
}

// The player walks (the stick pushed up, along +X without a camera) through a quad facing +X at x 1, then
// back: enter events going along the normal, exit events coming back, as often as it crosses.
class CreatureTriggerWalk : public CreatureTrigger {
 protected:
  // The base writes its files through the override below, so they reach the pads' disc before the
  // pads start. TearDown goes the opposite way and stops the pads first.
  void SetUp() override {
    CreatureTrigger::SetUp();
    m_pad.Start();
  }
  void TearDown() override {
    m_pad.Stop();
    CreatureTrigger::TearDown();
  }
  // The pads' disc is the one the files are read from.
  void WriteFile(const std::string& name, const std::string& content) override {
    m_pad.environment.Write(name, content);
  }
  // Frames of walking with the stick's y byte, the trigger updated after the player each frame.
  void Walk(std::uint8_t stickY, int frames, gmCreatureTrigger* trigger) {
    // 128 holds the other axis in the middle, so the player walks straight. For the y byte, 0x00
    // walks forwards and 0xFF back.
    m_pad.pads.pads[0].axes[2] = 128;
    m_pad.pads.pads[0].axes[3] = stickY;
    for (int i = 0; i < frames; ++i) {
      // The order matters: the pads are read, then the player moves by that input, then the
      // trigger compares the new position with the one before. Updated ahead of the player, the
      // trigger would see each crossing a frame late.
      m_pad.Frame();
      gmPlayerManager::Update(kStep);
      trigger->Update(kStep);
    }
  }
  testsupport::GameCommandPad m_pad;
};

TEST_F(CreatureTriggerWalk, AQuadFiresEnterAlongItsNormalAndExitBack) {
  PlayerAt(0.0f, 0.0f);
  // With the default orientation the quad faces +X at x 1. Its half extents of 2 reach from -2 to
  // 2 in Y and Z, so a player walking along y 0 on z 0 passes through it.
  gmCreatureTrigger* quad =
      Make(Events().Set("ProximityType", "3").Set("Position", "1 0 0").Set("RadiusY", "2").Set("RadiusZ", "2"));
  ASSERT_NE(quad->GetQuad(), nullptr);
  Walk(0x00, 30, quad);  // 3 m along +X
  EXPECT_GT(gmPlayerManager::GetPlayerCreature(0)->GetPosition().x, 2.0f);
  EXPECT_EQ(m_enter.count, 1);
  EXPECT_EQ(m_exit.count, 0);
  EXPECT_EQ(g_currentTriggerCreatureHack, quad);
  // The exit event fires although Type was left at Enter: for a quad, the direction of the
  // crossing picks the event.
  Walk(0xFF, 30, quad);
  EXPECT_LT(gmPlayerManager::GetPlayerCreature(0)->GetPosition().x, 1.0f);
  EXPECT_EQ(m_enter.count, 1);
  EXPECT_EQ(m_exit.count, 1);
  // A third crossing with RepeatCount still at its default of 1, where a trigger of another shape
  // would already have died.
  Walk(0x00, 30, quad);
  EXPECT_EQ(m_enter.count, 2) << "a quad never counts repeats nor dies";
  EXPECT_FALSE(Dead(quad));
}

}  // namespace
