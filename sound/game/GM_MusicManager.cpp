/*
 * Plays music as layers, each a pair of channels in one stream, and crossfades between them; a
 * second stream plays stings. Initialise reads a style file listing the tracks and opens one, and
 * Update starts it. After that Update carries out a pending track change or, for an interactive
 * track in automatic mode, picks a layer from the threats around the player, then advances the
 * layer fade and the sting. m_channelLoudness keeps the loudness each channel should have, without
 * the ducking scale, so that pauses and ducking can be undone.
 */
#include "sound/game/GM_MusicManager.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "foundation/support/QOR_FatalError.h"
#include "sound/game/GM_EventCallback.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_Stream.h"
#include "sound/library/AU_AudioDeviceBase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

// Indexed by channel, but LayerVolume reads only the entry of a layer's first channel. The two
// entries of a pair should therefore stay equal.
const float gmMusicManager::c_musicLevelVolume[kChannelCount] = {0.9f, 0.9f, 0.9f, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f};
const float gmMusicManager::c_musicLevelVolume_EasterIsland[kChannelCount] = {1.0f, 1.0f, 1.0f, 1.0f,
                                                                              1.0f, 1.0f, 1.0f, 1.0f};

namespace gmMusicManagerImpl {

const char kMusicBlock[] = "Music";
const char kMusicFileBlock[] = "MusicFile";
// The episode whose layers all play at full loudness, and the episodes whose first track depends on the
// progress data.
constexpr int kFullLoudnessEpisode = 6;
constexpr int kAlternativeTrackEpisode = 5;
constexpr int kCompletedAlternativeTrackEpisode = 3;
constexpr int kFastDropEpisode = 1;

// Replaces whatever fade time was asked for when the target is silence.
constexpr float kSilenceFadeTime = 3.0f;
// The share of a layer change over which the old layer fades out: falling, and rising.
constexpr float kFallingFadeOutShare = 0.5f;
constexpr float kRisingFadeOutShare = 0.9f;
// Track changes: fade-out rate divisors, cut times, fade-in divisor and length, the start hold.
constexpr float kIntroFadeOutDivisor = 0.2f;
// Goes with kCutTime: a loudness divided by 2.0 per second reaches 0 after 2.0 seconds, just when
// the track is cut. Changing one alone would cut an audible track or leave a silent gap. The two
// intro values pair up in the same way.
constexpr float kFadeOutDivisor = 2.0f;
constexpr float kIntroCutTime = 0.2f;
constexpr float kCutTime = 2.0f;
constexpr float kFadeInDivisor = 2.0f;
constexpr float kFadeInTime = 2.0f;
// Counted in updates, not in seconds.
constexpr int kTrackStartHold = 6;
// Automatic control: the wait before a drop, the long fade from the top layer, the scan.
constexpr float kLevelDropDelay = 3.0f;
constexpr float kTopLayerDropTime = 5.0f;
constexpr int kScanPeriod = 20;
constexpr std::size_t kCandidateCapacity = 32;
// The square of 150, compared with squared distances so that no root is needed. The close range
// below is the square of 10.
constexpr float kThreatRangeSquared = 22500.0f;
constexpr float kCloseThreatSquared = 100.0f;
constexpr float kFastVehicleSpeed = 20.0f;
constexpr float kRadiansToDegrees = 57.2957763671875f;
constexpr float kCreatureEyeHeight = 3.0f;
constexpr float kPlayerEyeHeight = 6.0f;
// Creature status and AI state bits the scan reads, and the knowledge model's visible-threat bit.
constexpr unsigned int kActiveStatus = 4;
constexpr unsigned int kInactiveStatus = 8;
constexpr std::uint64_t kIgnoredAIState = 0x2000;
constexpr std::uint64_t kAIStateFlag8 = 8;
constexpr std::uint64_t kAIStateFlag20 = 0x20;
constexpr unsigned int kVisibleThreat = 1;
// Stings.
constexpr int kStingStartGrace = 12;
constexpr float kDuckedScale = 0.4f;
constexpr int kEffectsVolumeOption = 1;
// Style file limits: layers 0 to 3; an intensity floor beyond the layers only saturates.
constexpr int kLayerCount = 4;
constexpr int kIntensityLimit = 8;

[[noreturn]] void Fatal(const char* line) {
  qorPlatformOutputDebugString(line);
  qorFatalErrorMinimal();
}

// Not a range test: a layer's number is its first channel, so the numbers in between name no
// layer.
bool ValidLevel(int level) {
  return level == gmMusicManager::Silence || level == gmMusicManager::Level_1 || level == gmMusicManager::Level_2 ||
         level == gmMusicManager::Level_3 || level == gmMusicManager::Level_4;
}

// Even channels go to one side and odd ones to the other, which makes a layer's pair stereo.
float Pan(int channel) {
  return (channel & 1) ? 1.0f : -1.0f;
}

// Without a hook the result is -1, which equals none of the episode constants, so the default
// rules apply.
int CurrentEpisode() {
  auto hook = gmSoundSystem3::Hooks().getCurrentEpisode;
  return hook ? hook() : -1;
}

float EffectsVolume() {
  auto hook = gmSoundSystem3::Hooks().getVolumeOption;
  return hook ? hook(kEffectsVolumeOption) : 1.0f;
}

void SetEffectsVolume(float value) {
  if (auto hook = gmSoundSystem3::Hooks().setVolumeOption) hook(kEffectsVolumeOption, value);
}

// The sound system's frame bracket around stream commands, unless the library is off or a frame is open.
class StreamBracket {
 public:
  // m_opened records whether this object began the frame, so a bracket inside an open frame leaves
  // the closing to whoever opened it.
  StreamBracket() {
    auAudioDeviceBase* device = gmSoundSystem3::GetAudioDevice();
    m_opened = gmSoundSystem3::IsWarblixEnabled() && device && !device->IsInFrame();
    if (m_opened) gmSoundSystem3::BeginFrame();
  }
  ~StreamBracket() {
    if (m_opened) gmSoundSystem3::EndFrame();
  }
  StreamBracket(const StreamBracket&) = delete;
  StreamBracket& operator=(const StreamBracket&) = delete;

