/*
 * Checks the dbUtil helpers: typed reads of an object's fields with a default, a walk over the
 * objects of one type, loading a database by a name without extension, and splitting text. The
 * getters choose the field type from the type of the default, so the default must match the field.
 * Objects are built in memory for the most part; only the loading test needs files and a started
 * dictionary manager.
 */
#include "files/data/DB_Util.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_DataFactory.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"
#include "tests/support/TS_DataFixture.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

// The word is the field type as the data files spell it. The new element goes to an object by
// AddData.
dbData* Make(const char* word, const char* label) {
  dbData* data = dbDataFactory<dbData>::Make(word);
  data->SetLabel(label);
  return data;
}

// Returned as a raw pointer for a database to take over with AddObject.
dbObject* Object(const char* type, std::uint16_t id) {
  dbObject* object = new dbObject;
  object->SetTypeName(type);
  object->SetId(id);
  return object;
}

}  // namespace

// Reads each kind of field once, then asks for a label that isn't there. Inherited fields count as
// present, so Count is found in the base and the default 9 isn't used.
TEST(DataUtil, GettersReturnTheValueOrTheDefault) {
  dbObject base;
  base.AddData(Make("Integer", "Count"));
  base.GetData("Count")->SetDataLong(3);
  dbObject* object = new dbObject;
  object->AddData(Make("Float", "Speed"));
  object->GetData("Speed")->SetDataFloat(1.5f);
  object->AddData(Make("Enum", "Mode"));
  object->GetData("Mode")->SetDataEnum(2);
  object->AddData(Make("String", "Name"));
  object->GetData("Name")->SetDataString("unit");
  object->AddData(Make("Color", "Tint"));
  object->AddData(Make("Link", "Next"));
  object->GetData("Next")->SetDataLink(&base);
  object->SetParent(&base);

  EXPECT_EQ(dbUtil::Get(object, "Count", 9), 3) << "inherited from the base";
  EXPECT_EQ(dbUtil::Get(object, "Speed", 0.0f), 1.5f);
  EXPECT_EQ(dbUtil::GetEnum(object, "Mode", 0), 2);
  const qorString fallback = "none";
  EXPECT_EQ(dbUtil::Get(object, "Name", fallback), "unit");
  // Tint was added but never set. A field that exists wins over the default, so the color's
  // initial value comes back and not white.
  EXPECT_EQ(dbUtil::Get(object, "Tint", gxColorWhite), gxColor(0, 0, 0, 1));
  // The cast gives the null default the type that picks the overload for links.
  EXPECT_EQ(dbUtil::Get(object, "Next", static_cast<dbObject*>(nullptr)), &base);

  // Missing labels give the default, for every overload.
  EXPECT_EQ(dbUtil::Get(object, "Nope", 9), 9);
  EXPECT_EQ(dbUtil::GetEnum(object, "Nope", 4), 4);
  EXPECT_EQ(dbUtil::Get(object, "Nope", 2.5f), 2.5f);
  EXPECT_TRUE(dbUtil::Get(object, "Nope", true));
  // The string getter returns a reference to the default itself and not a copy. The default
  // therefore has to live as long as the result is used, which is why it is a named variable.
  EXPECT_EQ(&dbUtil::Get(object, "Nope", fallback), &fallback);
  EXPECT_EQ(dbUtil::Get(object, "Nope", mlVector3D(1, 2, 3)).y, 2.0f);
  // The quaternion's arguments start with w, so the 1 in second place is x.
  EXPECT_EQ(dbUtil::Get(object, "Nope", mlQuaternion(0, 1, 0, 0)).x, 1.0f);
  EXPECT_EQ(dbUtil::Get(object, "Nope", gxColorWhite), gxColorWhite);
  EXPECT_EQ(dbUtil::Get(object, "Nope", &base), &base);
  // The base is a local variable, and deleting an object deletes its parent as well, so the parent
  // is detached first.
  object->SetParent(nullptr);
  delete object;
}

