/*
 * Runs the sound library for the game and drives the sound sub-systems through a table of calls
 * and a set of hooks. Startup creates the instance, the device and the archive; PostStartup then
 * needs that device and activates the front end's sub-systems. After that, each game frame is a
 * BeginFrame, an Update and an EndFrame. The mask of started bits decides which sub-systems are
 * suspended, resumed, updated or shut down. The library switch is shared by nearly all the static
 * calls: while it is off they skip the device, but listener positions and sub-system updates carry
 * on.
 */
#include "sound/game/GM_SoundSystem3.h"

#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_FatalError.h"
#include "sound/game/GM_SoundSystem3_Testing.h"
#include "sound/library/AUX_Utility.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/AU_AudioDeviceExtension_DolbySurroundController.h"
#include "sound/library/AU_AudioDeviceManager.h"
#include "sound/library/AU_DigitalFx.h"
#include "sound/library/AU_Microphone3D.h"
#include "sound/library/AU_System.h"
#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"
#include "sound/library/ps2/AU_DriverFormat_PS2.h"
#include "sound/library/ps2/AU_VoicePlayState_PS2.h"

#include <array>

namespace gmSoundSystem3Impl {

const char kSoundArchiveName[] = "sounde.zip";
// Attribute words the game creates its library objects with.
constexpr unsigned int kMicrophoneAttributes = 60;
constexpr unsigned int kDigitalEffectsAttributes = 0;
constexpr float kPanningAttenuationCoefficient = 1.8f;
// The listener's velocity is kept when it would exceed about 216.9 units per second (a camera cut).
constexpr float kMaximumListenerSpeedSquared = 47059.6f;
// Applied on top of the frame rate: at 60 frames per second a move of 1 unit in a frame counts as
// 1 * 60 * 0.5 = 30 units per second.
constexpr float kListenerVelocityScale = 0.5f;

// Sub-system bits in start-up order, their shut-down order, suspend order and resume order.
constexpr std::array<unsigned int, 8> kStartupOrder = {1, 2, 4, 8, 16, 32, 128, 512};
// The exact reverse of the start-up order, so a sub-system goes before those that were started
// ahead of it.
constexpr std::array<unsigned int, 8> kShutdownOrder = {512, 128, 32, 16, 8, 4, 2, 1};
// Bits 1, 32 and 128 are absent, so a suspend call registered for them would not be made.
constexpr std::array<unsigned int, 5> kSuspendOrder = {512, 4, 8, 16, 2};
// Only these three are resumed; the one-shot and looping players are suspended but have no step
// here.
constexpr std::array<unsigned int, 3> kResumeOrder = {16, 4, 512};

gmSoundSystemHooks s_hooks;
// Indexed by bit number.
std::array<gmSoundSubSystemCalls, 10> s_subSystemCalls;

// Expects a single bit and counts the shifts down to 1: 1 gives 0, 16 gives 4, and 512 gives 9,
// the last slot of the table. A new bit above 512 needs a larger table.
int BitIndex(unsigned int bit) {
  int index = 0;
  while (bit > 1) {
    bit >>= 1;
    ++index;
  }
  return index;
}

const gmSoundSubSystemCalls& CallsOf(unsigned int bit) {
  return s_subSystemCalls[static_cast<std::size_t>(BitIndex(bit))];
}

bool Runs(unsigned int bit, unsigned int started) {
  return (started & bit) != 0;
}

// Guards the two-element listener arrays: 0 and 1 pass, while -1 or 2 is reported and ends in the
// fatal error before anything is indexed.
void CheckMicrophoneIndex(int index) {
  if (index >= 0 && index < gmSoundSystem3::kMicrophoneCount) return;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmSoundSystem3: listener index %d outside 0..1\n", index));
  qorFatalErrorMinimal();
}

}  // namespace gmSoundSystem3Impl

bool g_playSounds = true;

