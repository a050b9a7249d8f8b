/*
 * Holds the scripts and movies of the current episode and decides when each starts. Startup makes
 * the instance, reads the playlist, loads its scripts, ties each movie to an event and starts the
 * first auto-play script. After that Update counts down the one pending cinema, fires it and runs
 * the scripts. The shared state lives in s_data from construction to destruction, and the static
 * methods that use it test it first, so calls outside that time do nothing or give a default. The
 * active flag brings the HUD and input mode with it and holds pending events back.
 */
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/cutscenes/GM_CutSceneSystem_Testing.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_FilenameParser.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/cutscenes/GM_CutSceneEvent.h"
#include "game/cutscenes/GM_CutSceneRoutines.h"
#include "game/cutscenes/GM_CutSceneScript.h"
#include "game/cutscenes/GM_CutSceneThread.h"
#include "game/cutscenes/GM_CutSceneToken.h"
#include "game/cutscenes/GM_HQCommLink.h"
#include "game/flow/GM_FMVSystem.h"
#include "game/flow/UT_GameConfig.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/effects/GM_ScreenFader.h"
#include "foundation/util/UT_Localisation.h"
#include "sound/game/GM_SoundSystem3.h"

#include <cstdio>
#include "game/player/GM_WarpgateStartInfo.h"
#include "game/actors/creatures/GM_CreatureWarpGate.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventSystem.h"

// Owns the scripts and movie events through unique_ptr, so each object keeps its address while the
// vectors grow. The auto-play list and the active link are plain pointers that own nothing and
// must not outlive the scripts.
struct gmCutSceneSystem::Data {
  gmEventCallback<gmCutSceneSystem> startCallback;
  std::vector<std::unique_ptr<gmCutSceneEvent>> movieEvents;
  std::vector<std::unique_ptr<gmCutSceneScript>> scripts;
  std::vector<gmCutSceneScript*> autoPlayList;
  // -1 before the first script has started, the list's size once the list is used up.
  int autoPlayIndex = -1;
  std::string episodeDirectory;
  std::vector<std::string> playlistScriptNames;
  std::vector<std::string> playlistMovieNames;
  int configSetting = c_configPlay;
  // Type, name and delay form a single slot, not a queue: a new trigger replaces whatever was
  // waiting.
  int pendingType = Type_None;
  std::string pendingName;
  float pendingDelay = 0.0f;
  // How many scripts the playlist itself named, without the game-wide ones; SetActiveHQComm uses
  // it as the highest identifier it accepts.
  int playlistScriptCount = -1;
  gmHQCommLink* activeHQComm = nullptr;
};

gmCutSceneSystem* gmCutSceneSystem::s_instance = nullptr;
gmCutSceneSystem::Data* gmCutSceneSystem::s_data = nullptr;
bool gmCutSceneSystem::m_cutsceneActive = false;
bool gmCutSceneSystem::m_compileErrorFound = false;
bool gmCutSceneSystem::s_skipTaken = false;

namespace gmCutSceneSystemImpl {

constexpr const char* c_configLabel = "cutScenes";
constexpr const char* c_scriptsBlock = "Scripts";
constexpr const char* c_moviesBlock = "Fmv";
constexpr const char* c_sidekickIntroName = "IntroSidekick";

// A function-local static is built on first use and does not depend on s_data, so messages can be
// added before Startup.
std::vector<std::string>& Messages() {
  static std::vector<std::string> messages;
  return messages;
}

// Gives 0 when no game is started, so callers cannot tell that case from episode 0.
int CurrentEpisode() {
  return gmMetaGame::GetStarted() && gmMetaGame::GetEpisodeData() != nullptr ? gmMetaGame::GetEpisodeData()->GetEpisode()
                                                                             : 0;
}

gmMetaGameProgressData* Progress() {
  return gmMetaGame::GetStarted() ? gmMetaGame::GetProgressData() : nullptr;
}

// Appends the block's words to the names. When the next block is of another type nothing is
// consumed, so an absent block simply leaves the list as it was.
void ReadWords(pkSerialiser& serialiser, const char* block, std::vector<std::string>& names) {
  if (!serialiser.PeekBlockTypeMatch(block)) return;
  serialiser.BeginBlock(block, nullptr);
  while (!serialiser.BlockEnded()) {
    qorString word;
    serialiser.Word(word);
    // Stops the loop when the reader yields nothing although the block has not reported its end.
    if (word.empty()) break;
    names.emplace_back(word.c_str());
  }
  serialiser.EndBlock(block);
}

}  // namespace gmCutSceneSystemImpl

