#include "sound/AU_GameSoundDriver.h"

#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/util/UT_Localisation.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "platform/ee/EE_DisplayClock.h"
#include "platform/ee/EE_Interrupts.h"
#include "platform/ee/EE_Poll.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AUX_Utility.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/AU_ToneLibrary.h"
#include "sound/library/AU_Voice3D.h"
#include "sound/library/AU_VoiceImmediate.h"
#include "sound/library/ps2/AU_IopModule.h"

#include <cmath>
#include <cstdio>

namespace auGameSoundDriverImpl {

constexpr int kDriverHeapSize = 448;
const char kTestBank[] = "sound/english/Test.tlb";
// Attribute words the game creates its voices with.
constexpr unsigned int kVoice3DAttributes = 188;
constexpr unsigned int kVoiceImmediateAttributes = 0;
// The demo's circle: radius in units and seconds per turn.
constexpr float kCircleRadius = 6.0f;
constexpr float kCirclePeriod = 4.0f;
// A voice is played again once the driver has reported it silent, checked this many frames after a play
// (the driver's report lags a frame).
constexpr int kReplayDelayFrames = 3;
// The demo's frames last two display refreshes each, as the game's frames will.
constexpr unsigned kRefreshesPerFrame = 2;

bool s_started = false;

// Loads the test bank through the driver and returns it with its tone names.
auToneLibrary* LoadTestBank(auToneLibrary::NameList& tones) {
  auAudioDeviceBase* device = gmSoundSystem3::GetAudioDevice();
  device->BeginFrame();
  auToneLibrary* bank = device->CreateToneLibrary(0);
  bank->Load(kTestBank);
  device->EndFrame();
  device->FlushState();
  tones = bank->GetToneNames();
  return bank;
}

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
    std::snprintf(line, sizeof line, "  %s\n", tone.c_str());
    qorPlatformOutputDebugString(line);
  }
  UnloadTestBank(bank);
}

int CountDisplayRefresh(int) {
  gxPerformanceManager::CountDisplayRefresh();
  return 0;
}

// Paces the demo on the engine's display refresh count, kept by a VSync handler for as long as the pacer
// lives; the display clock starts here when nothing started it before.
class RefreshPacer {
 public:
  RefreshPacer() {
    if (!platform::ee::DisplayClockRunning())
      platform::ee::StartDisplayClock(utLocalisation::GetDisplayUpdateRate() < 55.0f);
    m_handler = AddIntcHandler(platform::ee::kIntcVBlankStart, CountDisplayRefresh, 0);
    m_wasEnabled = EnableIntc(platform::ee::kIntcVBlankStart) == 1;
    m_frameStart = gxPerformanceManager::GetDisplayRefreshCount();
  }
  ~RefreshPacer() {
    if (m_handler > 0) RemoveIntcHandler(platform::ee::kIntcVBlankStart, m_handler);
    if (!m_wasEnabled) DisableIntc(platform::ee::kIntcVBlankStart);
  }
  RefreshPacer(const RefreshPacer&) = delete;
  RefreshPacer& operator=(const RefreshPacer&) = delete;

  // Seconds per demo frame.
  static float FrameTime() { return static_cast<float>(kRefreshesPerFrame) / utLocalisation::GetDisplayUpdateRate(); }

  // Waits at poll points until the frame's refreshes have come; a frame that ran late starts the next at once.
  void WaitForFrameEnd() {
    while (gxPerformanceManager::GetDisplayRefreshCount() - m_frameStart < kRefreshesPerFrame) platform::ee::Idle();
    m_frameStart = gxPerformanceManager::GetDisplayRefreshCount();
  }

 private:
  int m_handler = -1;
  bool m_wasEnabled = false;
  unsigned m_frameStart = 0;
};

// One demo frame's end: the sound system's update for the frame's time, its bracket, the wait.
void EndDemoFrame(RefreshPacer& pacer) {
  gmSoundSystem3::Instance()->Update(RefreshPacer::FrameTime());
  gmSoundSystem3::EndFrame();
  pacer.WaitForFrameEnd();
}

// Plays the voice again when the driver reports that its tone has ended.
template <typename Voice>
void KeepPlaying(Voice* voice, int& framesSincePlay) {
  if (++framesSincePlay < kReplayDelayFrames || voice->IsDevicePlaying()) return;
  voice->Play();
  framesSincePlay = 0;
}

}  // namespace auGameSoundDriverImpl

