/*
 * Checks how type dictionaries are loaded, shared and freed through dbDictionaryManager. A test
 * writes small dictionary or database files into a temporary data root, loads them by path, then
 * looks at the registered dictionaries, their reference counts and the parents of their types. The
 * manager and the last error kind are global state, so the fixture resets both around a test.
 * References come from callers, databases, including dictionaries and types whose base lives
 * elsewhere, and much of the checking is that each is given back.
 */
#include "files/data/DB_Dictionary.h"

#include "files/PK_Directory.h"
#include "files/data/DB_Data.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryInfo.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Hint.h"
#include "files/data/DB_Object.h"
#include "platform/iop/IOP_FileIO.h"
#include "tests/support/TS_DataFixture.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

// The manager is static, so dictionaries left by one test would be found by name in the next.
// SetUp starts it with normal flushing on; TearDown empties it and starts it again, so code that
// runs later finds it started.
class DataDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    // Tests compare this global with exact kinds, so a value left by an earlier test would give a
    // wrong result.
    g_lastBrindleErrorType = 0;
  }
  void TearDown() override {
    dbDictionaryManager::Shutdown();
    dbDictionaryManager::Startup(true);
  }

  // A dictionary of one type with one integer field, including the names given.
  static std::string Small(const std::string& type, std::initializer_list<std::string> includes,
                           const std::string& base = "", std::uint32_t version = 3523) {
    // The false asks for the text form, so the bytes belong in a .tmd file; true gives the binary
    // form used for .bmd.
    ts::DataWriter w(false);
    w.Version(version).Includes(includes);
    w.Begin("Dictionary").Begin(type);
    // The base goes on a line of its own after a colon: base "Root" becomes ":Root". With no base
    // the line is left out and the type has no parent.
    if (!base.empty()) w.Line().Word(":" + base).NewLine();
    w.Field("Integer", "Value").Int(1);
    w.Hint("");
    w.End().End();
    return w.Bytes();
  }

  // As a member it is built before SetUp and destroyed after TearDown, so the files outlive the
  // dictionaries read from them.
  tsTempDataRoot m_root;
};

// Follows one include and a chain of bases that crosses two dictionaries: Boss, then Creature in
// the same file, then Thing in Base.
TEST_F(DataDictionary, LoadsTypesWithBasesFromIncludes) {
  m_root.Write("Data/Base.tmd", ts::BaseDictionary(false));
  m_root.Write("Data/Creature.tmd", ts::CreatureDictionary(false));
  dbDictionary* creature = dbDictionaryManager::LoadDictionary("Data/Creature.tmd");
  ASSERT_NE(creature, nullptr);
  EXPECT_EQ(creature->GetName(), "Creature");
  EXPECT_FALSE(creature->IsBinary());
  EXPECT_EQ(creature->GetReferenceCount(), 1);
  EXPECT_EQ(creature->GetNumObjects(), 2);
  // Loading steps into the file's own directory, here /Data/, so that includes are found beside
  // it. That step must be undone by the end, or later relative paths would start from the wrong
  // place.
  EXPECT_EQ(pkDirectory::Instance().Get(), "/") << "the directory stack is back";
  EXPECT_EQ(creature->GetDirectory(), "/Data/");

  // The lookup ignores case, extension and directory, so "base.TMD" finds Data/Base.tmd. It adds
  // no reference, which is why the count below is still 1.
  dbDictionary* base = dbDictionaryManager::GetDictionary("base.TMD");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetReferenceCount(), 1) << "held by the including dictionary";

  dbObject* boss = dbDictionaryManager::GetObject("Boss");
  ASSERT_NE(boss, nullptr);
  EXPECT_TRUE(boss->IsOfType("Thing"));
  EXPECT_EQ(boss->GetParent(), creature->GetObject("Creature"));
  EXPECT_EQ(boss->GetParent()->GetParent(), base->GetObject("Thing"));
  EXPECT_EQ(boss->GetData("Health")->GetDataLong(), 100);
  EXPECT_EQ(boss->GetData("Size")->GetDataEnum(), 1);
  // Flags are a bit mask: 5 is 1 + 4, the names at positions 0 and 2.
  EXPECT_EQ(boss->GetData("Abilities")->GetDataFlag(), 5u);
  EXPECT_EQ(boss->GetData("Name")->GetDataString(), "thing");
  const dbHint* hint = boss->GetData("Speed")->GetDictionaryInfo()->FindHint();
  EXPECT_TRUE(hint->m_range);
  EXPECT_TRUE(boss->GetData("Speed")->GetDictionaryInfo()->m_flag);

  // Types in name order.
  EXPECT_EQ(creature->GetFirstObject()->GetTypeName(), "Boss");
  // GetNextObject goes on from where GetFirstObject set the dictionary's own cursor, so two walks
  // over one dictionary can't be interleaved.
  EXPECT_EQ(creature->GetNextObject()->GetTypeName(), "Creature");
  EXPECT_EQ(creature->GetNextObject(), nullptr);
}

