/*
 * Reads and writes the names of the animation files and actors a level needs, in two sets chosen
 * between by whether the current episode is completed. Load opens the file and passes its stream
 * to Serialise, SerialiseFile settles the version, the versioned Serialise picks the current or
 * the old layout, and both layouts end in SerialiseList. The same functions serve reading and
 * writing, branching on serialiser.Input(). Reading appends to static lists, so Clear must come
 * before a Load that is to start afresh.
 */
#include "game/flow/level/GM_AnimLevelData.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Directory.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"

#include <algorithm>
#include <cctype>

namespace gmAnimLevelDataImpl {

constexpr const char* c_configBlock = "AnimConfig";
// The list sets of version 3: 0 for a level not yet completed, 1 for a completed one.
constexpr const char* c_setBlocks[2] = {"Level_Not_Complete", "Level_Complete"};
constexpr const char* c_fileListBlock = "ZipNames";
constexpr const char* c_actorListBlock = "ActorPool";
// Versions 0 to 2: the file names of both sets, then the actor names (version 0 follows each with a number).
constexpr const char* c_oldFileListBlock = "Common";
// Version 2's further lists, read and dropped.
constexpr const char* c_droppedBlocks[4] = {"LevelDonePrototypeList", "LevelDoneActorList", "NarrativePrototypeList",
                                            "NarrativeActorList"};

// The sizes are compared first because this form of std::equal assumes that b is at least as long
// as a. The casts matter because std::tolower is undefined for negative values, which a plain char
// can hold.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A stream without a file name is reported as "<memory>". Since this does not return,
// SerialiseFile can go on after its checks with a version known to be readable.
[[noreturn]] void FailReading(pkSerialiser& serialiser, const char* check) {
  const qorString name = serialiser.FileName();
  qorFatalBadData(name.empty() ? "<memory>" : name.c_str(), serialiser.Tell(), check);
}

}  // namespace gmAnimLevelDataImpl

// Only a marker that the lists are allocated: the char it points to is never read, just the
// pointer compared with null.
char* gmAnimLevelData::s_instance = nullptr;
gmAnimLevelData::NameList* gmAnimLevelData::s_fileNameList = nullptr;
gmAnimLevelData::NameList* gmAnimLevelData::s_actorNameList = nullptr;

void gmAnimLevelData::Startup() {
  if (s_instance != nullptr) return;
  s_instance = new char(0);
  s_fileNameList = new NameList[2];
  s_actorNameList = new NameList[2];
}

void gmAnimLevelData::Shutdown() {
  if (s_instance == nullptr) return;
  // Must run while s_instance is still set, since Clear does nothing once it is null.
  Clear();
  delete[] s_fileNameList;
  delete[] s_actorNameList;
  delete s_instance;
  s_fileNameList = nullptr;
  s_actorNameList = nullptr;
  s_instance = nullptr;
}

void gmAnimLevelData::Clear() {
  if (s_instance == nullptr) return;
  for (int set = 0; set < 2; ++set) {
    s_fileNameList[set].clear();
    s_actorNameList[set].clear();
  }
}

void gmAnimLevelData::Load(const std::string& directory) {
  Startup();
  pkDirectory::Instance().Push(qorString(directory.data(), directory.size()));
  // "read" means that a file was opened, "good" that its contents were parsed. A binary file that
  // opens but does not parse is therefore fatal and does not lead to the text file being tried.
  bool read = false;
  bool good = false;
  {
    pkBinaryFileInputStream binary(qorString(c_fileName) + ".gbin");
    if (binary.Good()) {
      read = true;
      good = Serialise(binary);
    }
  }
  if (!read) {
    pkTextFileInputStream text(qorString(c_fileName) + ".gtxt");
    if (text.Good()) {
      read = true;
      good = Serialise(text);
    }
  }
  pkDirectory::Instance().Pop();
  if (!read) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmAnimLevelData: no \"%sAnimConfig.gbin\" or \"%sAnimConfig.gtxt\"\n", directory.c_str(), directory.c_str()));
    qorFatalErrorMinimal();
  }
  if (!good) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmAnimLevelData: \"%sAnimConfig\" could not be read\n", directory.c_str()));
    qorFatalErrorMinimal();
  }
  std::sort(s_fileNameList[0].begin(), s_fileNameList[0].end());
  std::sort(s_actorNameList[0].begin(), s_actorNameList[0].end());
}

// Asked anew on each call, so the getters switch to the other set as soon as the episode counts as
// completed, without another Load.
int gmAnimLevelData::ApplicableSet() {
  return gmMetaGame::GetProgressData()->IsEpisodeCompleted(gmMetaGame::GetEpisodeData()->GetEpisode()) ? 1 : 0;
}

const gmAnimLevelData::NameList& gmAnimLevelData::GetFileNameList() {
  return FileNames(ApplicableSet());
}

const gmAnimLevelData::NameList& gmAnimLevelData::GetActorNameList() {
  return ActorNames(ApplicableSet());
}

// A linear search, because the order of the lists cannot be relied on here: set 1 is unsorted, and
// set 0 is sorted with letter case significant, which puts "Zed" before "ant".
bool gmAnimLevelData::IsActorNeeded(const std::string& className) {
  const NameList& names = GetActorNameList();
  return std::any_of(names.begin(), names.end(), [&className](const std::string& name) {
    return gmAnimLevelDataImpl::SameIgnoringCase(name, className);
  });
}

gmAnimLevelData::NameList& gmAnimLevelData::FileNames(int set) {
  Startup();
  // Any value other than 1 selects set 0, so the index stays within the two allocated lists.
  return s_fileNameList[set == 1 ? 1 : 0];
}