void auGameSoundDriver_Startup() {
  using namespace auGameSoundDriverImpl;
  osIRXManager_PS2::LoadModule("libsd.irx", "", 0, 0);
  osIRXManager_PS2::LoadModule("modmidi.irx", "", 0, 0);
  g_au3IopHeapSize = kDriverHeapSize;
  auLoadWarblixIRX("warblix3.irx", nullptr);

  gmSoundSystem3::Startup(utLocalisation::GetTargetFrameRate());
  gmSoundSystem3::PostStartup();
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::CreateMicrophone(0);
  gmSoundSystem3::EndFrame();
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
  gmSoundSystem3::Instance()->Update(1.0f / auxUtility::GetFrameRate());
  gmSoundSystem3::EndFrame();
}

void auGameSoundDriver_Demo(float seconds) {
  using namespace auGameSoundDriverImpl;
  const int frames = static_cast<int>(std::lround(seconds / RefreshPacer::FrameTime()));
  if (!s_started || frames <= 0 || !gmSoundSystem3::IsWarblixEnabled()) return;
  auToneLibrary::NameList tones;
  auToneLibrary* bank = LoadTestBank(tones);
  if (tones.empty()) {
    qorPlatformOutputDebugString("Sound demo: the test bank holds no tone\n");
    UnloadTestBank(bank);
    return;
  }
  const qorString& tone = tones.front();
  RefreshPacer pacer;
  const float frameRate = 1.0f / RefreshPacer::FrameTime();
  const int circlingFrames = frames * 3 / 5;
  char line[160];
  std::snprintf(line, sizeof line, "Sound demo: \"%s\" on a 3-D voice circling listener 0 every %g s\n", tone.c_str(),
                static_cast<double>(kCirclePeriod));
  qorPlatformOutputDebugString(line);

  gmSoundSystem3::BeginFrame();
  auVoice3D* circling = gmSoundSystem3::CreateVoice3D(kVoice3DAttributes);
  circling->SetTone(tone);
  circling->Play();
  EndDemoFrame(pacer);
  int framesSincePlay = 0;
  const float turnsPerFrame = 1.0f / (kCirclePeriod * frameRate);
  const float speed = mlTwoPi * kCircleRadius / kCirclePeriod;
  for (int frame = 0; frame < circlingFrames; ++frame) {
    gmSoundSystem3::BeginFrame();
    const float angle = mlTwoPi * turnsPerFrame * static_cast<float>(frame);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    circling->SetPosition(mlVector3D(kCircleRadius * c, kCircleRadius * s, 0.0f));
    circling->SetVelocity(mlVector3D(-speed * s, speed * c, 0.0f));
    KeepPlaying(circling, framesSincePlay);
    EndDemoFrame(pacer);
  }

  qorPlatformOutputDebugString("Sound demo: an immediate voice swept through its angles\n");
  gmSoundSystem3::BeginFrame();
  circling->Stop();
  auVoiceImmediate* swept = gmSoundSystem3::CreateVoiceImmediate(kVoiceImmediateAttributes);
  swept->SetTone(tone);
  swept->SetAngle(-mlPi);
  swept->Play();
  EndDemoFrame(pacer);
  framesSincePlay = 0;
  const int sweepFrames = frames - circlingFrames;
  for (int frame = 0; frame < sweepFrames; ++frame) {
    gmSoundSystem3::BeginFrame();
    swept->SetAngle(-mlPi + mlTwoPi * static_cast<float>(frame) / static_cast<float>(sweepFrames));
    KeepPlaying(swept, framesSincePlay);
    EndDemoFrame(pacer);
  }

  gmSoundSystem3::BeginFrame();
  swept->Stop();
  EndDemoFrame(pacer);
  // Deleted once their stop records have gone out.
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::DeleteVoice3D(circling);
  gmSoundSystem3::DeleteVoiceImmediate(swept);
  EndDemoFrame(pacer);
  UnloadTestBank(bank);
}

void auGameSoundDriver_Shutdown() {
  if (!auGameSoundDriverImpl::s_started) return;
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::DestroyMicrophone(0);
  gmSoundSystem3::EndFrame();
  gmSoundSystem3::Shutdown();
  auGameSoundDriverImpl::s_started = false;
}