using namespace gmCutSceneSystemImpl;

// The data must exist before anything else here runs, as the callback, directory and setting are
// all stored in it. Without a started game the episode directory stays empty, and without a config
// entry the setting falls back to c_configPlay.
gmCutSceneSystem::gmCutSceneSystem() {
  s_data = new Data();
  if (gmEventSystem::IsStarted()) {
    s_data->startCallback.Initialise(qorString(c_startEventName), this, &gmCutSceneSystem::TriggerCinemaEventCallback);
    s_data->startCallback.Wait(true);
  }
  if (gmMetaGame::GetStarted() && gmMetaGame::GetEpisodeData() != nullptr)
    s_data->episodeDirectory = gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName().c_str();
  const int index = utGameConfig::IsStarted() ? utGameConfig::GetIndexForLabel(c_configLabel) : -1;
  s_data->configSetting = index >= 0 ? utGameConfig::GetEnum(index) : c_configPlay;
}

// The callbacks are released while the data holding them still exists; deleting the data first
// would leave nothing to release them through.
gmCutSceneSystem::~gmCutSceneSystem() {
  s_data->startCallback.UnInitialise();
  for (auto& movie : s_data->movieEvents) movie->m_callback.UnInitialise();
  Messages().clear();
  DeleteStaticData();
}

void gmCutSceneSystem::DeleteStaticData() {
  delete s_data;
  s_data = nullptr;
}

// The instance has to be assigned before the playlist loads, because RegisterFMV hands s_instance
// to each movie's callback.
void gmCutSceneSystem::Startup() {
  if (s_instance == nullptr) s_instance = new gmCutSceneSystem();
  LoadCinemaPlaylist();
  if (gmEventSystem::IsStarted()) gmEventSystem::RegisterEvent(qorString(c_startEventName));
}

void gmCutSceneSystem::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
  m_cutsceneActive = false;
  m_compileErrorFound = false;
  // The destructor clears the messages too, but it does not run when there was no instance.
  Messages().clear();
}

bool gmCutSceneSystem::IsStarted() {
  return s_instance != nullptr;
}

// An event needs the event system to be running and is otherwise dropped; a movie goes straight to
// the movie system.
void gmCutSceneSystem::Fire(int type, const std::string& name) {
  if (type == Type_Event && gmEventSystem::IsStarted()) {
    if (gmEvent* event = gmEventSystem::RegisterEvent(qorString(name.c_str()))) event->Trigger();
  } else if (type == Type_Movie) {
    gmFMVSystem::Play(pkFilenameParser(qorString(name.c_str())));
  }
}

// Stores the request and, if it has no delay, tries to fire it at once. An event fires here only
// while no cut scene is active; otherwise it stays pending for Update.
void gmCutSceneSystem::TriggerCinema(const std::string& name, int type, float delay) {
  if (s_data == nullptr) return;
  s_data->pendingName = name;
  s_data->pendingType = type;
  s_data->pendingDelay = delay;
  if (delay != 0.0f) return;
  // A pending movie already counts as an active cut scene, so a movie returns here even with a
  // delay of 0 and is fired by the next Update that takes time off it.
  if (IsCutSceneActive()) return;
  // The event may queue another cinema: this one is cleared first.
  s_data->pendingType = Type_None;
  s_data->pendingDelay = 0.0f;
  Fire(type, name);
}

