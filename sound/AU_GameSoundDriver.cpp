/*
 * Runs the sound library without the game: it starts the driver, prints its version and the tones
 * of a test bank, brackets sound frames and plays a timed demo. Startup sets s_started, and the
 * frame calls, the demo and Shutdown do nothing while it is false. The demo opens its own sound
 * frames and ends each one through a pacer.
 */
#include "sound/AU_GameSoundDriver.h"

#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/util/UT_Localisation.h"
#include "sound/AU_RefreshPacer.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundSubSystems.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_Stream.h"
#include "sound/library/AUX_Utility.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/AU_ToneLibrary.h"
#include "sound/library/ps2/AU_IopModule.h"

#include <cmath>
#include <cstdio>

namespace auGameSoundDriverImpl {

constexpr int kDriverHeapSize = 448;
const char kTestBank[] = "sound/english/Test.tlb";
// The demo's sounds: the front end's sound level, a menu click every half second, an explosion near the
// listener every second, a quarter turn further round it each time, and the music stream once.
const char kFrontEndDirectory[] = "userinterface/";
constexpr float kScrollPeriod = 0.5f;
constexpr float kBoomPeriod = 1.0f;
constexpr float kCircleRadius = 6.0f;
constexpr float kCirclePeriod = 4.0f;
constexpr int kDemoPriority = 5;
const char kDemoStream[] = "Title";
// The music manager's first stream: 16384 bytes of buffer, 2 channels.
constexpr int kStreamBufferSize = 16384;
constexpr int kStreamChannels = 2;

bool s_started = false;

// Loads the test bank through the driver and returns it with its tone names.
auToneLibrary* LoadTestBank(auToneLibrary::NameList& tones) {
  auAudioDeviceBase* device = gmSoundSystem3::GetAudioDevice();
  // The bank is created and loaded within one device frame, and its names are read only after that
  // frame has ended and the device has been flushed. The caller has to hand the bank to
  // UnloadTestBank.
  device->BeginFrame();
  auToneLibrary* bank = device->CreateToneLibrary(0);
  bank->Load(kTestBank);
  device->EndFrame();
  device->FlushState();
  tones = bank->GetToneNames();
  return bank;
}

// Unloads and deletes within a device frame, like the loading; the bank pointer is invalid
// afterwards.
void UnloadTestBank(auToneLibrary* bank) {
  auAudioDeviceBase* device = gmSoundSystem3::GetAudioDevice();
  device->BeginFrame();
  bank->Unload();
  device->DeleteToneLibrary(bank);
  device->EndFrame();
}

void ReportTestBank() {
  char line[160];
  auToneLibrary::NameList tones;
  auToneLibrary* bank = LoadTestBank(tones);
  std::snprintf(line, sizeof line, "Tone library \"%s\": %d tones\n", kTestBank, static_cast<int>(tones.size()));
  qorPlatformOutputDebugString(line);
  for (const qorString& tone : tones) {
    // A name too long for the 160-byte line is cut by snprintf.
    std::snprintf(line, sizeof line, "  %s\n", tone.c_str());
    qorPlatformOutputDebugString(line);
  }
  UnloadTestBank(bank);
}

}  // namespace auGameSoundDriverImpl

void auGameSoundDriver_Startup() {
  using namespace auGameSoundDriverImpl;
  osIRXManager_PS2::LoadModule("libsd.irx", "", 0, 0);
  osIRXManager_PS2::LoadModule("modmidi.irx", "", 0, 0);
  // Set before the driver module is loaded, as the heap is the driver's.
  g_au3IopHeapSize = kDriverHeapSize;
  auLoadWarblixIRX("warblix3.irx", nullptr);

  gmSoundSubSystems_Register();
  gmSoundSystem3::Startup(utLocalisation::GetTargetFrameRate());
  gmSoundSystem3::PostStartup();
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::CreateMicrophone(0);
  gmSoundSystem3::EndFrame();
  // Set once the sound system is running and has its microphone. The report below uses the audio
  // device directly and does not look at this flag.
  s_started = true;

  char version[32];
  auIopVersionToString(version, auIopModule::GetDriverVersion());
  char line[96];
  std::snprintf(line, sizeof line, "Sound driver version %s\n", version);
  qorPlatformOutputDebugString(line);
  ReportTestBank();
}

void auGameSoundDriver_BeginFrame() {
  if (auGameSoundDriverImpl::s_started) gmSoundSystem3::BeginFrame();
}

void auGameSoundDriver_EndFrame() {
  if (!auGameSoundDriverImpl::s_started) return;
  // Advances the sound by one frame's time, for example about 0.033 s at 30 frames a second, while
  // the frame is still open.
  gmSoundSystem3::Instance()->Update(1.0f / auxUtility::GetFrameRate());
  gmSoundSystem3::EndFrame();
}