// With Base present in both forms, the include finds its file whichever of the two extensions it
// names.
TEST_F(DataDictionary, BinaryFormHoldsTheSameTypes) {
  m_root.Write("Base.bmd", ts::BaseDictionary(true));
  m_root.Write("Base.tmd", ts::BaseDictionary(false));
  m_root.Write("Creature.bmd", ts::CreatureDictionary(true));
  dbDictionary* creature = dbDictionaryManager::LoadDictionary("Creature.bmd");
  ASSERT_NE(creature, nullptr);
  EXPECT_TRUE(creature->IsBinary());
  dbObject* type = creature->GetObject("Creature");
  ASSERT_NE(type, nullptr);
  // The count covers the type's own elements and not those reached through its base.
  EXPECT_EQ(type->GetNumDataElements(), 17);
  EXPECT_EQ(type->GetData("Size")->GetDataEnum(), 1);
  EXPECT_EQ(type->GetData("Abilities")->GetDataFlag(), 5u);
  EXPECT_EQ(type->GetData("Patrol")->GetDataType(), dbDataType_Spline);
  EXPECT_EQ(type->GetData("Name")->GetDataString(), "thing");
}

// The key of a dictionary is its file name without directory, extension or case, so
// Data/Creature.tmd and Other/creature.BMD are one entry. The second load just adds a reference to
// the first dictionary; its own file holds no valid data and would fail if it were opened.
TEST_F(DataDictionary, OneDictionaryPerBareName) {
  m_root.Write("Data/Creature.tmd", Small("Creature", {}));
  m_root.Write("Other/creature.BMD", "not even read");
  dbDictionary* first = dbDictionaryManager::LoadDictionary("Data/Creature.tmd");
  dbDictionary* second = dbDictionaryManager::LoadDictionary("Other/creature.BMD");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->GetReferenceCount(), 2);
  EXPECT_EQ(dbDictionaryManager::GetDictionaries().size(), 1u);
}

