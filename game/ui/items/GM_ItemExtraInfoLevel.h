// The information panel of a level (an episode): its name, a situation report and eight facts (terrain,
// climate, cloned soldiers' activity, enemy presence, companion robots and collectibles found). The report
// and two of the facts change once the episode is completed.
#pragma once
#include "game/ui/items/GM_ItemExtraInfo.h"

#include <string>

class gmItemExtraInfoLevel : public gmItemExtraInfo {
 public:
  static constexpr char Type[] = "GMItemExtraInfoLevel";
  static constexpr int c_lineCount = 9;
  static constexpr int c_episodeCount = 9;
  static constexpr int c_namedEpisodes = 8;

  static const char* const c_TerrainKeys[7];
  static const char* const c_ClimateKeys[5];
  static const char* const c_CloneKeys[6];
  static const char* const c_ConKeys[11];
  static const char* const c_SituKey;
  static const std::string c_SituDescKeysPreBoss[c_episodeCount];
  static const std::string c_SituDescKeysPostBoss[c_episodeCount];
  static const int c_LevelTerrains[c_episodeCount];
  static const int c_LevelClimate[c_episodeCount];
  static const int c_LevelCloneActPreBoss[c_episodeCount];
  static const int c_LevelCloneActPostBoss[c_episodeCount];
  static const int c_LevelConActPreBoss[c_episodeCount];
  static const int c_LevelConActPostBoss[c_episodeCount];

  const char* GetType() const override { return Type; }
  // Fills the panel for an episode 0 to 8 (8 has no name); one outside them stops the program.
  virtual void SetInfoLevel(int episode);
  void Render() override;

  const std::string& GetLine(int line) const { return m_lines[line]; }
  const std::string& GetSituationLabel() const { return m_situationLabel; }
  const std::string& GetSituationDescription() const { return m_situationDescription; }

 private:
  std::string m_lines[c_lineCount];
  std::string m_situationLabel;
  std::string m_situationDescription;
};

using gmItemExtraInfoLevelFactoryMethod = feFactoryMethod<gmItemExtraInfoLevel, feItem>;