// A float default on an Integer field ends the program with no conversion tried. An Enum field is
// just as strict about an int default, so it has to be read with GetEnum.
TEST(DataUtilDeathTest, TheDefaultsTypeMustMatchTheField) {
  dbObject object;
  object.AddData(Make("Integer", "Count"));
  object.AddData(Make("Enum", "Mode"));
  EXPECT_EXIT(dbUtil::Get(&object, "Count", 1.0f), ::testing::ExitedWithCode(1), "Generic fatal error");
  EXPECT_EXIT(dbUtil::Get(&object, "Mode", 1), ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST(DataUtil, TransformNeedsAllThreeFields) {
  dbObject object;
  object.AddData(Make("Point", "Position"));
  object.GetData("Position")->SetDataVector(mlVector3D(1, 2, 3));
  object.AddData(Make("Quaternion", "Rotation"));
  const mlTransform fallback(mlQuaternion(0, 0, 0, 1), mlVector3D(7, 8, 9), 4.0f);

  // Scale is missing, so the whole default comes back: x is 7 although Position is there with 1.
  // The parts are never mixed.
  mlTransform missing = dbUtil::Get(&object, "Position", "Rotation", "Scale", fallback);
  EXPECT_EQ(missing.GetTranslation().x, 7.0f);
  EXPECT_EQ(missing.GetScale(), 4.0f);
  EXPECT_EQ(missing.GetRotation().z, 1.0f);

  object.AddData(Make("Float", "Scale"));
  object.GetData("Scale")->SetDataFloat(2.0f);
  mlTransform full = dbUtil::Get(&object, "Position", "Rotation", "Scale", fallback);
  EXPECT_EQ(full.GetTranslation().z, 3.0f);
  EXPECT_EQ(full.GetScale(), 2.0f);
  // Rotation was added without a value, so this is its initial w of 1, whereas the default has w 0
  // and z 1.
  EXPECT_EQ(full.GetRotation().w, 1.0f);
}

TEST(DataUtil, NextObjectOfTypeMatchesExactTypes) {
  dbDatabase database;
  database.AddObject(Object("A", 1));
  database.AddObject(Object("B", 2));
  database.AddObject(Object("A", 5));
  std::vector<int> visited;
  // Null starts the walk, and the object found last is passed back in to get the next one. The
  // position lives in the caller's variable, so resetting the database's own iterator in the body
  // doesn't disturb it: the ids visited are 1 and 5, past the B between them.
  for (dbObject* o = dbUtil::GetNextObjectOfType(&database, nullptr, "A"); o != nullptr;
       o = dbUtil::GetNextObjectOfType(&database, o, "A")) {
    visited.push_back(o->GetId());
    // The shared iterator stays free for a nested loop.
    EXPECT_EQ(database.GetFirstObject()->GetId(), 1);
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 5}));
  EXPECT_EQ(dbUtil::GetNextObjectOfType(&database, nullptr, "C"), nullptr);
}

// Tries the .bdb file of a name first and then the .tdb. At the first load only the text file
// exists, so it succeeds through the second attempt.
TEST(DataUtil, LoadDatabaseTriesBinaryThenText) {
  tsTempDataRoot root;
  // These tests have no fixture, so the manager is started and shut down by hand. The database's
  // includes are loaded through it.
  dbDictionaryManager::Startup(true);
  root.Write("Base.tmd", ts::BaseDictionary(false));
  root.Write("Creature.tmd", ts::CreatureDictionary(false));
  root.Write("Creature.tdb", ts::CreatureDatabase(false));
  {
    dbDatabase database;
    EXPECT_TRUE(dbUtil::LoadDatabase(&database, "Creature", false, false));
    EXPECT_EQ(database.GetNumObjects(), 3);
  }
  {
    // Only the binary file is broken; text-only never tries it.
    root.Write("Creature.bdb", "PAKL\x01\x00\x00\x00");
    dbDatabase database;
    // This call asks for text only, so the damaged .bdb written above is left alone and no error
    // kind is set.
    EXPECT_TRUE(dbUtil::LoadDatabase(&database, "Creature", true, true));
    EXPECT_EQ(g_lastBrindleErrorType, 0);
  }
  // Without a database to fill, the call returns false.
  EXPECT_FALSE(dbUtil::LoadDatabase(nullptr, "Creature", false, false));
  {
    dbDatabase database;
    EXPECT_FALSE(dbUtil::LoadDatabase(&database, "Nothing", false, false));
    EXPECT_EQ(g_lastBrindleErrorType, 2) << "the kind of the text attempt";
  }
  dbDictionaryManager::Shutdown();
}

// The separators are a set of characters, each of which splits by itself: " ;" cuts "one
// two;three" in three. Empty parts are dropped and repeats merge, as the result is a set. With no
// separators the text stays whole, commas included.
TEST(DataUtil, StringSplit) {
  struct Case {
    const char* text;
    const char* separators;
    std::set<qorString> parts;
  };
  const Case cases[] = {
      {",b,,a,b,", ",", {"a", "b"}},
      {",b,,a,b,", "", {",b,,a,b,"}},
      {"", ",", {}},
      {"one two;three", " ;", {"one", "three", "two"}},
      {";;;", ";", {}},
      {"solo", ",", {"solo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The extra entry is there before the call and is taken out again before the comparison, so
    // the table lists only the parts of the text.
    std::set<qorString> parts = {"kept"};
    dbUtil::StringSplit(c.text, c.separators, parts);
    parts.erase("kept");
    EXPECT_EQ(parts, c.parts);
  }
}
