// A movie played through the intro executor in a render scheme of its own (640 wide, the broadcast
// standard's height). Select or start skips it; on the "Attract" screen any button does. Once the movie has
// gone the item answers its select response.
#pragma once
#include "game/ui/framework/FE_Factory.h"
#include "game/ui/framework/FE_ItemActive.h"

#include <string>

class gxDefaultRenderScheme;
class gxRenderScheme;

class gmItemIntroFMV : public feItemActive {
 public:
  static constexpr char Type[] = "GMItemIntroFMV";
  static constexpr int c_version = 1;
  static constexpr char c_schemeName[] = "IntroFMVRenderScheme";
  static constexpr char c_attractScreen[] = "Attract";
  static constexpr char c_render24BitLabel[] = "render24bit";
  static constexpr int c_schemeWidth = 640;
  static constexpr int c_schemeHeightNTSC = 448;
  static constexpr int c_schemeHeightPAL = 480;
  // The movie's room in video and DMA memory while it plays.
  static constexpr int c_textureRegionBytes = 0xF0000;
  static constexpr int c_dmaBufferBytes = 0xE0000;
  static constexpr int c_dmaBuffer2Bytes = 0x40000;
  // The commands that skip the attract film: every button from 17 to 33 but the left stick's axes.
  static constexpr int c_startCommand = 18;
  static constexpr int c_firstSkipCommand = 17;
  static constexpr int c_lastSkipCommand = 33;
  static constexpr int c_stickAxisX = 27;
  static constexpr int c_stickAxisY = 28;
  // The dither matrix type: 2 first so that the device sends the standard 3 even when it holds 3 already.
  static constexpr int c_ditherResend = 2;
  static constexpr int c_ditherStandard = 3;
  static constexpr float c_topV = 0.001f;

  gmItemIntroFMV() = default;
  ~gmItemIntroFMV() override;

  // Finished on select, start, or on "Attract" any skip button; null while the intro has a stream, then the
  // select response.
  const char* ProcessInput(feInput input, fePlayer player) override;
  const char* GetType() const override { return Type; }
  // The active item's keys, then "m_movieFilename", "m_movieSubDir" and "m_movieAudio".
  void BrindleToMirelle() override;
  // The responses and the movie's name (no flags; the directory and the sound stay data-object only).
  void serialiseData(pkSerialiser& s) override;
  void GetVersion(std::string& chain) const override;
  // Hides the backdrops, switches to the own scheme, makes room for the movie and starts it.
  void ExecTransition_MoveIn() override;
  void ExecTransition_Inactive() override {}
  // Gives the room back, returns to the saved scheme, dithering on again, the backdrops shown.
  void ExecTransition_MoveOut() override;
  // The own scheme on the first load.
  bool LoadResources() override;
  bool UnloadResources() override;
  void Update(float dt) override;
  void Render() override;
  bool serialiseCheck(std::string& chain) const override;

  void SetMovie(const std::string& name, const std::string& directory, bool withSound) {
    m_movieFilename = name;
    m_movieSubDir = directory;
    m_movieAudio = withSound;
  }
  const std::string& GetMovieFilename() const { return m_movieFilename; }
  const std::string& GetMovieSubDir() const { return m_movieSubDir; }
  bool GetMovieAudio() const { return m_movieAudio; }
  bool IsFinished() const { return m_finished; }
  gxDefaultRenderScheme* GetRenderScheme() const { return m_renderScheme; }
  int GetBroadcastStandard() const { return m_broadcastStandard; }

 private:
  bool isAttract() const;

  std::string m_movieFilename;
  std::string m_movieSubDir;
  bool m_movieAudio = true;
  bool m_finished = false;
  gxDefaultRenderScheme* m_renderScheme = nullptr;
  gxRenderScheme* m_savedRenderScheme = nullptr;
  int m_broadcastStandard = 0;
};

void AddFactoryMethod_gmItemIntroFMV(feFactory<feItem>& factory);