// Advances the pending cinema first and the scripts second. An event's delay stands still while a
// cut scene is active, whereas a movie's delay always runs.
void gmCutSceneSystem::Update(float dt) {
  if (s_data == nullptr) return;
  // Taken before the countdown, because firing clears the type: the scripts must also rest in the
  // very frame in which the movie starts.
  const bool moviePending = s_data->pendingType == Type_Movie;
  if (s_data->pendingType != Type_None && !(IsCutSceneActive() && s_data->pendingType == Type_Event)) {
    s_data->pendingDelay -= dt;
    // The delay must drop below zero, not just reach it. With a delay of 0.5 and steps of 0.25 it
    // goes 0.25, 0, -0.25, so the cinema fires on the third update.
    if (s_data->pendingDelay < 0.0f) {
      const int type = s_data->pendingType;
      // Copied and cleared before firing, since an event's callbacks may call TriggerCinema and
      // fill the same slot again.
      const std::string name = s_data->pendingName;
      s_data->pendingType = Type_None;
      s_data->pendingDelay = 0.0f;
      Fire(type, name);
    }
  }
  if (moviePending) return;
  // Cleared on both sides of the walk, so a skip noted by one script can be seen by those after it
  // in the same frame but not in the next.
  s_skipTaken = false;
  // A script's end may start the next auto-play script: the list is walked by index.
  for (std::size_t i = 0; s_data != nullptr && i < s_data->scripts.size(); ++i) s_data->scripts[i]->Update(dt);
  s_skipTaken = false;
}

// The start event only marks a cut scene as active; it does not start a script.
void gmCutSceneSystem::TriggerCinemaEventCallback(gmEvent*) {
  SetCutSceneActive(true);
}

// Shared by all movies, so the movie is found again from the name of the fired event. Disarmed
// ones are passed over.
void gmCutSceneSystem::TriggerEventCallBack_PlayCG(gmEvent* event) {
  if (s_data == nullptr || event == nullptr) return;
  // The event's own movie: names match whole, so "FMV_Intro" never plays the movie of "FMV_Intro2".
  const std::string fired = event->GetName().c_str();
  gmCutSceneEvent* movie = nullptr;
  for (auto& candidate : s_data->movieEvents) {
    if (candidate->m_armed && candidate->m_eventName == fired) {
      movie = candidate.get();
      break;
    }
  }
  if (movie == nullptr) return;
  const bool widescreen = gmOptions::IsStarted() && gmOptions::GetOptionBool(gmOptions::NameBool_Widescreen);
  gmFMVSystem::SetPlayMode(widescreen ? gmFMVSystem::PlayMode_Widescreen : gmFMVSystem::PlayMode_FrameBuffer);
  // The short delay keeps the movie pending for a few updates, during which the scripts stand
  // still and the cut scene counts as active.
  TriggerCinema(movie->m_movieFile.FullFilename().c_str(), Type_Movie, 3.0f * utLocalisation::GetTimeStep());
  if (gmScreenFader* fader = gmScreenFader::GetInstance()) fader->SetFadeTarget(1.0f, 0.0f);
  if (gmSoundSystem3* sound = gmSoundSystem3::Instance()) sound->MuteSFX(true, -1);
  // Each movie plays once until Resume arms it again.
  movie->m_armed = false;
  movie->m_callback.Wait(false);
}

