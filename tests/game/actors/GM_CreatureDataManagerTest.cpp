// Creature tuning: species values filed from the first type object of each creature type (by the rules of
// each element), global values from "GlobalCreatureData", initial data per object id; and the data objects'
// own flags, links and proximity types.
#include "game/actors/GM_CreatureDataManager.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_Dictionary.h"
#include "files/data/DB_Object.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/spawning/GM_CreatureFactory.h"
#include "game/enemies/soldiers/GM_CreatureLightGrunt.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "tests/game/actors/TS_ActorsData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tsActors::Type;

// Types whose bits decide what is filed; the jet laser comes before the jet sniper in the dictionary.
const std::string kTuning = tsActors::Dictionary(
    Type("CreatureSpiderTank",
         "\t\tInteger \"False\" \"RapidBurstSize\" 3 \"\"\n\t\tFloat \"False\" \"RapidBurstInterval\" 0.5 \"\"\n"
         "\t\tFloat \"False\" \"TurretTurnRate\" 2 \"\"\n\t\tFloat \"False\" \"SuspensionRange\" 50 \"\"\n") +
    Type("CreatureLightGrunt",
         "\t\tInteger \"False\" \"RapidBurstSize\" 9 \"\"\n\t\tFloat \"False\" \"SuspensionRange\" 30 \"\"\n"
         "\t\tFloat \"False\" \"ShieldHealth\" 10 \"\"\n\t\tFloat \"False\" \"PanicMoveTimeMin\" 1 \"\"\n"
         "\t\tInteger \"False\" \"HealthPickupCount_Small\" 2 \"\"\n\t\tInteger \"False\" \"Health\" 60 \"\"\n"
         "\t\tInteger \"False\" \"VisibleRange\" 40 \"\"\n") +
    Type("CreatureTrigger",
         "\t\tFloat \"False\" \"SuspensionRange\" 20 \"\"\n\t\tFloat \"False\" \"ApproxHeight\" 3 \"\"\n") +
    Type("CreatureJetLaser", "\t\tInteger \"False\" \"Aggression\" 5 \"\"\n") +
    Type("CreatureJetSniper",
         "\t\tInteger \"False\" \"Aggression\" 9 \"\"\n\t\tFloat \"False\" \"ApproxRadius\" 1 \"\"\n"
         "\t\tEnum \"False\" \"BehaviourType\" \"Hover\" \"[Snipe,Hover]\"\n") +
    Type("CreatureMediumGrunt",
         "\t\tFloat \"False\" \"ShieldHealth\" 40 \"\"\n\t\tFloat \"False\" \"ShieldRegenerationRate\" 5 \"\"\n") +
    Type("Scenery", "\t\tFloat \"False\" \"ApproxHeight\" 8 \"\"\n") +
    Type("GlobalCreatureData", "\t\tFloat \"False\" \"MemoryDuration\" 12 \"\"\n"));

// Starts the manager and the factory but loads no dictionary and files nothing: each test brings
// its own data, and some need the loading to fail.
class CreatureData : public tsActors::DataRoot {
 protected:
  void SetUp() override {
    DataRoot::SetUp();
    gmCreatureDataManager::Startup();
    gmCreatureFactory::Startup();
  }
  void TearDown() override {
    gmCreatureFactory::Shutdown();
    gmCreatureDataManager::Shutdown();
    DataRoot::TearDown();
  }
};

