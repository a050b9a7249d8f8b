/*
 * Writes dictionaries and databases into a temporary data root, opens them with dbDatabase and
 * checks the objects, links, error kinds and dictionary references that result. Open reads the
 * version, the includes, the FileDictionary with the stored fields of each type, and then the
 * instances, whose values follow that field order. The dictionary manager holds the loaded
 * dictionaries for the whole program, so it must be started before the first Open and shut down
 * after the last database is gone. Many tests compare the text and binary forms or set their
 * failures side by side.
 */
#include "files/data/DB_Database.h"

#include "files/PK_Directory.h"
#include "files/data/DB_Data.h"
#include "files/data/DB_Dictionary.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_LinkArrayData.h"
#include "files/data/DB_LinkData.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_SplineData.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"
#include "tests/support/TS_DataFixture.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Every value an object holds or inherits, one line per element, nearest object first.
std::string Describe(const dbObject& object) {
  // The result is compared as a string between separately loaded databases. Links are therefore
  // written as ids, with -1 for none, since pointers would differ from load to load.
  std::ostringstream out;
  out << object.GetTypeName() << " #" << object.GetId() << "\n";
  // A flattened object has no parent and gives one level. Otherwise the chain of types follows,
  // with the inherited elements under their own heading.
  for (const dbObject* level = &object; level != nullptr; level = level->GetParent()) {
    out << " [" << level->GetTypeName() << "]\n";
    for (int i = 0; i < level->GetNumDataElements(); ++i) {
      dbData& d = *level->GetData(static_cast<unsigned>(i));
      out << "  " << d.GetLabel() << (d.IsDefault() ? " D " : " N ");
      switch (d.GetDataType()) {
        case dbDataType_Enum:
          out << d.GetDataEnum();
          break;
        case dbDataType_Long:
          out << d.GetDataLong();
          break;
        case dbDataType_Flag:
          out << d.GetDataFlag();
          break;
        case dbDataType_Float:
          out << d.GetDataFloat();
          break;
        case dbDataType_Bool:
          out << d.GetDataBool();
          break;
        case dbDataType_String:
          out << d.GetDataString();
          break;
        case dbDataType_Vector:
          out << d.GetDataVector().x << "," << d.GetDataVector().y << "," << d.GetDataVector().z;
          break;
        case dbDataType_Quaternion:
          out << d.GetDataQuaternion().w << "," << d.GetDataQuaternion().z;
          break;
        case dbDataType_Color:
          out << d.GetDataColor().r << "," << d.GetDataColor().a;
          break;
        case dbDataType_Link:
          out << (d.GetDataLink() ? int(d.GetDataLink()->GetId()) : -1);
          break;
        case dbDataType_Spline: {
          auto& spline = static_cast<dbSplineData&>(d);
          int count = 0;
          spline.GetDataCount(count);
          for (int k = 0; k < count; ++k) {
            // Uses the id stored in the key and not the object, so keys that were never resolved
            // can be written too.
            out << spline.GetKey(k).time << "@" << spline.GetKey(k).id << " ";
          }
          out << spline.GetText() << " " << spline.GetFloats().size();
          break;
        }
        default:
          // The remaining types are lists and share GetDataCountN. The inner switch is still
          // needed, because calling the getter of another element type is fatal.
          for (int k = 0; k < d.GetDataCountN(); ++k) {
            switch (d.GetDataType()) {
              case dbDataType_FloatArray:
                out << d.GetDataFloatN(k) << " ";
                break;
              case dbDataType_LinkArray:
                out << (d.GetDataLinkN(k) ? int(d.GetDataLinkN(k)->GetId()) : -1) << " ";
                break;
              case dbDataType_BoolArray:
                out << d.GetDataBoolN(k) << " ";
                break;
              case dbDataType_VectorArray:
                out << d.GetDataVectorN(k).z << " ";
                break;
              case dbDataType_StringArray:
                out << d.GetDataStringN(k) << " ";
                break;
              case dbDataType_LongArray:
                out << d.GetDataLongN(k) << " ";
                break;
            }
          }
      }
      out << "\n";
    }
  }
  return out.str();
}

std::string Describe(const dbDatabase& database) {
  std::string text;
  // The current object is handed back in to get the next one. GetFirstObject and GetNextObject
  // take no such argument and depend on a remembered position, so this form suits a const
  // database.
  for (dbObject* object = database.GetFirstObjectNI(); object != nullptr; object = database.GetNextObjectNI(object)) {
    text += Describe(*object);
  }
  return text;
}