// Ties a movie file to the event named by the prefix and its base name. Files with an extension
// other than the two movie ones are ignored, as is every file when the setting rules movies out.
void gmCutSceneSystem::RegisterFMV(const pkFilenameParser& file) {
  if (s_data == nullptr || s_data->configSetting == c_configNoMovies) return;
  const std::string extension = file.Extension().c_str();
  if (extension != c_movieExtensionPss && extension != c_movieExtensionM2v) return;
  std::string base = file.Basename().c_str();
  std::string suffix;
  const std::string marker = c_heliantMarker;
  // A base name ending in the marker has one file per heliant. The marker is cut off and the
  // suffix goes into the file name only, so the event name is the same for all. For "Intro" plus
  // the marker and heliant 1, the event is the prefix plus "Intro" and the file is "Introbsk" plus
  // the extension. An unknown heliant gets no suffix.
  if (base.size() >= marker.size() && base.compare(base.size() - marker.size(), marker.size(), marker) == 0) {
    base.erase(base.size() - marker.size());
    const int heliant = gmMetaGame::GetStarted() && gmMetaGame::GetEpisodeData() != nullptr
                            ? gmMetaGame::GetEpisodeData()->GetHeliantData()->GetHeliant()
                            : -1;
    static constexpr const char* c_suffixes[3] = {"vlc", "bsk", "mdx"};
    if (heliant >= 0 && heliant < 3) suffix = c_suffixes[heliant];
  }
  auto movie = std::make_unique<gmCutSceneEvent>();
  movie->m_eventName = std::string(c_moviePrefix) + base;
  movie->m_movieFile.SetFilename(file.Device() + file.Path() + qorString((base + suffix).c_str()) + file.Extension());
  movie->m_armed = true;
  if (gmEventSystem::IsStarted()) {
    movie->m_callback.Initialise(qorString(movie->m_eventName.c_str()), s_instance,
                                 &gmCutSceneSystem::TriggerEventCallBack_PlayCG);
    movie->m_callback.Wait(true);
  }
  s_data->movieEvents.push_back(std::move(movie));
}

int gmCutSceneSystem::GetNumMovieEvents() {
  return s_data != nullptr ? static_cast<int>(s_data->movieEvents.size()) : 0;
}

const gmCutSceneEvent* gmCutSceneSystem::GetMovieEvent(int index) {
  if (s_data == nullptr || index < 0 || index >= GetNumMovieEvents()) return nullptr;
  return s_data->movieEvents[static_cast<std::size_t>(index)].get();
}

// Switches the HUD, input mode and camera along with the flag. The HUD is set on every call, but
// the input mode only when the flag really changes, so repeated calls do not request it again.
void gmCutSceneSystem::SetCutSceneActive(bool active) {
  gmView* view = gmCutSceneRoutines::ViewZero();
  gmPlayerHUD* hud = view != nullptr ? view->GetHUD() : nullptr;
  gmInputManager* input = gmInputManager::GetInstance();
  if (active) {
    if (hud != nullptr) hud->SetComponentsVisible(c_hudCutScene);
    if (!m_cutsceneActive && input != nullptr) input->SetCommandMode(c_commandModeCutScene);
  } else {
    // A mode change already on its way takes precedence; requesting the game mode here would
    // override it.
    if (m_cutsceneActive && input != nullptr && !input->IsCommandModeChangePending())
      input->SetCommandMode(c_commandModeGame);
    if (view != nullptr) view->DisableViewController(gmCutSceneRoutines::c_cutSceneSlot);
    if (hud != nullptr) hud->SetComponentsVisible(c_hudGame);
  }
  m_cutsceneActive = active;
}

// Includes a movie that is still waiting for its delay, so input and events are already held back
// before its first frame.
bool gmCutSceneSystem::IsCutSceneActive() {
  return IsFMVPlaybackPending() || m_cutsceneActive;
}

bool gmCutSceneSystem::IsFMVPlaybackPending() {
  return s_data != nullptr && s_data->pendingType == Type_Movie;
}

bool gmCutSceneSystem::IsFMVPlaying() {
  // No render memory is lent to movies yet.
  return IsFMVPlaybackPending() || gmFMVSystem::IsPlaying();
}

// Free look is refused outside cut scenes and while either the cut-scene or the orbiting camera
// script controls the view. With no view there is no camera to conflict with, so it is allowed.
bool gmCutSceneSystem::AllowHeliantToFreeLook() {
  if (!IsCutSceneActive()) return false;
  gmView* view = gmCutSceneRoutines::ViewZero();
  if (view == nullptr) return true;
  return !view->IsCameraScriptActive(gmView::PunctuationCutScene) && !view->IsCameraScriptActive(gmView::PunctuationOrbiting);
}

int gmCutSceneSystem::GetConfigSetting() {
  return s_data != nullptr ? s_data->configSetting : c_configPlay;
}