 private:
  bool m_opened;
};

}  // namespace gmMusicManagerImpl

gmMusicManager* gmMusicManager::s_instance = nullptr;

gmMusicManager::gmMusicManager()
    : m_holdFrames(0),
      m_flag20Count(0),
      m_seesPlayerCount(0),
      m_visibleThreatCount(0),
      m_consideredCount(0),
      m_inRangeCount(0),
      m_flag8Count(0),
      m_scanIndex(-1),
      m_scanCountdown(gmMusicManagerImpl::kScanPeriod),
      m_playerPosition(mlVector3DZero),
      m_playerVehicleSpeed(0.0f),
      m_levelDropTimer(0.0f),
      m_nextTrackCallback(new gmEventCallback<gmMusicManager>()),
      m_previousTrackCallback(new gmEventCallback<gmMusicManager>()),
      m_musicStream(new gmStream(kMusicBufferSize, kChannelCount)),
      m_channelLoudness(),
      m_fadeOutDuration(0.0f),
      m_fadeOutReciprocal(0.0f),
      m_fadeDuration(0.0f),
      m_fadeReciprocal(0.0f),
      m_fadeCountdown(-1.0f),
      m_mode(Auto),
      m_currentLevel(Silence),
      m_targetLevel(Silence),
      m_queuedLevel(kNoQueuedLevel),
      m_minIntensity(0),
      m_startIntensity(0),
      m_playing(false),
      m_ready(false),
      m_paused(false),
      m_layerFading(false),
      m_suspended(false),
      m_gameState(kFrontEndState),
      m_stingStream(new gmStream(kStingBufferSize, kStingChannels)),
      m_stingPlaying(false),
      m_stingStartGrace(0),
      m_stingEndCounter(0),
      m_currentTrack(0),
      m_trackChangePending(false),
      m_newTrack(0),
      m_trackChangeTimer(0.0f),
      m_trackFadeRate(0.0f),
      m_trackStartHold(0),
      m_levelVolumes(c_musicLevelVolume),
      m_temporaryScale(1.0f),
      m_temporaryApplied(false),
      m_temporaryReapply(false),
      m_savedEffectsVolume(1.0f),
      m_pendingPauseDelay(0),
      m_pendingPause(false),
      m_pendingPauseType(PauseType_Both) {
  // Room for the usual number of candidates; the list may still grow beyond it.
  m_lineOfSightCandidates.reserve(gmMusicManagerImpl::kCandidateCapacity);
  m_musicStream->SetLooping(true);
  m_musicStream->SetStem(gmSoundList::Stem_Music);
  m_stingStream->SetLooping(false);
  m_stingStream->SetStem(gmSoundList::Stem_Music);
}

gmMusicManager::~gmMusicManager() {
  // The callbacks point to this object, so they stop waiting before they are deleted.
  if (InEpisode()) BindCallbacks(false);
  DeleteTracks();
  delete m_nextTrackCallback;
  delete m_previousTrackCallback;
  delete m_musicStream;
  delete m_stingStream;
}

void gmMusicManager::Startup() {
  if (s_instance) gmMusicManagerImpl::Fatal("gmMusicManager: started twice\n");
  s_instance = new gmMusicManager();
}

void gmMusicManager::Shutdown() {
  if (!s_instance) gmMusicManagerImpl::Fatal("gmMusicManager: shut down without start-up\n");
  delete s_instance;
  s_instance = nullptr;
}

// Binding names the event before waiting on it, and unbinding goes the other way round: the
// callback leaves the event's list before it is uninitialised.
void gmMusicManager::BindCallbacks(bool bind) {
  if (bind) {
    m_nextTrackCallback->Initialise(c_nextTrackEventName, this, &gmMusicManager::CallbackNextTrack);
    m_previousTrackCallback->Initialise(c_previousTrackEventName, this, &gmMusicManager::CallbackPreviousTrack);
    m_nextTrackCallback->Wait(true);
    m_previousTrackCallback->Wait(true);
    return;
  }
  for (gmEventCallback<gmMusicManager>* callback : {m_nextTrackCallback, m_previousTrackCallback}) {
    callback->Wait(false);
    callback->UnInitialise();
  }
}

void gmMusicManager::DeleteTracks() {
  for (Track* track : m_tracks) delete track;
  m_tracks.clear();
}