// Holds the pair of strings given to OpenZipArchive, because Shutdown has to hand the same pair to
// CloseZipArchive. A non-null pointer to it also means that the archive is open.
struct gmSoundSystem3::ZipArchiveNames {
  qorString name;
  qorString second;
};

gmSoundSystem3* gmSoundSystem3::s_soundSystemInstance = nullptr;
auAudioDeviceBase* gmSoundSystem3::s_audioDevice = nullptr;
auMicrophone3D* gmSoundSystem3::s_microphone[kMicrophoneCount] = {};
gmSoundSystem3::MicrophoneProperties* gmSoundSystem3::s_micProperties[kMicrophoneCount] = {};
auDigitalFx* gmSoundSystem3::s_digitalEffects = nullptr;
auAudioDeviceExtension_DolbySurroundController* gmSoundSystem3::s_DolbyPL2 = nullptr;
gmSoundSystem3::ZipArchiveNames* gmSoundSystem3::s_soundZipArchive = nullptr;
// A bit is set once the sub-system has been started and cleared once it has been shut down.
// Suspending leaves it set.
unsigned int gmSoundSystem3::s_startedSubSystems = 0;
// Changed by the frame bracket rather than by DisableWarblix itself, so the library is not
// switched off halfway through a frame.
bool gmSoundSystem3::s_isWarblixEnabled = true;

gmSoundSystem3::gmSoundSystem3()
    : m_hasPreviousMicrophonePosition(false),
      m_noPanOffsetComputed(false),
      m_noPanOffsetPosition(mlVector3DZero),
      m_musicUpdateEnabled(true),
      m_libraryDisableCounter(0),
      m_pauseState(SoundPauseState_None),
      m_effectsMuteCounter(0) {}

gmSoundSystemHooks& gmSoundSystem3::Hooks() {
  return gmSoundSystem3Impl::s_hooks;
}

void gmSoundSystem3::SetSubSystemCalls(gmSoundSubSystem bit, const gmSoundSubSystemCalls& calls) {
  gmSoundSystem3Impl::s_subSystemCalls[static_cast<std::size_t>(gmSoundSystem3Impl::BitIndex(bit))] = calls;
}

// The order matters: the library is started before its device, and the device before the archive
// is opened through it. The existing instance is what makes a second call return at once.
void gmSoundSystem3::Startup(float frameRate) {
  if (s_soundSystemInstance) return;
  s_soundSystemInstance = new gmSoundSystem3();
  s_isWarblixEnabled = true;
  auSystem::CheckVersion(auDriverFormat::kLibraryVersion, auDriverFormat::kLibraryRevision);
  auSystem::StartupInternal();
  auxUtility::SetFrameRate(frameRate);
  if (!s_audioDevice) s_audioDevice = auAudioDeviceManager::CreateDevice();
  if (s_audioDevice) s_audioDevice->Startup();
  // An archive still recorded here was never closed; carrying on would overwrite the only record
  // of its names.
  if (s_soundZipArchive) {
    qorPlatformOutputDebugString("gmSoundSystem3: the sound archive is already open at start-up\n");
    qorFatalErrorMinimal();
  }
  s_soundZipArchive = new ZipArchiveNames{gmSoundSystem3Impl::kSoundArchiveName, qorString()};
  auAudioDeviceBase::s_instance->OpenZipArchive(s_soundZipArchive->name, s_soundZipArchive->second);
}

// Needs a device from Startup, as it is used without a null check. The whole set-up runs inside
// one frame bracket.
void gmSoundSystem3::PostStartup() {
  BeginFrame();
  g_auStrictFraming = true;
  if (s_isWarblixEnabled) {
    g_auFastSetToneHack = true;
    g_auUsePanningAttenuation = true;
    g_auPanningAttenuationCoefficient = gmSoundSystem3Impl::kPanningAttenuationCoefficient;
    // Created before the sub-systems are activated, because activation ends by applying the sound
    // mode, which switches this controller on or off.
    s_DolbyPL2 = static_cast<auAudioDeviceExtension_DolbySurroundController*>(
        s_audioDevice->CreateExtension(auAudioDeviceExtension_DolbySurroundController::ExtensionID));
  }
  ActivateSubSystems(gmSoundSubSystem_FrontEnd);
  EndFrame();
}