int gmCutSceneSystem::GetNumScripts() {
  return s_data != nullptr ? static_cast<int>(s_data->scripts.size()) : 0;
}

gmCutSceneScript* gmCutSceneSystem::GetScript(int index) {
  if (s_data == nullptr || index < 0 || index >= GetNumScripts()) return nullptr;
  return s_data->scripts[static_cast<std::size_t>(index)].get();
}

void gmCutSceneSystem::AddToAutoPlayList(gmCutSceneScript* script) {
  if (s_data != nullptr && script != nullptr) s_data->autoPlayList.push_back(script);
}

int gmCutSceneSystem::GetAutoPlayIndex() {
  return s_data != nullptr ? s_data->autoPlayIndex : -1;
}

// Steps to the next script of the list, runs its threads that bear the startup name and activates
// it. Its other threads are left as they are.
void gmCutSceneSystem::NextAutoPlayScript() {
  if (s_data == nullptr || s_data->autoPlayList.empty()) return;
  const int size = static_cast<int>(s_data->autoPlayList.size());
  ++s_data->autoPlayIndex;
  if (s_data->autoPlayIndex >= size) {
    // Held at the size so that further calls cannot run past it: with two scripts the index goes
    // -1, 0, 1, 2 and then stays at 2.
    s_data->autoPlayIndex = size;
    return;
  }
  gmCutSceneScript* script = s_data->autoPlayList[static_cast<std::size_t>(s_data->autoPlayIndex)];
  for (int i = 0; i < script->GetNumThreads(); ++i) {
    gmCutSceneThread* thread = script->GetThread(i);
    if (thread->GetName() != gmCutSceneToken::c_tokenStartupFlag) continue;
    thread->SetDormant(false);
    thread->Run(true);
  }
  script->Activate(true);
}

// Makes the link the one that can be replayed and records its script in the player's progress. A
// link that is not eligible brings back the recorded one instead; if nothing is recorded, the
// present link stays.
void gmCutSceneSystem::SetActiveHQComm(gmHQCommLink* link) {
  if (s_data == nullptr || link == nullptr || link->GetScript() == nullptr) return;
  // Identifiers are ints (no wrap past 127) and every playlist script up to the count may be replayed.
  const int id = link->GetScript()->GetUniqueID();
  // With a count of 5, identifier 5 is accepted and 6 is refused. Identifier 4 is refused in
  // episode 0 whatever the count.
  const bool eligible = !(CurrentEpisode() == 0 && id == 4) && id <= s_data->playlistScriptCount;
  gmMetaGameProgressData* progress = Progress();
  if (eligible) {
    s_data->activeHQComm = link;
    // The progress record keeps a signed byte: an identifier beyond it is not recorded.
    if (progress != nullptr && id <= 127) progress->SetHQCommPlaybackID(CurrentEpisode(), static_cast<signed char>(id));
    return;
  }
  const int recorded = progress != nullptr ? progress->GetHQCommPlaybackID() : 0;
  if (recorded == 0) return;
  // Cleared before the search, so a recorded identifier that matches no loaded script leaves no
  // active link.
  s_data->activeHQComm = nullptr;
  for (auto& script : s_data->scripts) {
    if (script->GetUniqueID() == recorded) s_data->activeHQComm = script->GetCommLink();
  }
}

// Resets every link that is still prompting, not just the active one, so no prompt remains for a
// link that can no longer be played.
void gmCutSceneSystem::ClearActiveHQComm() {
  if (s_data == nullptr) return;
  for (auto& script : s_data->scripts) {
    gmHQCommLink* link = script->GetCommLink();
    if (link != nullptr && link->GetState() == gmHQCommLink::State_Prompting) link->Reset();
  }
  s_data->activeHQComm = nullptr;
}

// While the link is still prompting, a replay is not offered.
bool gmCutSceneSystem::AllowHQCommPlayback() {
  return s_data != nullptr && s_data->activeHQComm != nullptr &&
         s_data->activeHQComm->GetState() != gmHQCommLink::State_Prompting;
}

void gmCutSceneSystem::PlaybackHQComm() {
  if (s_data != nullptr && s_data->activeHQComm != nullptr) s_data->activeHQComm->Playback();
}

