// The weapon attribute database: records found by name and own type (letter case ignored, the lower object
// id winning, other types ignored), a missing file, the weapon material names, and bad data in a record
// stopping with a report that names the file, the record and the key.
#include "game/weapons/attributes/GM_WeaponAttributeDatabase.h"

#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "game/weapons/attributes/GM_MeleeAttribute.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponAttributeReader.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_EMP.h"
#include "game/weapons/energyblast/GM_EnergyBlastManager.h"
#include "tests/support/TS_DataObjects.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace weaponAttributeDatabaseTest {

// Record types beside the sample dictionary's: one whose name differs only in case, one of no interest.
const char* const kExtraDictionary =
    "3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n"
    "\t~weaponattributebase\n\t{\n\t\tString \"False\" \"Name\" \"\" \"\"\n\t\tFloat \"False\" \"Inaccuracy\" 0 "
    "\"\"\n\t}\n"
    "\t~NotAWeapon\n\t{\n\t\tString \"False\" \"Name\" \"\" \"\"\n\t}\n"
    "}\n";

// Writes a small database and its two dictionaries into a temporary data root, loads them through
// the weapon attribute database, and checks which record a name brings back and what the attribute
// classes read from it. The records are made to collide: names equal but for case, one name under
// two types, and one record with no name. The tests outside the fixture skip the files and build
// single records in memory, to check the collision material names and the exits on bad data.
class WeaponAttributeDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    // The database tests need the dictionary manager running before they load, and TearDown stops
    // it again, so each test starts with fresh dictionaries.
    dbDictionaryManager::Startup(true);
    root.Write("WeaponAttribute.tmd", ts::SampleDataFile("WeaponAttribute.tmd"));
    root.Write("Extra.tmd", kExtraDictionary);
    // Id 5 stands before id 3 under the same name, so a look-up that took the first match in the
    // file would return the wrong record.
    root.Write("WeaponAttribute.tdb",
               ts::MetaGameDatabase(
                   {
                       {"WeaponAttributeBase", 5, {{"Name", "\"MachineGun1\""}, {"Inaccuracy", "0.5"}}},
                       {"WeaponAttributeBase", 3, {{"Name", "\"machinegun1\""}, {"Inaccuracy", "0.25"}}},
                       {"weaponattributebase", 7, {{"Name", "\"LaserLG\""}, {"Inaccuracy", "0.75"}}},
                       {"NotAWeapon", 2, {{"Name", "\"MachineGun2\""}}},
                       {"NotAWeapon", 4, {{"Name", "\"Brisko_StandardAttack\""}}},
                       {"WeaponAttributeBase", 8, {{"Inaccuracy", "0.1"}}},  // named "" by its type
                       {"MeleeAttributeBase", 9, {{"Name", "\"BRISKO_STANDARDATTACK\""}, {"AttackDamage2", "12"}}},
                   },
                   {"WeaponAttribute.tmd", "Extra.tmd"}));
  }
  void TearDown() override { dbDictionaryManager::Shutdown(); }

  // Reads the record the way the game does, through LoadAttribute, which takes a non-const
  // pointer; hence the cast. The record must not be null. Each named weapon record has its own
  // value, so the result tells which one was found.
  float Inaccuracy(const dbObject* record) {
    gmWeaponAttribute attribute;
    attribute.LoadAttribute(const_cast<dbObject*>(record));
    return attribute.inaccuracy;
  }

  tsTempDataRoot root;
};

TEST_F(WeaponAttributeDatabase, RecordsAreFoundByNameAndOwnTypeWithoutRegardToCaseTheLowerIdWinning) {
  gmWeaponAttributeDatabase database;
  // Constructing the database makes it the shared instance, before anything is loaded.
  EXPECT_EQ(gmWeaponAttributeDatabase::s_instance, &database);
  database.Load(gmWeaponAttributeDatabase::c_fileName);

  const dbObject* gun = database.GetWeaponAttribute("MachineGun1");
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->GetId(), 3) << "of two records of the name, the lower id";
  EXPECT_EQ(Inaccuracy(gun), 0.25f);
  const dbObject* laser = database.GetWeaponAttribute("laserlg");
  ASSERT_NE(laser, nullptr) << "a type named like the weapon type but for its case";
  EXPECT_EQ(Inaccuracy(laser), 0.75f);

  // The name exists in the file, but only under NotAWeapon, so this shows the type filter and not
  // a missing name.
  EXPECT_EQ(database.GetWeaponAttribute("MachineGun2"), nullptr) << "a record of another type";
  EXPECT_EQ(database.GetWeaponAttribute("Brisko_StandardAttack"), nullptr) << "a melee record";
  const dbObject* melee = database.GetMeleeAttribute("Brisko_StandardAttack");
  ASSERT_NE(melee, nullptr);
  // The NotAWeapon record of this name has the lower id, 4. Getting 9 shows that the type is
  // filtered before the lower id wins.
  EXPECT_EQ(melee->GetId(), 9) << "not the other type's record of the name";
  gmMeleeAttribute blows;
  blows.LoadAttribute(const_cast<dbObject*>(melee));
  // The record sets only AttackDamage2, which fills the second entry; the absent first one reads
  // as 0.
  EXPECT_EQ(blows.attackDamage[0], 0.0f);
  EXPECT_EQ(blows.attackDamage[1], 12.0f);
  EXPECT_EQ(database.GetMeleeAttribute("MachineGun1"), nullptr);
}