// Does nothing without an instance, so a repeated call is harmless.
void gmSoundSystem3::Shutdown() {
  if (!s_soundSystemInstance) return;
  // Remembered so that the device's EndFrame matches its BeginFrame whatever happens to the switch
  // during the shut-downs. The device is called directly because the class's own BeginFrame could
  // turn the switch back on.
  const bool enabled = s_isWarblixEnabled;
  if (enabled) s_audioDevice->BeginFrame();
  if (s_DolbyPL2) s_audioDevice->DeleteExtension(s_DolbyPL2);
  s_DolbyPL2 = nullptr;
  // The level mask, 703, contains every bit of the shut-down order, so this stops whatever is
  // running, in a level or in the front end.
  DeactivateSubSystems(gmSoundSubSystem_Level);
  if (enabled) {
    s_audioDevice->EndFrame();
    if (s_audioDevice && s_soundZipArchive) {
      s_audioDevice->CloseZipArchive(s_soundZipArchive->name, s_soundZipArchive->second);
      delete s_soundZipArchive;
      s_soundZipArchive = nullptr;
    }
    auSystem::Shutdown();
  }
  for (MicrophoneProperties*& properties : s_micProperties) {
    delete properties;
    properties = nullptr;
  }
  delete s_soundSystemInstance;
  s_soundSystemInstance = nullptr;
}

// The switch comes back on here once the disable counter has run out, or when there is no instance
// to hold a counter.
void gmSoundSystem3::BeginFrame() {
  gmSoundSystem3* self = s_soundSystemInstance;
  if (!self || self->m_libraryDisableCounter <= 0) s_isWarblixEnabled = true;
  if (s_isWarblixEnabled && s_audioDevice) s_audioDevice->BeginFrame();
}

// The device's frame is closed before the switch may go off, so a frame that was begun is always
// ended. With DisableWarblix(2) the library goes off here, Update counts 2 to 1 to 0 over the next
// two frames, and the BeginFrame after those turns it on again.
void gmSoundSystem3::EndFrame() {
  if (s_isWarblixEnabled && s_audioDevice) s_audioDevice->EndFrame();
  gmSoundSystem3* self = s_soundSystemInstance;
  if (self && self->m_libraryDisableCounter > 0) s_isWarblixEnabled = false;
}

// The caller must call EndFrame only when this returns true; otherwise it would close a bracket
// that belongs to someone further out.
bool gmSoundSystem3::BeginFrameIfOutside() {
  if (s_audioDevice && s_audioDevice->IsInFrame()) return false;
  BeginFrame();
  return true;
}

// Bits already started are skipped, so going from the front end's set (27) to a level's (703)
// starts just 4, 32, 128 and 512.
void gmSoundSystem3::ActivateSubSystems(unsigned int mask) {
  for (unsigned int bit : gmSoundSystem3Impl::kStartupOrder) {
    if (!(mask & bit) || gmSoundSystem3Impl::Runs(bit, s_startedSubSystems)) continue;
    if (auto startup = gmSoundSystem3Impl::CallsOf(bit).startup) startup();
    s_startedSubSystems |= bit;
  }
  // Done on every activation, even when no new sub-system was started, so the game's current sound
  // mode is applied again.
  if (auto getSoundMode = Hooks().getSoundMode) SetSoundMode(getSoundMode());
}

void gmSoundSystem3::DeactivateSubSystems(unsigned int mask) {
  for (unsigned int bit : gmSoundSystem3Impl::kShutdownOrder) {
    if (!(mask & bit) || !gmSoundSystem3Impl::Runs(bit, s_startedSubSystems)) continue;
    if (auto shutdown = gmSoundSystem3Impl::CallsOf(bit).shutdown) shutdown();
    s_startedSubSystems &= ~bit;
  }
}