TEST_F(CreatureData, SpeciesValuesFollowTheirFilingRules) {
  LoadDictionary(kTuning);
  gmCreatureDataManager::Initialise();
  // One lookup by type bits. The expected value is kept as a float for both readers and cast back
  // for the integer one.
  struct Case {
    std::uint64_t bits;
    DataElement element;
    bool integer;
    float expected;
  };
  // The readers are given -1 as default, so an expected -1 means that nothing was filed. Several
  // of those fields do have a value in the dictionary: the light grunt's burst size 9 and shield
  // 10 are dropped by the filing rules. The two jets share 0x40000, and the laser, which comes
  // first, supplies 5 where the sniper has 9.
  const Case cases[] = {
      {0x2000, DataElement_RapidBurstSize, true, 3},  // spider tank only
      {0x400, DataElement_RapidBurstSize, true, -1},
      {0x2000, DataElement_RapidBurstInterval, false, 0.5f},
      {0x2000, DataElement_TurretTurnRate, false, 2},
      {0x2000, DataElement_SuspensionRange, false, 50},
      {0x400, DataElement_SuspensionRange, false, 30},  // in the listed types
      {0x10, DataElement_SuspensionRange, false, -1},   // a trigger is not
      {0x10, DataElement_ApproxHeight, false, 3},
      {0x400, DataElement_ShieldHealth, false, -1},  // medium soldier only
      {0x800, DataElement_ShieldHealth, false, 40},
      {0x800, DataElement_ShieldRegenerationRate, false, 5},
      {0x400, DataElement_PanicMoveTimeMin, false, -1},  // never filed
      {0x400, DataElement_Health, true, -1},             // per object only
      {0x400, DataElement_HealthPickupCount_Small, true, 2},
      {0x400, DataElement_VisibleRange, true, 40},
      {0x40000, DataElement_Aggression, true, 5},      // the first of the shared bits
      {0x40000, DataElement_ApproxRadius, false, -1},  // ... even for what it lacks
      {0x40000, DataElement_BehaviourType, true, -1},
      {0x4, DataElement_ApproxHeight, false, -1},  // no type object
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.bits << " " << gmDataElementName(c.element));
    if (c.integer) {
      EXPECT_EQ(gmCreatureDataManager::GetInteger(c.bits, c.element, -1), static_cast<int>(c.expected));
    } else {
      EXPECT_FLOAT_EQ(gmCreatureDataManager::GetFloat(c.bits, c.element, -1.0f), c.expected);
    }
  }
  EXPECT_FLOAT_EQ(gmCreatureDataManager::GlobalData(DataElement_MemoryDuration, -1.0f), 12.0f);
  // With a default an absent global value is harmless; the reader without one, tested next, ends
  // the program.
  EXPECT_FLOAT_EQ(gmCreatureDataManager::GlobalData(DataElement_StealthAwarenessDuration, -1.0f), -1.0f);
  EXPECT_EXIT(gmCreatureDataManager::GlobalData(DataElement_BadBotFleeAggressionValue), ::testing::ExitedWithCode(1),
              "no global value \"BadBotFleeAggressionValue\"");
}

TEST_F(CreatureData, TheSampleDictionary) {
  LoadDictionary(tsActors::SampleFile("creature.tmd"));
  gmCreatureDataManager::Initialise();
  EXPECT_FLOAT_EQ(gmCreatureDataManager::GetFloat(0x400, DataElement_SuspensionRange, -1.0f), 30.0f);
  EXPECT_FLOAT_EQ(gmCreatureDataManager::GetFloat(0x400, DataElement_ApproxHeight, -1.0f), 2.0f);
  EXPECT_FLOAT_EQ(gmCreatureDataManager::GetFloat(0x400, DataElement_ApproxRadius, -1.0f), 0.6f);
  // The default comes back unchanged, which shows that this element is not filed for the species.
  EXPECT_FLOAT_EQ(gmCreatureDataManager::GetFloat(0x400, DataElement_PanicMoveTimeMin, 7.0f), 7.0f);
  EXPECT_EQ(gmCreatureDataManager::GetInteger(0x400, DataElement_HealthPickupCount_Small, -1), 2);
  EXPECT_EQ(gmCreatureDataManager::GetInteger(0x400, DataElement_HealthPickupCount_Large, -1), 1);
  // The grenade soldier comes first in the dictionary: its shield stands for both.
  EXPECT_FLOAT_EQ(gmCreatureDataManager::GetFloat(0x800, DataElement_ShieldHealth, -1.0f), 20.0f);
  EXPECT_FLOAT_EQ(gmCreatureDataManager::GetFloat(0x800, DataElement_ShieldRegenerationRate, -1.0f), 5.0f);
  EXPECT_EQ(gmCreatureDataManager::GlobalData(DataElement_BadBotFleeAggressionValue), 20);
  // The values belong to the elements numbered 1 to 5, in that order, so a new element put in
  // among them would shift the whole table.
  const float globals[] = {15.0f, 9.81f, 30.0f, 3.0f, 3.0f};
  for (int e = 1; e <= 5; ++e) {
    EXPECT_FLOAT_EQ(gmCreatureDataManager::GlobalData(static_cast<DataElement>(e), -1.0f), globals[e - 1]) << e;
  }
}

