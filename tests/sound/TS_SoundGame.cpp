/*
 * Brings the game's sound layer up and down around one test and counts the voices that hold a
 * sound. The hooks read static members, so a test changes the game's answers by assigning to them,
 * and the constructor puts them back because they outlive the object. Start writes the sound list,
 * installs the hooks and then starts the system; calls into the running system sit between
 * BeginFrame and EndFrame. Frame then drives the updates, and the destructor takes the system down
 * again.
 */
#include "tests/sound/TS_SoundGame.h"

#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundNodeImmediate.h"
#include "sound/game/GM_SoundSubSystems.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundSystem3_Testing.h"
#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"

std::uint32_t tsSoundGame::seed = 1234;
std::array<float, 3> tsSoundGame::volumeOptions = {1.0f, 1.0f, 1.0f};
int tsSoundGame::episode = -1;
std::set<int> tsSoundGame::completedEpisodes;
std::string tsSoundGame::character;
std::array<std::string, 4> tsSoundGame::gizmites = {"-", "-", "-", "-"};

tsSoundGame::tsSoundGame() {
  seed = 1234;
  volumeOptions = {1.0f, 1.0f, 1.0f};
  episode = -1;
  completedEpisodes.clear();
  character.clear();
  gizmites = {"-", "-", "-", "-"};
  gmSoundSystem3_ResetForTesting();
}

// The microphone goes inside a frame bracket and before the shutdown, while the system still
// exists. A test that never called Start has no instance and skips to the reset, which runs in
// both cases.
tsSoundGame::~tsSoundGame() {
  if (gmSoundSystem3::Instance()) {
    gmSoundSystem3::BeginFrame();
    gmSoundSystem3::DestroyMicrophone(0);
    gmSoundSystem3::EndFrame();
    gmSoundSystem3::Shutdown();
  }
  gmSoundSystem3_ResetForTesting();
}

void tsSoundGame::Start(const std::string& soundList, bool library) {
  sound.disc.Write("soundlst.txt", soundList);
  gmSoundSubSystems_Register();
  gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  hooks.randomSeed = [] { return &seed; };
  // The option indexes the array unchecked, so it must be 0 to 2; the gizmite slot below must
  // likewise be 0 to 3.
  hooks.getVolumeOption = [](int option) { return volumeOptions[static_cast<std::size_t>(option)]; };
  hooks.getCurrentEpisode = [] { return episode; };
  hooks.isEpisodeCompleted = [](int e) { return completedEpisodes.count(e) != 0; };
  hooks.getCharacterToneLibrary = [] { return qorString(character.c_str()); };
  hooks.getAttachedGizmiteToneLibrary = [](int slot, qorString& name) {
    const std::string& attached = gizmites[static_cast<std::size_t>(slot)];
    // With "-" the name is left untouched and the answer is false. An empty string is not "-", so
    // it counts as attached and gives an empty name.
    if (attached == "-") return false;
    name = attached.c_str();
    return true;
  };
  sound.LoadShellModules();
  gmSoundSystem3::Startup(60.0f);
  if (!library) {
    // Switched off before the sub-systems start, for longer than any test runs.
    gmSoundSystem3::Instance()->DisableWarblix(100000);
    gmSoundSystem3::BeginFrame();
    gmSoundSystem3::EndFrame();
  }
  // Runs after the optional switch-off above, since the sub-systems make their nodes here and must
  // find the library already off.
  gmSoundSystem3::PostStartup();
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::CreateMicrophone(0);
  gmSoundSystem3::EndFrame();
}

void tsSoundGame::Frame(float dt) {
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::Instance()->Update(dt);
  gmSoundSystem3::EndFrame();
}

auAudioDevice_PlayStation2* tsSoundGame::Device() const {
  return static_cast<auAudioDevice_PlayStation2*>(gmSoundSystem3::GetAudioDevice());
}

int tsSoundGame::Voices(const std::string& name) {
  const gmSoundID id = gmSoundList::GetSoundIDFromStringNoFatalError(qorString(name.c_str()));
  // Without this return, idle nodes that hold no sound could match an unknown name.
  if (id == gmSoundID_None) return 0;
  int count = 0;
  if (gmOneShotSoundPlayer::Instance() != nullptr) {
    for (int i = 0; i < gmOneShotSoundPlayer::kPositionalNodeCount; ++i) {
      const gmSoundNode& node = gmOneShotSoundPlayer::GetNode(i);
      // The comparison adds 1 or 0. A node may still hold the sound's id after its voice has gone,
      // so a unique id other than 0 is required too.
      count += node.GetSoundID() == id && node.GetUniqueID() != 0;
    }
    for (int i = 0; i < gmOneShotSoundPlayer::kImmediateNodeCount; ++i) {
      const gmSoundNodeImmediate& node = gmOneShotSoundPlayer::GetImmediateNode(i);
      count += node.GetSoundToPlay() == id && node.GetSoundNodeState() != 0;
    }
  }
  if (gmLoopingSoundPlayer::Instance() != nullptr) {
    for (int i = 0; i < gmLoopingSoundPlayer::kSlotCount; ++i) {
      const gmLoopingSoundPlayer::loopingSoundParams& slot = gmLoopingSoundPlayer::GetSlot(i);
      // The flag and the null test come first, so the node is followed only for a slot in use that
      // has one.
      count += (slot.flags & gmLoopingSoundPlayer::Flag_InUse) != 0 && slot.node != nullptr &&
               slot.node->GetSoundID() == id && slot.node->GetUniqueID() != 0;
    }
    for (int i = 0; i < gmLoopingSoundPlayer::kImmediateNodeCount; ++i) {
      const gmSoundNodeImmediate& node = gmLoopingSoundPlayer::GetImmediateNode(i);
      count += node.GetSoundToPlay() == id && node.GetSoundNodeState() != 0;
    }
  }
  return count;
}
