// Any bytes as a level's cinema playlist, in its binary form ("CinemaPlaylist.bin") and in its text form
// ("CinemaPlaylist.txt", read when no binary one opens): the cut-scene system starts on it, loading the scripts
// it names and registering its movies; then every movie event is fired once and the system updates.
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/cutscenes/GM_CutSceneEvent.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventSystem.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int g_started = 0;
int g_scripts = 0;
int g_movies = 0;

void Start() {
  gmCutSceneSystem::Startup();
  ++g_started;
  g_scripts += gmCutSceneSystem::GetNumScripts();
  g_movies += gmCutSceneSystem::GetNumMovieEvents();
  std::vector<std::string> events;
  for (int i = 0; i < gmCutSceneSystem::GetNumMovieEvents(); ++i)
    events.push_back(gmCutSceneSystem::GetMovieEvent(i)->m_eventName);
  for (const std::string& name : events) {
    if (gmEvent* event = gmEventSystem::RegisterEvent(qorString(name.c_str()))) event->Trigger();
  }
  for (int frame = 0; frame < 10; ++frame) gmCutSceneSystem::Update(1.0f / 30.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> binary = {"CinemaPlaylist.bin"};
  static const std::vector<std::string> text = {"CinemaPlaylist.txt"};
  for (const std::vector<std::string>* names : {&binary, &text}) {
    gmEventSystem::Startup();
    fz::RunWithInput(*names, data, size, [] { Start(); });
    gmCutSceneSystem::SetCutSceneActive(false);
    gmCutSceneSystem::Shutdown();
    gmEventSystem::Shutdown();
  }
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("cinema playlists started: %d, scripts loaded: %d, movies registered: %d\n", g_started, g_scripts, g_movies);
}
