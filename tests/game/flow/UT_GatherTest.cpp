// The game's data-object readers: every form with its default, the colour's use of the default, the
// local-to-world transform, and a field of another type.
#include "game/flow/UT_Gather.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_DataFactory.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The word chooses the kind of field the factory makes. The caller sets the value afterwards
// through the returned pointer, with the setter that belongs to that word.
dbData* Field(dbObject& object, const char* word, const char* label) {
  dbData* data = dbDataFactory<dbData>::Make(word);
  data->SetLabel(label);
  object.AddData(data);
  return data;
}

// An object holding one field of each form.
struct Fields {
  Fields() {
    // The type name and the id are what the fatal message quotes: object 12 of type "Crate".
    object.SetTypeName("Crate");
    object.SetId(12);
    Field(object, "Bool", "Open")->SetDataBool(true);
    Field(object, "Integer", "Count")->SetDataLong(3);
    Field(object, "Float", "Speed")->SetDataFloat(1.5f);
    Field(object, "String", "Name")->SetDataString("crate");
    // The three components differ, so reading a single one later is enough to show that they were
    // not swapped.
    Field(object, "Point", "Offset")->SetDataVector(mlVector3D(1, 2, 3));
    // The constructor takes w first: (0, 1, 0, 0) reads back with x = 1, and (0, 0, 0, 1) with z =
    // 1.
    Field(object, "Quaternion", "Turn")->SetDataQuaternion(mlQuaternion(0, 1, 0, 0));
    Field(object, "Color", "Tint")->SetDataColor(gxColor(0.5f, 0.25f, 1.0f, 1.0f));
    Field(object, "Enum", "Mode")->SetDataEnum(2);
  }
  dbObject object;
};

// The type of the default selects the reader: 9 reads an integer, 0.0f a float and a qorString a
// string. An enumeration's value is an int too, so it has a function of its own.
TEST(Gather, EachFormReadsItsFieldOrGivesItsDefault) {
  Fields f;
  const dbObject& o = f.object;
  EXPECT_TRUE(utGather(o, "Open", false));
  EXPECT_EQ(utGather(o, "Count", 9), 3);
  EXPECT_EQ(utGather(o, "Speed", 0.0f), 1.5f);
  EXPECT_EQ(utGather(o, "Name", qorString("none")), "crate");
  EXPECT_EQ(utGather(o, "Offset", mlVector3D(0, 0, 0)).z, 3.0f);
  EXPECT_EQ(utGather(o, "Turn", mlQuaternion(0, 0, 0, 1)).x, 1.0f);
  EXPECT_EQ(utGather(o, "Tint", gxColorWhite, false), gxColor(0.5f, 0.25f, 1.0f, 1.0f));
  EXPECT_EQ(utGatherEnum(o, "Mode", 0), 2);

  // Both defaults are tried for the boolean, since with one alone a reader that returned a
  // constant would pass.
  EXPECT_FALSE(utGather(o, "Missing", false));
  EXPECT_TRUE(utGather(o, "Missing", true));
  EXPECT_EQ(utGather(o, "Missing", -4), -4);
  EXPECT_EQ(utGather(o, "Missing", 2.5f), 2.5f);
  EXPECT_EQ(utGather(o, "Missing", qorString("none")), "none");
  EXPECT_EQ(utGather(o, "Missing", mlVector3D(7, 8, 9)).y, 8.0f);
  EXPECT_EQ(utGather(o, "Missing", mlQuaternion(0, 0, 0, 1)).z, 1.0f);
  EXPECT_EQ(utGather(o, "Missing", gxColorWhite, false), gxColorWhite);
  EXPECT_EQ(utGatherEnum(o, "Missing", 5), 5);
}

