/*
 * Plays the sample level's sounds for a fixed time without the game: auSoundLevelWalk brings the
 * level's sound up, runs a frame loop and takes it all down again. Each frame turns its number
 * into a time, and that time alone decides where listener 0 stands, what the weather and car of
 * auSoundWalkWorld do and which music cues are due. All of this happens between BeginFrame and the
 * pacer's EndSoundFrame, which updates the sound system, closes the bracket and waits for the
 * display. The episode directory hook stays set from StartLevel to EndLevel.
 */
#include "sound/AU_SoundLevelWalk.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "sound/AU_RefreshPacer.h"
#include "sound/AU_SoundWalkWorld.h"
#include "sound/game/GM_AmbienceManager.h"
#include "sound/game/GM_EventSystem.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_SoundLevelInfo.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundZoneManager_PS2.h"

#include <algorithm>
#include <cmath>

namespace auSoundLevelWalkImpl {

// Where listener 0 is at each time (seconds from the start of the walk), in order; between two, it moves
// in a straight line, facing the way it goes.
struct Waypoint {
  // Must rise from row to row: PositionAt divides by the gap between two neighbours.
  float time;
  mlVector3D position;
};
const Waypoint kPath[] = {
    {0.0f, {-75.0f, 12.0f, 2.0f}},  {4.0f, {-25.0f, 10.0f, 2.0f}}, {8.0f, {-5.0f, 0.0f, 2.0f}},
    {12.0f, {14.0f, 0.0f, 2.0f}},   {15.0f, {14.0f, 2.0f, 2.0f}},  {19.0f, {-10.0f, 10.0f, 2.0f}},
    {22.0f, {-30.0f, 20.0f, 2.0f}}, {25.0f, {-40.0f, 0.0f, 2.0f}}, {28.0f, {-40.0f, -20.0f, 2.0f}},
};
// The music's script: a layer (or a track) at a time.
struct MusicCue {
  float time;
  int level;  // -1: silence; 8: change to the next track
};
// Shares MusicCue::level with the layers, so it has to differ from every layer number in the
// table.
constexpr int kNextTrack = 8;
// Kept in time order, because the walk stops looking at the first cue that is not yet due.
const MusicCue kMusicCues[] = {
    {2.0f, gmMusicManager::Level_2},  {6.0f, gmMusicManager::Level_3},  {10.0f, gmMusicManager::Level_4},
    {14.0f, gmMusicManager::Level_2}, {17.0f, gmMusicManager::Level_1}, {20.0f, kNextTrack},
};
// The game state the music is initialised with: an episode being played.
constexpr int kEpisodeState = 1;
const char* const kZoneNames[] = {"the Hall", "the Room", "the bunker"};

mlVector3D PositionAt(float time, float& heading) {
  const int count = static_cast<int>(sizeof kPath / sizeof kPath[0]);
  int segment = 0;
  while (segment + 2 < count && time > kPath[segment + 1].time) ++segment;
  const Waypoint& from = kPath[segment];
  const Waypoint& to = kPath[segment + 1];
  const float t = std::clamp((time - from.time) / (to.time - from.time), 0.0f, 1.0f);
  const mlVector3D way = to.position - from.position;
  heading = std::atan2(way.y, way.x);
  return mlInterpolate(t, from.position, to.position);
}

qorString EpisodeDirectory() {
  return kSoundLevelWalkDirectory;
}

void StartLevel() {
  gmSoundSystem3::Hooks().getEpisodeDirectoryName = &EpisodeDirectory;
  gmEventSystem::Startup();
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::ActivateSubSystems(gmSoundSubSystem_Level);
  gmSoundList::LoadSoundLevel(kSoundLevelWalkDirectory, false);
  gmSoundList::LoadBatch(0, false, false);
  gmSoundLevelInfo::Instance()->LoadSoundLevelInfo(kSoundLevelWalkDirectory);
  gmSoundZoneManager_PS2::Instance()->Initialise();
  gmLoopingSoundPlayer::Instance()->Initialise();
  // Comes after the sound list and the level info are loaded: the ambiences are made from that
  // database, and they look their sound names up in the list.
  gmAmbienceManager::Instance()->Initialise();
  gmSoundSystem3::EndFrame();
  gmMusicManager::Instance()->Initialise(kEpisodeState);
}

// The reset gets a frame bracket of its own, closed before the next one deactivates the
// sub-systems and unloads the batches.
void EndLevel() {
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::Instance()->ResetCoreSoundSystemComponents();
  gmSoundSystem3::EndFrame();
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::DeactivateSubSystems(gmSoundSubSystem_LevelOnly);
  gmSoundList::UnloadAllBatches();
  gmSoundSystem3::EndFrame();
  gmSoundSystem3::Hooks().getEpisodeDirectoryName = nullptr;
}

}  // namespace auSoundLevelWalkImpl