void auGameSoundDriver_Demo(float seconds) {
  using namespace auGameSoundDriverImpl;
  // Rounds to the nearest whole frame, so that a quotient just under a whole number does not lose
  // one: 10 seconds at 1/30 s a frame gives 300.
  const int frames = static_cast<int>(std::lround(seconds / auRefreshPacer::FrameTime()));
  if (!s_started || frames <= 0 || !gmSoundSystem3::IsWarblixEnabled()) return;
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  if (!player || !gmSoundList::GetPlaybackParameters(gmSoundID_UI_Scroll) ||
      !gmSoundList::GetPlaybackParameters(gmSoundID_Boom_Near)) {
    qorPlatformOutputDebugString("Sound demo: \"soundlst.txt\" defines neither \"UI_Scroll\" nor \"Boom_Near\"\n");
    return;
  }
  // The front end's sound start: its sound level and the first batch.
  gmSoundSystem3::BeginFrame();
  // Loading takes place in a sound frame of its own, before the stream and the voices start.
  gmSoundList::LoadSoundLevel(kFrontEndDirectory, false);
  gmSoundList::LoadBatch(0, false, false);
  gmSoundSystem3::EndFrame();
  char line[200];
  std::snprintf(line, sizeof line,
                "Sound demo: %d tone libraries of \"%s\"; \"UI_Scroll\" every %g s, \"Boom_Near\" circling "
                "listener 0 every %g s, the stream \"%s\" once\n",
                gmSoundList::GetNumLoadedToneLibs(), kFrontEndDirectory, static_cast<double>(kScrollPeriod),
                static_cast<double>(kBoomPeriod), kDemoStream);
  qorPlatformOutputDebugString(line);

  auRefreshPacer pacer;
  gmSoundSystem3::BeginFrame();
  // Owned by this function and deleted in the last frame below.
  auto* stream = new gmStream(kStreamBufferSize, kStreamChannels);
  stream->SetStem(gmSoundList::Stem_Music);
  stream->Open(kDemoStream, false);
  stream->SetListenerVolume(1.0f);
  stream->Play();
  pacer.EndSoundFrame();
  const float frameTime = auRefreshPacer::FrameTime();
  for (int frame = 0; frame < frames; ++frame) {
    gmSoundSystem3::BeginFrame();
    // Computed from the frame number rather than summed, so rounding errors do not build up over
    // the demo.
    const float start = frameTime * static_cast<float>(frame);
    const float end = start + frameTime;
    // A sound for every period that begins within this frame.
    if (std::floor(end / kScrollPeriod) > std::floor(start / kScrollPeriod) || frame == 0)
      player->PlayVoiceImmediate(gmSoundID_UI_Scroll, 0.0f, false);
    // Unlike the click there is no sound at frame 0: the first comes when the count of whole
    // periods goes from 0 to 1, about one second in.
    if (std::floor(end / kBoomPeriod) > std::floor(start / kBoomPeriod)) {
      // The count of whole periods gives the angle. At 1 s it is 2 pi * 1 * 1 / 4, a quarter turn,
      // which places the sound at about (0, 6); at 2 s it is half a turn, at about (-6, 0).
      const float angle = mlTwoPi * std::floor(end / kBoomPeriod) * kBoomPeriod / kCirclePeriod;
      const mlVector3D position(kCircleRadius * std::cos(angle), kCircleRadius * std::sin(angle), 0.0f);
      player->PlayVoice(gmSoundID_Boom_Near, position, false, kDemoPriority, false, false);
    }
    pacer.EndSoundFrame();
  }
  gmSoundSystem3::BeginFrame();
  // The player is suspended and the stream stopped and closed in one frame; the stream is deleted
  // and the batches unloaded in the next, after the closing frame has ended.
  player->Suspend();
  stream->Stop();
  stream->Close();
  pacer.EndSoundFrame();
  gmSoundSystem3::BeginFrame();
  delete stream;
  gmSoundList::UnloadAllBatches();
  pacer.EndSoundFrame();
}

void auGameSoundDriver_Shutdown() {
  if (!auGameSoundDriverImpl::s_started) return;
  gmSoundSystem3::BeginFrame();
  // The microphone goes in a frame of its own while the system still runs. The flag is cleared at
  // the end, so a second call returns at once.
  gmSoundSystem3::DestroyMicrophone(0);
  gmSoundSystem3::EndFrame();
  gmSoundSystem3::Shutdown();
  auGameSoundDriverImpl::s_started = false;
}
