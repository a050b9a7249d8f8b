// The front-end executor: the 3-D menu scene, character models and the front-end UI system; also started
// inside the game for the hub.
// Its menus and room do not run yet: it ends in its first frame with result 1.
#pragma once
#include "game/flow/GM_Executor.h"

#include <memory>
#include <string>

class fmvStream;
class gmTextureRenderSurface;
class gmUIPopUpOverlay;
class gxTexture;

class gmUIPreGame : public gmExecutor {
 public:
  // The shell runs the intro next.
  static bool s_RunIntro;
  // The game starts again at once, without the front end (a level reload asked from the hub).
  static bool s_ReloadLevel;
  // The front end plays an HQ message.
  static bool s_playHQComm;

  // The screen the pre-game menus open next.
  static void SetNextScreen(const std::string& screen) { s_nextScreen = screen; }
  static const std::string& GetNextScreen() { return s_nextScreen; }

  // The world model of the front-end room among the UI models.
  static constexpr char c_worldName[] = "RingWorld";
  static constexpr char c_uiDataDirectory[] = "/UserInterface/UIData/PreGame/";
  static constexpr char c_uiDictionary[] = "00PreGame.tmd";
  static constexpr const char* c_uiDataFiles[] = {"/UserInterface/UIData/PreGame/00Main",
                                                   "/UserInterface/UIData/PreGame/01Options", ""};
  static constexpr char c_HQReflectionMapName[] = "reflections//hqref";
  // The heroes' models, by character index.
  static constexpr const char* c_HeliantNames[] = {"Char_Valcor", "Char_Brisko", "Char_Medrix"};
  static constexpr const char* c_AnimationNames[] = {"UIIdle01", "UIIdle02", "UIAcknowledge01", "UIAcknowledge02",
                                                     "UIAcknowledge03"};
  static constexpr char c_FMVDir[] = "FMV/";
  static constexpr char c_FMVSuffix[] = ".pss";
  static constexpr char c_FMVNoAudioSuffix[] = ".m2v";
  static constexpr char c_FMVRegionPalDir[] = "p";
  static constexpr char c_FMVRegionNtscDir[] = "n";
  static constexpr float c_FMVFramesPerSecond = 30.0f;
  static constexpr int c_FMVReadBufferBytes = 262144;
  static constexpr char c_controllerMissingKey[] = "KEY_CONTROLLER_MISSING";
  // The clock falls back by this much once above it.
  static constexpr float c_clockWrap = 1000000.0f;

  // Becomes the single instance while it lives.
  gmUIPreGame();
  ~gmUIPreGame() override;
  static gmUIPreGame* GetInstance() { return s_instance; }

  // The executor's start-up with the UI data of that type.
  void Startup(int uiDataType);
  void Startup() override;
  // Ends the creature-effects manager when this executor started it.
  void Shutdown() override;
  bool Update() override;
  void Render() override {}

  // Starts FMV/<directory>n<name> (".pss" with its sound, ".m2v" without) decoded into a texture; nothing
  // when the configuration's "runFMV" is off. One stream at a time: the caller stops the last one first.
  void PlayFMV(std::string name, std::string directory, bool withSound, bool loop);
  // The stream stops and the movie counts as finished; the next update deletes the stream.
  void StopFMV();
  // Null without a stream.
  gxTexture* GetFMVTexture() const;
  fmvStream* GetFMVStream() const { return m_movieStream; }
  bool IsFMVFinished() const { return m_movieFinished; }
  const std::string& GetFMVFileName() const { return m_movieFileName; }
  // Player 0's controller as the last update saw it; the message over the menus while it is out.
  bool IsControllerConnected() const { return m_controllerConnected; }
  gmUIPopUpOverlay* GetPopUpOverlay() const { return m_popUp.get(); }

  // "RingWorld" from the first start-up on.
  std::string GetWorldName() const { return m_worldName; }
  // Seconds since construction, run on every frame (a quit frame too), kept below 1,000,000.
  float GetClock() const { return m_clock; }
  // The "ScreenTexture1" surface the screens draw into: null before start-up and after shut-down.
  gmTextureRenderSurface* GetScreenTextureSurface() const { return m_screenTextureSurface; }

 private:
  friend void gmUIPreGame_SetClockForTesting(gmUIPreGame& preGame, float clock);

  // Starts the creature-effects manager (unless the game running the hub has one) and makes its downsampled
  // screens after the render scheme's video partition.
  void StartCreatureEffects();

  static gmUIPreGame* s_instance;
  static std::string s_nextScreen;
  bool m_startedCreatureEffects = false;
  std::string m_worldName;
  float m_clock = 0.0f;
  gmTextureRenderSurface* m_screenTextureSurface = nullptr;
  std::unique_ptr<gmUIPopUpOverlay> m_popUp;
  bool m_controllerConnected = true;
  std::string m_movieFileName;
  std::string m_movieRegion;
  fmvStream* m_movieStream = nullptr;
  bool m_movieFinished = true;
};

// Puts the clock of a front end anywhere, for tests of its wrap.
void gmUIPreGame_SetClockForTesting(gmUIPreGame& preGame, float clock);