std::string EmptyDatabase(std::initializer_list<std::string> includes, std::uint32_t version = 3507) {
  // The false selects the text form. The calls below must keep this order, since the blocks are
  // written one after the other. The default version 3507 is one that Open accepts.
  ts::DataWriter w(false);
  w.Version(version).Includes(includes);
  w.Begin("FileDictionary").End();
  w.Begin("Instances").End();
  return w.Bytes();
}

}  // namespace

// Starts the dictionary manager and provides Base and Creature dictionaries and a Creature
// database, each as text (.tmd, .tdb) and as binary (.bmd, .bdb). Databases declared in a test
// body are destroyed before TearDown, so their dictionary references are released before the
// manager shuts down.
class DataDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    // Success is kind 0, so the start value has to be something else. A 0 after Open then shows
    // that Open really stored its result.
    g_lastBrindleErrorType = -1;
    for (bool binary : {false, true}) {
      const char* suffix = binary ? "b" : "t";
      m_root.Write(std::string("Data/Base.") + suffix + "md", ts::BaseDictionary(binary));
      m_root.Write(std::string("Data/Creature.") + suffix + "md", ts::CreatureDictionary(binary));
      m_root.Write(std::string("Data/Creature.") + suffix + "db", ts::CreatureDatabase(binary));
    }
  }
  void TearDown() override { dbDictionaryManager::Shutdown(); }

  tsTempDataRoot m_root;
};

TEST_F(DataDatabase, FixtureLoadsIdenticallyFromTextAndBinary) {
  for (bool flatten : {false, true}) {
    SCOPED_TRACE(flatten);
    dbDatabase text;
    dbDatabase binary;
    ASSERT_TRUE(text.Open("Data/Creature.tdb", flatten));
    EXPECT_EQ(g_lastBrindleErrorType, 0);
    ASSERT_TRUE(binary.Open("Data/Creature.bdb", flatten));
    EXPECT_EQ(text.GetNumObjects(), 3);
    EXPECT_EQ(Describe(text), Describe(binary));
    // The current directory is shared by the whole program. Open has to leave it at "/", after a
    // failure as well, or later relative names would start from another folder.
    EXPECT_EQ(pkDirectory::Instance().Get(), "/");
  }
}

TEST_F(DataDatabase, InstanceValuesAndLinks) {
  dbDatabase database;
  ASSERT_TRUE(database.Open("Data/Creature.tdb", false));
  dbObject* grunt = database.GetObject(1);
  dbObject* boss = database.GetObject(2);
  dbObject* plain = database.GetObject(3);
  ASSERT_TRUE(grunt && boss && plain);
  EXPECT_EQ(grunt->GetTypeName(), "Creature");
  EXPECT_EQ(grunt->GetData("Health")->GetDataLong(), 150);
  EXPECT_FALSE(grunt->GetData("Health")->IsDefault());
  EXPECT_FLOAT_EQ(grunt->GetData("Speed")->GetDataFloat(), 2.5f);
  // The instance gives no Speed of its own, so 2.5 comes from the dictionary and the flag stays
  // set. Health was written for the instance and is therefore not default.
  EXPECT_TRUE(grunt->GetData("Speed")->IsDefault());
  EXPECT_EQ(grunt->GetData("Name")->GetDataString(), "grunt");
  EXPECT_EQ(grunt->GetData("Tags")->GetDataStringN(1), "b c");
  EXPECT_EQ(grunt->GetData("Target")->GetDataLink(), boss);
  EXPECT_EQ(grunt->GetData("Squad")->GetDataLinkN(0), boss);
  // The empty entry keeps its place between boss and plain, so list positions match those in the
  // file.
  EXPECT_EQ(grunt->GetData("Squad")->GetDataLinkN(1), nullptr);
  EXPECT_EQ(grunt->GetData("Squad")->GetDataLinkN(2), plain);
  auto* patrol = static_cast<dbSplineData*>(grunt->GetData("Patrol"));
  dbObject* key = nullptr;
  patrol->GetDataN(0, &key);
  EXPECT_EQ(key, plain);
  EXPECT_EQ(patrol->GetText(), "cubic");
  EXPECT_EQ(patrol->GetFloats().size(), 2u);

  // Not flattened: the instance owns a private copy of its type chain, and the base values sit there.
  ASSERT_NE(boss->GetParent(), nullptr);
  EXPECT_EQ(boss->GetParent()->GetTypeName(), "Creature");
  EXPECT_EQ(boss->GetData("Phases")->GetDataLong(), 4);
  // Name is not one of Boss's own elements. GetData goes on to the parents when the object itself
  // lacks the label.
  EXPECT_EQ(boss->GetData("Name")->GetDataString(), "boss");
  EXPECT_EQ(boss->GetParent()->GetData("Target")->GetDataLink(), nullptr) << "links of the chain stay unresolved";
  EXPECT_NE(boss->GetParent(), dbDictionaryManager::GetObject("Creature"));
  EXPECT_EQ(plain->GetData("Health")->GetDataLong(), 100);
}