// Pins the error kind of each way a load can fail, first on a bare dbDictionary and then through
// the manager, and checks that the directory stack is restored after failures too.
TEST_F(DataDictionary, ErrorKinds) {
  m_root.Write("Newest.tmd", Small("A", {}, "", 3523));
  // 3523 is the highest version accepted, so 3524 is the nearest one refused. Version 0 is refused
  // with the same kind.
  m_root.Write("TooNew.tmd", Small("B", {}, "", 3524));
  m_root.Write("Zero.tmd", Small("C", {}, "", 0));
  struct Case {
    const char* path;
    bool loads;
    int kind;
  };
  // Newest.txt does not exist, yet gives 4 and not the 5 of a missing file: the extension is
  // checked before the file is opened. In "Dir.tmd/Newest" the dot belongs to the directory, so
  // the name counts as having no extension.
  const Case cases[] = {
      {"Newest.tmd", true, 0},  {"TooNew.tmd", false, 6}, {"Zero.tmd", false, 6},       {"Missing.tmd", false, 5},
      {"Newest.txt", false, 4}, {"Newest", false, 4},     {"Dir.tmd/Newest", false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    g_lastBrindleErrorType = 0;
    // Read on a local dictionary goes around the manager, so nothing is registered and the
    // manager's load below still has to read the file.
    dbDictionary dictionary;
    EXPECT_EQ(dictionary.Read(c.path), c.loads);
    EXPECT_EQ(g_lastBrindleErrorType, c.kind);
    EXPECT_EQ(pkDirectory::Instance().Get(), "/");
    // The manager ends the same way.
    g_lastBrindleErrorType = 0;
    dbDictionary* loaded = dbDictionaryManager::LoadDictionary(c.path);
    EXPECT_EQ(loaded != nullptr, c.loads);
    if (c.loads) {
      dbDictionaryManager::ReleaseDictionary(loaded);
    } else {
      EXPECT_EQ(g_lastBrindleErrorType, c.kind);
    }
    EXPECT_EQ(pkDirectory::Instance().Get(), "/");
  }
  dbDictionaryManager::FlushUnusedDictionaries(true);
  EXPECT_TRUE(dbDictionaryManager::GetDictionaries().empty());
}

using DataDictionaryDeathTest = DataDictionary;

// From the root, Newest.txt merely returns null with kind 4; with ".." in front, the process exits
// before that check. EXPECT_EXIT runs the load in a child process, so this one carries on with its
// manager and directory stack unchanged.
TEST_F(DataDictionaryDeathTest, ANameClimbingAboveTheRootIsFatalWhateverItsExtension) {
  // As the file would be looked for there: the directory step comes before the extension's check.
  EXPECT_EXIT(dbDictionaryManager::LoadDictionary("../Newest.txt"), ::testing::ExitedWithCode(1),
              "Generic fatal error");
}

// Runs the same steps with normal flushing on and off. The database holds A and A holds B, so
// closing the database takes A to 0, and deleting A takes B to 0. With the switch on, one flush
// has to remove both, although B only becomes unused while that flush is running.
TEST_F(DataDictionary, FlushFollowsReferencesAndTheSwitch) {
  m_root.Write("A.tmd", Small("A", {"B.tmd"}));
  m_root.Write("B.tmd", Small("B", {}));
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    dbDictionaryManager::Startup(enabled);
    {
      // The inner block ends the database's life before the sizes are checked.
      dbDatabase database;
      m_root.Write("Db.tdb", [] {
        ts::DataWriter w(false);
        w.Version(3507).Includes({"A.tmd"});
        w.Begin("FileDictionary").End();
        w.Begin("Instances").End();
        return w.Bytes();
      }());
      ASSERT_TRUE(database.Open("Db.tdb", false));
      dbDictionary* a = dbDictionaryManager::GetDictionary("A");
      ASSERT_NE(a, nullptr);
      // GetDictionary takes no reference, so the 1 is the database's own, and B's 1 below is A's.
      EXPECT_EQ(a->GetReferenceCount(), 1);
      EXPECT_EQ(dbDictionaryManager::GetDictionary("B")->GetReferenceCount(), 1);
    }
    // The database's destructor runs a normal flush.
    EXPECT_EQ(dbDictionaryManager::GetDictionaries().size(), enabled ? 0u : 2u);
    // The forced flush ignores the switch. When flushing was enabled there is nothing left for it
    // to do; otherwise A and B are both still registered here.
    dbDictionaryManager::FlushUnusedDictionaries(true);
    // A forced flush deletes A, and with it B's last reference, in both cases.
    EXPECT_TRUE(dbDictionaryManager::GetDictionaries().empty());
  }
}