// The bits stay in the started mask, so suspended sub-systems are still updated and can be resumed
// without being started again.
void gmSoundSystem3::SuspendSubSystems(unsigned int mask) {
  BeginFrame();
  // Lifts any voice pause first, so that the sub-systems do not suspend with their voices held.
  if (auto pauseAllVoices = Hooks().pauseAllVoices) pauseAllVoices(false);
  for (unsigned int bit : gmSoundSystem3Impl::kSuspendOrder) {
    if (!(mask & bit) || !gmSoundSystem3Impl::Runs(bit, s_startedSubSystems)) continue;
    if (auto suspend = gmSoundSystem3Impl::CallsOf(bit).suspend) suspend();
  }
  EndFrame();
}

// The level's sounds are loaded inside the bracket and before any sub-system resumes, so the
// music, zones and ambience find them in place.
void gmSoundSystem3::ResumeSubSystems(unsigned int mask, bool loadFirstBatch) {
  const gmSoundSystemHooks& hooks = Hooks();
  BeginFrame();
  if (hooks.pauseAllVoices) hooks.pauseAllVoices(false);
  // Needs both hooks. Without the directory name the level load is skipped, but the first batch
  // may still be loaded.
  if (hooks.loadSoundLevel && hooks.getEpisodeDirectoryName)
    hooks.loadSoundLevel(hooks.getEpisodeDirectoryName(), true);
  if (loadFirstBatch && hooks.loadBatch) hooks.loadBatch(0, true, false);
  EndFrame();
  for (unsigned int bit : gmSoundSystem3Impl::kResumeOrder) {
    if (!(mask & bit) || !gmSoundSystem3Impl::Runs(bit, s_startedSubSystems)) continue;
    if (auto resume = gmSoundSystem3Impl::CallsOf(bit).resume) resume();
  }
}

// Brings the running sound back to a neutral state without shutting sub-systems down: voices
// unpaused, music uninitialised, both players suspended and listener 0 at the origin. With the
// library off only the pause state is cleared.
void gmSoundSystem3::ResetCoreSoundSystemComponents() {
  if (s_isWarblixEnabled) {
    const gmSoundSystemHooks& hooks = Hooks();
    // Opened on the device directly, so the library switch and its counter are not touched. It
    // must therefore not be called inside another bracket.
    s_audioDevice->BeginFrame();
    if (m_pauseState != SoundPauseState_None && hooks.pauseAllVoices) hooks.pauseAllVoices(false);
    if (hooks.musicUninitialise) hooks.musicUninitialise();
    for (unsigned int bit : {gmSoundSubSystem_OneShotPlayer, gmSoundSubSystem_LoopingPlayer}) {
      auto suspend = gmSoundSystem3Impl::CallsOf(bit).suspend;
      if (suspend && gmSoundSystem3Impl::Runs(bit, s_startedSubSystems)) suspend();
    }
    PositionMicrophone(mlTransformIdentity, 0);
    s_audioDevice->EndFrame();
    // An empty frame, so the device goes through one more begin and end after the changes above.
    s_audioDevice->BeginFrame();
    s_audioDevice->EndFrame();
  }
  m_pauseState = SoundPauseState_None;
}

// The start values match the identity transform: at the origin, with X as the first direction and
// Z as the second, like rows 0 and 2 in PositionMicrophone.
void gmSoundSystem3::CreateMicrophone(int index) {
  gmSoundSystem3Impl::CheckMicrophoneIndex(index);
  if (!s_isWarblixEnabled) return;
  auMicrophone3D* microphone = s_audioDevice->CreateMicrophone3D(gmSoundSystem3Impl::kMicrophoneAttributes);
  s_microphone[index] = microphone;
  microphone->SetPosition(mlVector3DZero);
  microphone->SetOrientation(mlVectorX, mlVectorZ);
  // Deleting null is allowed, so this serves the first creation as well as a later one at the same
  // index.
  delete s_micProperties[index];
  s_micProperties[index] = new MicrophoneProperties{mlVector3DZero, mlQuaternionIdentity};
}

