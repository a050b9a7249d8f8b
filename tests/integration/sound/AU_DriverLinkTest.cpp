// The sound library against the real IOP sound driver: the modules the shell loads, the library's start-up
// over the platform's RPC, frames paced by the virtual display clock, and the driver's mixed output.
#include "files/PK_File.h"
#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "platform/ee/EE_Clock.h"
#include "platform/ee/EE_Clock_Testing.h"
#include "platform/ee/EE_Poll.h"
#include "platform/iop/IOP_SoundMixer.h"
#include "sound/AU_GameSound.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundSubSystems.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundSystem3_Testing.h"
#include "sound/library/AU_DebugManager.h"
#include "sound/library/AU_DebugOptions_Testing.h"
#include "sound/library/AU_PerformanceManager.h"
#include "sound/library/AU_ToneLibrary.h"
#include "sound/library/AU_Voice3D.h"
#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"
#include "sound/library/ps2/AU_IopModule.h"
#include "sound/library/ps2/AU_SIFCommander.h"
#include "sound/library/ps2/AU_ToneLibrary_PlayStation2.h"
#include "sound/library/ps2/AU_Voice3D_PlayStation2.h"
#include "tests/sound/TS_SoundDataWriter.h"
#include "tests/support/TS_DiscSystem.h"
#include "tests/support/TS_SoundLink.h"
#include "tools/sound/TL_SoundScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

const char kTestBank[] = "sound/english/Test.tlb";