TEST_F(DataDatabase, FlattenedInstancesHoldEveryValue) {
  dbDatabase database;
  ASSERT_TRUE(database.Open("Data/Creature.bdb", true));
  dbObject* boss = database.GetObject(2);
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->GetParent(), nullptr);
  // Own and inherited elements now sit in one object, so the count covers the whole former chain.
  EXPECT_EQ(boss->GetNumDataElements(), 19);
  EXPECT_EQ(boss->GetData("Name")->GetDataString(), "boss");
  // Once flattened, the inherited Target is an element of the instance itself and gets resolved.
  // Without flattening it stays null in the parent.
  EXPECT_EQ(boss->GetData("Target")->GetDataLink(), database.GetObject(1));
  EXPECT_TRUE(boss->IsOfType("Boss"));
  EXPECT_FALSE(boss->IsOfType("Creature")) << "a flattened instance has no chain";
}

TEST_F(DataDatabase, VersionsAndNames) {
  m_root.Write("Data/V3507.tdb", EmptyDatabase({}, 3507));
  m_root.Write("Data/V3508.tdb", EmptyDatabase({}, 3508));
  m_root.Write("Data/V0.tdb", EmptyDatabase({}, 0));
  m_root.Write("Data/Caps.TDB", EmptyDatabase({}));
  struct Case {
    const char* name;
    bool opens;
    int kind;
  };
  // Kind 1 is a name without a database extension, 2 a file that is not there and 3 a version that
  // is not accepted. The extension may be in capitals. "Data/V0.tmd" does not exist either but
  // gives 1 and not 2, so the name is checked before the file is looked for.
  const Case cases[] = {
      {"Data/V3507.tdb", true, 0}, {"Data/V3508.tdb", false, 3},   {"Data/V0.tdb", false, 3},
      {"Data/Caps.TDB", true, 0},  {"Data/NoDot", false, 1},       {"NoDot", false, 1},
      {"Data/V0.tmd", false, 1},   {"Data/Missing.tdb", false, 2}, {"", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_lastBrindleErrorType = -1;
    dbDatabase database;
    EXPECT_EQ(database.Open(c.name, false), c.opens);
    EXPECT_EQ(g_lastBrindleErrorType, c.kind);
    EXPECT_EQ(database.GetNumObjects(), 0);
    EXPECT_EQ(pkDirectory::Instance().Get(), "/");
  }
}

TEST_F(DataDatabase, AMissingDictionaryFailsTheOpenWithItsKind) {
  // Creature.tmd comes first and loads, then Gone.tmd fails the open. A missing dictionary has
  // kind 5, apart from the 2 of a missing database.
  m_root.Write("Data/Lost.tdb", EmptyDatabase({"Creature.tmd", "Gone.tmd"}));
  dbDatabase database;
  EXPECT_FALSE(database.Open("Data/Lost.tdb", false));
  EXPECT_EQ(g_lastBrindleErrorType, 5);
  EXPECT_EQ(database.GetIncludedDictionaries().size(), 1u) << "what was included keeps its reference";
}

TEST_F(DataDatabase, SecondOpenAddsAndIteratesInIdOrder) {
  ts::DataWriter w(false);
  w.Version(3507).Includes({"Creature.tmd"});
  // The FileDictionary names the fields that the file stores for a type. Only Name is listed here,
  // so an instance has a single value line.
  w.Begin("FileDictionary").Begin("Thing").Line().String("Name").NewLine();
  w.End().End();
  w.Begin("Instances");
  // Id 7 occurs twice and 0 is an ordinary id. The three objects already loaded plus the new ids 0
  // and 7 make 5, and iteration must sort them by id, not by their order in the file.
  const std::pair<int, const char*> instances[] = {{7, "first"}, {0, "zero"}, {7, "second"}};
  for (const auto& [id, name] : instances) {
    w.Instance("Thing", static_cast<std::uint16_t>(id));
    w.Value().String(name).NewLine();
    w.End();
  }
  w.End();
  m_root.Write("Data/More.tdb", w.Bytes());

  dbDatabase database;
  ASSERT_TRUE(database.Open("Data/Creature.tdb", false));
  ASSERT_TRUE(database.Open("Data/More.tdb", false));
  EXPECT_EQ(database.GetNumObjects(), 5);
  EXPECT_EQ(database.GetObject(7)->GetData("Name")->GetDataString(), "second") << "the later instance wins";
  std::vector<int> ids;
  for (dbObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject()) {
    ids.push_back(object->GetId());
  }
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 7}));
}

