// The front-end executor: the 3-D menu room with its heroes, lit by a light that follows the menu camera, the
// front-end UI system over it, the screens drawn into "ScreenTexture1", and movies decoded into textures. It
// runs stand-alone after the intro, owning its scene, or inside the game for the hub over the game's scene.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/flow/executor/GM_Executor.h"
#include "game/render/shaders/GM_ShaderLighting.h"
#include "graphics/device/GX_Color.h"

#include <memory>
#include <string>

class fmvStream;
class gmDisplayListManager;
class gmModelArchive;
class gmSceneTreeManager;
class gmTextureRenderSurface;
class gmUICameraHandler;
class gmUIEffectSystem;
class gmUIPopUpOverlay;
class gxRenderSurface;
class gxScene;
class gxSceneDisplay;
class gxTexture;
class gxViewport;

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
  // The UI data form the hub reads.
  static constexpr int c_inGameDataType = 2;
  static constexpr char c_firstScreenHQComm[] = "HQComms";
  static constexpr char c_screenTextureName[] = "ScreenTexture1";
  static constexpr int c_screenTextureSize = 512;
  static constexpr int c_screenTextureFormat = 16;
  static constexpr int c_textureRegionBytes = 524288;
  static constexpr int c_displayListMemoryBytes = 307200;
  static constexpr int c_displayListEntries = 1920;
  static constexpr char c_warpTubeDirectory[] = "/FXtxtr/";
  static constexpr char c_warpTubeTexture[] = "warptube";
  static constexpr char c_soundLevel[] = "userinterface/";
  static constexpr int c_soundSubSystems = 27;
  // The heroes' attachment nodes in the room, by character index.
  static constexpr const char* c_attachmentNames[] = {"Valcor", "Brisko", "Medrix"};
  // The character a game without one starts the front end with.
  static constexpr unsigned short c_defaultCharacter = 1;
  // Display lists of the room and of the heroes.
  static constexpr int c_worldDisplayList = 1;
  static constexpr int c_heroDisplayList = 4;

  // Becomes the single instance while it lives.
  gmUIPreGame();
  ~gmUIPreGame() override;
  static gmUIPreGame* GetInstance() { return s_instance; }

  // Stand-alone: builds its own scene, display, model archive and render managers, then the room and menus.
  virtual void Startup(int uiDataType);
  // Does nothing.
  void Startup() override;
  // Nested in the game: the room and menus over the game's scene and view 0's display, neither owned.
  virtual void StartupInGame(gxSceneDisplay* display, gxScene* scene);
  // Stand-alone: the common shut-down, then everything the stand-alone start-up made.
  void Shutdown() override;
  // The room and menus only: the lent scene and display stay.
  virtual void ShutdownInGame();
  bool Update() override;
  void Render() override;
  // The heroes on their attachment nodes, the current one on "UIIdle02", the others on "UIIdle01".
  void InitialiseAnimation();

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
  gxScene* GetScene() const { return m_scene; }
  gxSceneDisplay* GetSceneDisplay() const { return m_sceneDisplay; }
  gmUICameraHandler* GetCameraHandler() const { return m_cameraHandler; }
  gxTexture* GetReflectionTexture() const { return m_reflectionTexture; }

 private:
  friend void gmUIPreGame_SetClockForTesting(gmUIPreGame& preGame, float clock);

  void StartupCommon(bool loadingBar);
  void ShutdownCommon();
  // The scene's light from the current camera's rotation of +x.
  void SetSceneLight();

  static gmUIPreGame* s_instance;
  static std::string s_nextScreen;
  bool m_standAlone = false;
  gxScene* m_scene = nullptr;
  gxViewport* m_viewport = nullptr;
  gxSceneDisplay* m_sceneDisplay = nullptr;
  gmUICameraHandler* m_cameraHandler = nullptr;
  gmModelArchive* m_modelArchive = nullptr;
  gmSceneTreeManager* m_sceneTreeManager = nullptr;
  gmDisplayListManager* m_displayListManager = nullptr;
  gmUIEffectSystem* m_effectSystem = nullptr;
  gxRenderSurface* m_savedRenderTarget = nullptr;
  int m_uiDataType = c_inGameDataType;
  int m_savedLoadBalancing = 0;
  mlVector3D m_savedLightDirection = mlVector3D(0.0f, 0.0f, 0.0f);
  gxColor m_savedLightColour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  float m_savedLightValues[2] = {0.0f, 0.0f};
  bool m_savedLight = false;
  // The game shaders' lighting as it stood before the heroes' and the companions' studio lights changed it.
  gmShaderLighting::Saved* m_savedShaderLighting = nullptr;
  int m_savedFogType = 0;
  gxTexture* m_reflectionTexture = nullptr;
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