TEST_F(CreatureData, WithoutGlobalDataOrDictionaryItIsFatal) {
  // Runs in a child process, so the manager here remains uninitialised and the second case starts
  // from the same state.
  EXPECT_EXIT(gmCreatureDataManager::Initialise(), ::testing::ExitedWithCode(1), "\"creature\" is not loaded");
  LoadDictionary(tsActors::Dictionary(Type("CreatureLightGrunt", "\t\tFloat \"False\" \"ApproxHeight\" 2 \"\"\n")));
  // This time the dictionary is there but lacks the type that holds the global values; a species
  // alone is not enough.
  EXPECT_EXIT(gmCreatureDataManager::Initialise(), ::testing::ExitedWithCode(1), "has no \"GlobalCreatureData\"");
}

TEST_F(CreatureData, AFieldOfAnotherTypeIsFatalNamingIt) {
  // The height is stored as an Integer where a Float is read. The 2 is not converted, even though
  // it would fit: the kinds must match exactly.
  LoadDictionary(tsActors::Dictionary(Type("CreatureLightGrunt", "\t\tInteger \"False\" \"ApproxHeight\" 2 \"\"\n") +
                                      Type("GlobalCreatureData", "")));
  // The object's number is matched as any digits, since only the type, the field and the two kinds
  // matter here.
  EXPECT_EXIT(gmCreatureDataManager::Initialise(), ::testing::ExitedWithCode(1),
              "Bad data in creature.tmd: object [0-9]+ \"CreatureLightGrunt\", field \"ApproxHeight\": holds "
              "Integer, read as Float");
}

TEST_F(CreatureData, StartingTwiceOrStoppingTwiceIsFatal) {
  EXPECT_EXIT(gmCreatureDataManager::Startup(), ::testing::ExitedWithCode(1), "started twice");
  // A real shutdown in this process, so that the next one, in a child process, is the second.
  gmCreatureDataManager::Shutdown();
  EXPECT_EXIT(gmCreatureDataManager::Shutdown(), ::testing::ExitedWithCode(1), "shut down while not started");
  // TearDown shuts the manager down once more and would itself be fatal if it were not running
  // again.
  gmCreatureDataManager::Startup();
}

// Placed objects of the sample dictionary's types.
const std::string kPlaced = tsActors::Database(
    "\t~CreatureLightGrunt\n\t{\n\t\t\"Position\"\n\t\t\"Generate\"\n\t\t\"GenerationSpawnType\"\n\t\t\"FirstNode\"\n"
    "\t\t\"Health\"\n\t}\n"
    "\t~CommandNode\n\t{\n\t\t\"Hint\"\n\t\t\"Generate\"\n\t\t\"GenerationSpawnType\"\n\t}\n"
    "\t~CreatureGenerator\n\t{\n\t\t\"ProximityType\"\n\t}\n",
    // 1: generated and narrative, linked to node 2, health 150.
    "\t~CreatureLightGrunt\n\t{\n\t\tObjectId:       1\n\t\tNotDefault 1 2 3\n\t\tNotDefault true\n\t\tNotDefault 0\n"
    "\t\tNotDefault 2\n\t\tNotDefault 150\n\t}\n"
    // 2: a command node with the same fields carries no flag.
    "\t~CommandNode\n\t{\n\t\tObjectId:       2\n\t\tDefault\n\t\tNotDefault true\n\t\tNotDefault 0\n\t}\n"
    // 3: not generated, ambient, no link, the type's health.
    "\t~CreatureLightGrunt\n\t{\n\t\tObjectId:       3\n\t\tDefault\n\t\tNotDefault false\n\t\tNotDefault 1\n"
    "\t\tDefault\n\t\tDefault\n\t}\n"
    // 4 and 5: proximity types 0 and 40.
    "\t~CreatureGenerator\n\t{\n\t\tObjectId:       4\n\t\tNotDefault 0\n\t}\n"
    "\t~CreatureGenerator\n\t{\n\t\tObjectId:       5\n\t\tNotDefault 40\n\t}\n");

