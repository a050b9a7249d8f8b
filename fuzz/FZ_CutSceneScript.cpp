// Any bytes as a cut-scene script: compiled as "Cinema/Fuzz.cs" through LoadSourceFile, read as the ".cst" text
// form and as the binary form through Serialise; each script then has its events and its threads' trigger
// events fired and runs 300 updates, with a skip (its threads closed and its clean-up run) half way.
#include "files/PK_FilenameParser.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/cutscenes/GM_CutSceneScript.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/cutscenes/GM_CutSceneThread.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventSystem.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

int g_compiled = 0;
int g_readText = 0;
int g_readBinary = 0;
int g_ended = 0;

void Fire(const std::string& name) {
  if (gmEvent* event = gmEventSystem::RegisterEvent(qorString(name.c_str()))) event->Trigger();
}

void Play(gmCutSceneScript& script) {
  for (int i = 0; i < script.GetNumEvents(); ++i) Fire(script.GetEvent(i));
  for (int i = 0; i < script.GetNumThreads(); ++i) {
    if (!script.GetThread(i)->GetTriggerEventName().empty()) Fire(script.GetThread(i)->GetTriggerEventName());
  }
  script.Activate(true);
  for (int frame = 0; frame < 300; ++frame) {
    if (frame == 150 && script.IsActive()) {
      script.CloseThreads(false);
      script.CleanUp();
    }
    script.Update(1.0f / 30.0f);
  }
  if (!script.IsActive()) ++g_ended;
}

// Each form on its own, so that a form the bytes are not (a fatal error) does not keep the others from running.
void RunSource() {
  gmCutSceneScript script;
  if (script.LoadSourceFile(pkFilenameParser("Cinema/Fuzz.cs"))) ++g_compiled;
  Play(script);
}

void RunText() {
  gmCutSceneScript script;
  if (script.Serialise("Cinema/Fuzz.cst", true)) ++g_readText;
  Play(script);
}

void RunBinary() {
  gmCutSceneScript script;
  if (script.Serialise("Cinema/Fuzz.bin", false)) ++g_readBinary;
  Play(script);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> names = {"Cinema/Fuzz.cs", "Cinema/Fuzz.cst", "Cinema/Fuzz.bin"};
  gmEventSystem::Startup();
  gmCutSceneSystem::Startup();
  // The system starts afresh for each form: a script on its auto-play list is the harness's, gone after its
  // form has run.
  for (void (*run)() : {RunSource, RunText, RunBinary}) {
    fz::RunWithInput(names, data, size, [run] { run(); });
    gmCutSceneSystem::SetCutSceneActive(false);
    gmCutSceneSystem::Shutdown();
    gmCutSceneSystem::Startup();
  }
  gmCutSceneSystem::SetCutSceneActive(false);
  gmCutSceneSystem::Shutdown();
  gmEventSystem::Shutdown();
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("cut-scene scripts compiled: %d, read as text: %d, as binary: %d, ended: %d\n", g_compiled, g_readText,
              g_readBinary, g_ended);
}
