// The level's full-screen movie player: a movie the cut scenes ask for pauses the game, switches the display
// to the movie's own render scheme on render memory lent for the decoder, shows the pictures, lets the player
// skip, and gives everything back afterwards. Started and shut down with the level; updated at the start of
// each game frame and drawn while the frame is drawn.
#pragma once
#include "game/movie/FMV_Stream.h"

class gxDefaultRenderScheme;
class gxRenderScheme;
class gxTexture;
class pkFilenameParser;

class gmFMVSystem {
 public:
  // How a movie's picture is shown: stretched over the frame buffer (a 384-line picture cropped to 360), in
  // the display rectangle, not at all, or copied straight into the frame buffer, centred vertically.
  enum gmFMVPlayMode : int { PlayMode_Widescreen = 0, PlayMode_DisplayRect = 1, PlayMode_None = 2, PlayMode_FrameBuffer = 3 };

  static constexpr char c_renderSchemeName[] = "FMVRenderScheme";
  static constexpr char c_render24BitLabel[] = "render24bit";
  static constexpr int c_schemeWidth = 640;
  static constexpr int c_schemeHeightPAL = 480;
  static constexpr int c_schemeHeightNTSC = 448;
  // Modes 0 and 3 decode at most 640 x 384 into the first lent block, which is that picture's 32-bit pixels.
  static constexpr int c_lentPictureWidth = 640;
  static constexpr int c_lentPictureHeight = 384;
  static constexpr int c_lentBytes = c_lentPictureWidth * c_lentPictureHeight * 4;
  static constexpr int c_keptOfPartition1 = 0x20000;
  static constexpr int c_widescreenTextureRegionBytes = 0xF0000;
  // Creature types held still while a movie plays.
  static constexpr unsigned long long c_suspendedCreatures = 0x7FDAFFC00ull;
  static constexpr int c_ringBytes = 0x68000;
  static constexpr int c_skipCommand1 = 2;
  static constexpr int c_skipCommand2 = 7;
  static constexpr int c_muteFramesAfterMovie = 5;
  static constexpr float c_fadeInSeconds = 1.0f;
  // Whole-frame flushes a shutdown during a movie waits at most for the lent memory to come back.
  static constexpr int c_framesToTakeBackMemory = 4;
  static constexpr unsigned int c_black = 0xFF000000u;
  static constexpr unsigned int c_white = 0xFFFFFFFFu;
  // A 384-line picture shows 360 in the widescreen mode: each v coordinate moves in by (384 - 360) / 1024, 12
  // of its texture's 512 lines.
  static constexpr int c_croppedPictureHeight = 384;
  static constexpr int c_croppedHeight = 360;
  static constexpr float c_cropDivisor = 1024.0f;

  static void Startup();
  static void Shutdown();
  // Ends a movie that still plays when the game ends: the stream goes, the lent memory comes back and the
  // game's scheme and effects with it, before anything else borrows the device's memory. Nothing without one.
  static void StopMovie();
  // Stores the mode; modes 0 and 3 lend render memory and hide the game; every mode holds the weapons and
  // creatures still and blur off.
  static void SetPlayMode(int mode);
  static int GetPlayMode() { return m_thePlayMode; }
  // A stream for the file's broadcast variant (path + 'p' or 'n' + name); false before Startup or while a
  // movie exists, and then nothing changes.
  static bool Play(const pkFilenameParser& file);
  static void Update();
  static void Render();
  // Creatures, blur, the saved scheme, display mode and background back; the hide request off.
  static void ReenableEffects();
  // True while a stream waits for its first picture or plays.
  static bool IsPlaying();
  static bool RequestsToHide() { return m_requestsToHide; }
  // The movie volume: the options' float option 1, 1 while the options are not started.
  static float GetVolume();

  static bool IsInitialised() { return m_isInitialised; }
  static fmvStream* GetStream() { return m_theStream; }
  static bool IsStreamPlayPending() { return m_isStreamPlayPending; }
  static const fmvStreamProperties& GetProperties() { return m_theProperties; }
  static gxDefaultRenderScheme* GetRenderScheme() { return m_fmvRenderScheme; }
  static int GetBroadcastType() { return m_broadcastType; }
  static float GetPlaybackRate() { return m_playbackRate; }
  // The name Play gave the stream last.
  static const char* GetLastFileName();

 private:
  // Hands the lent render memory back to the device before the game's scheme draws again.
  static void TakeBackLentMemory();

  static bool m_isInitialised;
  static fmvStream* m_theStream;
  static bool m_isStreamPlayPending;
  static bool m_requestsToHide;
  static gxTexture* m_theTexture;
  static int m_thePlayMode;
  static int m_x0, m_y0, m_x1, m_y1;
  static float s_lastUpdateDisplayRefreshCount;
  static int m_broadcastType;
  static float m_playbackRate;
  static gxDefaultRenderScheme* m_fmvRenderScheme;
  static gxRenderScheme* m_previousRenderScheme;
  static fmvStreamProperties m_theProperties;
  static int m_savedBackgroundColour;
  static int m_savedMaxWidth;
  static int m_savedMaxHeight;
  static bool m_savedBlur;
};