TEST_F(CreatureData, InitialDataOfPlacedObjects) {
  LoadDictionary(tsActors::SampleFile("creature.tmd"));
  gmCreatureDataManager::Initialise();
  dbDatabase& database = LoadDatabase(kPlaced);
  const dbObject* grunt = database.GetObject(1);
  const dbObject* node = database.GetObject(2);
  const dbObject* ambient = database.GetObject(3);
  ASSERT_NE(grunt, nullptr);
  ASSERT_NE(node, nullptr);
  ASSERT_NE(ambient, nullptr);

  // The first request for an object makes its record and later ones return the same pointer, so
  // values set through it are seen by everyone who asks again.
  gmInitialCreatureData* data = gmCreatureDataManager::GetData(grunt);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(gmCreatureDataManager::GetData(grunt), data);
  EXPECT_TRUE(data->Generate());
  EXPECT_TRUE(data->Narrative());
  EXPECT_EQ(data->GetObjectID(), 1);
  // The position was stored as 1 2 3. The object has no orientation field, so the record starts
  // with the unturned quaternion, whose w is 1.
  EXPECT_FLOAT_EQ(data->GetPosition().y, 2.0f);
  EXPECT_FLOAT_EQ(data->GetOrientation().w, 1.0f);
  // The node's fields also say generated, with spawn type 0, but only creatures get flags from
  // them.
  EXPECT_EQ(gmCreatureDataManager::GetData(node)->GetFlags(), 0u);
  EXPECT_EQ(gmCreatureDataManager::GetData(ambient)->GetFlags(), 0u);
  EXPECT_EQ(gmCreatureDataManager::GetData(nullptr), nullptr);

  // Links: node 2 stored by id; an empty link stores nothing.
  data->SetIntegerViaLinkID(DataElement_FirstNode, grunt);
  // The link is kept as the number of the object it leads to, not as a pointer.
  EXPECT_EQ(data->GetInteger(DataElement_FirstNode, -1), 2);
  gmInitialCreatureData* ambientData = gmCreatureDataManager::GetData(ambient);
  ambientData->SetIntegerViaLinkID(DataElement_FirstNode, ambient);
  // The default coming back shows that the empty link left the element unset and did not store 0.
  EXPECT_EQ(ambientData->GetInteger(DataElement_FirstNode, -1), -1);
  // Booleans are 1 and 0; any other stored value reads false.
  ambientData->SetBool(DataElement_IsSquadLeader, ambient);
  // The default is true, so reading false proves that a false was stored. The next line is the
  // opposite case: nothing stored, so the default comes back.
  EXPECT_FALSE(ambientData->GetBool(DataElement_IsSquadLeader, true));
  EXPECT_TRUE(ambientData->GetBool(DataElement_HasStealthSuit, true));
  // Only exactly 1 reads as true, so 2 does not count, unlike in a C++ conversion to bool.
  ambientData->SetInteger(DataElement_HasStealthSuit, 2);
  EXPECT_FALSE(ambientData->GetBool(DataElement_HasStealthSuit, true));
  ambientData->SetInteger(DataElement_HasStealthSuit, 1);
  EXPECT_TRUE(ambientData->GetBool(DataElement_HasStealthSuit, false));

  // The creature's own value beats its species', which serves when it has none or no initial data.
  gmCreatureLightGrunt placed(grunt);
  EXPECT_EQ(placed.GetInitialData(), data);
  // The lookup goes from the creature's own record to its species and then to the given default:
  // 150 is found at the first step, the pickup count 2 at the second.
  EXPECT_EQ(gmCreatureDataManager::GetInteger(&placed, DataElement_Health, 100), 150);
  EXPECT_EQ(gmCreatureDataManager::GetInteger(&placed, DataElement_HealthPickupCount_Small, -1), 2);
  // The creature holds this very record, so the change is seen at once and 5 now hides the
  // species' 2.
  data->SetInteger(DataElement_HealthPickupCount_Small, 5);
  EXPECT_EQ(gmCreatureDataManager::GetInteger(&placed, DataElement_HealthPickupCount_Small, -1), 5);
  gmCreatureLightGrunt unplaced(nullptr);
  EXPECT_EQ(unplaced.GetInitialData(), nullptr);
  EXPECT_EQ(gmCreatureDataManager::GetInteger(&unplaced, DataElement_HealthPickupCount_Small, -1), 2);
  // Health is not filed per species, so a creature without a placed object gets the caller's 100
  // and not the type's 60.
  EXPECT_EQ(gmCreatureDataManager::GetInteger(&unplaced, DataElement_Health, 100), 100);
  EXPECT_FLOAT_EQ(gmCreatureDataManager::GetFloat(&unplaced, DataElement_ApproxHeight, -1.0f), 2.0f);
  // "Health" of the type, read by the base.
  gmCreatureLightGrunt typed(ambient);
  // This object leaves its health at the default, which the data base fills in from the type, so
  // 60 arrives through the creature's own record.
  EXPECT_EQ(gmCreatureDataManager::GetInteger(&typed, DataElement_Health, 100), 60);

  // Another object with the same id (from another database) shares the record.
  dbObject twin;
  twin.SetTypeName("CreatureLightGrunt");
  twin.SetId(1);
  EXPECT_EQ(gmCreatureDataManager::GetData(&twin), data);
}