TEST_F(DataDictionary, DeletingAnIncluderReleasesItsIncludes) {
  // With the switch off a normal flush can't remove B, so b can still be read after A is gone.
  dbDictionaryManager::Startup(false);
  m_root.Write("A.tmd", Small("A", {"B.tmd"}));
  m_root.Write("B.tmd", Small("B", {}));
  dbDictionary* a = dbDictionaryManager::LoadDictionary("A.tmd");
  dbDictionary* b = dbDictionaryManager::GetDictionary("B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetReferenceCount(), 1);
  // Deleting directly, with the caller's reference still counted, must take A out of the manager's
  // register and give back its hold on B.
  delete a;
  EXPECT_EQ(b->GetReferenceCount(), 0);
  // The pointer a is dangling by now, so it may only be compared with registered pointers, not
  // followed.
  EXPECT_FALSE(dbDictionaryManager::IsLoaded(a));
  EXPECT_TRUE(dbDictionaryManager::IsLoaded(b));
  dbDictionaryManager::Startup(true);
  dbDictionaryManager::FlushUnusedDictionaries(false);
  EXPECT_TRUE(dbDictionaryManager::GetDictionaries().empty());
}

// An include that names a dictionary still being read is skipped, and the including dictionary
// loads without it. Loading A reads B, which reads C, which names A again as "a.TMD"; C is
// finished first, then B, then A. The total of 4 is Self, A, B and C.
TEST_F(DataDictionary, IncludeCyclesAreRefused) {
  m_root.Write("Self.tmd", Small("Self", {"Self.tmd"}));
  m_root.Write("A.tmd", Small("A", {"B.tmd"}));
  m_root.Write("B.tmd", Small("B", {"C.tmd"}, "A"));
  m_root.Write("C.tmd", Small("C", {"a.TMD"}));
  dbDictionary* self = dbDictionaryManager::LoadDictionary("Self.tmd");
  ASSERT_NE(self, nullptr);
  EXPECT_TRUE(self->GetIncludedDictionaries().empty());
  // Had Self kept itself as an include, its count would be 2 and could never fall to 0 by the
  // caller's release.
  EXPECT_EQ(self->GetReferenceCount(), 1);

  dbDictionary* a = dbDictionaryManager::LoadDictionary("A.tmd");
  ASSERT_NE(a, nullptr);
  dbDictionary* c = dbDictionaryManager::GetDictionary("C");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->GetIncludedDictionaries().empty()) << "the include back to A is skipped";
  // B was read before A was registered: its base names nothing loaded.
  EXPECT_EQ(dbDictionaryManager::GetObject("B")->GetParent(), nullptr);
  EXPECT_EQ(dbDictionaryManager::GetDictionaries().size(), 4u);
}

// Counts file reads for the tests that set an observer. It has namespace scope because the
// observer lambdas capture nothing; each test sets it to 0 first.
int g_dictionaryReads = 0;

// The explicit length of 11 is the 8 characters of Self.tmd, the 0 byte and two more. Without it
// the string constructor would stop at the 0 byte and all nine names would be plain "Self.tmd".
// The slash also ends the octal escape.
TEST_F(DataDictionary, ANameIsCutAtItsZeroByteSoAliasesAreTheSameDictionary) {
  // "Self.tmd", then a 0 byte and something else: the file layer opens "Self.tmd", so the cycle check must
  // see that name too. Nine such aliases once made hundreds of thousands of loads.
  std::initializer_list<std::string> aliases = {
      std::string("Self.tmd\0/a", 11), std::string("Self.tmd\0/b", 11), std::string("Self.tmd\0/c", 11),
      std::string("Self.tmd\0/d", 11), std::string("Self.tmd\0/e", 11), std::string("Self.tmd\0/f", 11),
      std::string("Self.tmd\0/g", 11), std::string("Self.tmd\0/h", 11), std::string("Self.tmd\0/i", 11)};
  m_root.Write("Self.tmd", Small("Self", aliases));
  g_dictionaryReads = 0;
  platform::iop::SetFileReadObserver([](int, int) { ++g_dictionaryReads; });
  dbDictionary* self = dbDictionaryManager::LoadDictionary("Self.tmd");
  // Cleared straight after the load, so reads made by later code aren't counted.
  platform::iop::SetFileReadObserver(nullptr);
  ASSERT_NE(self, nullptr);
  EXPECT_TRUE(self->GetIncludedDictionaries().empty()) << "every alias is the dictionary being read";
  // The observer counts reads and not files, and one file may take several reads, hence a limit
  // above 1.
  EXPECT_LE(g_dictionaryReads, 4) << "the file is read once";
  EXPECT_EQ(dbDictionaryManager::GetDictionaries().size(), 1u);
}