gmAnimLevelData::NameList& gmAnimLevelData::ActorNames(int set) {
  Startup();
  return s_actorNameList[set == 1 ? 1 : 0];
}

bool gmAnimLevelData::Serialise(pkStream& stream) {
  pkSerialiser serialiser(stream);
  return SerialiseFile(serialiser);
}

bool gmAnimLevelData::SerialiseFile(pkSerialiser& serialiser) {
  using namespace gmAnimLevelDataImpl;
  Startup();
  bool good;
  if (serialiser.Input()) {
    // The block name decides the format: a file that does not begin with "AnimConfig" carries no
    // version number and is read as version 0, straight from its first list.
    if (serialiser.PeekBlockTypeMatch(c_configBlock)) {
      serialiser.BeginBlock(c_configBlock, nullptr);
      unsigned int version = 0;
      serialiser.Serialise(version);
      if (!serialiser.Good()) FailReading(serialiser, "no \"AnimConfig\" version");
      if (version > c_version) FailReading(serialiser, "\"AnimConfig\" version above 3");
      good = Serialise(serialiser, version);
      // Closed only after a complete body, as a failed read can stop anywhere inside the block.
      if (good) serialiser.EndBlock(c_configBlock);
    } else {
      good = Serialise(serialiser, 0);
    }
  } else {
    unsigned int version = c_version;
    serialiser.BeginBlock(c_configBlock, nullptr);
    serialiser.Serialise(version).TextNewLine();
    good = Serialise(serialiser, version);
    serialiser.EndBlock(c_configBlock);
  }
  return good && serialiser.Good();
}

bool gmAnimLevelData::Serialise(pkSerialiser& serialiser, unsigned int version) {
  using namespace gmAnimLevelDataImpl;
  if (version > c_version) return false;
  if (version < c_version) return SerialiseOldVersions(serialiser, version);
  // The order of the blocks is part of the format: the set for the uncompleted level comes first,
  // in both directions.
  for (int set = 0; set < 2; ++set) {
    if (!Serialise(serialiser, c_setBlocks[set], FileNames(set), ActorNames(set))) return false;
  }
  return true;
}

bool gmAnimLevelData::Serialise(pkSerialiser& serialiser, const std::string& blockName, NameList& fileNames,
                                NameList& actorNames) {
  using namespace gmAnimLevelDataImpl;
  serialiser.BeginBlock(blockName.c_str(), nullptr);
  if (!serialiser.Good()) return false;
  if (!SerialiseList(serialiser, c_fileListBlock, &fileNames, false)) return false;
  if (!SerialiseList(serialiser, c_actorListBlock, &actorNames, false)) return false;
  serialiser.EndBlock(blockName.c_str());
  return serialiser.Good();
}

// The old layouts hold a single pair of lists for both states of the level. Reading adds that pair
// to both sets: a file naming "a" and "b" appends "a", "b" to set 0 and to set 1. Writing takes
// set 0 alone, so whatever differs in set 1 is not kept.
bool gmAnimLevelData::SerialiseOldVersions(pkSerialiser& serialiser, unsigned int version) {
  using namespace gmAnimLevelDataImpl;
  if (version >= c_version) return false;
  // Local lists collect the names first, so a read that fails halfway leaves both sets as they
  // were.
  NameList fileNames;
  NameList actorNames;
  if (!serialiser.Input()) {
    fileNames = FileNames(0);
    actorNames = ActorNames(0);
  }
  if (!SerialiseList(serialiser, c_oldFileListBlock, &fileNames, false)) return false;
  if (!SerialiseList(serialiser, c_actorListBlock, &actorNames, version == 0)) return false;
  if (version == 2) {
    // The null list makes SerialiseList step over the words without storing them. When writing, it
    // yields the four blocks with nothing in them.
    for (const char* dropped : c_droppedBlocks) {
      if (!SerialiseList(serialiser, dropped, nullptr, false)) return false;
    }
  }
  if (serialiser.Input()) {
    for (int set = 0; set < 2; ++set) {
      FileNames(set).insert(FileNames(set).end(), fileNames.begin(), fileNames.end());
      ActorNames(set).insert(ActorNames(set).end(), actorNames.begin(), actorNames.end());
    }
  }
  return true;
}

// Reading appends one name per word until the block ends, so names already in the list stay. With
// withNumbers, each name is followed by a number that is read and discarded, or written as 0;
// skipping it would make the next number be taken for a name.
bool gmAnimLevelData::SerialiseList(pkSerialiser& serialiser, const char* blockName, NameList* names,
                                    bool withNumbers) {
  serialiser.BeginBlock(blockName, nullptr);
  if (!serialiser.Good()) return false;
  if (serialiser.Input()) {
    while (!serialiser.BlockEnded()) {
      qorString word;
      serialiser.Word(word);
      if (withNumbers) {
        unsigned int dropped = 0;
        serialiser.Serialise(dropped);
      }
      // Nothing read where a name should be: the end of the file inside the block.
      if (!serialiser.Good() || word.empty()) return false;
      if (names != nullptr) names->emplace_back(word.data(), word.size());
    }
  } else if (names != nullptr) {
    for (const std::string& name : *names) {
      qorString word(name.data(), name.size());
      serialiser.Word(word);
      if (withNumbers) {
        unsigned int zero = 0;
        serialiser.Serialise(zero);
      }
      serialiser.TextNewLine();
    }
  }
  if (!serialiser.Good()) return false;
  serialiser.EndBlock(blockName);
  return serialiser.Good();
}
