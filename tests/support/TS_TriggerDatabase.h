// Trigger-volume databases written into a temporary data root: the dictionary "triggers.tmd" (a
// "TriggerObject" with every field, its shapes numbered Sphere 0, Cylinder 1, Oriented 2; a "PlainTrigger"
// without "ProximityType"; a "BareTrigger" with a position only) and databases of objects given by their
// fields, with the dictionary manager running while the fixture lives. Header-only.
#pragma once
#include "files/PK_Directory.h"
#include "files/data/DB_DictionaryManager.h"
#include "tests/support/TS_DatabaseText.h"
#include "tests/support/TS_TempDataRoot.h"

#include <string>
#include <vector>

namespace ts {

inline constexpr const char* c_triggerDictionary =
    "3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n"
    "\t~TriggerObject\n\t{\n"
    "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
    "\t\tQuaternion \"False\" \"Orientation\" 1 0 0 0 \"\"\n"
    "\t\tPoint \"False\" \"Radii\" 0 0 0 \"\"\n"
    "\t\tEnum \"False\" \"ProximityType\" \"Sphere\" \"[Sphere,Cylinder,Oriented]\"\n"
    "\t}\n"
    "\t~PlainTrigger\n\t{\n"
    "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
    "\t\tPoint \"False\" \"Radii\" 0 0 0 \"\"\n"
    "\t}\n"
    "\t~BareTrigger\n\t{\n"
    "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
    "\t}\n}\n";

class TriggerDatabaseRoot {
 public:
  TriggerDatabaseRoot() {
    root.Write("triggers.tmd", c_triggerDictionary);
    dbDictionaryManager::Startup(true);
  }
  ~TriggerDatabaseRoot() { dbDictionaryManager::Shutdown(); }
  TriggerDatabaseRoot(const TriggerDatabaseRoot&) = delete;
  TriggerDatabaseRoot& operator=(const TriggerDatabaseRoot&) = delete;

  // "NAME.tdb" in `directory` ("" for the root, else ending in "/"), of these objects (values as the text
  // database writes them: "1 2 3" for a vector, the shape's number for "ProximityType").
  void Write(const std::string& directory, const std::string& name, const std::vector<DatabaseObject>& list) const {
    std::string include = "triggers.tmd";
    for (std::size_t i = 0; i < directory.size(); ++i)
      if (directory[i] == '/') include = "../" + include;
    root.Write(directory + name + ".tdb", DatabaseText({include}, list));
  }

  tsTempDataRoot root;
};

}  // namespace ts
