/*
 * Reads the progress a new game starts with from a database object and applies it to the player's
 * progress data. ApplyFromDisc opens the database, Read finds the first object of the right type
 * and Gather copies its three integer lists, which ApplyTo then checks entry by entry. A bad entry
 * is reported and skipped without stopping the rest, and a missing file or object leaves the
 * progress untouched.
 */
#include "game/ui/GM_MetaGameStartingProgress.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"

#include <cstdint>

namespace {

// A label the object does not have gives an empty list, which ApplyTo treats as nothing to do.
std::vector<int> StartingProgressIntegers(const dbObject& object, const char* label) {
  std::vector<int> values;
  if (dbData* data = object.GetData(label)) {
    for (int i = 0; i < data->GetDataCountN(); ++i) values.push_back(static_cast<int>(data->GetDataLongN(i)));
  }
  return values;
}

void StartingProgressSkipped(const char* what, int value) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmMetaGameStartingProgress: %s %d is outside its table: skipped\n", what, value));
}

}  // namespace

void gmMetaGameStartingProgress::Gather(const dbObject& object) {
  m_availableEpisodes = StartingProgressIntegers(object, "AvailableEpisodes");
  m_foundGizmites = StartingProgressIntegers(object, "FoundGizmites");
  m_foundInEpisode = StartingProgressIntegers(object, "FoundInEpisode");
}

// Later objects of the same type are ignored.
bool gmMetaGameStartingProgress::Read(dbDatabase& database) {
  for (dbObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject()) {
    if (!object->IsOfType(c_typeName)) continue;
    Gather(*object);
    return true;
  }
  return false;
}

void gmMetaGameStartingProgress::ApplyTo(gmMetaGameProgressData& progress) const {
  const auto inEpisodes = [](int episode) {
    return episode >= 0 && episode < gmMetaGameProgressData::c_episodeCount;
  };
  for (int episode : m_availableEpisodes) {
    if (inEpisodes(episode)) {
      progress.MakeEpisodeAvailable(episode);
    } else {
      StartingProgressSkipped("episode", episode);
    }
  }
  for (std::size_t i = 0; i < m_foundGizmites.size(); ++i) {
    // Number k is the Gizmite with identifier 1 << (k - 1), as the records are numbered.
    const int number = m_foundGizmites[i];
    // Checked before the shift below, since number 0 would shift by -1, which is undefined.
    if (number < 1 || number > gmMetaGameStaticData::c_gizmiteCount) {
      StartingProgressSkipped("Gizmite", number);
      continue;
    }
    // Number 3 gives 1 << 2, identifier 4. The one is 64 bits wide so that numbers above 32 keep
    // their bit.
    const std::uint64_t id = std::uint64_t{1} << (number - 1);
    progress.UnlockGizmite(id);
    // A Gizmite found at the start is no news to the robot ring.
    progress.RemoveNewlyUnlockedGizmite(id);
    // The two lists run in parallel by index. A Gizmite beyond the end of the episode list gets
    // -1: it is unlocked but counted in no episode, and nothing is reported.
    const int episode = i < m_foundInEpisode.size() ? m_foundInEpisode[i] : -1;
    if (inEpisodes(episode)) {
      progress.IncrementNumberOfGizmitesFound(episode, id);
    } else if (i < m_foundInEpisode.size()) {
      StartingProgressSkipped("episode", episode);
    }
  }
}

void gmMetaGameStartingProgress::ApplyFromDisc(gmMetaGameProgressData& progress) {
  dbDatabase database;
  gmMetaGameStartingProgress starting;
  if (!database.Open(gmMetaGameStaticData::c_fileName, false) || !starting.Read(database)) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmMetaGameStartingProgress: \"%s\" holds no starting progress\n", gmMetaGameStaticData::c_fileName));
    return;
  }
  starting.ApplyTo(progress);
}
