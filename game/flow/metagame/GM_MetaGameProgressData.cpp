/*
 * Records how far the player has come: flags, warp gates and finds per episode, unlocked Gizmites,
 * dead creatures and the pending HQ message. Most episode methods go through EpisodeAt, which
 * stops the program on a bad number, and then test or change one bit of that episode's flags. Dead
 * creatures and the message are held once for the whole record, not per episode, so completing an
 * episode clears both. ClearData defines the starting state and is also what the constructor runs.
 */
#include "game/flow/metagame/GM_MetaGameProgressData.h"

#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"

// Starting from ClearData keeps a new record and a cleared one identical.
gmMetaGameProgressData::gmMetaGameProgressData() {
  ClearData();
}

// Copies field by field because one is left out: m_lastWarpGateUsed keeps this object's own value
// while the episode and gate beside it are taken over. A new member has to be added here by hand,
// or assignment will leave it unchanged.
gmMetaGameProgressData& gmMetaGameProgressData::operator=(const gmMetaGameProgressData& other) {
  if (this == &other) return *this;
  const bool used = m_lastWarpGateUsed;
  m_sidekickAvailable = other.m_sidekickAvailable;
  m_warpGateHQCommIntroAsked = other.m_warpGateHQCommIntroAsked;
  m_heardSidekickIntro = other.m_heardSidekickIntro;
  m_hqCommPlaybackID = other.m_hqCommPlaybackID;
  m_episodes = other.m_episodes;
  m_unlockedGizmites = other.m_unlockedGizmites;
  m_lastWarpGateEpisode = other.m_lastWarpGateEpisode;
  m_lastWarpGate = other.m_lastWarpGate;
  m_lastWarpGateUsed = used;
  m_creaturesDead = other.m_creaturesDead;
  m_lastGizmiteUnlocked = other.m_lastGizmiteUnlocked;
  m_newlyUnlockedGizmites = other.m_newlyUnlockedGizmites;
  m_dataVersion = other.m_dataVersion;
  return *this;
}

// Relies on FatalIndex not returning, since the array is indexed straight after it. The call name
// tells the message which method was given the bad number.
gmMetaGameProgressData::Episode& gmMetaGameProgressData::EpisodeAt(int episode, const char* call) {
  if (episode < 0 || episode >= c_episodeCount) gmMetaGame::FatalIndex(call, "episode", episode);
  return m_episodes[static_cast<std::size_t>(episode)];
}

// The same check for the methods that only read.
const gmMetaGameProgressData::Episode& gmMetaGameProgressData::EpisodeAt(int episode, const char* call) const {
  if (episode < 0 || episode >= c_episodeCount) gmMetaGame::FatalIndex(call, "episode", episode);
  return m_episodes[static_cast<std::size_t>(episode)];
}

int gmMetaGameProgressData::GateIndex(int gate, const char* call) {
  if (gate < 0 || gate >= c_warpGateCount) gmMetaGame::FatalIndex(call, "warp gate", gate);
  return gate;
}

bool gmMetaGameProgressData::IsEpisodeAvailable(int episode) const {
  return (EpisodeAt(episode, "IsEpisodeAvailable").flags & c_flagAvailable) != 0;
}

void gmMetaGameProgressData::MakeEpisodeAvailable(int episode) {
  EpisodeAt(episode, "MakeEpisodeAvailable").flags |= c_flagAvailable;
}

// Clears this one bit, so a completed or returned-to episode keeps those marks while locked.
void gmMetaGameProgressData::LockEpisode(int episode) {
  EpisodeAt(episode, "LockEpisode").flags &= ~c_flagAvailable;
}

bool gmMetaGameProgressData::IsEpisodeCompleted(int episode) const {
  return (EpisodeAt(episode, "IsEpisodeCompleted").flags & c_flagCompleted) != 0;
}

// Completing does not open another episode; that takes a separate MakeEpisodeAvailable.
void gmMetaGameProgressData::SetEpisodeCompleted(int episode) {
  EpisodeAt(episode, "SetEpisodeCompleted").flags |= c_flagCompleted;
  ClearCreaturesDead();
  ClearHQCommPlaybackID();
}

void gmMetaGameProgressData::SetEpisodeReturnedTo(int episode) {
  EpisodeAt(episode, "SetEpisodeReturnedTo").flags |= c_flagReturnedTo;
}

bool gmMetaGameProgressData::IsEpisodeReturnedTo(int episode) const {
  return (EpisodeAt(episode, "IsEpisodeReturnedTo").flags & c_flagReturnedTo) != 0;
}

