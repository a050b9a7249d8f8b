/*
 * Exercises the data elements through their common base class: the factory makes one from a type
 * word, setters and readers fill it, and the getters show the result. Next to its value an element
 * keeps a default flag, a used flag, a label and, after a dictionary line, the hint information.
 * Database lines change value and flag, while dictionary lines also bring label and hint. Links
 * are read as ids and become pointers only when Resolve is given a database.
 */
#include "files/data/DB_Data.h"

#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "files/data/DB_DataFactory.h"
#include "files/data/DB_DictionaryInfo.h"
#include "files/data/DB_Hint.h"
#include "files/data/DB_LinkArrayData.h"
#include "files/data/DB_LinkData.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_SplineData.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Owns the new element for the test. An unknown word gives an empty pointer rather than an error.
std::unique_ptr<dbData> Make(const char* word) {
  return std::unique_ptr<dbData>(dbDataFactory<dbData>::Make(word));
}

// Reads one element line from text with the element's own reader.
template <class Read>
void ReadText(const char* text, Read read) {
  // Stream and serialiser live only for this call, so lines that follow each other in one text
  // have to be read inside the same callback. The length leaves out the terminating zero.
  pkTextMemoryInputStream stream(text, static_cast<int>(std::strlen(text)), false);
  pkSerialiser serialiser(stream);
  read(serialiser);
}

}  // namespace