TEST_F(WeaponAttributeDatabase, AMissingFileLeavesEveryLookUpEmpty) {
  gmWeaponAttributeDatabase database;
  // A missing file does not stop the program, unlike bad data in a record. The look-ups afterwards
  // return null.
  database.Load("NoSuchFile.tdb");
  EXPECT_EQ(database.GetWeaponAttribute("MachineGun1"), nullptr);
  EXPECT_EQ(database.GetMeleeAttribute("Brisko_StandardAttack"), nullptr);
}

TEST(WeaponAttribute, TheMaterialTypeNamesTheWeaponsCollisionMaterial) {
  // 0 to 3 are the types with a name; 4 and -1 lie just outside on either side and give an empty
  // name.
  const struct {
    int type;
    const char* name;
  } cases[] = {{0, "EnemyVitrionWeapon"},
               {1, "EnemyMissileWeapon"},
               {2, "PlayerVitrionWeapon"},
               {3, "PlayerMissileWeapon"},
               {4, ""},
               {-1, ""}};
  for (const auto& c : cases) {
    auto record = ts::DataObject("WeaponAttributeBase");
    // Added as an enumeration, because the reader refuses a plain integer under this key.
    ts::AddEnum(*record, "WeaponType", c.type);
    ts::AddFloat(*record, "BroadcastRangeImpact", 12.0f);
    gmWeaponAttribute attribute;
    attribute.LoadAttribute(record.get());
    EXPECT_EQ(attribute.GetWeaponMaterialType(), c.name) << c.type;
    EXPECT_EQ(attribute.broadcastRangeImpact, 12.0f);
    EXPECT_EQ(attribute.inaccuracy, 0.0f) << "absent: 0";
    // A manager started over it says once when its projectiles can have no collision.
    gmEnergyBlastManager manager(gmWeaponTypes::WeaponType_LaserLG);
    ::testing::internal::CaptureStderr();
    manager.Startup(&attribute, 1, 3);
    const std::string output = ::testing::internal::GetCapturedStderr();
    // The output is compared whole, so the line must appear exactly once although three
    // projectiles are made, and a valid type must print nothing.
    const std::string line = "gmWeaponManagerBase2: LaserLG: weapon material type " + std::to_string(c.type) +
                             " names no collision material; its projectiles fly without collision\n";
    EXPECT_EQ(output, *c.name == '\0' ? line : "") << c.type;
    EXPECT_EQ(manager.GetFreeProjecitleCount(0), 3) << "the projectiles are made all the same";
  }
}

TEST(WeaponAttributeDeathTest, BadDataInARecordStopsNamingTheFileTheRecordAndTheKey) {
  const auto Load = [](const char* what) {
    // The record is built in memory and comes from no file, so the scope supplies the file and
    // record names that the reports quote.
    gmWeaponAttributeReader::Scope scope("WeaponAttribute.tdb", "MachineGun1");
    auto record = ts::DataObject("WeaponAttributeBase");
    // An integer is refused for a float key even though 1 would convert without loss.
    if (std::string(what) == "type") ts::AddLong(*record, "Inaccuracy", 1);
    if (std::string(what) == "infinite") ts::AddFloat(*record, "Inaccuracy", std::numeric_limits<float>::infinity());
    if (std::string(what) == "nan")
      ts::AddFloat(*record, "BroadcastRangeImpact", std::numeric_limits<float>::quiet_NaN());
    if (std::string(what) == "enum") ts::AddLong(*record, "WeaponType", 2);
    gmWeaponAttribute attribute;
    attribute.LoadAttribute(record.get());
    // The negative count is added only after the weapon attribute has loaded without trouble, so
    // the exit comes from the EMP attribute's reading of it.
    if (std::string(what) == "count") {
      ts::AddLong(*record, "MaxHitCreature", -1);
      gmWeaponDamageAttribute_EMP emp;
      emp.LoadAttribute(record.get());
    }
  };
  const struct {
    const char* what;
    const char* report;
  } cases[] = {
      {"type",
       "WeaponAttribute.tdb at offset 0: record \"MachineGun1\" key \"Inaccuracy\": is an integer, read as a float"},
      {"infinite", "record \"MachineGun1\" key \"Inaccuracy\": not a finite float"},
      {"nan", "record \"MachineGun1\" key \"BroadcastRangeImpact\": not a finite float"},
      {"enum", "key \"WeaponType\": is an integer, read as an enumeration"},
      {"count", "record \"MachineGun1\" key \"MaxHitCreature\": below 0"},
  };
  // Each load runs in a death test's child process and must exit with code 1; one that returned
  // normally would fail. The report is searched for within the error output, so part of the
  // message is enough.
  for (const auto& c : cases) EXPECT_EXIT(Load(c.what), ::testing::ExitedWithCode(1), c.report) << c.what;
}

}  // namespace weaponAttributeDatabaseTest