bool gmMetaGameProgressData::GetUseAlternativeEpisodeDirectory(int episode) const {
  return (EpisodeAt(episode, "GetUseAlternativeEpisodeDirectory").flags & c_flagAlternativeDirectory) != 0;
}

void gmMetaGameProgressData::SetUseAlternativeEpisodeDirectory(int episode, bool use) {
  // Episode 3's other directory is another level: its creatures live again.
  constexpr int kEpisodeWithOtherCreatures = 3;
  // Looked up first, so a bad number stops the program before anything is changed.
  Episode& record = EpisodeAt(episode, "SetUseAlternativeEpisodeDirectory");
  if (use) {
    record.flags |= c_flagAlternativeDirectory;
  } else {
    record.flags &= ~c_flagAlternativeDirectory;
  }
  // Happens for either value of use, even when the flag already had it.
  if (episode == kEpisodeWithOtherCreatures) ClearCreaturesDead();
}

int gmMetaGameProgressData::GetWarpGateState(int episode, int gate) const {
  const Episode& record = EpisodeAt(episode, "GetWarpGateState");
  return record.warpGates[static_cast<std::size_t>(GateIndex(gate, "GetWarpGateState"))];
}

// Stores whatever state is given, including c_warpGateNone, which UnlockWarpGate would later
// refuse.
void gmMetaGameProgressData::SetWarpGateState(int episode, int gate, int state) {
  Episode& record = EpisodeAt(episode, "SetWarpGateState");
  record.warpGates[static_cast<std::size_t>(GateIndex(gate, "SetWarpGateState"))] = state;
}

// A gate that does not exist counts as not unlocked, just like a locked one.
bool gmMetaGameProgressData::IsWarpGateUnlocked(int episode, int gate) const {
  const Episode& record = EpisodeAt(episode, "IsWarpGateUnlocked");
  return record.warpGates[static_cast<std::size_t>(GateIndex(gate, "IsWarpGateUnlocked"))] == c_warpGateUnlocked;
}

void gmMetaGameProgressData::UnlockWarpGate(int episode, int gate) {
  Episode& record = EpisodeAt(episode, "UnlockWarpGate");
  // A reference, so the assignment below changes the stored gate and not a copy.
  int& state = record.warpGates[static_cast<std::size_t>(GateIndex(gate, "UnlockWarpGate"))];
  // A missing gate cannot be brought into being by unlocking it. A gate already unlocked passes
  // and stays so.
  if (state == c_warpGateNone) gmMetaGame::FatalIndex("UnlockWarpGate", "gate that does not exist", gate);
  state = c_warpGateUnlocked;
}

// The three values belong together and are read back together by GetLastWarpGateUsed; assignment
// between records copies only the first two.
void gmMetaGameProgressData::SetLastWarpGateUsed(int episode, int gate, bool used) {
  m_lastWarpGateEpisode = episode;
  m_lastWarpGate = gate;
  m_lastWarpGateUsed = used;
}

void gmMetaGameProgressData::GetLastWarpGateUsed(int& episode, int& gate, bool& used) const {
  episode = m_lastWarpGateEpisode;
  gate = m_lastWarpGate;
  used = m_lastWarpGateUsed;
}

// Asking uses the answer up: the first call gives true and later ones false, until ClearData or an
// assignment resets the flag.
bool gmMetaGameProgressData::PlayWarpGateHQCommIntro() {
  if (m_warpGateHQCommIntroAsked) return false;
  m_warpGateHQCommIntroAsked = true;
  return true;
}

bool gmMetaGameProgressData::SetHQCommPlaybackID(int episode, signed char id) {
  Episode& record = EpisodeAt(episode, "SetHQCommPlaybackID");
  // Repeating the same message for the same episode changes nothing and returns false. The same id
  // for another episode counts as new.
  if ((record.flags & c_flagHQCommPending) != 0 && id == m_hqCommPlaybackID) return false;
  // At most one episode may have a message pending, as there is a single id. This has to run
  // before the new flag is set, because the loop also covers this episode's record.
  for (Episode& each : m_episodes) each.flags &= ~c_flagHQCommPending;
  m_hqCommPlaybackID = id;
  record.flags |= c_flagHQCommPending;
  return true;
}

// Gives the id only while the current episode is the one it is pending for, and 0 otherwise. An
// episode number out of range also gives 0 here instead of stopping the program.
signed char gmMetaGameProgressData::GetHQCommPlaybackID() const {
  const int episode = gmMetaGame::GetEpisodeData()->GetEpisode();
  if (episode < 0 || episode >= c_episodeCount) return 0;
  return (m_episodes[static_cast<std::size_t>(episode)].flags & c_flagHQCommPending) != 0 ? m_hqCommPlaybackID : 0;
}