// While the library is off the listener and its stored properties both stay, so it can still be
// destroyed later.
void gmSoundSystem3::DestroyMicrophone(int index) {
  gmSoundSystem3Impl::CheckMicrophoneIndex(index);
  if (!s_isWarblixEnabled || !s_microphone[index]) return;
  s_audioDevice->DeleteMicrophone3D(s_microphone[index]);
  s_microphone[index] = nullptr;
  delete s_micProperties[index];
  s_micProperties[index] = nullptr;
}

void gmSoundSystem3::ResetMicrophone(int index) {
  gmSoundSystem3Impl::CheckMicrophoneIndex(index);
  if (!s_isWarblixEnabled) return;
  // Opens a bracket only when the device is outside one, so this can be called from within a frame
  // or between frames.
  const bool opened = !s_audioDevice->IsInFrame();
  if (opened) BeginFrame();
  if (s_microphone[index] && s_soundSystemInstance)
    s_soundSystemInstance->PositionMicrophone(mlTransformIdentity, index);
  if (opened) EndFrame();
}

auMicrophone3D* gmSoundSystem3::GetMicrophone(int index) {
  gmSoundSystem3Impl::CheckMicrophoneIndex(index);
  return s_microphone[index];
}

// Moves the listener and derives its velocity from the distance since the last call, so it expects
// one call per frame. The very first call has nothing to compare with and just sets the flag.
void gmSoundSystem3::PositionMicrophone(const mlTransform& transform, int index) {
  gmSoundSystem3Impl::CheckMicrophoneIndex(index);
  const mlVector3D& translation = transform.GetTranslation();
  MicrophoneProperties* properties = s_micProperties[index];
  auMicrophone3D* microphone = s_microphone[index];
  if (s_isWarblixEnabled && microphone) {
    microphone->SetPosition(translation);
    const mlMatrix3x4& matrix = transform.GetMatrix();
    microphone->SetOrientation(matrix.row0, matrix.row2);
    if (m_hasPreviousMicrophonePosition && properties) {
      const mlVector3D velocity = (translation - properties->position) *
                                  (auxUtility::GetFrameRate() * gmSoundSystem3Impl::kListenerVelocityScale);
      // At 60 frames per second a move of 2 units gives 60, squared 3600, and is set. A jump of 10
      // units gives 300, squared 90000, which is over the limit, so the earlier velocity stays and
      // the cut causes no burst of Doppler shift.
      if (velocity.MagnitudeSquared() < gmSoundSystem3Impl::kMaximumListenerSpeedSquared)
        microphone->SetVelocity(velocity);
    } else {
      m_hasPreviousMicrophonePosition = true;
    }
  }
  // Stored even while the library is off. Position queries keep working, and the first velocity
  // after it returns covers one frame rather than the whole gap.
  if (properties) {
    properties->position = translation;
    properties->orientation = transform.GetRotation();
  }
}

// The origin stands for a listener that does not exist. With the library off, the stored
// properties alone are enough to answer.
mlVector3D gmSoundSystem3::GetMicrophonePosition(int index) {
  gmSoundSystem3Impl::CheckMicrophoneIndex(index);
  const MicrophoneProperties* properties = s_micProperties[index];
  if (!properties || (s_isWarblixEnabled && !s_microphone[index])) return mlVector3DZero;
  return properties->position;
}

mlQuaternion gmSoundSystem3::GetMicrophoneOrientation(int index) {
  gmSoundSystem3Impl::CheckMicrophoneIndex(index);
  const MicrophoneProperties* properties = s_micProperties[index];
  if (!properties || (s_isWarblixEnabled && !s_microphone[index])) return mlQuaternionIdentity;
  return properties->orientation;
}