gmHQCommLink* gmCutSceneSystem::GetActiveHQComm() {
  return s_data != nullptr ? s_data->activeHQComm : nullptr;
}

// Puts the cut scenes back to a starting state and starts an auto-play script. Movies, links and
// the reference position are restored only when g_hackStartWarpGateOpen is set; the choice of
// script below happens either way.
void gmCutSceneSystem::Resume() {
  if (s_data == nullptr) return;
  if (g_hackStartWarpGateOpen) {
    g_cutsceneReferencePos = nullptr;
    mlVector3D position(0.0f, 0.0f, 0.0f);
    mlQuaternion orientation(1.0f, 0.0f, 0.0f, 0.0f);
    if (gmCreatureWarpGate* gate = gmMorphonCreature_ComputeWarpgateStartInfo(position, orientation, false))
      g_cutsceneReferencePos = gate;
    for (auto& movie : s_data->movieEvents) {
      // Undoes both halves of what playing a movie switched off: the armed flag decides the search
      // by name, and the callback must wait again to be called at all.
      movie->m_armed = true;
      movie->m_callback.Wait(true);
    }
    s_data->activeHQComm = nullptr;
    gmMetaGameProgressData* progress = Progress();
    const int recorded = progress != nullptr ? progress->GetHQCommPlaybackID() : 0;
    for (auto& script : s_data->scripts) {
      gmHQCommLink* link = script->GetCommLink();
      if (link == nullptr) continue;
      link->Reset();
      // The record was read before the loop, as SetActiveHQComm may write it. This comes after the
      // link's own reset, so the chosen link starts from its reset state.
      if (recorded != 0 && recorded == script->GetUniqueID()) SetActiveHQComm(link);
    }
    const gmMetaGameEpisodeData* episode = gmMetaGame::GetStarted() ? gmMetaGame::GetEpisodeData() : nullptr;
    if (progress != nullptr && episode != nullptr && episode->GetHeliantData()->IsSidekickAvailable() &&
        !progress->GetHeardSidekickIntro()) {
      // Takes the first auto-play script with a link and the intro's name in its own. Marking it
      // as heard keeps later resumes from doing this again.
      for (gmCutSceneScript* script : s_data->autoPlayList) {
        if (script->GetCommLink() == nullptr || script->GetName().find(c_sidekickIntroName) == std::string::npos)
          continue;
        progress->SetHeardSidekickIntro(true);
        script->GetCommLink()->SetState(gmHQCommLink::State_Idle);
        break;
      }
    }
  }
  // Episode 3's second half, not yet completed, starts again from the list's first script; every other
  // resume from its second.
  if (!s_data->autoPlayList.empty()) {
    const gmMetaGameProgressData* progress = Progress();
    const bool episodeThreeAgain = progress != nullptr && CurrentEpisode() == 3 &&
                                   progress->GetUseAlternativeEpisodeDirectory(3) && !progress->IsEpisodeCompleted(3);
    // NextAutoPlayScript adds one before it starts anything, so -1 leads to the first script and 0
    // to the second. With a single script, 0 leads past the end and nothing starts.
    s_data->autoPlayIndex = episodeThreeAgain ? -1 : 0;
  }
  NextAutoPlayScript();
}

// Prefers the binary playlist and tries the text one only if that does not open. With neither, the
// game-wide scripts and the credits movie are still loaded. The file name is joined directly to
// the episode directory, with no separator added.
void gmCutSceneSystem::LoadCinemaPlaylist() {
  if (s_data == nullptr || s_data->configSetting == c_configOff) return;
  const std::string base = s_data->episodeDirectory + c_playlistBlock;
  pkBinaryFileInputStream binary((base + ".bin").c_str());
  if (binary.Good()) {
    pkSerialiser serialiser(binary);
    SerialiseCinemaPlaylist(serialiser);
  } else {
    pkTextFileInputStream text((base + ".txt").c_str());
    if (text.Good()) {
      pkSerialiser serialiser(text);
      SerialiseCinemaPlaylist(serialiser);
    }
  }
  LoadInternal();
  // Has to follow the loading: only scripts already in the auto-play list by now can be started.
  NextAutoPlayScript();
}