// Resume runs this again on the same object, so the state is reset here and not left to the
// constructor. m_playing is cleared without stopping the stream, so a playing track has to be
// closed through Uninitialise first.
void gmMusicManager::Initialise(int gameState) {
  using namespace gmMusicManagerImpl;
  m_gameState = gameState;
  if (InEpisode()) BindCallbacks(true);
  m_playing = m_ready = m_paused = m_layerFading = m_suspended = false;
  m_stingPlaying = m_trackChangePending = m_temporaryApplied = m_temporaryReapply = false;
  m_fadeCountdown = -1.0f;
  m_queuedLevel = kNoQueuedLevel;
  m_minIntensity = m_startIntensity = 0;
  m_scanIndex = -1;
  m_scanCountdown = kScanPeriod;
  m_flag20Count = m_seesPlayerCount = m_visibleThreatCount = m_consideredCount = m_inRangeCount = m_flag8Count = 0;
  m_lineOfSightCandidates.clear();
  m_levelDropTimer = m_trackChangeTimer = m_trackFadeRate = 0.0f;
  m_stingStartGrace = m_stingEndCounter = m_currentTrack = m_newTrack = m_trackStartHold = m_holdFrames = 0;
  m_temporaryScale = 1.0f;
  m_savedEffectsVolume = EffectsVolume();
  m_pendingPauseDelay = 0;
  m_pendingPause = false;
  m_pendingPauseType = PauseType_Both;

  qorString directory;
  if (gameState == kFrontEndState) {
    directory = c_frontEndDirectory;
  } else if (gameState == kIntroState) {
    directory = c_introDirectory;
  } else if (auto hook = gmSoundSystem3::Hooks().getEpisodeDirectoryName) {
    directory = hook();
  }
  OpenStyle(directory);

  if (InEpisode()) {
    const gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
    const int episode = CurrentEpisode();
    const bool alternative = hooks.usesAlternativeDirectory && hooks.usesAlternativeDirectory(episode);
    const bool completed = hooks.isEpisodeCompleted && hooks.isEpisodeCompleted(episode);
    int track = 0;
    // Episode 5 takes track 1 whenever the alternative directory is in use; episode 3 also needs
    // the episode to be completed. The other episodes ask the warp gate hook, and without it start
    // with track 0.
    if (episode == kAlternativeTrackEpisode)
      track = alternative ? 1 : 0;
    else if (episode == kCompletedAlternativeTrackEpisode)
      track = alternative && completed ? 1 : 0;
    else if (hooks.getWarpGateMusicTrack)
      track = hooks.getWarpGateMusicTrack();
    OpenStreams(track);
    return;
  }
  StreamBracket bracket;
  // Without a style there is no track 0 to play.
  if (!m_tracks.empty()) {
    m_currentTrack = 0;
    const Track& track = *m_tracks[0];
    m_musicStream->Open(track.name.c_str(), false);
    // Outside an episode only the first channel pair is used, at the track's own volume without a
    // layer factor.
    for (int channel = 0; channel < 2; ++channel) {
      m_musicStream->SetChannelLoudness(channel, track.volume, Pan(channel));
      m_channelLoudness[channel] = track.volume;
    }
    m_currentLevel = Level_1;
  }
  m_suspended = false;
}

void gmMusicManager::OpenStyle(const qorString& directory) {
  using namespace gmMusicManagerImpl;
  const qorString binaryName = directory + c_styleBinaryName;
  const qorString textName = directory + c_styleTextName;
  std::unique_ptr<pkInputStream> stream = std::make_unique<pkBinaryFileInputStream>(binaryName);
  qorString fileName = binaryName;
  // The binary style is preferred and the text one is the fallback. When neither opens, m_ready
  // stays false and OpenStreams opens nothing.
  if (!stream->Good()) {
    stream = std::make_unique<pkTextFileInputStream>(textName);
    fileName = textName;
  }
  if (!stream->Good()) return;
  {
    pkSerialiser serialiser(*stream);
    ReadStyle(serialiser, fileName.c_str());
  }
  // Set only after the whole style has been read; Update starts the stream on this flag.
  m_ready = true;
}

// Replaces the current tracks with those of the style. A failed check is reported with the file
// name and the position reached in it.
void gmMusicManager::ReadStyle(pkSerialiser& serialiser, const char* fileName) {
  using namespace gmMusicManagerImpl;
  auto bad = [&](const std::string& check) { qorFatalBadData(fileName, serialiser.Tell(), check.c_str()); };
  DeleteTracks();
  if (!serialiser.PeekBlockTypeMatch(kMusicBlock)) bad("no \"Music\" block");
  serialiser.BeginBlock(kMusicBlock, nullptr);
  int mode = 0;
  int startIntensity = 0;
  int minIntensity = 0;
  serialiser.TextLabel("Mode:").Serialise(mode);
  serialiser.TextLabel("StartIntensity:").Serialise(startIntensity);
  serialiser.TextLabel("MinIntensity:").Serialise(minIntensity);
  if (!serialiser.Good()) bad("the \"Music\" block is damaged");
  if (mode != Manual && mode != Auto) bad("Mode " + std::to_string(mode) + " is neither 0 nor 1");
  if (startIntensity < 0 || startIntensity >= kLayerCount)
    bad("StartIntensity " + std::to_string(startIntensity) + " outside layers 0..3");
  if (minIntensity < -kIntensityLimit || minIntensity > kIntensityLimit)
    bad("MinIntensity " + std::to_string(minIntensity) + " outside -8..8");
  m_mode = static_cast<MusicMode>(mode);
  // Turns a layer number into its first channel: layer 3 becomes 6, which SetLayer plays on
  // channels 6 and 7.
  m_startIntensity = startIntensity * 2;
  // A negative floor is not doubled. With -1 CalculateIntensityLevel gets a level of -2, which
  // means silence, until a single point lifts it to 0.
  m_minIntensity = minIntensity >= 0 ? minIntensity * 2 : minIntensity;
  while (serialiser.Good() && !serialiser.BlockEnded()) {
    const std::string named = "track " + std::to_string(m_tracks.size());
    if (!serialiser.PeekBlockTypeMatch(kMusicFileBlock)) bad(named + ": no \"MusicFile\" block");
    auto track = std::make_unique<Track>();
    serialiser.BeginBlock(kMusicFileBlock, nullptr);
    serialiser.TextLabel("Name:").StringData(track->name);
    serialiser.TextLabel("CrossfadeTime:").Serialise(track->crossfadeTime);
    serialiser.TextLabel("Interactive:").Serialise(track->interactive);
    serialiser.TextLabel("Volume:").Serialise(track->volume);
    if (!serialiser.Good()) bad(named + ": its block is damaged");
    if (track->name.empty()) bad(named + ": no stream name");
    // The isfinite test is needed because a NaN compares false with each limit and would pass the
    // range tests.
    if (!std::isfinite(track->crossfadeTime) || track->crossfadeTime < 0.0f)
      bad(named + ": CrossfadeTime is not a time");
    if (!std::isfinite(track->volume) || track->volume < 0.0f || track->volume > 1.0f)
      bad(named + ": Volume outside 0..1");
    serialiser.SeekBlockEnd();
    serialiser.EndBlock(kMusicFileBlock);
    // Ownership passes to m_tracks here, and DeleteTracks ends it. Until this line the unique_ptr
    // holds the track.
    m_tracks.push_back(track.release());
  }
  if (!serialiser.Good()) bad("the \"Music\" block is damaged");
  serialiser.EndBlock(kMusicBlock);
}

