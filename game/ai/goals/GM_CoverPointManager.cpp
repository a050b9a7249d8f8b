/*
 * Loads the episode's cover point groups into one static vector and hands them out by index.
 * Startup works out the path; StartupFromFile then records the file's name and length before
 * Serialise runs, because CheckCount and CheckGood use them to bound counts and to name the bad
 * file. The vector exists from the start of loading until Shutdown, so a missing file still counts
 * as started, with zero groups.
 */
#include "game/ai/goals/GM_CoverPointManager.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"

std::vector<gmCoverPointGroup>* gmCoverPointManager::s_groups = nullptr;
std::string gmCoverPointManager::s_fileName;
int gmCoverPointManager::s_dataBytes = -1;

void gmCoverPointManager::Startup() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  const std::string directory = episode != nullptr ? std::string(episode->GetEpisodeDirectoryName().c_str()) : std::string();
  StartupFromFile(directory + c_fileName);
}

void gmCoverPointManager::StartupFromFile(const std::string& path) {
  // A second start without a Shutdown in between keeps the loaded groups and ignores the new path.
  if (s_groups != nullptr) return;
  s_groups = new std::vector<gmCoverPointGroup>;
  s_fileName = path;
  pkBinaryFileInputStream stream{qorString(path.c_str())};
  if (!stream.Good()) return;
  // Must be set before Serialise, whose count check measures against this length.
  s_dataBytes = stream.Size();
  pkSerialiser serialiser(stream);
  if (serialiser.Good()) Serialise(serialiser);
}

void gmCoverPointManager::Shutdown() {
  delete s_groups;
  s_groups = nullptr;
  s_dataBytes = -1;
}

int gmCoverPointManager::GetGroupCount() {
  return s_groups != nullptr ? static_cast<int>(s_groups->size()) : 0;
}

gmCoverPointGroup* gmCoverPointManager::GetGroup(int index) {
  if (s_groups == nullptr || index < 0 || index >= static_cast<int>(s_groups->size())) return nullptr;
  return &(*s_groups)[static_cast<std::size_t>(index)];
}

void gmCoverPointManager::CheckGood(pkSerialiser& serialiser, const char* what) {
  if (serialiser.Good()) return;
  qorFatalBadData(s_fileName.c_str(), serialiser.Tell(), qorFormatString("%s could not be read", what).c_str());
}

void gmCoverPointManager::CheckCount(pkSerialiser& serialiser, int count, int bytes, const char* what) {
  CheckGood(serialiser, what);
  // The file's length bounds every count; a serialiser over a stream of unknown length is bounded by its own.
  const long size = s_dataBytes >= 0 ? s_dataBytes : serialiser.Size();
  const long left = size - static_cast<long>(serialiser.Tell());
  // The position is already past the count itself. With 100 bytes left and 12 per item, a count of
  // 8 needs 96 and passes, while 9 needs 108 and is fatal. A negative size drops the upper bound
  // but not the test for a negative count.
  if (count < 0 || (size >= 0 && static_cast<long>(count) * bytes > left))
    qorFatalBadData(s_fileName.c_str(), serialiser.Tell(),
                    qorFormatString("%s of %d does not fit the %ld bytes left", what, count, left).c_str());
}

bool gmCoverPointManager::Serialise(pkSerialiser& serialiser) {
  serialiser.BeginBlock("CoverPoints", nullptr);
  int version = 0;
  serialiser.TextLabel("Version\t").Serialise(version);
  serialiser.TextNewLine();
  if (version != c_version) qorFatalErrorMinimal();
  int count = 0;
  serialiser.TextLabel("CoverPointCount\t").Serialise(count);
  serialiser.TextNewLine();
  // Checked before the resize, so a corrupt count is not used to size the vector.
  CheckCount(serialiser, count, c_groupBytes, "the group count");
  if (s_groups == nullptr) s_groups = new std::vector<gmCoverPointGroup>;
  // Clearing first gives a reload fresh groups; pointers obtained earlier from GetGroup do not
  // survive this.
  s_groups->clear();
  s_groups->resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    gmCoverPointGroup& group = (*s_groups)[static_cast<std::size_t>(i)];
    group.SetIndex(i);
    const qorString name = qorFormatString("CoverPoint%d", i);
    serialiser.BeginBlock(name.c_str(), nullptr);
    CheckGood(serialiser, "a group's block");
    group.Serialise(serialiser, version);
    serialiser.EndBlock(name.c_str());
    CheckGood(serialiser, "a group's block");
  }
  serialiser.EndBlock("CoverPoints");
  return true;
}
