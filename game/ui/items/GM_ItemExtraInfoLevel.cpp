/*
 * Builds the texts of an episode's panel from fixed tables and the player's progress, then draws
 * them in two boxes. The tables hold small indices into lists of string keys, with separate tables
 * for before and after completion where the text differs. SetInfoLevel picks the keys, translates
 * them and fills in names and counts. Render uses the stored texts alone, so a change in progress
 * shows only after SetInfoLevel runs again.
 */
#include "game/ui/items/GM_ItemExtraInfoLevel.h"

#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/ui/system/GM_StringTable.h"
#include "game/ui/system/GM_TextFormat.h"

const char* const gmItemExtraInfoLevel::c_TerrainKeys[7] = {
    "KEY_MI_TERRAIN_IS", "KEY_MI_TERRAIN_J", "KEY_MI_TERRAIN_O", "KEY_MI_TERRAIN_MF",
    "KEY_MI_TERRAIN_NA", "KEY_MI_TERRAIN_V", "KEY_MI_TERRAIN_U"};
const char* const gmItemExtraInfoLevel::c_ClimateKeys[5] = {
    "KEY_MI_CLIMATE_P", "KEY_MI_CLIMATE_TR", "KEY_MI_CLIMATE_TE", "KEY_MI_CLIMATE_SA", "KEY_MI_CLIMATE_NA"};
const char* const gmItemExtraInfoLevel::c_CloneKeys[6] = {"KEY_MI_SHADLINGACT_H", "KEY_MI_SHADLINGACT_M",
                                                          "KEY_MI_SHADLINGACT_L", "KEY_MI_SHADLINGACT_U",
                                                          "KEY_MI_SHADLINGACT_S", "KEY_MI_SHADLINGACT_N"};
const char* const gmItemExtraInfoLevel::c_ConKeys[11] = {
    "KEY_MI_UMBRANTPRE_DVX",  "KEY_MI_UMBRANTPRE_SKRD", "KEY_MI_UMBRANTPRE_GLTU", "KEY_MI_UMBRANTPRE_GLTD",
    "KEY_MI_UMBRANTPRE_HLXD", "KEY_MI_UMBRANTPRE_GVMU", "KEY_MI_UMBRANTPRE_NO",   "KEY_MI_UMBRANTPRE_SKRC",
    "KEY_MI_UMBRANTPRE_GVM",  "KEY_MI_UMBRANTPRE_GVMD", "KEY_MI_UMBRANTPRE_DVXI"};
const char* const gmItemExtraInfoLevel::c_SituKey = "KEY_MI_SITUATION";

namespace {

// The episodes' tags in the situation keys; the ninth episode has none.
const char* const kInfoEpisodeTags[gmItemExtraInfoLevel::c_namedEpisodes] = {
    "Amazon_1", "Antarctica", "Amazon_2", "AircraftCarrier", "Greenland", "Spaceship", "EasterIsland", "Ferronis"};

// Joins a prefix and an episode's tag: episode 3 with the first prefix below gives
// KEY_MI_SITUATION_PREBOSS_AircraftCarrier. The tag table has eight entries, so episode 8 must be
// caught before the lookup. Negative numbers are not tested; the callers here pass 0 to 8.
std::string InfoSituationKey(const char* prefix, int episode) {
  if (episode >= gmItemExtraInfoLevel::c_namedEpisodes) return "KEY_NULL";
  return std::string(prefix) + kInfoEpisodeTags[episode];
}

// The home world, whose report before completion carries the companion robots found everywhere.
constexpr int kInfoHomeWorldEpisode = 7;

}  // namespace

// These strings are built during static initialisation, so static initialisers in other source
// files can't rely on them being ready.
const std::string gmItemExtraInfoLevel::c_SituDescKeysPreBoss[c_episodeCount] = {
    InfoSituationKey("KEY_MI_SITUATION_PREBOSS_", 0), InfoSituationKey("KEY_MI_SITUATION_PREBOSS_", 1),
    InfoSituationKey("KEY_MI_SITUATION_PREBOSS_", 2), InfoSituationKey("KEY_MI_SITUATION_PREBOSS_", 3),
    InfoSituationKey("KEY_MI_SITUATION_PREBOSS_", 4), InfoSituationKey("KEY_MI_SITUATION_PREBOSS_", 5),
    InfoSituationKey("KEY_MI_SITUATION_PREBOSS_", 6), InfoSituationKey("KEY_MI_SITUATION_PREBOSS_", 7),
    InfoSituationKey("KEY_MI_SITUATION_PREBOSS_", 8)};