// Keeps the distance, and so the loudness by distance, but drops the direction. With the listener
// at the origin and a sound at (3, 4, 0) the distance is 5, so the result is 5 units along the
// listener's own forward axis.
mlVector3D gmSoundSystem3::GetNoPanSoundOffsetPosition(const mlVector3D& position, int index) {
  // Worked out for every caller: each looping sound that must not pan keeps its own distance.
  const mlVector3D listener = GetMicrophonePosition(index);
  const float distance = mlDistanceBetween(listener, position);
  // The offset is rotated first and the listener's position added after; the other way round would
  // turn the position too.
  m_noPanOffsetPosition = GetMicrophoneOrientation(index).TransformVector(mlVector3D(distance, 0.0f, 0.0f)) + listener;
  m_noPanOffsetComputed = true;
  return m_noPanOffsetPosition;
}

// Callers have to handle null, which they get whenever the library is off or there is no device.
auVoice3D* gmSoundSystem3::CreateVoice3D(unsigned int attributes) {
  return s_isWarblixEnabled && s_audioDevice ? s_audioDevice->CreateVoice3D(attributes) : nullptr;
}

void gmSoundSystem3::DeleteVoice3D(auVoice3D* voice) {
  if (s_isWarblixEnabled && s_audioDevice) s_audioDevice->DeleteVoice3D(voice);
}

auVoiceImmediate* gmSoundSystem3::CreateVoiceImmediate(unsigned int attributes) {
  return s_isWarblixEnabled && s_audioDevice ? s_audioDevice->CreateVoiceImmediate(attributes) : nullptr;
}

void gmSoundSystem3::DeleteVoiceImmediate(auVoiceImmediate* voice) {
  if (s_isWarblixEnabled && s_audioDevice) s_audioDevice->DeleteVoiceImmediate(voice);
}

void gmSoundSystem3::CreateDigitalEffects(const char* name) {
  if (!s_isWarblixEnabled || !s_audioDevice) return;
  s_digitalEffects = s_audioDevice->CreateDigitalFx(gmSoundSystem3Impl::kDigitalEffectsAttributes);
  if (s_digitalEffects) s_digitalEffects->SelectEffect(name);
}

// With the library off the pointer is kept, so the effect can still be deleted once the library is
// back on.
void gmSoundSystem3::DestroyDigitalEffects() {
  if (!s_isWarblixEnabled || !s_audioDevice) return;
  s_audioDevice->DeleteDigitalFx(s_digitalEffects);
  s_digitalEffects = nullptr;
}

void gmSoundSystem3::SetDigitalEffects(const qorString& name) {
  if (s_isWarblixEnabled && s_digitalEffects) s_digitalEffects->SelectEffect(name);
}

void gmSoundSystem3::SetDigitalEffectsReturnLevel(float level) {
  if (s_isWarblixEnabled && s_digitalEffects) s_digitalEffects->SetReturnLevel(level);
}

void gmSoundSystem3::SetAllDigitalEffectsParameters(float returnLevel, float delay, float feedback) {
  if (!s_isWarblixEnabled || !s_digitalEffects) return;
  s_digitalEffects->SetReturnLevel(returnLevel);
  s_digitalEffects->SetDelay(delay);
  s_digitalEffects->SetFeedback(feedback);
}

bool gmSoundSystem3::IsDigitalEffectsCreated() {
  return s_isWarblixEnabled && s_digitalEffects;
}

