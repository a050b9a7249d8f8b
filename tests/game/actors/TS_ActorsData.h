// The actors tests' data: the sample disc's creature dictionary and level database read from data/, small
// dictionaries and databases of their own, and a fixture that stands a temporary data root with them and
// loads them through the data-object library.
#pragma once
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Util.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace tsActors {

inline std::string SampleFile(const std::string& name) {
  std::ifstream in(std::string(ROBOTS_DATA_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A dictionary of type objects, each given as its body lines.
inline std::string Dictionary(const std::string& types) {
  return "3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n" + types + "}\n";
}

inline std::string Type(const std::string& name, const std::string& body) {
  return "\t~" + name + "\n\t{\n" + body + "\t}\n";
}

// A database of "creature.tmd" objects: `fileDictionary` lists each type's labels, `instances` the objects.
inline std::string Database(const std::string& fileDictionary, const std::string& instances) {
  return "3507\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n" + fileDictionary +
         "}\n~Instances\n{\n" + instances + "}\n";
}

class DataRoot : public ::testing::Test {
 protected:
  void SetUp() override { dbDictionaryManager::Startup(true); }
  void TearDown() override {
    m_database.reset();
    dbDictionaryManager::Shutdown();
  }
  void LoadDictionary(const std::string& text) {
    m_root.Write("creature.tmd", text);
    ASSERT_NE(dbDictionaryManager::LoadDictionary("creature.tmd"), nullptr);
  }
  dbDatabase& LoadDatabase(const std::string& text) {
    m_root.Write("Levels/Test/creature.tdb", text);
    m_database = std::make_unique<dbDatabase>();
    EXPECT_TRUE(dbUtil::LoadDatabase(m_database.get(), "Levels/Test/creature", true, false));
    return *m_database;
  }
  tsTempDataRoot m_root;
  std::unique_ptr<dbDatabase> m_database;
};

}  // namespace tsActors