const std::string gmItemExtraInfoLevel::c_SituDescKeysPostBoss[c_episodeCount] = {
    InfoSituationKey("KEY_MI_SITUATION_POSTBOSS_", 0), InfoSituationKey("KEY_MI_SITUATION_POSTBOSS_", 1),
    InfoSituationKey("KEY_MI_SITUATION_POSTBOSS_", 2), InfoSituationKey("KEY_MI_SITUATION_POSTBOSS_", 3),
    InfoSituationKey("KEY_MI_SITUATION_POSTBOSS_", 4), InfoSituationKey("KEY_MI_SITUATION_POSTBOSS_", 5),
    InfoSituationKey("KEY_MI_SITUATION_POSTBOSS_", 6), InfoSituationKey("KEY_MI_SITUATION_POSTBOSS_", 7),
    InfoSituationKey("KEY_MI_SITUATION_POSTBOSS_", 8)};

// Each of these six tables has one entry per episode, and each entry is an index into a key list
// above. Nothing checks the indices at run time, so a new value must stay below the length of its
// list: 7 for terrain, 5 for climate, 6 for c_CloneKeys and 11 for c_ConKeys.
const int gmItemExtraInfoLevel::c_LevelTerrains[c_episodeCount] = {1, 0, 1, 2, 0, 4, 5, 6, 4};
const int gmItemExtraInfoLevel::c_LevelClimate[c_episodeCount] = {1, 0, 1, 2, 3, 4, 1, 2, 4};
const int gmItemExtraInfoLevel::c_LevelCloneActPreBoss[c_episodeCount] = {0, 0, 1, 2, 0, 3, 0, 5, 5};
const int gmItemExtraInfoLevel::c_LevelCloneActPostBoss[c_episodeCount] = {1, 0, 0, 2, 0, 2, 4, 5, 5};
const int gmItemExtraInfoLevel::c_LevelConActPreBoss[c_episodeCount] = {0, 0, 2, 0, 5, 7, 8, 10, 6};
// Episode 4 goes from entry 5, KEY_MI_UMBRANTPRE_GVMU, before completion to entry 6,
// KEY_MI_UMBRANTPRE_NO, after it.
const int gmItemExtraInfoLevel::c_LevelConActPostBoss[c_episodeCount] = {6, 1, 3, 4, 6, 1, 9, 6, 6};