TEST_F(DataDatabase, AFieldTheTypeLacksIsSkippedInText) {
  ts::DataWriter w(false);
  w.Version(3507).Includes({"Base.tmd"});
  w.Begin("FileDictionary").Begin("Thing");
  w.Line().String("Retired").NewLine();
  w.Line().String("Name").NewLine();
  w.End().End();
  w.Begin("Instances").Instance("Thing", 4);
  // Belongs to "Retired", which Thing does not have. The text reader can pass over the whole line,
  // however many values it holds, and must then go on with Name at the next one.
  w.Value().Int(1).Int(2).Int(3).NewLine();
  w.Value().String("kept").NewLine();
  w.End().End();
  m_root.Write("Data/Old.tdb", w.Bytes());
  dbDatabase database;
  ASSERT_TRUE(database.Open("Data/Old.tdb", false));
  EXPECT_EQ(database.GetObject(4)->GetData("Name")->GetDataString(), "kept");
}

TEST_F(DataDatabase, AHandWrittenObjectIdReadsWhateverBlanksFollowItsLabel) {
  // Files written by hand put one space or a tab after "ObjectId:" rather than the writer's padding; the id and
  // the values after it must survive every form.
  ts::DataWriter w(false);
  w.Version(3507).Includes({"Base.tmd"});
  w.Begin("FileDictionary").Begin("Thing").Line().String("Name").NewLine();
  w.End().End();
  w.Begin("Instances");
  // The ids have one and two digits. A reader that lost a character after the label would miss the
  // 4 or take the 12 for 2.
  w.Instance("Thing", 4).Value().String("four").NewLine();
  w.End();
  w.Instance("Thing", 12).Value().String("twelve").NewLine();
  w.End().End();
  const std::string written = w.Bytes();
  for (const char* gap : {" ", "\t", " \t", "  ", "                "}) {
    SCOPED_TRACE(::testing::Message() << "gap \"" << gap << "\"");
    std::string text;
    // Rebuilds the file with another gap after each label. The loop has no step of its own: "at"
    // moves to the value behind the label, and when no label is left the rest is copied and the
    // loop ends.
    for (std::size_t at = 0; at < written.size();) {
      const std::size_t label = written.find("ObjectId:", at);
      if (label == std::string::npos) {
        text += written.substr(at);
        break;
      }
      // "ObjectId:" has nine characters, so this is the first position behind the colon. The
      // blanks from here on are skipped and not copied.
      std::size_t value = label + 9;
      while (written[value] == ' ' || written[value] == '\t') ++value;
      // Copies up to and including the colon and puts the new gap in place of the old blanks, so
      // "ObjectId:   4" becomes "ObjectId:" plus the gap, and the 4 follows in the next round.
      text += written.substr(at, label + 9 - at) + gap;
      at = value;
    }
    m_root.Write("Data/Hand.tdb", text);
    dbDatabase database;
    ASSERT_TRUE(database.Open("Data/Hand.tdb", false));
    ASSERT_NE(database.GetObject(4), nullptr);
    ASSERT_NE(database.GetObject(12), nullptr);
    EXPECT_EQ(database.GetObject(4)->GetData("Name")->GetDataString(), "four");
    EXPECT_EQ(database.GetObject(12)->GetData("Name")->GetDataString(), "twelve");
  }
}

namespace {

// A database over Base.tmd whose FileDictionary and Instances blocks the caller writes.
std::string Malformed(bool binary, void (*body)(ts::DataWriter&)) {
  // Header and include are always valid here, so a failure can only come from the blocks that body
  // writes.
  ts::DataWriter w(binary);
  w.Version(3507).Includes({"Base.tmd"});
  body(w);
  return w.Bytes();
}

void ThingEntry(ts::DataWriter& w) {
  // A correct entry for a type that Base.tmd has. Tests use it when the fault is to lie in the
  // Instances block.
  w.Begin("FileDictionary").Begin("Thing").Line().String("Name").NewLine();
  w.End().End();
}

}  // namespace

