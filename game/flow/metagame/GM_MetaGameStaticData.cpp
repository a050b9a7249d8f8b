#include "game/flow/metagame/GM_MetaGameStaticData.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/UT_Gather.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace gmMetaGameStaticDataImpl {

// The enumerated field that gives an object's index in its table, and its value for none.
constexpr int kNoIndex = -1;

// Allocation from the top of the heap while it lives, also when a fatal error unwinds the open.
struct AllocateHigh {
  AllocateHigh() { qorMemoryManager::SetAllocateHigh(true); }
  ~AllocateHigh() { qorMemoryManager::SetAllocateHigh(false); }
};

bool InTable(int index, int count) {
  return index >= 0 && index < count;
}

}  // namespace gmMetaGameStaticDataImpl

gmMetaGameStaticData::gmMetaGameStaticData()
    : m_gizmites(new gmMetaGameGizmiteStaticData[c_gizmiteCount]),
      m_episodes(new gmMetaGameEpisodeStaticData[c_episodeCount]) {}

gmMetaGameStaticData::~gmMetaGameStaticData() {
  delete[] m_gizmites;
  delete[] m_episodes;
}

void gmMetaGameStaticData::BuildData() {
  // The database lives only while it is read: from the top of the heap, away from what stays. Held so that
  // a fatal error that unwinds the open frees it.
  std::unique_ptr<dbDatabase> database;
  bool opened = false;
  {
    gmMetaGameStaticDataImpl::AllocateHigh high;
    database = std::make_unique<dbDatabase>();
    opened = database->Open(c_fileName, false);
  }
  if (!opened) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmMetaGameStaticData: \"%s\" cannot be read\n", c_fileName));
    database.reset();
    qorFatalErrorMinimal();
  }
  ReadDatabase(*database);
}

void gmMetaGameStaticData::ReadDatabase(dbDatabase& database) {
  using namespace gmMetaGameStaticDataImpl;
  for (dbObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject()) {
    if (object->IsOfType("Heliant")) {
      const int heliant = utGatherEnum(*object, "Heliant", kNoIndex);
      if (InTable(heliant, c_heliantCount)) m_heliants[static_cast<std::size_t>(heliant)].Gather(*object);
    } else if (object->IsOfType("Gizmite")) {
      // Ordinal k describes identifier 1 << (k - 1); 0 is none.
      const int ordinal = utGatherEnum(*object, "Gizmite", kNoIndex);
      if (InTable(ordinal - 1, c_gizmiteCount)) m_gizmites[ordinal - 1].Gather(*object);
    } else if (object->IsOfType("GizmiteTeam")) {
      const int team = utGatherEnum(*object, "Team", kNoIndex);
      if (InTable(team, c_teamCount)) m_teams[static_cast<std::size_t>(team)].Gather(*object);
    } else if (object->IsOfType("Episode")) {
      const int episode = utGatherEnum(*object, "Episode", kNoIndex);
      if (InTable(episode, c_episodeCount)) m_episodes[episode].Gather(*object);
    } else if (object->IsOfType("Difficulty")) {
      const int difficulty = utGatherEnum(*object, "DifficultyLevel", kNoIndex);
      if (InTable(difficulty, c_difficultyCount)) m_difficulties[static_cast<std::size_t>(difficulty)].Gather(*object);
    } else if (object->IsOfType("GlobalData")) {
      m_globalData.Gather(*object);
    }
  }
}

const gmMetaGameDifficultyData* gmMetaGameStaticData::GetDifficultyData(int difficulty) const {
  if (!gmMetaGameStaticDataImpl::InTable(difficulty, c_difficultyCount)) return nullptr;
  return &m_difficulties[static_cast<std::size_t>(difficulty)];
}

const gmMetaGameEpisodeStaticData* gmMetaGameStaticData::GetEpisodeStaticData(int episode) const {
  if (!gmMetaGameStaticDataImpl::InTable(episode, c_episodeCount)) return nullptr;
  return &m_episodes[episode];
}

const gmMetaGameGizmiteTeamStaticData* gmMetaGameStaticData::GetGizmiteTeamStaticData(int team) const {
  if (!gmMetaGameStaticDataImpl::InTable(team, c_teamCount)) return nullptr;
  return &m_teams[static_cast<std::size_t>(team)];
}

const gmMetaGameHeliantStaticData* gmMetaGameStaticData::GetHeliantStaticData(unsigned short heliant) const {
  if (heliant >= c_heliantCount) return nullptr;
  return &m_heliants[heliant];
}

const gmMetaGameGizmiteStaticData* gmMetaGameStaticData::GetGizmiteStaticData(std::uint64_t id) const {
  if (id == 0) return nullptr;
  int index = -1;
  for (; id != 0; id >>= 1) ++index;
  // Bits above 47 name no Gizmite.
  if (index >= c_gizmiteCount) return nullptr;
  return &m_gizmites[index];
}

int gmMetaGameStaticData::GetTotalNumberOfGizmitesPlaced() const {
  // Summed wide: counts the data gives cannot overflow the sum.
  long long total = 0;
  for (int episode = 0; episode < c_episodeCount; ++episode) total += m_episodes[episode].m_gizmiteCount;
  return static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}
