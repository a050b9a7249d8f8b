// Debug markers drawn with every view: small pyramids in the world and squares on the screen, kept in two
// rings of 50 (the oldest goes when a ring is full), and the debug font "UT_debug" with a text object on it.
// Nothing in the game adds markers yet; the rings stay empty and each view's drawing of them costs nothing.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/util/UT_CircularArray.h"

#include <cstdint>
#include <vector>

class gxxFont;
class gxxText2DStyle;
template <typename Char>
class gxxText2D_template;

struct gmImmediateMarker {
  // A screen-space marker's x and y are its screen position.
  mlVector3D position;
  float size;
  // 0xAARRGGBB.
  std::uint32_t colour;
};

class gmImmediate {
 public:
  static constexpr int c_markerSlots = 50;
  static constexpr const char* c_fontName = "UT_debug";

  // The two marker rings, the debug font (through the font manager), its text object and default style.
  static void Startup();
  // Everything Startup made, the font unloaded.
  static void Shutdown();
  static bool IsStarted() { return s_permanentMarkers != nullptr; }

  // The world markers, oldest first, then the screen-space markers.
  static void Render();
  // A pyramid: four sides from the apex s above the point down to a square base s below it, 2s across, all
  // in the colour, drawn with depth writes and the default material.
  static void DrawMarker(const mlVector3D& position, float size, std::uint32_t colour);
  // The outline of a square 2s across centred on the screen position (y counted from the top of the display).
  static void DrawScreenSpaceMarker(const mlVector3D& position, float size, std::uint32_t colour);

  // Markers kept until shut down; before Startup they are dropped.
  static void AddPermanentMarker(const gmImmediateMarker& marker);
  static void AddPermanentScreenSpaceMarker(const gmImmediateMarker& marker);
  static std::size_t GetPermanentMarkerCount();
  static std::size_t GetPermanentScreenSpaceMarkerCount();

  static gxxFont* GetFont() { return s_font; }
  static gxxText2D_template<char>* GetText() { return s_text; }

 private:
  struct Ring {
    std::vector<gmImmediateMarker> store;
    utCircularArray<gmImmediateMarker> markers;
    explicit Ring(std::size_t slots);
  };

  static Ring* s_permanentMarkers;
  static Ring* s_permanentScreenSpaceMarkers;
  static gxxFont* s_font;
  static gxxText2D_template<char>* s_text;
  static gxxText2DStyle* s_textStyle;
};