// The completion query has to stay ahead of the table lookups, because it is what keeps an episode
// outside 0 to 8 from indexing past their ends. The progress data must exist when this is called;
// the static data may be absent, and then the name stays empty and the placed counts are zero.
void gmItemExtraInfoLevel::SetInfoLevel(int episode) {
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  // The progress data stops the program for an episode outside its table.
  const bool completed = progress->IsEpisodeCompleted(episode);
  const gmMetaGameStaticData* statics = gmMetaGame::GetStaticData();
  const gmMetaGameEpisodeStaticData* record = statics != nullptr ? statics->GetEpisodeStaticData(episode) : nullptr;
  std::string name;
  // The name key is also the stem of the description key, which adds _DESC to it.
  if (episode < c_namedEpisodes && record != nullptr) name = std::string("KEY_EP_") + record->GetNameKey().c_str();
  SetInfoNonGizmite(name, name + "_DESC", name, Icon_Level, false);

  m_lines[0] = "KEY_MI_TERRAIN";
  m_lines[1] = "KEY_MI_CLIMATE";
  m_lines[2] = "KEY_MI_SHADLINGACT";
  m_lines[4] = "KEY_MI_UMBRANTPRE";
  m_lines[6] = "KEY_MI_GIZMITESRES";
  m_lines[7] = "KEY_MI_LORECHIPSFOUND";
  m_lines[3] = gmStringTable::Translate(
      c_CloneKeys[completed ? c_LevelCloneActPostBoss[episode] : c_LevelCloneActPreBoss[episode]]);
  m_lines[5] =
      gmStringTable::Translate(c_ConKeys[completed ? c_LevelConActPostBoss[episode] : c_LevelConActPreBoss[episode]]);
  const std::string descriptionKey = completed ? c_SituDescKeysPostBoss[episode] : c_SituDescKeysPreBoss[episode];

  std::string lineKeys[c_lineCount];
  for (int i = 0; i < c_lineCount; ++i) {
    // The key is saved before the text overwrites it, because the formatting below takes both.
    lineKeys[i] = m_lines[i];
    m_lines[i] = gmStringTable::Translate(m_lines[i]);
  }
  m_situationLabel = gmStringTable::Translate(c_SituKey);
  m_situationDescription = gmStringTable::Translate(descriptionKey);

  // Only this report takes a number, the total over all episodes, so the others are left as
  // translated.
  if (episode == kInfoHomeWorldEpisode && !completed) {
    m_situationDescription =
        gmTextFormat::Format(descriptionKey, m_situationDescription, {progress->GetTotalNumberOfGizmitesFound()});
  }
  m_lines[0] = gmTextFormat::Format(lineKeys[0], m_lines[0],
                                    {gmStringTable::Translate(c_TerrainKeys[c_LevelTerrains[episode]])});
  m_lines[1] =
      gmTextFormat::Format(lineKeys[1], m_lines[1], {gmStringTable::Translate(c_ClimateKeys[c_LevelClimate[episode]])});
  m_lines[2] = gmTextFormat::Format(lineKeys[2], m_lines[2], {""});
  m_lines[4] = gmTextFormat::Format(lineKeys[4], m_lines[4], {""});
  // The counts of what the episode holds come from its record, and the counts found come from the
  // progress data; each line takes the found count first.
  const int gizmitesPlaced = record != nullptr ? record->m_gizmiteCount : 0;
  const int lorechipsPlaced = record != nullptr ? record->m_lorechipCount : 0;
  m_lines[6] =
      gmTextFormat::Format(lineKeys[6], m_lines[6], {progress->GetNumberOfGizmitesFound(episode), gizmitesPlaced});
  m_lines[7] =
      gmTextFormat::Format(lineKeys[7], m_lines[7], {progress->GetNumberOfLorechipsFound(episode), lorechipsPlaced});
  m_situationLabel = gmTextFormat::Format(c_SituKey, m_situationLabel, {""});
}

void gmItemExtraInfoLevel::Render() {
  if (GetSlideState() == Slide_Hidden) return;
  const float x = -GetSlideOffset();
  const float top = GetPanelTop();
  const float w = GetDisplayWidth();
  RenderTabAndBadge(x, top);
  RenderBox(mlVector2D(x, top - 60.0f), mlVector2D(320.0f, 250.0f), Box_LeftOpen);
  // The boxes split the width at 320, so at a width of 640 both are 320 wide.
  RenderBox(mlVector2D(x + 320.0f, top - 60.0f), mlVector2D(w - 320.0f, 250.0f), Box_Closed);
  RenderTitle(x, top);
  UseBodyStyle(x + 20.0f, top - 70.0f, 290.0f, 250.0f);
  DrawBodyText(m_situationLabel, x + 20.0f, top - 70.0f);
  DrawBodyText(m_situationDescription, x + 20.0f, top - 90.0f);
  UseLineStyle();
  // The drops grow by 23, from 70 to 70 + 7 * 23 = 231. At a width of 640 the fitted width is 300,
  // so a line runs from 330 to at most 630.
  static const float kInfoLevelLineDrops[8] = {70.0f, 93.0f, 116.0f, 139.0f, 162.0f, 185.0f, 208.0f, 231.0f};
  // The facts stay inside their box, 10 pixels from either side.
  for (int i = 0; i < 8; ++i) DrawBodyLineFitted(m_lines[i], x + 330.0f, top - kInfoLevelLineDrops[i], w - 340.0f);
}
