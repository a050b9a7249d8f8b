// The intro executor: the first mode the program runs, and again whenever the game goes back to the
// title. Its UI system shows the start-up screens (controller check, 50/60 Hz choice, legal notice, logos,
// movies, title, start menus) over the intro's scrolling backdrop; the missing-controller message shows
// over them. It ends with result 1 once its UI has no active screen left, and with 4 at the demo's
// inactivity limit or a quit.
#pragma once
#include "game/flow/executor/GM_Executor.h"

#include <memory>
#include <string>

class fmvStream;
class gmUIIntroBackdropSystem;
class gmUIPopUpOverlay;
class gxCamera;
class gxScene;
class gxSceneDisplay;
class gxTexture;
class gxViewport;

class gmUIIntro : public gmExecutor {
 public:
  static constexpr char c_uiDataDirectory[] = "/UserInterface/UIData/PreGame/";
  static constexpr char c_uiDictionary[] = "00PreGame.tmd";
  static constexpr char c_uiDataIntro[] = "/UserInterface/UIData/Intro/00Intro";
  static constexpr char c_uiDataDemo[] = "/UserInterface/UIData/Intro/OnlyForDemo";
  static constexpr char c_firstScreen[] = "ControllerCheck";
  static constexpr char c_soundLevel[] = "userinterface/uidata/intro/";
  static constexpr char c_FMVDir[] = "FMV/";
  static constexpr char c_FMVAudioSuffix[] = ".pss";
  static constexpr char c_FMVMuteSuffix[] = ".m2v";
  static constexpr char c_FMVRegionNtscPrefix[] = "n";
  static constexpr char c_FMVRegionPalPrefix[] = "p";
  static constexpr char c_FMVRegionNtscWidePrefix[] = "o";
  static constexpr char c_FMVRegionPalWidePrefix[] = "q";
  static constexpr char c_controllerMissingKey[] = "KEY_CONTROLLER_MISSING";
  // Screens over which the missing-controller message never shows.
  static constexpr const char* c_quietScreens[] = {"Legal", "PelloraLogo", "BrantickLogo", "DorvikSplash"};
  static constexpr int c_movieReadBufferBytes = 1024000;
  static constexpr int c_textureRegionBytes = 524288;
  static constexpr int c_introSoundSubSystems = 27;
  static constexpr int c_lastEpisode = 8;
  // The intro's own 3-D scene: entries of the default display list, the light's two values.
  static constexpr int c_displayListEntries = 1920;
  static constexpr float c_lightAmbientScale = 0.65f;
  static constexpr float c_lightScale = 0.45f;

  // Becomes the single instance; the program runs at half frame rate from here on.
  gmUIIntro();
  ~gmUIIntro() override;
  static gmUIIntro* GetInstance() { return s_instance; }

  // Set by every intro shut-down and never cleared: the start menu's Continue.
  static bool s_gameStarted;

  // The start-up with the UI data of that type (the shell passes 2).
  virtual void Startup(int uiDataType);
  // Does nothing.
  void Startup() override {}
  bool Update() override;
  void Render() override;
  void Shutdown() override;

  // Starts the movie FMV/<directory><region prefix><name> with or without its sound track.
  void PlayFMV(std::string name, std::string directory, bool withSound);
  // The stream stops; the next update deletes it.
  void StopFMV();
  // Null without a stream or once the movie has finished.
  gxTexture* GetFMVTexture() const;
  fmvStream* GetFMVStream() const { return m_movieStream; }
  bool IsFMVFinished() const { return m_movieFinished; }
  const std::string& GetFMVFileName() const { return m_movieFileName; }

  // Player 0's controller, as the intro's last update saw it.
  bool IsControllerConnected() const { return m_controllerConnected; }
  gmUIIntroBackdropSystem* GetBackdropSystem() const { return m_backdrop.get(); }
  gmUIPopUpOverlay* GetPopUpOverlay() const { return m_popUp.get(); }
  // The intro's empty 3-D scene, drawn between the backdrops and the screens (null outside start-up and
  // shut-down): its camera sits at the scene's origin.
  gxScene* GetScene() const { return m_scene; }
  gxViewport* GetViewport() const { return m_viewport; }
  gxSceneDisplay* GetSceneDisplay() const { return m_sceneDisplay; }
  gxCamera* GetCamera() const { return m_camera; }

 protected:
  bool m_controllerConnected = false;

 private:
  static bool isQuietScreen(const std::string& name);
  void CreateScene();
  void DestroyScene();

  gxScene* m_scene = nullptr;
  gxViewport* m_viewport = nullptr;
  gxSceneDisplay* m_sceneDisplay = nullptr;
  gxCamera* m_camera = nullptr;  // a child of the scene, which deletes it

  std::unique_ptr<gmUIPopUpOverlay> m_popUp;
  std::unique_ptr<gmUIIntroBackdropSystem> m_backdrop;
  std::string m_movieFileName;
  std::string m_movieRegionPrefix;
  fmvStream* m_movieStream = nullptr;
  bool m_movieFinished = true;
  bool m_started = false;

  static gmUIIntro* s_instance;
  static unsigned s_lastMovieRefresh;
};