TEST(DataValues, FactoriesMakeEachTypeWithItsCreationValue) {
  // One row per type word: the code GetDataType must return and a check of the value a new element
  // starts with. The check picks the typed getter, because asking an element for another type ends
  // the program.
  struct Case {
    const char* word;
    int code;
    std::function<void(dbData&)> check;
  };
  // The codes run from 0 to 16 without a gap. Words and getters do not share their names:
  // "Integer" is read with GetDataLong and "Point" with GetDataVector.
  const Case cases[] = {
      {"Enum", 0, [](dbData& d) { EXPECT_EQ(d.GetDataEnum(), 0); }},
      {"Integer", 1, [](dbData& d) { EXPECT_EQ(d.GetDataLong(), 0); }},
      {"Flag", 2, [](dbData& d) { EXPECT_EQ(d.GetDataFlag(), 0u); }},
      {"Float", 3, [](dbData& d) { EXPECT_EQ(d.GetDataFloat(), 0.0f); }},
      {"Bool", 4, [](dbData& d) { EXPECT_FALSE(d.GetDataBool()); }},
      {"String", 5, [](dbData& d) { EXPECT_EQ(d.GetDataString(), ""); }},
      {"Point", 6,
       [](dbData& d) {
         const mlVector3D& v = d.GetDataVector();
         EXPECT_EQ(v.x, 0.0f);
         EXPECT_EQ(v.y, 0.0f);
         EXPECT_EQ(v.z, 0.0f);
       }},
      {"Quaternion", 7,
       [](dbData& d) {
         const mlQuaternion& q = d.GetDataQuaternion();
         EXPECT_EQ(q.w, 1.0f);
         EXPECT_EQ(q.x, 0.0f);
         EXPECT_EQ(q.y, 0.0f);
         EXPECT_EQ(q.z, 0.0f);
       }},
      {"Link", 8,
       [](dbData& d) {
         EXPECT_EQ(d.GetDataLink(), nullptr);
         EXPECT_EQ(static_cast<dbLinkData&>(d).GetLinkId(), 0xFFFF);
       }},
      {"Spline", 9,
       [](dbData& d) {
         // Starts at -1 so that a GetDataCount that writes nothing does not pass for an empty
         // spline.
         int count = -1;
         d.GetDataCount(count);
         EXPECT_EQ(count, 0);
       }},
      {"FloatArray", 10, [](dbData& d) { EXPECT_EQ(d.GetDataCountN(), 0); }},
      {"LinkArray", 11, [](dbData& d) { EXPECT_EQ(d.GetDataCountN(), 0); }},
      {"BoolArray", 12, [](dbData& d) { EXPECT_EQ(d.GetDataCountN(), 0); }},
      {"VectorArray", 13, [](dbData& d) { EXPECT_EQ(d.GetDataCountN(), 0); }},
      {"Color", 14, [](dbData& d) { EXPECT_EQ(d.GetDataColor(), gxColor(0.0f, 0.0f, 0.0f, 1.0f)); }},
      {"StringArray", 15, [](dbData& d) { EXPECT_EQ(d.GetDataCountN(), 0); }},
      {"IntegerArray", 16, [](dbData& d) { EXPECT_EQ(d.GetDataCountN(), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::unique_ptr<dbData> data = Make(c.word);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetDataType(), c.code);
    EXPECT_TRUE(data->IsDefault());
    EXPECT_TRUE(data->IsUsed());
    EXPECT_EQ(data->GetLabel(), "");
    EXPECT_EQ(data->GetDictionaryInfo(), nullptr);
    // typeid on a reference to a polymorphic object gives the class that was really made, so the
    // lookup has to lead from that class back to the word.
    const dbData& made = *data;
    EXPECT_STREQ(dbDataFactory<dbData>::GetTypeWord(typeid(made)), c.word);
    c.check(*data);
  }
  // Type words are exact.
  for (const char* word : {"Vector", "integer", "Long", "", "Integer "}) {
    EXPECT_EQ(Make(word), nullptr) << word;
  }
}

TEST(DataValues, SettersClearTheDefaultFlagOnlyForANewValue) {
  struct Case {
    const char* word;
    std::function<void(dbData&)> setSame;
    std::function<void(dbData&)> setOther;
  };
  // setSame passes the creation value again. For Point the other value differs in z alone and for
  // Color in alpha alone, so a comparison that left out the last component would keep the flag and
  // fail here.
  const Case cases[] = {
      {"Integer", [](dbData& d) { d.SetDataLong(0); }, [](dbData& d) { d.SetDataLong(3); }},
      {"Enum", [](dbData& d) { d.SetDataEnum(0); }, [](dbData& d) { d.SetDataEnum(1); }},
      {"Flag", [](dbData& d) { d.SetDataFlag(0u); }, [](dbData& d) { d.SetDataFlag(4u); }},
      {"Float", [](dbData& d) { d.SetDataFloat(0.0f); }, [](dbData& d) { d.SetDataFloat(0.5f); }},
      {"Bool", [](dbData& d) { d.SetDataBool(false); }, [](dbData& d) { d.SetDataBool(true); }},
      {"String", [](dbData& d) { d.SetDataString(""); }, [](dbData& d) { d.SetDataString("x"); }},
      {"Point", [](dbData& d) { d.SetDataVector(mlVector3D(0, 0, 0)); },
       [](dbData& d) { d.SetDataVector(mlVector3D(0, 0, 1)); }},
      {"Quaternion", [](dbData& d) { d.SetDataQuaternion(mlQuaternionIdentity); },
       [](dbData& d) { d.SetDataQuaternion(mlQuaternion(0, 1, 0, 0)); }},
      {"Color", [](dbData& d) { d.SetDataColor(gxColor(0, 0, 0, 1)); },
       [](dbData& d) { d.SetDataColor(gxColor(0, 0, 0, 0.5f)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::unique_ptr<dbData> data = Make(c.word);
    // The same value has to go first, while the flag is still set from creation. After setOther it
    // is cleared, and the check would prove nothing.
    c.setSame(*data);
    EXPECT_TRUE(data->IsDefault());
    c.setOther(*data);
    EXPECT_FALSE(data->IsDefault());
  }
}

TEST(DataValues, DatabaseLineHoldsTheValueOnlyWhenNotDefault) {
  std::unique_ptr<dbData> data = Make("Integer");
  data->SetDataLong(40);
  // SetDataLong(40) cleared the flag, so it is set again by hand. The line must then do both
  // things: replace 40 with 12 and clear the flag.
  data->SetDefault(true);
  ReadText("NotDefault 12\n", [&](pkSerialiser& s) { data->SerialiseDatabaseData(s); });
  EXPECT_EQ(data->GetDataLong(), 12);
  EXPECT_FALSE(data->IsDefault());

  std::unique_ptr<dbData> kept = Make("Integer");
  kept->SetDataLong(40);
  kept->SetDefault(true);
  // A "Default" line carries no value and must leave the element as it is: the 40 stays and does
  // not go back to the creation value 0.
  ReadText("Default\nNotDefault 5\n", [&](pkSerialiser& s) {
    kept->SerialiseDatabaseData(s);
    EXPECT_EQ(kept->GetDataLong(), 40);
    EXPECT_TRUE(kept->IsDefault());
    // The line end was consumed with the marker: the next line reads on.
    kept->SerialiseDatabaseData(s);
    EXPECT_EQ(kept->GetDataLong(), 5);
  });
}

TEST(DataValues, DatabaseLinesOfEveryForm) {
  // Every line indented: a bool consumes the line end after it, and the line end then takes one more
  // character.
  const char* text =
      "\tNotDefault 1.5 -2 3\n"
      "\tNotDefault 0.5 0.5 0.25 1\n"
      "\tNotDefault \"two words\"\n"
      "\tNotDefault 3 true false true\n"
      "\tNotDefault 2 \"a\" \"b\"\n"
      "\tNotDefault 2 7 -8\n"
      "\tNotDefault 2 0.5 1.5\n"
      "\tNotDefault 1 4 5 6\n"
      "\tNotDefault true\n"
      "\tNotDefault 2 1 0 0 0\n";
  auto vector = Make("Point");
  auto color = Make("Color");
  auto string = Make("String");
  auto bools = Make("BoolArray");
  auto strings = Make("StringArray");
  auto longs = Make("IntegerArray");
  auto floats = Make("FloatArray");
  auto vectors = Make("VectorArray");
  auto flag = Make("Bool");
  auto quaternion = Make("Quaternion");
  ReadText(text, [&](pkSerialiser& s) {
    // Nothing in a line names its type, so this order must be the order of the lines in the text.
    // Swapping two entries would make an element parse values meant for another.
    for (dbData* d : {vector.get(), color.get(), string.get(), bools.get(), strings.get(), longs.get(), floats.get(),
                      vectors.get(), flag.get(), quaternion.get()}) {
      d->SerialiseDatabaseData(s);
    }
    EXPECT_TRUE(s.Good());
  });
  EXPECT_EQ(vector->GetDataVector().y, -2.0f);
  EXPECT_EQ(color->GetDataColor(), gxColor(0.5f, 0.5f, 0.25f, 1.0f));
  EXPECT_EQ(string->GetDataString(), "two words");
  // List lines begin with their element count: "3 true false true" is three bools, and "1 4 5 6"
  // is one vector with z = 6.
  ASSERT_EQ(bools->GetDataCountN(), 3);
  EXPECT_TRUE(bools->GetDataBoolN(0));
  EXPECT_FALSE(bools->GetDataBoolN(1));
  EXPECT_EQ(strings->GetDataStringN(1), "b");
  EXPECT_EQ(longs->GetDataLongN(1), -8);
  EXPECT_EQ(floats->GetDataFloatN(1), 1.5f);
  EXPECT_EQ(vectors->GetDataVectorN(0).z, 6.0f);
  EXPECT_TRUE(flag->GetDataBool());
  EXPECT_EQ(quaternion->GetDataQuaternion().w, 2.0f);
}

TEST(DataValues, DictionaryLineGivesLabelDefaultAndHint) {
  auto health = Make("Integer");
  // A dictionary line holds the flag word, the label, the default value and the hint, in that
  // order. The slider hint sets m_slider and m_range, and its second number becomes the upper
  // limit.
  ReadText("\"False\" \"Health\" 100 \"Slider(0.000000,200.000000)\"\n",
           [&](pkSerialiser& s) { health->SerialiseDictionaryData(s); });
  EXPECT_EQ(health->GetLabel(), "Health");
  EXPECT_EQ(health->GetDataLong(), 100);
  ASSERT_NE(health->GetDictionaryInfo(), nullptr);
  EXPECT_FALSE(health->GetDictionaryInfo()->m_flag);
  const dbHint* hint = health->GetDictionaryInfo()->FindHint();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->m_slider);
  EXPECT_TRUE(hint->m_range);
  EXPECT_FLOAT_EQ(hint->m_upperLimit, 200.0f);

  auto size = Make("Enum");
  auto flags = Make("Flag");
  auto empty = Make("Flag");
  // Enum and flag defaults are written as names and looked up in the hint at the end of the same
  // line. "High" is the third of its names and gives index 2. A flag name gives the bit at its
  // position, so "Jump,Shield" is bit 0 plus bit 2, 1 + 4 = 5, and an empty string sets no bit.
  ReadText(
      "\"Yes\" \"Size\" \"High\" \"[Low,Medium,High]\"\n"
      "\"True\" \"Abilities\" \"Jump,Shield\" \"[Jump,Boost,Shield]\"\n"
      "\"False\" \"None\" \"\" \"[A]\"\n",
      [&](pkSerialiser& s) {
        size->SerialiseDictionaryData(s);
        flags->SerialiseDictionaryData(s);
        empty->SerialiseDictionaryData(s);
      });
  EXPECT_EQ(size->GetDataEnum(), 2);
  EXPECT_TRUE(size->GetDictionaryInfo()->m_flag);
  EXPECT_EQ(flags->GetDataFlag(), 5u);
  EXPECT_EQ(empty->GetDataFlag(), 0u);
}

TEST(DataValuesDeathTest, UnknownEnumOrFlagNamesAreFatal) {
  auto size = Make("Enum");
  // The read ends the process, so EXPECT_EXIT runs it in a child and matches the exit code and the
  // message there.
  EXPECT_EXIT(ReadText("\"False\" \"Size\" \"Huge\" \"[Low,High]\"\n",
                       [&](pkSerialiser& s) { size->SerialiseDictionaryData(s); }),
              ::testing::ExitedWithCode(1), "Bad data in .* at offset [0-9]+: name not among the hint's names");
  auto flags = Make("Flag");
  EXPECT_EXIT(
      ReadText("\"False\" \"F\" \"X\" \"[A,B]\"\n", [&](pkSerialiser& s) { flags->SerialiseDictionaryData(s); }),
      ::testing::ExitedWithCode(1), "Bad data in .* at offset [0-9]+: flag name not among the hint's names");
}

TEST(DataValuesDeathTest, AskingForAnotherTypeIsFatal) {
  auto integer = Make("Integer");
  EXPECT_EXIT(integer->GetDataFloat(), ::testing::ExitedWithCode(1), "Generic fatal error");
  auto list = Make("FloatArray");
  // The type is right this time, but the list is empty, so index 0 is out of range. That ends the
  // program with the same message as a wrong type.
  EXPECT_EXIT(list->GetDataFloatN(0), ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST(DataValues, ListOperations) {
  auto list = Make("IntegerArray");
  list->InsertDataLongN(0, 1);
  // An index equal to the count appends. The next insert at 1 goes in front of the 3, which gives
  // 1, 2, 3.
  list->InsertDataLongN(1, 3);
  list->InsertDataLongN(1, 2);
  ASSERT_EQ(list->GetDataCountN(), 3);
  EXPECT_EQ(list->GetDataLongN(0), 1);
  EXPECT_EQ(list->GetDataLongN(1), 2);
  EXPECT_EQ(list->GetDataLongN(2), 3);
  EXPECT_FALSE(list->IsDefault());

  // The inserts cleared the flag. It is set again so that the effect of the next two calls can be
  // told apart: replacing keeps it, removing clears it.
  list->SetDefault(true);
  list->SetDataLongN(2, 30);
  EXPECT_TRUE(list->IsDefault()) << "replacing an element keeps the flag";
  EXPECT_EQ(list->GetDataLongN(2), 30);
  list->RemoveDataN(0);
  EXPECT_FALSE(list->IsDefault());
  EXPECT_EQ(list->GetDataCountN(), 2);
  EXPECT_EQ(list->GetDataLongN(0), 2);
}

TEST(DataValues, LinksCountAsDefaultWithoutTarget) {
  dbObject target;
  target.SetId(42);
  auto link = Make("Link");
  // The link takes over the target's id together with the pointer, so GetLinkId answers 42 without
  // a Resolve.
  link->SetDataLink(&target);
  EXPECT_FALSE(link->IsDefault());
  EXPECT_EQ(link->GetDataLink(), &target);
  EXPECT_EQ(static_cast<dbLinkData&>(*link).GetLinkId(), 42);
  // Setting no target turns the default flag on again, without a call to SetDefault.
  link->SetDataLink(nullptr);
  EXPECT_TRUE(link->IsDefault());
  EXPECT_EQ(link->GetDataLink(), nullptr);
}

TEST(DataValues, SplineKeyRemovals) {
  dbObject a;
  dbObject b;
  auto data = Make("Spline");
  auto& spline = static_cast<dbSplineData&>(*data);
  // Keys may share a time and an object may stand in several keys: a at 1, b at 2, a at 2, b at 3.
  spline.AddData(1.0f, &a);
  spline.AddData(2.0f, &b);
  spline.AddData(2.0f, &a);
  spline.AddData(3.0f, &b);
  spline.SetDefault(true);

  spline.RemoveData(5.0f);
  EXPECT_TRUE(spline.IsDefault()) << "nothing removed";
  // Removal by time takes out both keys at 2, which leaves a at 1 and b at 3. So index 1 is now
  // the key at 3.
  spline.RemoveData(2.0f);
  EXPECT_FALSE(spline.IsDefault());
  int count = 0;
  spline.GetDataCount(count);
  ASSERT_EQ(count, 2);
  float time = 0.0f;
  dbObject* object = nullptr;
  spline.GetDataN(1, time, &object);
  EXPECT_EQ(time, 3.0f);
  EXPECT_EQ(object, &b);

  // The overload for an object drops the keys that point to it, whatever their time. Only a at 1
  // is left.
  spline.RemoveData(&b);
  spline.GetDataCount(count);
  ASSERT_EQ(count, 1);
  spline.GetDataN(0, &object);
  EXPECT_EQ(object, &a);
}

TEST(DataValues, CloneCopiesValueFlagsAndOptionallyTheHint) {
  auto size = Make("Enum");
  ReadText("\"True\" \"Size\" \"Medium\" \"Uneditable [Low,Medium,High]\"\n",
           [&](pkSerialiser& s) { size->SerialiseDictionaryData(s); });
  // A new element counts as used, so only the changed flag can show that Clone copies it.
  size->SetUsed(false);

  std::unique_ptr<dbData> shallow(size->Clone(false));
  EXPECT_EQ(shallow->GetLabel(), "Size");
  // A value that came from a dictionary line counts as the default, although "Medium" is index 1
  // and not the creation value 0.
  EXPECT_TRUE(shallow->IsDefault());
  EXPECT_FALSE(shallow->IsUsed());
  EXPECT_EQ(shallow->GetDictionaryInfo(), nullptr);
  EXPECT_EQ(shallow->GetDataEnum(), 1);

  std::unique_ptr<dbData> deep(size->Clone(true));
  ASSERT_NE(deep->GetDictionaryInfo(), nullptr);
  EXPECT_TRUE(deep->GetDictionaryInfo()->m_flag);
  const dbHint* hint = deep->GetDictionaryInfo()->FindHint();
  ASSERT_NE(hint, nullptr);
  // The deep clone needs a hint of its own, so that either element can be destroyed without taking
  // the other's hint along.
  EXPECT_NE(hint, size->GetDictionaryInfo()->FindHint());
  EXPECT_TRUE(hint->m_uneditable);
  EXPECT_EQ(hint->m_names.size(), 3u);

  // A changed value survives the clone with its flag.
  auto list = Make("StringArray");
  list->InsertDataStringN(0, "x");
  // The list has an element and yet is marked default. Clone must copy the flag as it stands and
  // not work it out from the contents.
  list->SetDefault(true);
  std::unique_ptr<dbData> copy(list->Clone(false));
  EXPECT_TRUE(copy->IsDefault());
  EXPECT_EQ(copy->GetDataStringN(0), "x");
}

TEST(DataValues, LinkListResolvesIdsAndZeroIsNone) {
  dbDatabase database;
  dbObject* five = new dbObject;
  five->SetId(5);
  dbObject* nine = new dbObject;
  nine->SetId(9);
  database.AddObject(five);
  database.AddObject(nine);
  auto list = Make("LinkArray");
  // The line gives the count 3 and then the ids 5, 0 and 9. An id without an object stays in the
  // list as null, so the entries after it keep their index.
  ReadText("NotDefault 3 5 0 9\n", [&](pkSerialiser& s) { list->SerialiseDatabaseData(s); });
  list->Resolve(database);
  ASSERT_EQ(list->GetDataCountN(), 3);
  EXPECT_EQ(list->GetDataLinkN(0), five);
  EXPECT_EQ(list->GetDataLinkN(1), nullptr);
  EXPECT_EQ(list->GetDataLinkN(2), nine);

  // A single link to an id that is not there resolves to none.
  auto link = Make("Link");
  ReadText("NotDefault 77\n", [&](pkSerialiser& s) { link->SerialiseDatabaseData(s); });
  link->Resolve(database);
  // The link had a value in the file and stays not default, even though its id found no object.
  // This differs from SetDataLink(nullptr), which sets the flag.
  EXPECT_FALSE(link->IsDefault());
  EXPECT_EQ(link->GetDataLink(), nullptr);
}

TEST(DataValues, BinaryDatabaseLine) {
  // Default marker byte, then the value: 0 (not default), the int 12; then 1 (default), nothing.
  const unsigned char bytes[] = {'P', 'A', 'K', 'L', 0, 12, 0, 0, 0, 1};
  // Four leading bytes stand before the first marker, and 12 0 0 0 is the int 12 with its low byte
  // first. The second marker ends the data, so Good at the end also shows that reading up to the
  // last byte is no error.
  pkBinaryMemoryInputStream stream(bytes, sizeof(bytes));
  pkSerialiser serialiser(stream);
  auto first = Make("Integer");
  auto second = Make("Integer");
  first->SerialiseDatabaseData(serialiser);
  second->SerialiseDatabaseData(serialiser);
  EXPECT_EQ(first->GetDataLong(), 12);
  EXPECT_FALSE(first->IsDefault());
  EXPECT_TRUE(second->IsDefault());
  EXPECT_TRUE(serialiser.Good());
}