// Each audible mode sets both mono and Pro Logic II, so nothing is left over from the mode before.
// A call while the library is off changes nothing, and an unknown mode is ignored.
void gmSoundSystem3::SetSoundMode(int mode) {
  if (!s_isWarblixEnabled) return;
  auto* surround = s_DolbyPL2;
  switch (mode) {
    // Only stops new voices through g_playSounds; the device's mono and surround settings stay as
    // they were.
    case SoundMode_Off:
      g_playSounds = false;
      break;
    case SoundMode_Mono:
      g_playSounds = true;
      s_audioDevice->SetMono(true);
      if (surround) surround->SetProLogicIIEnabled(false);
      break;
    case SoundMode_Stereo:
      g_playSounds = true;
      if (surround) surround->SetProLogicIIEnabled(false);
      s_audioDevice->SetMono(false);
      break;
    case SoundMode_Surround:
      g_playSounds = true;
      s_audioDevice->SetMono(false);
      if (surround) surround->SetProLogicIIEnabled(true);
      break;
    default:
      break;
  }
}

// m_effectsMuteCounter is both the timer and the muted flag: a positive value runs down in Update,
// -1 lasts until an explicit unmute, and 0 means not muted.
void gmSoundSystem3::MuteSFX(bool mute, int frames) {
  const gmSoundSystemHooks& hooks = Hooks();
  const bool zonesRun = gmSoundSystem3Impl::Runs(gmSoundSubSystem_SoundZones, s_startedSubSystems);
  if (mute) {
    // A mute on top of a mute skips the hooks and just replaces the counter: after MuteSFX(true,
    // 30), MuteSFX(true, -1) makes the mute last until it is lifted.
    if (!IsSFXMuted()) {
      if (zonesRun && hooks.zonesStopUpdating) hooks.zonesStopUpdating(true);
      if (hooks.loopingMuteSounds) hooks.loopingMuteSounds(true, -1);
      if (hooks.oneShotMuteSounds) hooks.oneShotMuteSounds(true);
      if (frames > 0 && hooks.musicSetHoldOff) hooks.musicSetHoldOff(frames);
    }
    m_effectsMuteCounter = frames;
    return;
  }
  if (zonesRun && hooks.zonesStopUpdating) hooks.zonesStopUpdating(false);
  if (hooks.loopingMuteSounds) hooks.loopingMuteSounds(false, -1);
  if (hooks.oneShotMuteSounds) hooks.oneShotMuteSounds(false);
  m_effectsMuteCounter = 0;
}

// A movie pause stops only the music, closing its disc access and holding back its updates. A game
// pause stops the zones, the music and all voices.
void gmSoundSystem3::Pause(SoundPauseState state) {
  const gmSoundSystemHooks& hooks = Hooks();
  const bool musicRuns = gmSoundSystem3Impl::Runs(gmSoundSubSystem_Music, s_startedSubSystems);
  if (state == SoundPauseState_Movie) {
    if (musicRuns && hooks.musicCloseForEEAccess) hooks.musicCloseForEEAccess();
    m_musicUpdateEnabled = false;
  } else if (state == SoundPauseState_Game) {
    if (hooks.musicRestoreTemporaryVolumeChanges) hooks.musicRestoreTemporaryVolumeChanges();
    if (hooks.zonesStopUpdating) hooks.zonesStopUpdating(true);
    // Without the hook the status is -1, so the music is paused; only status 2 lets it play on
    // through a game pause.
    const int missionStatus = hooks.getMissionStatus ? hooks.getMissionStatus() : -1;
    if (missionStatus != 2 && hooks.musicPause) hooks.musicPause(true, 3, -1);
    if (hooks.pauseAllVoices) hooks.pauseAllVoices(true);
  }
  m_pauseState = state;
}

// What is undone depends on the argument, not on m_pauseState, so the caller must pass the state
// it paused with.
void gmSoundSystem3::UnPause(SoundPauseState state) {
  const gmSoundSystemHooks& hooks = Hooks();
  if (state == SoundPauseState_Movie) {
    if (gmSoundSystem3Impl::Runs(gmSoundSubSystem_Music, s_startedSubSystems) && hooks.musicRestoreAfterFMV)
      hooks.musicRestoreAfterFMV();
    m_musicUpdateEnabled = true;
  } else if (state == SoundPauseState_Game) {
    if (hooks.zonesStopUpdating) hooks.zonesStopUpdating(false);
    if (hooks.musicPause) hooks.musicPause(false, 3, 1);
    if (hooks.pauseAllVoices) hooks.pauseAllVoices(false);
  }
  m_pauseState = SoundPauseState_None;
}

