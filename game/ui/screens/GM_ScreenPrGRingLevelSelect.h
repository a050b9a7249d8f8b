// The level ring: the episodes the player has made available, a globe of the planet turned to the selected
// episode's place with its marker pulsing, a looping preview movie of the episode on the room's movie
// screen, the episode's name and how many of its companion robots have been found. Select makes the episode
// current and goes on to the warp gate; an episode that needs more companion robots than have been found is
// refused with the info panel saying why. The home world Ferronis has no place on the globe: with it
// selected the globe and markers fade to black and the models of Ferronis and Devourax light up.
#pragma once
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Quaternion.h"
#include "game/ui/screens/GM_Screen.h"
#include "game/ui/framework/FE_Factory.h"
#include "graphics/device/GX_Color.h"
#include "sound/game/GM_SoundID.h"

#include <memory>
#include <string>

class gmUIGlobeTextureScrollController;
class gxSceneNode;
class gxxFont;
class gxxText2DStyle;
template <typename Char>
class gxxText2D_template;
using gxxText2D = gxxText2D_template<char>;

class gmScreenPrGRingLevelSelect : public gmScreen {
 public:
  static constexpr char Type[] = "GMScreenPrGRingLevelSelect";
  static constexpr int c_episodeCount = 9;
  // Episodes 0 to 7 can be listed; 7 is the home world.
  static constexpr int c_listedEpisodes = 8;
  static constexpr int c_ferronis = 7;
  // The meta game's episode that keeps Select from changing the current one.
  static constexpr int c_keepEpisode = 8;
  static constexpr int c_markerCount = 7;
  static constexpr int c_firstMarkerRing = 14;
  static constexpr char c_fontName[] = "6mill_col";
  static constexpr float c_sizeScale = 1.4f;
  static constexpr float c_pulseRate = 8.0f;
  static constexpr float c_pulseScale = 0.25f;
  static constexpr float c_globeTurnShare = 0.1f;
  static constexpr float c_movieFadeRate = 2.0f;
  static constexpr float c_dropSpinPause = 2.3f;
  static constexpr float c_fadeGrowScale = 6.0f;
  static constexpr unsigned int c_markerVisible = 2;
  static constexpr char c_movieDirectory[] = "levels/";
  static constexpr char c_helpText[] = "KEY_HELPTEXT_MISSIONSELECT";
  static constexpr char c_powerStatusKey[] = "KEY_FRX_POWER_STATUS";
  static constexpr char c_powerHeadKey[] = "KEY_FRX_POWER_HEAD";
  static constexpr char c_warpGateScreen[] = "WarpGate";
  static constexpr char c_mainMenuScreen[] = "MainMenuRing";
  static constexpr gxColor c_FerronisColor = gxColor(1.0f, 1.0f, 1.0f, 1.0f);

  // By episode: the preview movie, the globe's angles (radians, x y z) and the ring of the marker.
  static const char* const theEpisodeFMVName[c_episodeCount];
  static const mlEulerAngles c_globeLocationAngles[c_episodeCount];
  static const int c_locationMarkers[c_episodeCount];

  gmScreenPrGRingLevelSelect();
  ~gmScreenPrGRingLevelSelect() override;
  const char* GetType() const override { return Type; }

  // The list rebuilt from the progress data, opening on the episode of the last warp gate used; an empty
  // list is fatal naming the screen.
  void ExecTransition_MoveIn() override;
  void ExecTransition_MoveOut() override;
  // The movie stops; leaving backwards also stops the two music loops and gives the music back.
  void ExecTransition_Inactive() override;
  void LoadResources() override;
  void UnloadResources() override;
  // The preview (restarted whenever the front end has no movie), the movie fade, the globe and the pulse.
  void Update(float dt) override;
  void Render() override;
  const char* ProcessInput(feInput input, fePlayer player) override;

  // Ferronis lit and the globe dark when it is selected, the other way round otherwise.
  void SetFerronisState();
  // The movie texture onto the screen model once a started movie has one.
  void ApplyFMVTexture();
  // The screen model back to black without a texture.
  void EraseFMVTexture();

  int GetCount() const { return m_count; }
  int GetEpisode(int index) const { return index >= 0 && index < m_count ? m_episodes[index] : -1; }
  int GetSelected() const { return m_selected; }
  int GetPrevious() const { return m_previous; }
  int GetSelectedEpisode() const { return GetEpisode(m_selected); }
  const std::string& GetNameKey(int episode) const { return m_nameKeys[episode]; }
  bool IsMoviePending() const { return m_moviePending; }
  float GetMovieFade() const { return m_movieFade; }
  bool IsMovieShown() const { return m_movieShown; }
  const mlQuaternion& GetGlobeTarget() const { return m_globeTarget; }
  float GetPulsePhase() const { return m_pulsePhase; }
  unsigned int GetMusicVoice(int side) const { return m_musicVoices[side]; }
  bool IsLeavingBackwards() const { return m_leavingBackwards; }
  gxSceneNode* GetMovieScreenNode() const { return m_movieScreenNode; }
  gxSceneNode* GetGlobeNode() const { return m_globeNode; }

 protected:
  // A looping non-positional voice at `pan`: its unique ID, 0 when none started.
  virtual unsigned int StartLoop(gmSoundID loop, float pan);
  virtual void StopLoop(unsigned int voice);

 private:
  void selectionStep();
  void setScreenMaterial(const gxColor& diffuse);
  void drawCentred(const std::string& text, float y);

  int m_episodes[c_episodeCount] = {};
  std::string m_nameKeys[c_episodeCount];
  int m_count = 0;
  int m_selected = 0;
  int m_previous = 0;
  std::unique_ptr<gxxText2D> m_text;
  gxxFont* m_font = nullptr;
  std::unique_ptr<gxxText2DStyle> m_style;
  gxSceneNode* m_movieScreenNode = nullptr;
  bool m_moviePending = false;
  float m_movieFade = 0.0f;
  bool m_movieShown = false;
  gxSceneNode* m_globeNode = nullptr;
  std::unique_ptr<gmUIGlobeTextureScrollController> m_globeScroller;
  mlQuaternion m_globeTarget;
  float m_pulsePhase = 0.0f;
  unsigned int m_musicVoices[2] = {0, 0};
  bool m_leavingBackwards = false;
  bool m_infoRequest = false;
  bool m_stickLatch = false;
};

using gmScreenPrGRingLevelSelectFactoryMethod = feFactoryMethod<gmScreenPrGRingLevelSelect, feScreen>;
void AddFactoryMethod_gmScreenPrGRingLevelSelect(feFactory<feScreen>& factory);
