// The game's fixed tuning for its characters, Gizmites and their teams, its nine episodes, its difficulty
// levels and a few global values, read once from "MetaGame.tdb" and read only afterwards.
#pragma once
#include "game/flow/metagame/GM_MetaGameDifficultyData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteTeamStaticData.h"
#include "game/flow/metagame/GM_MetaGameGlobalData.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"

#include <array>
#include <cstdint>

class dbDatabase;
class gmMetaGameEpisodeStaticData;
class gmMetaGameGizmiteStaticData;

class gmMetaGameStaticData {
 public:
  static constexpr int c_teamCount = 6;
  static constexpr int c_heliantCount = 3;
  static constexpr int c_gizmiteCount = 48;
  static constexpr int c_episodeCount = 9;
  static constexpr int c_difficultyCount = 4;
  static constexpr const char* c_fileName = "MetaGame.tdb";

  gmMetaGameStaticData();
  ~gmMetaGameStaticData();
  gmMetaGameStaticData(const gmMetaGameStaticData&) = delete;
  gmMetaGameStaticData& operator=(const gmMetaGameStaticData&) = delete;

  // Reads "MetaGame.tdb" (the program stops when it cannot be read). Each object fills the record its
  // index names; an object without an index, or with one outside its table, is skipped.
  void BuildData();
  // The same over a database already open.
  void ReadDatabase(dbDatabase& database);

  // The records; null for an index outside its table.
  const gmMetaGameGlobalData* GetGlobalData() const { return &m_globalData; }
  const gmMetaGameDifficultyData* GetDifficultyData(int difficulty) const;
  const gmMetaGameEpisodeStaticData* GetEpisodeStaticData(int episode) const;
  const gmMetaGameGizmiteTeamStaticData* GetGizmiteTeamStaticData(int team) const;
  const gmMetaGameHeliantStaticData* GetHeliantStaticData(unsigned short heliant) const;
  // Null for 0; else the record of the highest bit set.
  const gmMetaGameGizmiteStaticData* GetGizmiteStaticData(std::uint64_t id) const;
  // "GizmiteCount" summed over the nine episodes.
  int GetTotalNumberOfGizmitesPlaced() const;

 private:
  std::array<gmMetaGameGizmiteTeamStaticData, c_teamCount> m_teams;
  std::array<gmMetaGameHeliantStaticData, c_heliantCount> m_heliants;
  gmMetaGameGizmiteStaticData* m_gizmites;
  gmMetaGameEpisodeStaticData* m_episodes;
  std::array<gmMetaGameDifficultyData, c_difficultyCount> m_difficulties;
  gmMetaGameGlobalData m_globalData;
};