void gmMusicManager::Resume(int gameState) {
  Initialise(gameState);
  m_suspended = false;
}

void gmMusicManager::Uninitialise() {
  if (InEpisode()) BindCallbacks(false);
  m_musicStream->Stop();
  m_musicStream->Close();
  m_stingStream->Stop();
  m_stingStream->Close();
  m_stingPlaying = false;
  DeleteTracks();
  m_playing = false;
  m_ready = false;
}

void gmMusicManager::Suspend() {
  // Has to come first: it ends the ducking of a running sting, which Uninitialise does not do.
  CloseMusicForEEAccess();
  Uninitialise();
  m_suspended = true;
}

// Null while the index names no track, as with an empty style; callers have to test for it.
const gmMusicManager::Track* gmMusicManager::CurrentTrack() const {
  if (m_currentTrack < 0 || m_currentTrack >= GetTrackCount()) return nullptr;
  return m_tracks[static_cast<std::size_t>(m_currentTrack)];
}

// The layer's factor times the track's volume: 0.9 and 0.5 give 0.45. Silence and a missing track
// give 0, so fades can call it without a test.
float gmMusicManager::LayerVolume(int level) const {
  const Track* track = CurrentTrack();
  if (level < 0 || level >= kChannelCount || !track) return 0.0f;
  return m_levelVolumes[level] * track->volume;
}

// Sends the ducked value to the stream but remembers the unducked one. With a scale of 0.4 a
// loudness of 0.9 is sent as 0.36 and stored as 0.9. Storing the scaled value would make the music
// quieter each time it is read back.
void gmMusicManager::SetLayer(int level, float loudness) {
  if (level < 0 || level + 1 >= kChannelCount) return;
  for (int channel = level; channel <= level + 1; ++channel) {
    m_musicStream->SetChannelLoudness(channel, loudness * m_temporaryScale, gmMusicManagerImpl::Pan(channel));
    m_channelLoudness[channel] = loudness;
  }
}

// A negative loudness means each channel's remembered value times the current scale.
// m_channelLoudness is not written, so a pause can send 0 and later bring the layers back with -1.
void gmMusicManager::SetAllChannels(float loudness) {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const float value = loudness < 0.0f ? m_channelLoudness[channel] * m_temporaryScale : loudness;
    m_musicStream->SetChannelLoudness(channel, value, gmMusicManagerImpl::Pan(channel));
  }
}

// Opens a track without playing it, and only when nothing plays and m_ready is set; Update does
// the rest.
void gmMusicManager::OpenStreams(int track) {
  using namespace gmMusicManagerImpl;
  // Chosen before the layers are set, because LayerVolume reads this table.
  m_levelVolumes = CurrentEpisode() == kFullLoudnessEpisode ? c_musicLevelVolume_EasterIsland : c_musicLevelVolume;
  if (!m_playing && m_ready) {
    if (track < 0 || track >= GetTrackCount()) {
      // A warp gate's track that the style does not have: the first one plays instead.
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmMusicManager: track %d is not in the style's %d tracks\n", track, GetTrackCount()));
      track = 0;
    }
    // Tested again because an empty style has no track 0 to fall back on.
    if (track < GetTrackCount()) {
      m_currentTrack = track;
      const Track& current = *m_tracks[static_cast<std::size_t>(track)];
      StreamBracket bracket;
      m_musicStream->Open(current.name.c_str(), false);
      if (current.interactive) {
        SetAllChannels(0.0f);
        // SetAllChannels leaves the remembered values alone, so they are cleared here; otherwise
        // the next refresh with -1 would bring the old layers back.
        std::fill(std::begin(m_channelLoudness), std::end(m_channelLoudness), 0.0f);
        m_currentLevel = Silence;
        if (m_startIntensity >= 0) {
          SetLayer(m_startIntensity, LayerVolume(m_startIntensity));
          m_currentLevel = m_startIntensity;
        }
      } else {
        m_currentLevel = Level_1;
        SetLayer(Level_1, current.volume);
      }
      // Equal current and target layers are the state at rest; during a layer fade they differ.
      m_targetLevel = m_currentLevel;
    }
  }
  m_suspended = false;
}