TEST_F(DataDatabase, MalformedContentFailsWithKind7) {
  struct Case {
    const char* name;
    void (*body)(ts::DataWriter&);
  };
  // The first row names a type that no dictionary has, the second a known type without an entry in
  // this file. In the third, a leading ":" marks a base, which has to be an earlier entry, so
  // Thing cannot name itself. Its Instances block is empty, which leaves the FileDictionary as the
  // only cause.
  const Case cases[] = {
      {"unknown instance type",
       [](ts::DataWriter& w) {
         ThingEntry(w);
         w.Begin("Instances").Instance("Ghost", 1).Default().End().End();
       }},
      {"type missing from the FileDictionary",
       [](ts::DataWriter& w) {
         w.Begin("FileDictionary").End();
         w.Begin("Instances").Instance("Thing", 1).Default().End().End();
       }},
      {"base that is no earlier entry",
       [](ts::DataWriter& w) {
         w.Begin("FileDictionary").Begin("Thing").Line().String(":Thing").NewLine();
         w.End().End();
         w.Begin("Instances").End();
       }},
  };
  for (bool binary : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (binary ? " (binary)" : " (text)"));
      m_root.Write(binary ? "Data/Bad.bdb" : "Data/Bad.tdb", Malformed(binary, c.body));
      // Without the reset, the kind left by the previous case would satisfy the check even if this
      // Open stored nothing.
      g_lastBrindleErrorType = -1;
      dbDatabase database;
      EXPECT_FALSE(database.Open(binary ? "Data/Bad.bdb" : "Data/Bad.tdb", false));
      EXPECT_EQ(g_lastBrindleErrorType, dbLoadError_Malformed);
      EXPECT_EQ(pkDirectory::Instance().Get(), "/");
    }
  }
}

TEST_F(DataDatabase, ACutFileFailsInBinaryAndStopsInText) {
  auto cut = [](ts::DataWriter& w) {
    ThingEntry(w);
    // Neither the instance nor the Instances block is ended, so the file stops right after the
    // instance's head.
    w.Begin("Instances").Instance("Thing", 1);
  };
  m_root.Write("Data/Cut.bdb", Malformed(true, cut));
  m_root.Write("Data/Cut.tdb", Malformed(false, cut));
  dbDatabase database;
  // In binary the missing data comes back as a failed Open with its kind. The same cut in text
  // ends the program, so that call has to run in a child process.
  EXPECT_FALSE(database.Open("Data/Cut.bdb", false));
  EXPECT_EQ(g_lastBrindleErrorType, dbLoadError_Malformed);
  // A text block without its closing brace is the serialiser's fatal error.
  EXPECT_EXIT(database.Open("Data/Cut.tdb", false), ::testing::ExitedWithCode(1),
              "Bad data in .*Cut.tdb at offset [0-9]+: block not closed by \"}\"");
}

TEST_F(DataDatabase, IncludeNamesEndAtTheirZeroByte) {
  // Aliases of one dictionary behind a 0 byte are that dictionary, once.
  m_root.Write("Data/Aliases.tdb", EmptyDatabase({std::string("Base.tmd\0/a", 11), std::string("Base.tmd\0/b", 11),
                                                  std::string("BASE.tmd\0", 9)}));
  dbDatabase database;
  // The lengths 11, 11 and 9 keep the zero byte inside the strings, twice with a tail behind it.
  // Cut at that byte, the names are Base.tmd twice and BASE.tmd, so the last one also shows that
  // case does not matter.
  ASSERT_TRUE(database.Open("Data/Aliases.tdb", false));
  EXPECT_EQ(dbDictionaryManager::GetDictionaries().size(), 1u);
  dbDictionary* base = dbDictionaryManager::GetDictionary("Base");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetReferenceCount(), 1) << "the database holds it once";
}

TEST_F(DataDatabase, AnEmptyInstancesBlockOpens) {
  m_root.Write("Data/Empty.tdb", Malformed(false, [](ts::DataWriter& w) {
                 ThingEntry(w);
                 w.Begin("Instances").End();
               }));
  dbDatabase database;
  EXPECT_TRUE(database.Open("Data/Empty.tdb", false));
  EXPECT_EQ(database.GetNumObjects(), 0);
  // An empty database gives null at once, so a loop over its objects does not run.
  EXPECT_EQ(database.GetFirstObject(), nullptr);
}