TEST_F(CreatureData, ProximityTypesAndWrongReaders) {
  LoadDictionary(tsActors::SampleFile("creature.tmd"));
  dbDatabase& database = LoadDatabase(kPlaced);
  // The result is a bit, 1 shifted by the type. The object's 0 gives 1, where the default of 1
  // would have given 2.
  EXPECT_EQ(gmCreatureDB::gmGetProximityType(*database.GetObject(4), 1), 1);
  // This object has no such field, so the default 2 is used and gives 1 << 2 = 4.
  EXPECT_EQ(gmCreatureDB::gmGetProximityType(*database.GetObject(1), 2), 4);
  // 31 is the highest type allowed: its bit is the sign bit of an int, so the result is negative
  // and should be tested as a mask, not compared by size.
  EXPECT_EQ(gmCreatureDB::gmGetProximityType(*database.GetObject(1), 31), static_cast<int>(0x80000000u));
  // A shift by 40 would be undefined for a 32-bit value, so the range is checked first and the
  // message names the object and the field.
  EXPECT_EXIT(gmCreatureDB::gmGetProximityType(*database.GetObject(5), 2), ::testing::ExitedWithCode(1),
              "object 5 \"CreatureGenerator\", field \"ProximityType\": proximity type 40 is outside 0 to 31");
  // The type of the default chooses the reader: 1.0f asks for a Float, while the field holds an
  // Integer.
  EXPECT_EXIT(gmGetBrindleData(*database.GetObject(1), "Health", 1.0f), ::testing::ExitedWithCode(1),
              "Bad data in <database>: object 1 \"CreatureLightGrunt\", field \"Health\": holds Integer, read as "
              "Float");
  EXPECT_EQ(
      gmCreatureDB::gmGetInitialCreatureState(*database.GetObject(1), gmCreatureDB::gmInitialCreatureState_Default),
      gmCreatureDB::gmInitialCreatureState_Default);
}

TEST(CreatureDB, NamesAndElements) {
  EXPECT_EQ(gmCreatureDB::c_MaxHealth, gmCreatureDB::c_pickupHealth);
  EXPECT_EQ(gmCreatureDB::c_animName_HITDIE, "HIT-DIE");
  // The two names differ only in case and must remain separate constants.
  EXPECT_NE(gmCreatureDB::c_nodeName_FULCRUM, gmCreatureDB::c_nodeName_Fulcrum);
  // Compares addresses: the function returns a reference to the constant itself, not a copy. The
  // element and its constant have different names, so the pairing has to be checked.
  EXPECT_EQ(&gmDataElementName(DataElement_BadBotFleeAggressionValue), &gmCreatureDB::c_ShadelingFleeAggressionValue);
  EXPECT_EQ(&gmDataElementName(DataElement_MaxSearchTime), &gmCreatureDB::c_SearchFailTime);
  EXPECT_EQ(gmDataElementName(DataElement_Health), "Health");
  EXPECT_EQ(gmDataElementName(DataElement_Palette), "Palette");
  // Walks every element up to the count, so one added without a name is caught here.
  for (int e = 0; e < DataElement_Count; ++e) EXPECT_FALSE(gmDataElementName(static_cast<DataElement>(e)).empty()) << e;
}

}  // namespace
