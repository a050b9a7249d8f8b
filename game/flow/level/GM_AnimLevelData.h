// The level's animation data: which animation files a level loads and which actor kinds it uses, one pair
// of lists for a level not yet completed and one for a completed level, read from the level's "AnimConfig".
#pragma once
#include <string>
#include <vector>

class pkSerialiser;
class pkStream;

class gmAnimLevelData {
 public:
  using NameList = std::vector<std::string>;

  static constexpr const char* c_fileName = "AnimConfig";
  static constexpr unsigned int c_version = 3;

  // Unless started: the two pairs of empty lists.
  static void Startup();
  // When started: clears and frees the lists.
  static void Shutdown();
  static bool IsStarted() { return s_instance != nullptr; }

  // Reads D + "AnimConfig.gbin", else D + "AnimConfig.gtxt", with D pushed as the current directory; neither
  // file, a failed read or a version of 4 or more is fatal. Sorts list set 0; list set 1 keeps file order.
  static void Load(const std::string& directory);
  static void Clear();

  // The lists of the level as it stands: set 1 once the current episode is completed, else set 0.
  static const NameList& GetFileNameList();
  static const NameList& GetActorNameList();
  // True when the applicable actor list holds the class name, letter case ignored.
  static bool IsActorNeeded(const std::string& className);

  // One list set directly (0 not completed, 1 completed), for the writer and the tests.
  static NameList& FileNames(int set);
  static NameList& ActorNames(int set);

  // The whole file over a stream, read (the serialiser's own) or written: false on failure.
  static bool Serialise(pkStream& stream);
  // The same through a serialiser: reading takes an "AnimConfig" block with its version, or an old file's
  // body as version 0; writing writes the block with version 3.
  static bool SerialiseFile(pkSerialiser& serialiser);
  static bool Serialise(pkSerialiser& serialiser, unsigned int version);
  static bool Serialise(pkSerialiser& serialiser, const std::string& blockName, NameList& fileNames,
                        NameList& actorNames);
  static bool SerialiseOldVersions(pkSerialiser& serialiser, unsigned int version);

 private:
  static int ApplicableSet();
  // A block of words, one a line: read to the block's end (appending) or written.
  static bool SerialiseList(pkSerialiser& serialiser, const char* blockName, NameList* names, bool withNumbers);

  static char* s_instance;
  static NameList* s_fileNameList;
  static NameList* s_actorNameList;
};