// A dictionary that failed to load isn't registered, so another path may try it again, and the
// cycle check only stops names on the current path. The eleven files besides F0 can be visited in
// 11! = 39,916,800 orders, so the limit has to cover the whole load.
TEST_F(DataDictionary, IncludesThatFanOutAreBoundedInAll) {
  // Twelve dictionaries that each include all the others and then fail to load, so that none is ever kept:
  // without a bound on the whole load, every order of them would be read.
  constexpr int kCount = 12;
  std::vector<std::string> names;
  for (int i = 0; i < kCount; ++i) names.push_back("F" + std::to_string(i));
  for (const std::string& name : names) {
    ts::DataWriter w(false);
    w.Version(3523);
    w.Begin("IncludedFiles");
    for (const std::string& other : names) w.Line().String(other + ".tmd").NewLine();
    w.End();
    w.Out().NewLine();
    // The includes come first and are followed before the unexpected block makes the file fail.
    m_root.Write(name + ".tmd", w.Bytes() + "~NotADictionary\n{\n}\n");
  }
  g_dictionaryReads = 0;
  platform::iop::SetFileReadObserver([](int, int) { ++g_dictionaryReads; });
  dbDictionary* first = dbDictionaryManager::LoadDictionary("F0.tmd");
  platform::iop::SetFileReadObserver(nullptr);
  EXPECT_EQ(first, nullptr);
  // Allows four reads for each include the manager may follow in one load.
  EXPECT_LE(g_dictionaryReads, 4 * dbDictionaryManager::c_maxIncludesPerLoad);
  EXPECT_GT(g_dictionaryReads, kCount) << "the includes were followed";
}

// Each D names the next one, eight files further than the depth limit. An include that is too deep
// is skipped and doesn't fail its includer, so D0 still loads. D0 itself counts: with a limit of
// N, D0 to D(N-1) are registered.
TEST_F(DataDictionary, DeepIncludeChainsStop) {
  const int chain = dbDictionaryManager::c_maxIncludeDepth + 8;
  for (int i = 0; i < chain; ++i) {
    std::string name = "D" + std::to_string(i);
    std::string next = "D" + std::to_string(i + 1) + ".tmd";
    m_root.Write(name + ".tmd", Small(name, {next}));
  }
  dbDictionary* first = dbDictionaryManager::LoadDictionary("D0.tmd");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(static_cast<int>(dbDictionaryManager::GetDictionaries().size()), dbDictionaryManager::c_maxIncludeDepth);
}

// User.tmd has no include of Base.tmd; its base name is found among the types of dictionaries
// already loaded, so Base has to be loaded first. Taking that base adds a reference, since Leaf
// would otherwise point to a deleted parent.
TEST_F(DataDictionary, BaseFromAnotherLoadedDictionaryStaysLoaded) {
  m_root.Write("Base.tmd", Small("Root", {}));
  m_root.Write("User.tmd", Small("Leaf", {}, "Root"));
  dbDictionary* base = dbDictionaryManager::LoadDictionary("Base.tmd");
  dbDictionary* user = dbDictionaryManager::LoadDictionary("User.tmd");
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->GetObject("Leaf")->GetParent(), base->GetObject("Root"));
  // One reference is from the caller's load and one from User. After the release below one is
  // left, so the flush passes Base by.
  EXPECT_EQ(base->GetReferenceCount(), 2);
  dbDictionaryManager::ReleaseDictionary(base);
  dbDictionaryManager::FlushUnusedDictionaries(false);
  EXPECT_TRUE(dbDictionaryManager::IsLoaded(base)) << "the user's base keeps it";
}

