// The cut-scene tests' fixture: the event store and the cut-scene system started without a playlist, and
// scripts compiled from text, read from ".cst" bytes, or loaded into the system from a temporary disc.
#pragma once
#include "files/PK_FilenameParser.h"
#include "game/cutscenes/GM_CutSceneScript.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/cutscenes/GM_CutSceneThread.h"
#include "game/player/GM_WarpgateStartInfo.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "graphics/scene/GX_Scene.h"
#include "tests/support/TS_RecordingDevice.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventCallback.h"
#include "sound/game/GM_EventSystem.h"
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_TextMemoryInputStream.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/cutscenes/TL_CutSceneScripts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Counts the triggers of one event while it lives.
class EventCount {
 public:
  explicit EventCount(const char* event) {
    m_callback.Initialise(qorString(event), this, &EventCount::Heard);
    m_callback.Wait(true);
  }
  ~EventCount() { m_callback.UnInitialise(); }
  int Count() const { return m_count; }

 private:
  void Heard(gmEvent*) { ++m_count; }

  gmEventCallback<EventCount> m_callback;
  int m_count = 0;
};

class CutScenes : public ::testing::Test {
 public:
  static void Fire(const char* event) { gmEventSystem::RegisterEvent(qorString(event))->Trigger(); }

 protected:
  void SetUp() override {
    gmEventSystem::Startup();
    gmCutSceneSystem::Startup();
  }
  void TearDown() override {
    gmCutSceneSystem::SetCutSceneActive(false);
    gmCutSceneSystem::Shutdown();
    gmEventSystem::Shutdown();
    g_gizmiteDiscoveryActive = false;
    g_cutsceneReferencePos = nullptr;
  }

  static std::unique_ptr<gmCutSceneScript> Compile(const std::string& text) {
    auto script = std::make_unique<gmCutSceneScript>();
    script->LoadSourceText("test.cs", text);
    return script;
  }
  // The script's ".cst" form, written by the tool and read back.
  static std::unique_ptr<gmCutSceneScript> ThroughSerialised(const std::string& text, bool binary) {
    std::string bytes = tl::CutSceneScriptSerialised("test.cs", text, binary);
    std::unique_ptr<pkStream> stream;
    if (binary)
      stream = std::make_unique<pkBinaryMemoryInputStream>(bytes.data(), static_cast<int>(bytes.size()));
    else
      stream = std::make_unique<pkTextMemoryInputStream>(bytes.data(), static_cast<int>(bytes.size()), false);
    auto script = std::make_unique<gmCutSceneScript>();
    script->ReadSerialised(*stream);
    return script;
  }
  // Loads the text as a script of the system, from "Cinema/NAME" on a temporary disc.
  void Load(const std::string& name, const std::string& text) {
    m_disc.Write("Cinema/" + name, text);
    gmCutSceneSystem::LoadScript(pkFilenameParser(qorString(("Cinema/" + name).c_str())));
  }
  // The game-wide scripts every level loads after its playlist's, chosen from the player's progress.
  static constexpr const char* c_fixedScripts[] = {
      "gizmiteDiscovery.cs",         "GizmiteDiscoveryWithIntro.cs", "GizmiteDataDiscovery.cs",
      "GizmiteDataDiscoveryWithIntro.cs", "IntroWarpGate.cs",          "IntroSidekick.cs",
      "SearchContinues.cs",          "GizmiteQuest01ToGo.cs",        "GizmiteQuest02ToGo.cs",
      "GizmiteQuest03ToGo.cs",       "ToFerronis.cs",                "HLXAdvice.cs",
      "HeliantWarpIn.cs"};
  static bool IsFixedScript(const gmCutSceneScript& script) {
    const std::string name = pkFilenameParser(qorString(script.GetName().c_str())).Filename().c_str();
    for (const char* fixed : c_fixedScripts) {
      if (name == fixed) return true;
    }
    return false;
  }
  // The system's scripts in order, less the game-wide set.
  static std::vector<gmCutSceneScript*> OwnScripts() {
    std::vector<gmCutSceneScript*> own;
    for (int i = 0; i < gmCutSceneSystem::GetNumScripts(); ++i) {
      if (!IsFixedScript(*gmCutSceneSystem::GetScript(i))) own.push_back(gmCutSceneSystem::GetScript(i));
    }
    return own;
  }
  static bool HasMessage(const std::string& text) {
    for (const std::string& message : gmCutSceneSystem::GetMessages()) {
      if (message.find(text) != std::string::npos) return true;
    }
    return false;
  }

  tsTempDataRoot m_disc;
};

// View 0 on a recording device, as the level makes it: with its camera scripts, shake script and player HUD.
class CutSceneViews : public CutScenes {
 protected:
  void SetUp() override {
    CutScenes::SetUp();
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    views.CreateView(1, &scene);
    views.ActivateAllViews();
  }
  gmView* View() const { return views.GetView(0); }

  tsRecordingDevice device;
  gxScene scene;
  gmViewManager views;
};