// Writes or reads the two name lists, depending on the serialiser's direction. LoadInternal
// empties both lists, so writing after a load needs them filled again.
void gmCutSceneSystem::SerialiseCinemaPlaylist(pkSerialiser& serialiser) {
  if (s_data == nullptr) return;
  if (!serialiser.Input()) {
    serialiser.BeginBlock(c_playlistBlock, nullptr);
    serialiser.BeginBlock(c_scriptsBlock, nullptr);
    for (std::string& name : s_data->playlistScriptNames) {
      qorString word(name.c_str());
      serialiser.Word(word);
      serialiser.TextNewLine();
    }
    serialiser.EndBlock(pkSerialiser::c_defaultComment);
    serialiser.TextNewLine();
    serialiser.BeginBlock(c_moviesBlock, nullptr);
    for (std::string& name : s_data->playlistMovieNames) {
      qorString word(name.c_str());
      serialiser.Word(word);
      serialiser.TextNewLine();
    }
    serialiser.EndBlock(pkSerialiser::c_defaultComment);
    serialiser.EndBlock(pkSerialiser::c_defaultComment);
    return;
  }
  if (serialiser.PeekBlockType() != qorString(c_playlistBlock)) {
    qorPlatformOutputDebugString("Cinema playlist: the outer block is not \"CinemaPlaylist\"\n");
    qorFatalBadData(serialiser.FileName().c_str(), serialiser.Tell(), "outer block not \"CinemaPlaylist\"");
  }
  serialiser.BeginBlock(c_playlistBlock, nullptr);
  // Scripts are looked for before movies, the same order in which they are written, because each
  // read only looks at the block that comes next.
  ReadWords(serialiser, c_scriptsBlock, s_data->playlistScriptNames);
  ReadWords(serialiser, c_moviesBlock, s_data->playlistMovieNames);
  serialiser.EndBlock(c_playlistBlock);
}

void gmCutSceneSystem::LoadInternal() {
  if (s_data == nullptr) return;
  const std::string directory = s_data->episodeDirectory + c_cinemaDirectory;
  // Counted before the game-wide scripts below are added, which keeps those out of the number.
  s_data->playlistScriptCount = static_cast<int>(s_data->playlistScriptNames.size());
  for (const std::string& name : s_data->playlistScriptNames)
    LoadScript(pkFilenameParser(qorString((directory + name).c_str())));
  // Unlike script names, movie names are used as they stand, without the cinema directory in
  // front.
  for (const std::string& name : s_data->playlistMovieNames) RegisterFMV(pkFilenameParser(qorString(name.c_str())));
  RegisterFMV(pkFilenameParser(qorString(c_creditsMovie)));

  // The game-wide scripts, chosen from the player's progress.
  auto load = [&directory](const std::string& name) { LoadScript(pkFilenameParser(qorString((directory + name).c_str()))); };
  gmMetaGameProgressData* progress = Progress();
  const int episode = CurrentEpisode();
  load("gizmiteDiscovery.cs");
  if (progress != nullptr && progress->GetTotalNumberOfGizmitesFound() == 0) load("GizmiteDiscoveryWithIntro.cs");
  load("GizmiteDataDiscovery.cs");
  if (progress != nullptr && progress->GetTotalNumberOfLorechipsFound() == 0) load("GizmiteDataDiscoveryWithIntro.cs");
  if (progress != nullptr && progress->PlayWarpGateHQCommIntro()) load("IntroWarpGate.cs");
  const gmMetaGameEpisodeData* episodeData = gmMetaGame::GetStarted() ? gmMetaGame::GetEpisodeData() : nullptr;
  if (progress != nullptr && episodeData != nullptr && episodeData->GetHeliantData()->IsSidekickAvailable() &&
      !progress->GetHeardSidekickIntro() && episode < 2) {
    load("IntroSidekick.cs");
    // Marked when loaded rather than when played, so a later load does not bring the intro in
    // again.
    progress->SetHeardSidekickIntro(true);
  }
  const gmMetaGameStaticData* staticData = gmMetaGame::GetStarted() ? gmMetaGame::GetStaticData() : nullptr;
  if (progress != nullptr && staticData != nullptr && progress->IsEpisodeCompleted(gmMetaGame::c_finalEpisode) &&
      progress->GetTotalNumberOfGizmitesFound() < staticData->GetTotalNumberOfGizmitesPlaced())
    load("SearchContinues.cs");
  for (int toGo = 1; toGo <= 3; ++toGo) {
    char name[32];
    // Gives "GizmiteQuest01ToGo.cs" to "GizmiteQuest03ToGo.cs"; at 21 characters plus the
    // terminator they fit the buffer.
    std::snprintf(name, sizeof(name), "GizmiteQuest%02dToGo.cs", toGo);
    load(name);
  }
  load("ToFerronis.cs");
  if (progress != nullptr && episode == 3 && progress->GetUseAlternativeEpisodeDirectory(3))
    load(progress->IsEpisodeCompleted(3) ? "HeliantWarpIn.cs" : "HLXAdvice.cs");

  // ReadWords appends, so names left here would be loaded a second time after the next playlist
  // read.
  s_data->playlistScriptNames.clear();
  s_data->playlistMovieNames.clear();
}