void gmMetaGameProgressData::ClearHQCommPlaybackID() {
  for (Episode& each : m_episodes) each.flags &= ~c_flagHQCommPending;
  m_hqCommPlaybackID = 0;
}

// One bit per creature, eight to a byte: creature 19 is in byte 19 / 8 = 2 under the mask 1 << 3 =
// 8.
bool gmMetaGameProgressData::GetCreatureDead(int creature) const {
  if (creature < 0 || creature >= c_creatureCount) gmMetaGame::FatalIndex("GetCreatureDead", "creature", creature);
  return (m_creaturesDead[static_cast<std::size_t>(creature / 8)] & (1u << (creature % 8))) != 0;
}

void gmMetaGameProgressData::SetCreatureDead(int creature) {
  if (creature < 0 || creature >= c_creatureCount) gmMetaGame::FatalIndex("SetCreatureDead", "creature", creature);
  m_creaturesDead[static_cast<std::size_t>(creature / 8)] |= static_cast<std::uint8_t>(1u << (creature % 8));
}

// Counts calls and ignores the identifier, so the same Gizmite reported twice counts twice;
// UnlockGizmite is what records which one it was.
void gmMetaGameProgressData::IncrementNumberOfGizmitesFound(int episode, std::uint64_t) {
  ++EpisodeAt(episode, "IncrementNumberOfGizmitesFound").gizmitesFound;
}

int gmMetaGameProgressData::GetNumberOfGizmitesFound(int episode) const {
  return EpisodeAt(episode, "GetNumberOfGizmitesFound").gizmitesFound;
}

int gmMetaGameProgressData::GetNumberOfLorechipsFound(int episode) const {
  return EpisodeAt(episode, "GetNumberOfLorechipsFound").lorechipsFound;
}

// Added up at each call, so there is no separate total to keep in step.
int gmMetaGameProgressData::GetTotalNumberOfGizmitesFound() const {
  int total = 0;
  for (const Episode& each : m_episodes) total += each.gizmitesFound;
  return total;
}

int gmMetaGameProgressData::GetTotalNumberOfLorechipsFound() const {
  int total = 0;
  for (const Episode& each : m_episodes) total += each.lorechipsFound;
  return total;
}

// The last one is replaced while the two sets grow by OR. Unlocking a Gizmite again leaves the
// unlocked set as it was but marks it as new once more.
void gmMetaGameProgressData::UnlockGizmite(std::uint64_t id) {
  m_lastGizmiteUnlocked = id;
  m_unlockedGizmites |= id;
  m_newlyUnlockedGizmites |= id;
}

std::uint32_t gmMetaGameProgressData::GetEpisodeFlags(int episode) const {
  return EpisodeAt(episode, "GetEpisodeFlags").flags;
}

void gmMetaGameProgressData::ClearData() {
  m_sidekickAvailable = false;
  m_warpGateHQCommIntroAsked = false;
  m_heardSidekickIntro = false;
  m_hqCommPlaybackID = 0;
  for (Episode& each : m_episodes) {
    // The whole record is reset before its gates are set, or the fresh Episode would wipe them.
    each = Episode();
    each.warpGates.fill(c_warpGateLocked);
    // Gate 0 of every episode starts open, including episodes that are not yet available.
    each.warpGates[0] = c_warpGateUnlocked;
  }
  // Comes after the loop, which resets the flags of all episodes; only episode 0 can be played at
  // first.
  m_episodes[0].flags = c_flagAvailable;
  m_unlockedGizmites = 0;
  m_lastWarpGateEpisode = 0;
  m_lastWarpGate = 0;
  m_lastWarpGateUsed = false;
  ClearCreaturesDead();
  m_lastGizmiteUnlocked = 0;
  m_newlyUnlockedGizmites = 0;
  // The constructor also comes here, possibly before the meta game has started, so the static data
  // is asked only once it has; until then the version is 0.
  m_dataVersion = gmMetaGame::GetStarted() ? gmMetaGame::GetStaticData()->GetGlobalData()->GetDataVersionNumber() : 0;
}

void gmMetaGameProgressData::ClearDataExceptExtras() {
  ClearData();
}

// Sets or clears the available bit in one call and leaves the episode's other flags alone.
void gmMetaGameProgressData_SetEpisodeAvailableForTesting(gmMetaGameProgressData& progress, int episode,
                                                          bool available) {
  std::uint32_t& flags = progress.EpisodeAt(episode, "SetEpisodeAvailableForTesting").flags;
  flags =
      available ? flags | gmMetaGameProgressData::c_flagAvailable : flags & ~gmMetaGameProgressData::c_flagAvailable;
}