void gmMusicManager::CloseMusicForEEAccess() {
  if (m_playing) {
    m_musicStream->Stop();
    m_musicStream->Close();
    m_playing = false;
    // Lets OpenStreams open the track again later, since it needs m_ready set and m_playing clear.
    m_ready = true;
  }
  // While paused the sting and its ducking are left as they are.
  if (!m_paused) {
    m_stingStream->Stop();
    m_stingStream->Close();
    m_stingPlaying = false;
    RestoreTemporaryVolumeChanges();
  }
  m_suspended = true;
  // The change is completed without its fades, so RestoreMusicAfterFMV opens the track that was
  // asked for, not the old one.
  if (m_trackChangePending) {
    m_currentTrack = m_newTrack;
    m_trackChangePending = false;
    m_layerFading = false;
    m_fadeCountdown = -1.0f;
  }
}

// The track is opened afresh, so an interactive one comes back at the start intensity, not at the
// layer it had before.
void gmMusicManager::RestoreMusicAfterFMV() {
  OpenStreams(m_currentTrack);
  m_suspended = false;
}

void gmMusicManager::Update(float dt) {
  if (m_suspended) return;
  // Counted before the test of m_paused; a delayed resume would otherwise never arrive. With a
  // delay of 3 the third update carries it out.
  if (m_pendingPauseDelay > 0 && --m_pendingPauseDelay <= 0) PauseMusic(m_pendingPause, m_pendingPauseType, -1);
  if (m_paused) return;
  if (m_holdFrames > 0) {
    --m_holdFrames;
    return;
  }
  // The stream opened by Initialise or OpenStreams starts here, in the first update that is
  // neither suspended, paused nor held.
  if (!m_playing && m_ready) {
    m_musicStream->Play();
    m_playing = true;
    m_ready = false;
  }
  if (m_playing) {
    // A pending track change keeps the automatic control from choosing layers, since both would
    // work on the same channels.
    if (m_trackChangePending) {
      UpdateTrackChange(dt);
    } else if (const Track* track = CurrentTrack(); track && track->interactive && m_mode == Auto) {
      UpdateAutomatic(dt);
    }
    UpdateLayerFade(dt);
    // The queued layer is taken out before the switch, so it is asked for only once.
    if (!m_layerFading && m_queuedLevel != kNoQueuedLevel) {
      const int queued = m_queuedLevel;
      m_queuedLevel = kNoQueuedLevel;
      Switch(queued, -1.0f);
    }
  }
  UpdateSting();
}

// A negative time stands for the track's own crossfade time. A request during a running fade is
// kept only in manual mode, and a later one replaces it. In automatic mode it is dropped, because
// UpdateAutomatic asks again in later updates.
void gmMusicManager::Switch(int level, float time) {
  if (!m_playing) return;
  if (level != m_currentLevel && !m_layerFading) {
    const Track* track = CurrentTrack();
    if (!track || !track->interactive || !gmMusicManagerImpl::ValidLevel(level)) return;
    float duration = time < 0.0f ? track->crossfadeTime : time;
    if (level == Silence) duration = gmMusicManagerImpl::kSilenceFadeTime;
    StartLayerFade(level, duration);
  } else if (m_layerFading && m_mode == Manual && level != m_targetLevel) {
    m_queuedLevel = level;
  }
}

void gmMusicManager::StartLayerFade(int level, float duration) {
  using namespace gmMusicManagerImpl;
  m_targetLevel = level;
  m_fadeDuration = duration;
  m_fadeOutDuration = duration * (level < m_currentLevel ? kFallingFadeOutShare : kRisingFadeOutShare);
  // A duration of 0 gives a rate of 0 in place of a division by zero; the countdown is then also
  // 0, and the next update with a positive dt sets the final values.
  m_fadeReciprocal = duration > 0.0f ? 1.0f / duration : 0.0f;
  m_fadeOutReciprocal = m_fadeOutDuration > 0.0f ? 1.0f / m_fadeOutDuration : 0.0f;
  m_fadeCountdown = duration;
  m_layerFading = true;
}

// m_fadeCountdown holds the time left, and -1 means that no fade runs.
void gmMusicManager::UpdateLayerFade(float dt) {
  if (!m_layerFading || m_fadeCountdown < 0.0f) return;
  // Each step stays within 0..1 however the fade's times and the track's volume fall.
  auto step = [this](int level, float delta) {
    if (level == Silence) return;
    SetLayer(level, std::clamp(m_channelLoudness[level] + delta, 0.0f, 1.0f));
  };
  step(m_targetLevel, dt * m_fadeReciprocal * LayerVolume(m_targetLevel));
  if (m_fadeCountdown <= m_fadeOutDuration)
    step(m_currentLevel, -dt * m_fadeOutReciprocal * LayerVolume(m_currentLevel));
  m_fadeCountdown -= dt;
  if (m_fadeCountdown > 0.0f) return;
  // Sets the exact end values, since the steps only come near them with uneven frame times.
  if (m_currentLevel != Silence) SetLayer(m_currentLevel, 0.0f);
  if (m_targetLevel != Silence) SetLayer(m_targetLevel, LayerVolume(m_targetLevel));
  m_currentLevel = m_targetLevel;
  m_fadeCountdown = -1.0f;
  m_layerFading = false;
}