TEST(Gather, TheColourWithUseDefaultGivesTheDefaultThoughTheObjectHoldsIt) {
  Fields f;
  // This differs from the stored tint in all four components, so the two results cannot be
  // confused.
  const gxColor fallback(0.0f, 1.0f, 0.0f, 0.5f);
  EXPECT_EQ(utGather(f.object, "Tint", fallback, true), fallback);
  EXPECT_NE(utGather(f.object, "Tint", fallback, false), fallback);
}

// The transform needs all three fields. With a position and a rotation but no scale, the result is
// the identity and the position of 4, 5, 6 is ignored.
TEST(Gather, LocalToWorldOfThreeFieldsOrTheIdentity) {
  dbObject empty;
  const mlTransform identity = utGatherLocalToWorld(empty);
  EXPECT_EQ(identity.GetTranslation().x, 0.0f);
  EXPECT_EQ(identity.GetTranslation().y, 0.0f);
  EXPECT_EQ(identity.GetTranslation().z, 0.0f);
  EXPECT_EQ(identity.GetRotation().w, 1.0f);
  EXPECT_EQ(identity.GetRotation().x, 0.0f);
  EXPECT_EQ(identity.GetScale(), 1.0f);

  dbObject placed;
  Field(placed, "Point", "Position")->SetDataVector(mlVector3D(4, 5, 6));
  Field(placed, "Quaternion", "Rotation")->SetDataQuaternion(mlQuaternion(0, 0, 0, 1));
  EXPECT_EQ(utGatherLocalToWorld(placed).GetTranslation().x, 0.0f) << "without a scale: the identity";
  // Adding the scale completes the set, and the same object now gives its own transform.
  Field(placed, "Float", "Scale")->SetDataFloat(2.0f);
  const mlTransform transform = utGatherLocalToWorld(placed);
  EXPECT_EQ(transform.GetTranslation().y, 5.0f);
  // The identity has z = 0 here, so this value can only have come from the rotation field.
  EXPECT_EQ(transform.GetRotation().z, 1.0f);
  EXPECT_EQ(transform.GetScale(), 2.0f);
}

TEST(Gather, ObjectsOfATypeAndSplitStrings) {
  dbDatabase database;
  // The first element spells out the pair type, which the bare braces after it then take.
  for (const auto& [type, id] : {std::pair{"Crate", 1}, {"Box", 2}, {"Crate", 4}}) {
    auto* object = new dbObject;
    object->SetTypeName(type);
    object->SetId(static_cast<std::uint16_t>(id));
    database.AddObject(object);
  }
  // A null previous object starts the search, and passing the last result continues it: 1, then 4
  // with the box between them skipped, then null at the end.
  dbObject* first = utGetNextObjectOfType(&database, nullptr, "Crate");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetId(), 1);
  dbObject* second = utGetNextObjectOfType(&database, first, "Crate");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetId(), 4);
  EXPECT_EQ(utGetNextObjectOfType(&database, second, "Crate"), nullptr);
  // A load that fails returns false here and does not end the program.
  EXPECT_FALSE(utLoadDatabase(nullptr, "Nothing", false, false));
  std::set<qorString> parts;
  // Both characters separate. The leading space and the double space leave no empty parts, so
  // three letters remain.
  utStringSplit(" a,b  c", " ,", parts);
  EXPECT_EQ(parts, (std::set<qorString>{"a", "b", "c"}));
}

// A missing field gives the default, but a field of the wrong type ends the program. The integer
// field has type 1, while the float reader wants 3 and the enumeration reader 0.
TEST(GatherDeathTest, AFieldOfAnotherTypeIsFatalNamingObjectAndField) {
  Fields f;
  EXPECT_EXIT(utGather(f.object, "Count", 1.0f), ::testing::ExitedWithCode(1),
              "dbUtil: object 12 of type \"Crate\": field \"Count\" has type 1, not 3");
  EXPECT_EXIT(utGatherEnum(f.object, "Count", 0), ::testing::ExitedWithCode(1), "field \"Count\" has type 1, not 0");
}

}  // namespace