TEST_F(DataDictionary, UnknownTypeWordsAndLaterDuplicatesAreHandled) {
  ts::DataWriter w(false);
  w.Version(3523).Includes({});
  w.Begin("Dictionary");
  w.Begin("T");
  // A field whose type word isn't known is dropped with the rest of its line, and reading goes on
  // at the next field.
  w.Line().Word("Vector").String("False").String("Skipped").Int(1).Int(2).Int(3).String("").NewLine();
  w.Field("Integer", "Kept").Int(7);
  w.Hint("");
  w.Field("Integer", "Kept").Int(8);
  w.Hint("");
  w.End();
  // While this second T is read, the name T still finds the first one, so ":T" is the earlier type
  // and not a loop.
  w.Begin("T");
  w.Line().Word(":T").NewLine();
  w.Field("Integer", "Other").Int(9);
  w.Hint("");
  w.End();
  w.End();
  m_root.Write("Odd.tmd", w.Bytes());
  dbDictionary* dictionary = dbDictionaryManager::LoadDictionary("Odd.tmd");
  ASSERT_NE(dictionary, nullptr);
  // The name now gives the later T, and the earlier one is reached through its parent.
  dbObject* type = dictionary->GetObject("T");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->GetData("Other")->GetDataLong(), 9);
  ASSERT_NE(type->GetParent(), nullptr) << "the later T takes the earlier one as its base";
  // Kept is inherited from the first T, where the second field of that label, 8, took the place of
  // 7.
  EXPECT_EQ(type->GetData("Kept")->GetDataLong(), 8);
  EXPECT_EQ(type->GetData("Skipped"), nullptr);
}

// Shutdown comes while a database still holds A. The database's list of includes has to be emptied
// with it, or its destructor, which runs at the end of this test, would release deleted
// dictionaries. TearDown then calls Shutdown a second time.
TEST_F(DataDictionary, ShutdownDeletesEverythingOnce) {
  m_root.Write("A.tmd", Small("A", {"B.tmd"}));
  m_root.Write("B.tmd", Small("B", {}));
  m_root.Write("Db.tdb", [] {
    ts::DataWriter w(false);
    w.Version(3507).Includes({"A.tmd"});
    w.Begin("FileDictionary").End();
    w.Begin("Instances").End();
    return w.Bytes();
  }());
  dbDatabase database;
  ASSERT_TRUE(database.Open("Db.tdb", false));
  dbDictionaryManager::Shutdown();
  EXPECT_TRUE(dbDictionaryManager::GetDictionaries().empty());
  EXPECT_TRUE(database.GetIncludedDictionaries().empty());
}

// Deleting a dbObject deletes its parents too, so a half-read type has to let go of its base
// before it is thrown away. Otherwise Thing would vanish from Base, which stays loaded.
TEST_F(DataDictionary, ADamagedTypeLeavesItsBaseAlone) {
  m_root.Write("Base.tmd", ts::BaseDictionary(false));
  ts::DataWriter w(true);
  w.Version(3523).Includes({"Base.tmd"});
  w.Begin("Dictionary").Begin("Broken");
  w.Line().Word(":Thing").NewLine();
  w.Field("Integer", "Cut");
  std::string bytes = w.Bytes();  // ends before the field's value and the blocks' ends
  m_root.Write("Broken.bmd", bytes);
  dbDictionary* base = dbDictionaryManager::LoadDictionary("Base.tmd");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(dbDictionaryManager::LoadDictionary("Broken.bmd"), nullptr);
  EXPECT_EQ(g_lastBrindleErrorType, dbLoadError_Malformed);
  ASSERT_TRUE(dbDictionaryManager::IsLoaded(base));
  EXPECT_EQ(base->GetObject("Thing")->GetData("Name")->GetDataString(), "thing");
  // Broken took holds on Base by its include and its base type; after the failure only the
  // caller's reference may remain.
  EXPECT_EQ(base->GetReferenceCount(), 1);
}

}  // namespace