// Only notes the request and the fade-out rate; UpdateTrackChange does the work. An index outside
// the list is ignored, so going past either end does not wrap around.
void gmMusicManager::SwitchToTrack(int track) {
  using namespace gmMusicManagerImpl;
  if (m_tracks.empty() || track == m_currentTrack || track < 0 || track >= GetTrackCount()) return;
  m_newTrack = track;
  m_trackChangePending = true;
  m_trackChangeTimer = 0.0f;
  auto loudness = [this](int level) { return level == Silence ? 0.0f : m_channelLoudness[level]; };
  if (m_layerFading) {
    // Both layers may be audible in mid-fade, so one rate is taken from the louder: with 0.6 and
    // 0.3 it is 0.3 per second, which silences both within 2 seconds.
    m_trackFadeRate = std::max(0.5f * loudness(m_targetLevel), 0.5f * loudness(m_currentLevel));
  } else if (m_currentLevel == Silence) {
    m_trackFadeRate = 1.0f;
  } else {
    m_trackFadeRate = loudness(m_currentLevel) / (m_gameState == kIntroState ? kIntroFadeOutDivisor : kFadeOutDivisor);
  }
}

// Runs in two phases told apart by the track index: while the old track is current its layers fade
// out until the cut, and once CutToNewTrack has made the new one current, that one fades in.
void gmMusicManager::UpdateTrackChange(float dt) {
  using namespace gmMusicManagerImpl;
  // The new stream gets a few updates to start before its loudness rises and the timer runs.
  if (m_trackStartHold > 0) {
    --m_trackStartHold;
    return;
  }
  auto move = [this](int level, float delta) {
    if (level == Silence) return;
    SetLayer(level, std::clamp(m_channelLoudness[level] + delta, 0.0f, 1.0f));
  };
  if (m_currentTrack != m_newTrack) {
    move(m_currentLevel, -m_trackFadeRate * dt);
    if (m_targetLevel != m_currentLevel) move(m_targetLevel, -m_trackFadeRate * dt);
    m_trackChangeTimer += dt;
    if (m_trackChangeTimer > (m_gameState == kIntroState ? kIntroCutTime : kCutTime)) CutToNewTrack();
    return;
  }
  // The rate is half the wanted loudness per second, so the layer arrives there after the 2
  // seconds of kFadeInTime.
  move(m_currentLevel, m_trackFadeRate * dt);
  m_trackChangeTimer += dt;
  if (m_trackChangeTimer > kFadeInTime) m_trackChangePending = false;
}

void gmMusicManager::CutToNewTrack() {
  using namespace gmMusicManagerImpl;
  m_musicStream->Stop();
  m_musicStream->Close();
  // Set before the rate is worked out, because LayerVolume takes its volume from the current
  // track.
  m_currentTrack = m_newTrack;
  const Track& track = *m_tracks[static_cast<std::size_t>(m_currentTrack)];
  m_musicStream->Open(track.name.c_str(), false);
  // A layer fade of the old track ends with it.
  m_layerFading = false;
  m_fadeCountdown = -1.0f;
  if (!track.interactive) {
    m_currentLevel = Level_1;
    SetLayer(Level_1, 0.0f);
    m_trackFadeRate = track.volume / kFadeInDivisor;
  } else {
    SetAllChannels(0.0f);
    std::fill(std::begin(m_channelLoudness), std::end(m_channelLoudness), 0.0f);
    m_currentLevel = m_startIntensity >= 0 ? m_startIntensity : static_cast<int>(Silence);
    m_trackFadeRate = LayerVolume(m_currentLevel) / kFadeInDivisor;
  }
  // Also drops the target of a fade in the old track, so the fade-in moves a single layer.
  m_targetLevel = m_currentLevel;
  m_trackChangeTimer = 0.0f;
  m_musicStream->Play();
  m_trackStartHold = kTrackStartHold;
}

// Rises at once but falls slowly: a lower level must last for 3 seconds, with no creature seeing
// the player, before the music follows. Any update that breaks this starts the wait again.
void gmMusicManager::UpdateAutomatic(float dt) {
  using namespace gmMusicManagerImpl;
  int level = CalculateIntensityLevel();
  if (!ValidLevel(level)) level = Level_1;
  if (level > m_currentLevel) {
    Switch(level, -1.0f);
    m_levelDropTimer = 0.0f;
  } else if (level < m_currentLevel && m_seesPlayerCount == 0) {
    m_levelDropTimer += dt;
    if (m_levelDropTimer < kLevelDropDelay) return;
    // The music stops at Level_2 on its way down while a counted creature has flag 8, or when it
    // leaves Level_4 in episode 1. If Level_2 is already playing, the Switch below then does
    // nothing.
    if (level == Level_1 && (m_flag8Count > 0 || (m_currentLevel == Level_4 && CurrentEpisode() == kFastDropEpisode)))
      level = Level_2;
    const Track* track = CurrentTrack();
    const float time = m_currentLevel == Level_4 ? kTopLayerDropTime : (track ? track->crossfadeTime : 0.0f);
    Switch(level, time);
    m_levelDropTimer = 0.0f;
  } else {
    m_levelDropTimer = 0.0f;
  }
}