void auSoundLevelWalk(float seconds) {
  using namespace auSoundLevelWalkImpl;
  const int frames = static_cast<int>(std::lround(seconds / auRefreshPacer::FrameTime()));
  gmSoundSystem3* system = gmSoundSystem3::Instance();
  // Leaves before anything is started, so there is nothing to undo; a time that rounds to zero
  // frames ends here too.
  if (!system || frames <= 0 || !gmSoundSystem3::IsWarblixEnabled()) return;
  StartLevel();
  auSoundWalkWorld world;
  gmSoundSystem3::BeginFrame();
  world.Start();
  gmSoundSystem3::EndFrame();
  gmSoundZoneManager_PS2* zones = gmSoundZoneManager_PS2::Instance();
  gmMusicManager* music = gmMusicManager::Instance();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "Sound walk: %d zones, %d music tracks in \"%s\"; listener 0 walks for %g s\n", zones->GetZoneCount(),
      music->GetTrackCount(), kSoundLevelWalkDirectory, static_cast<double>(seconds)));

  // Built after the loading, because its constructor notes the refresh count from which the first
  // frame is measured.
  auRefreshPacer pacer;
  const float frameTime = auRefreshPacer::FrameTime();
  int zone = -1;
  std::size_t cue = 0;
  for (int frame = 0; frame < frames; ++frame) {
    // Multiplied out from the frame number instead of summed, so rounding errors do not pile up.
    const float time = frameTime * static_cast<float>(frame);
    gmSoundSystem3::BeginFrame();
    float heading = 0.0f;
    const mlVector3D position = PositionAt(time, heading);
    system->PositionMicrophone(mlTransform(mlQuaternion(mlAxis::Z, heading), position, 1.0f), 0);
    world.Frame(time, frameTime);
    // A loop, so that several cues falling due in one frame are all issued; `cue` only moves
    // forward, so none is issued twice.
    for (; cue < sizeof kMusicCues / sizeof kMusicCues[0] && kMusicCues[cue].time <= time; ++cue) {
      if (kMusicCues[cue].level == kNextTrack)
        music->SwitchToTrack(music->GetCurrentTrack() + 1);
      else
        music->Switch(kMusicCues[cue].level, -1.0f);
    }
    pacer.EndSoundFrame();
    // Read after EndSoundFrame, once the update has run with this frame's listener position.
    if (zones->GetListenerZone() != zone) {
      zone = zones->GetListenerZone();
      const mlVector3D at = gmSoundSystem3::GetMicrophonePosition(0);
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "Sound walk: at %.1f s listener 0 (%.1f, %.1f) is in %s\n", static_cast<double>(time),
          static_cast<double>(at.x), static_cast<double>(at.y), zone >= 0 && zone < 3 ? kZoneNames[zone] : "no zone"));
    }
  }
  // The engine is stopped and the weather hook cleared while the level's sub-systems are still
  // active.
  gmSoundSystem3::BeginFrame();
  world.End();
  gmSoundSystem3::EndFrame();
  EndLevel();
}