// A file of the sample disc's sources (below data/).
std::string SampleFile(const std::string& name) {
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  std::ifstream in(std::string(source ? source : ".") + "/data/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The banks and streams of one sound description of the sample disc, made as the disc builder makes them.
std::map<std::string, std::vector<std::uint8_t>> SampleSoundFiles(const std::string& description) {
  tools::sound::SoundScript script;
  script.Read(SampleFile("sounde/" + description), description);
  const auto built = script.Build();
  return std::map<std::string, std::vector<std::uint8_t>>(built.begin(), built.end());
}

std::string SampleTestBank() {
  const std::vector<std::uint8_t> bank = SampleSoundFiles("Test.txt").at(kTestBank);
  return std::string(bank.begin(), bank.end());
}

// A data root with the shell's sound modules and the sample disc's test bank, the library's process-wide
// settings at their program-start values, and every mixed frame of the driver recorded.
class DriverData : public ::testing::Test {
 protected:
  void SetUp() override {
    g_qorUseFinalMedia = false;
    g_pkTwoPakkelEnabled = false;
    for (const char* module : {"LIBSD.IRX", "MODMIDI.IRX", "WARBLIX3.IRX"})
      disc.Write(std::string("IOP/") + module, tsModuleImage(module));
    disc.Write(kTestBank, SampleTestBank());
    platform::ee::SetCycleCount(0);
    auDebugOptions_ResetForTesting();
    auDebugManager::DestroyInstance();
    g_loadIRX = true;
    g_isIrxLoaded = false;
    g_auPendingToneLibraryLoadRequests = 0;
    platform::iop::sound::SetSoundOutput(
        [](void* context, const std::int16_t* frames, int count) {
          auto* audio = static_cast<std::vector<std::int16_t>*>(context);
          audio->insert(audio->end(), frames, frames + 2 * count);
        },
        &audio);
    osIRXManager_PS2_Startup();
  }
  void TearDown() override {
    platform::iop::sound::SetSoundOutput(nullptr, nullptr);
    gmSoundSystem3_ResetForTesting();
    auSIFCommander::Shutdown();
    auPerformanceManager::Shutdown();
    osIRXManager_PS2_Shutdown();
    platform::ee::UseHostCycleCounter();
  }

  // RMS of one channel (0 left, 1 right) over `count` frames from `from`.
  double Rms(int channel, std::size_t from, std::size_t count) const {
    double sum = 0.0;
    for (std::size_t f = from; f < from + count; ++f) sum += double(audio[2 * f + channel]) * audio[2 * f + channel];
    return std::sqrt(sum / double(count));
  }
  std::size_t MixedFrames() const { return audio.size() / 2; }

  tsDiscSystem disc;
  std::vector<std::int16_t> audio;  // interleaved left, right
};

// The game's sound start-up over the real driver: the shell's modules ("warblix3.irx" with a 448 KiB heap),
// the sound system at 60 frames per second with listener 0 at the origin facing +X (its right is -Y). Every
// frame ends by running the platform clock to the next display refresh, so the driver mixes a frame's
// worth of audio between two packets.
class DriverLink : public DriverData {
 protected:
  void SetUp() override {
    DriverData::SetUp();
    osIRXManager_PS2::LoadModule("libsd.irx", "", 0, 0);
    osIRXManager_PS2::LoadModule("modmidi.irx", "", 0, 0);
    g_au3IopHeapSize = 448;
    auLoadWarblixIRX("warblix3.irx", nullptr);
    gmSoundSystem3::Startup(60.0f);
    gmSoundSystem3::PostStartup();
    Begin();
    gmSoundSystem3::CreateMicrophone(0);
    End();
    device = static_cast<auAudioDevice_PlayStation2*>(gmSoundSystem3::GetAudioDevice());
  }

  void Begin() { gmSoundSystem3::BeginFrame(); }
  void End() {
    gmSoundSystem3::Instance()->Update(1.0f / 60.0f);
    gmSoundSystem3::EndFrame();
    ts::SoundLink::AdvanceTo(ts::SoundLink::Refreshes(++refreshes));
  }
  void Frame() {
    Begin();
    End();
  }
  // Frames until the audio holds `count` more stereo frames than now; returns where they start.
  std::size_t MixFrames(std::size_t count) {
    const std::size_t from = MixedFrames();
    while (MixedFrames() < from + count) Frame();
    return from;
  }

  auToneLibrary* LoadTestBank() {
    Begin();
    bank = device->CreateToneLibrary(0);
    bank->Load(kTestBank);
    End();
    device->FlushState();
    return bank;
  }

  void TearDown() override {
    if (bank != nullptr) {
      Begin();
      device->DeleteToneLibrary(bank);
      End();
    }
    DriverData::TearDown();
  }

  auAudioDevice_PlayStation2* device = nullptr;
  auToneLibrary* bank = nullptr;  // the test bank, once loaded
  std::uint64_t refreshes = 0;
};

TEST_F(DriverLink, StartsTheDriverAndReadsItsVersion) {
  EXPECT_EQ(auIopModule::GetDriverVersion(), 0x3115009Bu);
  char text[32];
  auIopVersionToString(text, auIopModule::GetDriverVersion());
  EXPECT_STREQ(text, "3.1.21.0155");
  // The shell's modules are not loaded twice by the library's start-up.
  EXPECT_EQ(platform::iop::ModuleStartCount("warblix3.irx"), 1);
}

TEST_F(DriverLink, ListsTheTonesOfTheSampleTestBankInOrder) {
  LoadTestBank();
  EXPECT_TRUE(bank->IsAvailable());
  const auToneLibrary::NameList tones = bank->GetToneNames();
  std::vector<std::string> names;
  for (const qorString& tone : tones) names.emplace_back(tone.c_str());
  EXPECT_EQ(names, (std::vector<std::string>{"Ping", "Buzz", "Chime"}));
}

// A frame's beginning asks for the driver's status before it sends the frame's packet, so the status read at
// the next beginning still predates the packet: the play shows in the status read one frame later.
TEST_F(DriverLink, AHandlePlayedThroughThePacketIsPlayingInTheStatusReadAfterIt) {
  LoadTestBank();
  Begin();
  auto* voice = static_cast<auVoice3D_PlayStation2*>(gmSoundSystem3::CreateVoice3D(188));
  voice->SetTone("Chime");
  End();
  Frame();
  const int handle = voice->GetHandle();

  Begin();
  device->EnqueueTag(32);
  device->EnqueueVoiceHandle(handle);
  End();
  const bool playingByFrame[] = {false, false, true, true};
  for (bool playing : playingByFrame) {
    Begin();  // the first beginning sends the packet with the play
    EXPECT_EQ(device->IsDevicePlaying(handle), playing);
    End();
  }
  Begin();
  gmSoundSystem3::DeleteVoice3D(voice);
  End();
}

TEST_F(DriverLink, AVoiceEightUnitsToTheRightIsHeardOnTheRightAtHalfItsAmplitude) {
  LoadTestBank();
  constexpr std::size_t kWindow = 4800;  // 0.1 s at 48 kHz
  auto measure = [&](const mlVector3D& position) {
    Begin();
    auVoice3D* voice = gmSoundSystem3::CreateVoice3D(188);
    voice->SetTone("Chime");
    voice->SetMinDistance(4.0f);
    voice->SetPosition(position);
    voice->Play();
    End();
    Frame();  // the play reaches the driver
    const std::size_t from = MixFrames(kWindow);
    const double left = Rms(0, from, kWindow);
    const double right = Rms(1, from, kWindow);
    Begin();
    voice->Stop();
    End();
    Begin();
    gmSoundSystem3::DeleteVoice3D(voice);
    End();
    MixFrames(4800);  // the tone dies away
    return std::pair<double, double>(left, right);
  };
  const auto [onLeft, onRight] = measure(mlVector3DZero);
  const auto [rightLeft, rightRight] = measure(mlVector3D(0.0f, -8.0f, 0.0f));
  ASSERT_GT(onLeft, 100.0);
  EXPECT_NEAR(onLeft, onRight, onLeft * 0.02) << "a voice on the listener is centred";
  EXPECT_LT(rightLeft, onLeft * 0.01) << "nothing on the left";
  EXPECT_NEAR(rightRight / onRight, 0.5, 0.02);
}

// The sound layer's one-shot player over the real driver: a positional sound of the test bank's "Ping"
// (half a second) keeps its node while it sounds and for 20 updates after the driver reports it silent.
TEST_F(DriverLink, AOneShotsNodeIsFreedOnceItsToneHasEnded) {
  disc.Write("soundlst.txt", tsSoundListFile({{"Boom_Near", 4.0f, 1.0f, 1.0f, 1.0f, 2, {"Ping"}}}));
  LoadTestBank();
  gmSoundSystem3::DeactivateSubSystems(gmSoundSubSystem_SoundProperties | gmSoundSubSystem_OneShotPlayer);
  gmSoundSubSystems_Register();
  gmSoundSystem3::ActivateSubSystems(gmSoundSubSystem_SoundProperties | gmSoundSubSystem_OneShotPlayer);
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  ASSERT_NE(player, nullptr);
  Begin();
  const unsigned int id = player->PlayVoice(gmSoundID_Boom_Near, mlVector3D(2.0f, 0.0f, 0.0f), false, 5, true, false);
  End();
  ASSERT_EQ(id, 1u);
  const std::size_t from = MixedFrames();
  int frames = 0;
  while (player->IsVoicePlaying(id, false) && frames < 200) {
    Frame();
    ++frames;
  }
  // Half a second of tone (30 frames, the status lagging two), then 21 silent updates.
  EXPECT_GE(frames, 30 + 21);
  EXPECT_LE(frames, 30 + 21 + 8);
  EXPECT_GT(Rms(0, from + 4800, 4800), 100.0) << "it was heard";
  EXPECT_LT(Rms(0, MixedFrames() - 4800, 4800), 1.0) << "and has ended";
  gmSoundSystem3::DeactivateSubSystems(gmSoundSubSystem_SoundProperties | gmSoundSubSystem_OneShotPlayer);
}

// The program's demo over the sample disc's sound files: ten seconds of frames, two display refreshes each,
// "Boom_Near" a quarter turn further round the listener each second (right at 3 s, left (+Y) at 5 s), over
// the clicks and the stream.
TEST_F(DriverData, TheProgramsDemoPlaysTheFrontEndsSoundsForTenSeconds) {
  for (const char* file : {"soundlst.txt", "userinterface/soundlvl.txt"}) disc.Write(file, SampleFile(file));
  for (const char* description : {"FrontEnd.txt", "Music.txt"})
    for (const auto& [name, bytes] : SampleSoundFiles(description))
      disc.Write(name, std::string(bytes.begin(), bytes.end()));
  auGameSoundStartup();
  const unsigned refreshesBefore = gxPerformanceManager::GetDisplayRefreshCount();
  const std::uint64_t timeBefore = platform::ee::PlatformTime();
  const std::size_t start = MixedFrames();
  auGameSoundDemo();
  const double seconds = double(platform::ee::PlatformTime() - timeBefore) / 1e9;
  // Ten seconds of frames and the few that start and stop the sounds.
  const unsigned refreshes = gxPerformanceManager::GetDisplayRefreshCount() - refreshesBefore;
  EXPECT_GE(refreshes, 600u);
  EXPECT_LE(refreshes, 610u);
  EXPECT_NEAR(seconds, refreshes * 1001.0 / 60000.0, 0.02) << "each refresh waited for on the display clock";
  EXPECT_GE(MixedFrames() - start, std::size_t(48000 * 99 / 10));
  constexpr std::size_t kWindow = 48000 / 5;
  auto around = [&](double at) { return start + std::size_t(at * 48000) - kWindow / 2; };
  EXPECT_GT(Rms(0, around(0.25), kWindow), 100.0) << "the stream";
  // The explosions' tones are drawn from the generator's fixed seed: those of 3 s and 5 s ring longest.
  EXPECT_GT(Rms(1, around(3.25), kWindow), 1.2 * Rms(0, around(3.25), kWindow)) << "the explosion on the right";
  EXPECT_GT(Rms(0, around(5.25), kWindow), 1.2 * Rms(1, around(5.25), kWindow)) << "the explosion on the left";
  EXPECT_EQ(gmSoundList::GetNumLoadedToneLibs(), 0) << "the demo unloads its batch";
  auGameSoundShutdown();
}

}  // namespace