// Adds up points and doubles them, since layers lie two channels apart. With a floor of 0, a fast
// vehicle and a visible threat make 2 points and level 4. One creature with flag 20 adds 2 more,
// which gives 8 and is capped to Level_4.
int gmMusicManager::CalculateIntensityLevel() {
  using namespace gmMusicManagerImpl;
  float rangeScale = 1.0f;
  m_playerVehicleSpeed = 0.0f;
  if (auto hook = gmSoundSystem3::Hooks().getMusicPlayer) {
    // When the hook finds no player the speed and the scale go back to neutral values, as the hook
    // may have written to them.
    if (!hook(m_playerPosition, m_playerVehicleSpeed, rangeScale)) {
      m_playerVehicleSpeed = 0.0f;
      rangeScale = 1.0f;
    }
  }
  ScanThreats(rangeScale);
  int sum = m_minIntensity;
  if (m_playerVehicleSpeed > kFastVehicleSpeed) ++sum;
  if (m_visibleThreatCount > 0) ++sum;
  // Flag 8 counts only when no creature sees the player; the two together give a single point.
  if (m_seesPlayerCount > 0)
    ++sum;
  else if (m_flag8Count > 0)
    ++sum;
  if (m_flag20Count > 0) sum += 2 * m_flag20Count;
  const int level = 2 * sum;
  if (level < -1) return Silence;
  return level >= 7 ? static_cast<int>(Level_4) : level;
}

// Counts creatures afresh on each call, but spreads the line-of-sight tests over many calls.
// m_scanIndex is -1 while candidates are being collected; from 0 on it points into a list that
// stays fixed until the scan ends.
void gmMusicManager::ScanThreats(float rangeScale) {
  using namespace gmMusicManagerImpl;
  const gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  m_flag20Count = m_seesPlayerCount = m_consideredCount = m_inRangeCount = m_flag8Count = 0;
  const bool scanning = m_scanIndex >= 0;
  // The visible count and the candidates have to survive from call to call during a scan, so they
  // are cleared only outside one.
  if (!scanning) {
    m_visibleThreatCount = 0;
    m_lineOfSightCandidates.clear();
  }
  // The scale applies to the squared distance, so a scale of 4 only doubles the range from 150 to
  // 300.
  const float range = kThreatRangeSquared * rangeScale;
  bool haveView = false;
  mlVector3D view = mlVectorX;
  float fieldOfView = 0.0f;
  if (hooks.nextSoundHearer) {
    void* cursor = nullptr;
    gmSoundHearer creature;
    while (hooks.nextSoundHearer(cursor, creature)) {
      if ((creature.status & kActiveStatus) == 0 || (creature.status & kInactiveStatus) != 0 ||
          (creature.aiStateFlags & kIgnoredAIState) != 0)
        continue;
      ++m_consideredCount;
      if (creature.aiStateFlags & kAIStateFlag8) ++m_flag8Count;
      if (creature.aiStateFlags & kAIStateFlag20) ++m_flag20Count;
      if (!creature.knowledgeModel || creature.opponentDistanceSquared >= range) continue;
      ++m_inRangeCount;
      // The camera is asked at most once per call, and only when a creature is in range. Without
      // one the field of view is 0, and only close creatures count directly.
      if (!haveView) {
        haveView = true;
        if (!hooks.getViewCamera || !hooks.getViewCamera(view, fieldOfView)) {
          view = mlVectorX;
          fieldOfView = 0.0f;
        }
      }
      mlVector3D toPlayer = m_playerPosition - creature.position;
      const float distanceSquared = toPlayer.MagnitudeSquared();
      // The view is reversed to compare it with the direction from the creature to the player. A
      // creature straight ahead gives an angle near 0, and with a 60 degree field of view those
      // below 30 count as in view.
      mlVector3D reversed = view * -1.0f;
      reversed.NormaliseSafe();
      toPlayer.NormaliseSafe();
      const float angle = std::acos(std::clamp(reversed * toPlayer, -1.0f, 1.0f)) * kRadiansToDegrees;
      if (angle < 0.5f * fieldOfView || distanceSquared < kCloseThreatSquared) {
        if (creature.knowledgeStateFlags & kVisibleThreat) ++m_visibleThreatCount;
      } else if (!scanning) {
        // Creatures outside the view wait here for a line-of-sight test. During a scan none are
        // added.
        m_lineOfSightCandidates.push_back(creature.creature);
      }
      if (creature.seesPlayer) ++m_seesPlayerCount;
    }
  }
  // A threat already found makes further tests needless, so the scan ends. A hit from the test
  // below stays counted through the next call, which then comes here.
  if (m_visibleThreatCount > 0) {
    m_scanIndex = -1;
    return;
  }
  // The countdown runs from 20 down to 0 before it lets a test through, so one candidate is tested
  // in every 21 calls that reach this line.
  if (--m_scanCountdown >= 0) return;
  m_scanCountdown = kScanPeriod;
  if (m_scanIndex < 0) m_scanIndex = 0;
  if (m_scanIndex < static_cast<int>(m_lineOfSightCandidates.size())) {
    void* candidate = m_lineOfSightCandidates[static_cast<std::size_t>(m_scanIndex)];
    mlVector3D from;
    // A candidate may have gone since it was collected. If the hook no longer finds it, it counts
    // as not seen and the scan moves on.
    const bool there = hooks.getCreaturePosition && hooks.getCreaturePosition(candidate, from);
    const mlVector3D to = m_playerPosition + mlVector3D(0.0f, 0.0f, kPlayerEyeHeight);
    from += mlVector3D(0.0f, 0.0f, kCreatureEyeHeight);
    if (there && hooks.lineOfSight && hooks.lineOfSight(from, to))
      ++m_visibleThreatCount;
    else
      ++m_scanIndex;
  }
  // At the end of the list the next call collects new candidates.
  if (m_scanIndex >= static_cast<int>(m_lineOfSightCandidates.size())) m_scanIndex = -1;
}