// The listeners are placed before the sub-systems run, so the zones and players work with this
// frame's positions.
void gmSoundSystem3::Update(float dt) {
  const gmSoundSystemHooks& hooks = Hooks();
  // Counted here but acted on in BeginFrame and EndFrame, which keeps the switch steady for the
  // rest of this frame.
  if (m_libraryDisableCounter > 0) --m_libraryDisableCounter;
  const int metaGameState = hooks.getMetaGameState ? hooks.getMetaGameState() : 0;
  if (metaGameState == 1 && hooks.placeListeners) hooks.placeListeners(*this);
  m_noPanOffsetComputed = false;
  // MuteSFX(true, 2) goes from 2 to 1 in the first update and to 0 in the second, which unmutes
  // before that update's sub-systems run. A counter of -1 fails the first test and never runs
  // down.
  if (m_effectsMuteCounter > 0 && --m_effectsMuteCounter == 0) MuteSFX(false, -1);
  for (unsigned int bit : {gmSoundSubSystem_OneShotPlayer, gmSoundSubSystem_SoundZones, gmSoundSubSystem_LoopingPlayer,
                           gmSoundSubSystem_Music, gmSoundSubSystem_Ambience}) {
    if (!gmSoundSystem3Impl::Runs(bit, s_startedSubSystems)) continue;
    // False from a movie pause until its end, so the music does not go back to the disc while the
    // movie is using it.
    if (bit == gmSoundSubSystem_Music && !m_musicUpdateEnabled) continue;
    if (auto update = gmSoundSystem3Impl::CallsOf(bit).update) update(dt);
  }
}

// Puts the statics and the library's global settings back to their starting values, so that one
// test does not affect the next.
void gmSoundSystem3_ResetForTesting() {
  delete gmSoundSystem3::s_soundSystemInstance;
  gmSoundSystem3::s_soundSystemInstance = nullptr;
  auAudioDeviceBase* device = gmSoundSystem3::s_audioDevice;
  for (int i = 0; i < gmSoundSystem3::kMicrophoneCount; ++i) {
    delete gmSoundSystem3::s_micProperties[i];
    gmSoundSystem3::s_micProperties[i] = nullptr;
    // Listeners and the digital effect are handed back to the device that made them, so this has
    // to come before the device is deleted.
    if (device) device->DeleteMicrophone3D(gmSoundSystem3::s_microphone[i]);
    gmSoundSystem3::s_microphone[i] = nullptr;
  }
  if (device) device->DeleteDigitalFx(gmSoundSystem3::s_digitalEffects);
  delete device;
  gmSoundSystem3::s_audioDevice = nullptr;
  gmSoundSystem3::s_digitalEffects = nullptr;
  gmSoundSystem3::s_DolbyPL2 = nullptr;
  delete gmSoundSystem3::s_soundZipArchive;
  gmSoundSystem3::s_soundZipArchive = nullptr;
  gmSoundSystem3::s_startedSubSystems = 0;
  gmSoundSystem3::s_isWarblixEnabled = true;
  // The hooks and the call table are emptied too, so a test that needs sub-systems must register
  // them again.
  gmSoundSystem3Impl::s_hooks = gmSoundSystemHooks();
  gmSoundSystem3Impl::s_subSystemCalls = {};
  g_playSounds = true;
  g_auFastSetToneHack = false;
  g_auUsePanningAttenuation = false;
  g_auPanningAttenuationCoefficient = 1.0f;
  g_auStrictFraming = false;
  g_auForceMonoPan = false;
  auAudioDeviceExtension_DolbySurroundController::s_isProLogicIIEnabled = false;
}
