/*
 * Keeps the running state of the episode being played and works out which directory its level data
 * comes from. Objectives are registered into a fixed table and closed by slot, with a count of
 * open ones per kind kept in step. The mission status changes through SetMissionStatus, which
 * passes a completion on to the progress data, or through the timer running out in Update.
 * ResetData and ClearData share one mission reset and differ in what they do with the episode and
 * the character.
 */
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"

#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/flow/UT_DirectoryContext.h"
#include "game/flow/UT_GameConfig.h"

namespace gmMetaGameEpisodeDataImpl {

// Completing this episode has the front end play an HQ message.
constexpr int kEpisodeWithHQMessage = 6;
constexpr const char* kLevelDirectoryLabel = "levelDirectory";

qorString ConfiguredLevelDirectory() {
  // The configuration may not be up yet; an empty result, here or for a label it does not know,
  // sends GetEpisodeDirectoryName on to its other sources.
  if (!utGameConfig::IsStarted()) return qorString();
  const int index = utGameConfig::GetIndexForLabel(kLevelDirectoryLabel);
  return index < 0 ? qorString() : utGameConfig::GetString(index);
}

}  // namespace gmMetaGameEpisodeDataImpl

void gmMetaGameEpisodeData::SetEpisode(int episode) {
  if (episode < c_noEpisode || episode >= c_episodeCount) gmMetaGame::FatalIndex("SetEpisode", "episode", episode);
  m_episode = episode;
}

// Completion is recorded against the current episode, so SetEpisode must have run before status 3
// is set. Setting 3 again repeats the record and, in episode 6, the HQ message.
void gmMetaGameEpisodeData::SetMissionStatus(int status) {
  m_missionStatus = status;
  if (status != c_statusCompleted) return;
  gmMetaGame::GetProgressData()->SetEpisodeCompleted(m_episode);
  if (m_episode == gmMetaGameEpisodeDataImpl::kEpisodeWithHQMessage) gmMetaGame::PlayHQCommInFrontEnd();
}

void gmMetaGameEpisodeData::SetMissionTimer(bool running, float seconds) {
  m_missionTimerRunning = running;
  m_missionTimer = seconds;
}

// A slot counts as free by its kind, not by its open flag. A completed objective keeps its kind,
// so its slot is not handed out again before the mission is reset, and the 20 slots cover
// completed and open objectives together.
int gmMetaGameEpisodeData::RegisterObjective(int kind) {
  if (kind < 0 || kind >= c_objectiveKinds) gmMetaGame::FatalIndex("RegisterObjective", "objective kind", kind);
  for (int slot = 0; slot < c_objectiveCount; ++slot) {
    Objective& objective = m_objectives[static_cast<std::size_t>(slot)];
    if (objective.kind != c_noObjectiveKind) continue;
    objective.open = true;
    objective.kind = kind;
    ++m_openObjectives[static_cast<std::size_t>(kind)];
    if (kind == 1) m_hasObjectiveKindOne = true;
    return slot;
  }
  return -1;
}

bool gmMetaGameEpisodeData::SetObjectiveCompleted(int slot) {
  if (slot < 0 || slot >= c_objectiveCount) return false;
  Objective& objective = m_objectives[static_cast<std::size_t>(slot)];
  // Completing the same slot twice stops here, which keeps the open count from being lowered twice
  // for one objective.
  if (!objective.open) return false;
  objective.open = false;
  --m_openObjectives[static_cast<std::size_t>(objective.kind)];
  return true;
}

int gmMetaGameEpisodeData::GetOpenObjectives(int kind) const {
  if (kind < 0 || kind >= c_objectiveKinds) return 0;
  return m_openObjectives[static_cast<std::size_t>(kind)];
}

// The sources are tried in order of precedence: the configured directory, the front end's while it
// runs, then the episode's record. With no episode set or no record for it, the front end's
// directory is the fallback.
qorString gmMetaGameEpisodeData::GetEpisodeDirectoryName() const {
  const qorString configured = gmMetaGameEpisodeDataImpl::ConfiguredLevelDirectory();
  // Each directory comes from data: one that leaves the data root stops the program, naming its key.
  if (!configured.empty()) return utDirectoryContext::ConfineDataDirectory(gmMetaGameEpisodeDataImpl::kLevelDirectoryLabel, configured);
  if (gmMetaGame::IsFrontEndRunning()) return c_preGameDirectory;
  const gmMetaGameEpisodeStaticData* record = gmMetaGame::GetStaticData()->GetEpisodeStaticData(m_episode);
  if (record == nullptr) return c_preGameDirectory;
  if (gmMetaGame::GetProgressData()->GetUseAlternativeEpisodeDirectory(m_episode))
    return utDirectoryContext::ConfineDataDirectory("AlternativeDirectoryName", record->m_alternativeDirectoryName);
  return utDirectoryContext::ConfineDataDirectory("DirectoryName", record->m_directoryName);
}

void gmMetaGameEpisodeData::Update(float dt) {
  if (m_missionTimerRunning) {
    m_missionTimer -= dt;
    // With 0.01 seconds left, a step of 0.03 takes the timer to -0.02 and the mission is lost in
    // that update. Writing the member directly skips nothing, since SetMissionStatus does further
    // work only for a completion.
    if (m_missionTimer <= 0.0f) m_missionStatus = c_statusLost;
  }
  m_heliantData.Update(dt);
}

void gmMetaGameEpisodeData::ResetMission() {
  m_missionTimerRunning = false;
  m_missionTimer = 0.0f;
  m_missionStatus = c_statusNone;
  // The counts and the table must be cleared together: the counts are only ever adjusted by one as
  // slots open and close, so a leftover count would never come right.
  m_openObjectives.fill(0);
  m_objectives.fill(Objective());
  m_hasObjectiveKindOne = false;
  m_gizmitesInLevel = 0;
}

void gmMetaGameEpisodeData::ResetData() {
  ResetMission();
  m_heliantData.ResetData();
}

void gmMetaGameEpisodeData::ClearData() {
  ResetMission();
  m_episode = c_noEpisode;
  m_heliantData.ClearData();
}