TEST_F(DataDatabase, RemovingObjectsAndNarrowingDictionaries) {
  m_root.Write("Data/Other.tmd", [] {
    ts::DataWriter w(false);
    // Dictionaries accept other versions than databases: 3523 loads here, while a database with
    // 3508 is refused.
    w.Version(3523).Includes({});
    w.Begin("Dictionary").Begin("Spare").End().End();
    return w.Bytes();
  }());
  // Brings no objects, only a second dictionary. Creature is included again but still counts once.
  m_root.Write("Data/Two.tdb", EmptyDatabase({"Creature.tmd", "Other.tmd"}));
  dbDatabase database;
  ASSERT_TRUE(database.Open("Data/Creature.tdb", false));
  ASSERT_TRUE(database.Open("Data/Two.tdb", false));
  EXPECT_EQ(database.GetIncludedDictionaries().size(), 2u);

  dbObject* boss = database.GetObject(2);
  database.RemoveObject(boss, true);
  EXPECT_EQ(database.GetObject(2), nullptr);
  // No object uses a type from Other, so the database gives it up. Creature stays, because objects
  // 1 and 3 are still there.
  database.ReleaseUnusedDictionaries();
  ASSERT_EQ(database.GetIncludedDictionaries().size(), 1u);
  EXPECT_EQ((*database.GetIncludedDictionaries().begin())->GetName(), "Creature");
  // Giving up the reference and unloading are separate steps. The flush removes dictionaries that
  // nothing refers to, and Base survives although the database does not list it itself.
  dbDictionaryManager::FlushUnusedDictionaries(false);
  EXPECT_EQ(dbDictionaryManager::GetDictionary("Other"), nullptr);
  EXPECT_NE(dbDictionaryManager::GetDictionary("Base"), nullptr) << "still included by Creature";

  database.RemoveAllObjects(true);
  EXPECT_EQ(database.GetNumObjects(), 0);
}

TEST_F(DataDatabase, AFieldTheTypeLacksIsFatalInBinary) {
  ts::DataWriter w(true);
  w.Version(3507).Includes({"Base.tmd"});
  w.Begin("FileDictionary").Begin("Thing");
  w.Line().String("Retired").NewLine();
  w.End().End();
  w.Begin("Instances").Instance("Thing", 4);
  // Binary values have no line end to skip to, and without the field its type and length are
  // unknown. The reader cannot find the next value and has to stop, where text would go on.
  w.Value().Int(1).NewLine();
  w.End().End();
  m_root.Write("Data/Old.bdb", w.Bytes());
  dbDatabase database;
  EXPECT_EXIT(database.Open("Data/Old.bdb", false), ::testing::ExitedWithCode(1),
              "Bad data in .*Old.bdb at offset [0-9]+: field the type does not have");
}

TEST(DataSampleDisc, TheSampleDatabaseLoads) {
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  if (source == nullptr) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
  tsTempDataRoot root;
  for (const char* name : {"Database/Sample.tmd", "Database/Sample.tdb"}) {
    // Both files are copied byte for byte into the temporary root, since Open looks for its names
    // there. Binary mode keeps line ends from being changed.
    std::ifstream in(std::string(source) + "/data/" + name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    root.Write(name, content.str());
  }
  dbDictionaryManager::Startup(true);
  {
    // The inner scope destroys the database, and with it the dictionary references, before
    // Shutdown is called.
    dbDatabase database;
    ASSERT_TRUE(database.Open("Database/Sample.tdb", true));
    EXPECT_EQ(database.GetNumObjects(), 5);
    dbObject* medrix = database.GetObject(3);
    ASSERT_NE(medrix, nullptr);
    EXPECT_EQ(medrix->GetData("NameKey")->GetDataString(), "KEY_HERO_MEDRIX");
    EXPECT_EQ(medrix->GetData("Weapon")->GetDataLink(), database.GetObject(101));
    // 3 is bit 0 plus bit 1, the first two names of the flag's hint.
    EXPECT_EQ(medrix->GetData("Forms")->GetDataFlag(), 3u);
    EXPECT_EQ(database.GetObject(1)->GetData("Ammo")->GetDataCountN(), 2);
    // Enum values are positions in the hint's names counted from 0, so 1 is the second name.
    EXPECT_EQ(database.GetObject(100)->GetData("Fire")->GetDataEnum(), 1);
  }
  dbDictionaryManager::Shutdown();
}