// Chooses the loader by extension: the source form is compiled, the text form is read as text and
// any other extension is read as binary. A name without an extension is reported and adds no
// script.
void gmCutSceneSystem::LoadScript(const pkFilenameParser& file) {
  if (s_data == nullptr) return;
  const std::string extension = file.Extension().c_str();
  if (extension.empty()) {
    AddMessage("Invalid script extension for filename:");
    AddMessage("\"" + std::string(file.FullFilename().c_str()) + "\"");
    return;
  }
  auto script = std::make_unique<gmCutSceneScript>();
  const std::string name = file.FullFilename().c_str();
  if (extension == gmCutSceneToken::c_inputFileExtension)
    script->LoadSourceFile(file);
  else if (extension == gmCutSceneToken::c_outputTFileExtension)
    script->Serialise(name.c_str(), true);
  else
    script->Serialise(name.c_str(), false);
  // Added whatever the loader returned, so a position in this list also counts a script whose file
  // did not open.
  s_data->scripts.push_back(std::move(script));
}

void gmCutSceneSystem::AddMessage(const std::string& message) {
  Messages().push_back(message);
}

const std::vector<std::string>& gmCutSceneSystem::GetMessages() {
  return Messages();
}

// The flag stays set across further compiles; here only Shutdown clears it.
void gmCutSceneSystem::SetCompileErrorFound() {
  m_compileErrorFound = true;
}

bool gmCutSceneSystem::IsCompileErrorFound() {
  return m_compileErrorFound;
}

// Makes the instance without reading a playlist or starting a script, so a test begins with empty
// lists.
void gmCutSceneSystemTesting::EnsureInstance() {
  if (gmCutSceneSystem::s_instance == nullptr) gmCutSceneSystem::s_instance = new gmCutSceneSystem();
}

// Sets the link directly, passing by the eligibility check and the progress record of the normal
// call.
void gmCutSceneSystemTesting::SetActiveHQComm(gmHQCommLink* link) {
  if (gmCutSceneSystem::s_data != nullptr) gmCutSceneSystem::s_data->activeHQComm = link;
}

std::string gmCutSceneSystemTesting::PendingName() {
  return gmCutSceneSystem::s_data != nullptr ? gmCutSceneSystem::s_data->pendingName : std::string();
}

int gmCutSceneSystemTesting::PendingType() {
  return gmCutSceneSystem::s_data != nullptr ? gmCutSceneSystem::s_data->pendingType : 0;
}

float gmCutSceneSystemTesting::PendingDelay() {
  return gmCutSceneSystem::s_data != nullptr ? gmCutSceneSystem::s_data->pendingDelay : 0.0f;
}