// A positive delay only stores the request, and a later one replaces it. A call without a delay
// takes effect at once and cancels a stored request.
void gmMusicManager::PauseMusic(bool pause, int type, int delayFrames) {
  if (delayFrames > 0) {
    m_pendingPauseDelay = delayFrames;
    m_pendingPause = pause;
    m_pendingPauseType = type;
    return;
  }
  m_pendingPauseDelay = delayFrames;
  m_paused = pause;
  if (pause) {
    if ((type & PauseType_Music) && m_playing) SetAllChannels(0.0f);
    if (type & PauseType_Sting) {
      // The emitter volume serves as the store for the listener volume during the pause; resuming
      // copies it back.
      m_stingStream->SetEmitterVolume(m_stingStream->GetListenerVolume());
      m_stingStream->SetListenerVolume(0.0f);
      if (m_stingPlaying) m_stingStream->SetPitchBend(0.0f);
    }
    return;
  }
  if ((type & PauseType_Music) && m_playing) SetAllChannels(-1.0f);
  if (type & PauseType_Sting) {
    m_stingStream->SetListenerVolume(m_stingStream->GetEmitterVolume());
    if (m_stingPlaying) {
      if (m_temporaryReapply) ApplyTemporaryVolumeChanges();
      m_stingStream->SetPitchBend(1.0f);
    }
  }
}

void gmMusicManager::PlaySting(gmSoundID id, bool duck) {
  using namespace gmMusicManagerImpl;
  // A second sting never interrupts the first, and one asked for during a pause is dropped, not
  // queued.
  if (m_paused || m_stingPlaying) return;
  const int stem = gmSoundList::GetSoundStem(id);
  const qorString tone = gmSoundList::GetToneName(id);
  m_stingStream->SetStem(stem);
  if (stem & gmSoundList::Stem_Sting) {
    m_stingStream->Open(tone.c_str(), true);
    m_stingStream->SetListenerVolume(1.0f);
    // Two channels are spread to both sides; a single one is placed in the middle.
    if (stem & gmSoundList::Stem_TwoChannelSting) {
      m_stingStream->SetChannelLoudness(0, 1.0f, -1.0f);
      m_stingStream->SetChannelLoudness(1, 1.0f, 1.0f);
    } else {
      m_stingStream->SetChannelLoudness(0, 1.0f, 0.0f);
    }
  } else if (stem & gmSoundList::Stem_Music) {
    m_stingStream->Open(tone.c_str(), false);
    m_stingStream->SetListenerVolume(1.0f);
    m_stingStream->SetChannelLoudness(0, 1.0f, -1.0f);
    m_stingStream->SetChannelLoudness(1, 1.0f, 1.0f);
  }
  m_stingStream->Play();
  m_stingPlaying = true;
  // For the first 12 updates UpdateSting does not ask whether the stream has finished.
  m_stingStartGrace = kStingStartGrace;
  m_stingEndCounter = 0;
  if (duck) {
    ApplyTemporaryVolumeChanges();
  } else {
    m_temporaryScale = 1.0f;
    m_temporaryApplied = false;
  }
}

// Clears m_stingPlaying before restoring the volumes, as RestoreTemporaryVolumeChanges looks at
// it.
void gmMusicManager::StopSting(bool force) {
  if (m_paused && !force) return;
  m_stingStream->Stop();
  m_stingStream->Close();
  m_stingPlaying = false;
  RestoreTemporaryVolumeChanges();
}

void gmMusicManager::UpdateSting() {
  if (!m_stingPlaying) return;
  if (m_stingStartGrace > 0) {
    --m_stingStartGrace;
    return;
  }
  if (!m_stingStream->IsFinishedPlaying()) {
    m_stingEndCounter = 0;
    return;
  }
  if (--m_stingEndCounter > 0 || m_paused) return;
  m_stingStream->Stop();
  m_stingStream->Close();
  m_stingPlaying = false;
  RestoreTemporaryVolumeChanges();
}

// Ducks the music through the scale and the effects through the volume option: an effects volume
// of 0.5 becomes 0.2.
void gmMusicManager::ApplyTemporaryVolumeChanges() {
  using namespace gmMusicManagerImpl;
  m_temporaryScale = kDuckedScale;
  SetAllChannels(-1.0f);
  // Read before the option is lowered; the other way round the restore would bring back the ducked
  // value.
  m_savedEffectsVolume = EffectsVolume();
  SetEffectsVolume(kDuckedScale * m_savedEffectsVolume);
  m_temporaryApplied = true;
  m_temporaryReapply = false;
}

// When nothing is ducked it leaves the option alone and only reads its present value. The callers
// here clear m_stingPlaying first, so an ended sting is not marked for ducking again.
void gmMusicManager::RestoreTemporaryVolumeChanges() {
  using namespace gmMusicManagerImpl;
  if (m_temporaryApplied) {
    if (m_stingPlaying) m_temporaryReapply = true;
    m_temporaryScale = 1.0f;
    SetAllChannels(-1.0f);
    SetEffectsVolume(m_savedEffectsVolume);
  }
  m_temporaryScale = 1.0f;
  m_temporaryApplied = false;
  m_savedEffectsVolume = EffectsVolume();
}

// Sends the present values once more, without changing them, so the streams can take up a new
// master volume.
void gmMusicManager::ApplyMasterVolumeChanges() {
  SetAllChannels(-1.0f);
  m_stingStream->SetListenerVolume(m_stingStream->GetListenerVolume());
}

// SwitchToTrack checks the range, so the event does nothing on the last track.
void gmMusicManager::CallbackNextTrack(gmEvent*) {
  SwitchToTrack(m_currentTrack + 1);
}

void gmMusicManager::CallbackPreviousTrack(gmEvent*) {
  SwitchToTrack(m_currentTrack - 1);
}
