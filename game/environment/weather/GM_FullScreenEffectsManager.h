// The full-screen effects: seven lens filters, one per purpose, each a scene node of the effects partition,
// and the 8-bit texture they draw with: the 32-bit surface "Hires Lens Filter" into which each filter copies the
// frame drawn so far (the frame buffer itself is 16-bit), its green channel moved into its alpha bytes, and an
// 8-bit view of those bytes that each filter reads through its own palette. The weather filter follows the
// weather's current lens filter while "dynamicLensFiltersEnabled" is set; the others are driven by the game
// (cut scenes, the death sequences, the sensor abilities, damage).
#pragma once
#include "game/environment/weather/GM_LensFilter.h"

#include <cstdint>

class gxDeviceRect;
class gxGSMemSlot;
class gxRenderSurface;
class gxTexture;
class gxTexturePS2;

class gmFullScreenEffectsManager {
 public:
  enum Slot : int {
    c_debugFilter = 0,
    c_cutSceneFilter = 1,
    c_weatherFilter = 2,
    c_deathSequencePlayer = 3,
    c_deathSequenceWorld = 4,
    c_vitrionSensor = 5,
    c_firstPersonDamage = 6,
    c_filterCount = 7,
  };
  static constexpr int c_managedNodeType = 14;
  static constexpr int c_weatherDisplayList = 27;

  static gmFullScreenEffectsManager* s_instance;

  // Makes the manager (its filters attached to the scene tree when there is one); a second call changes
  // nothing. Shutdown deletes the texture and the filters and the manager.
  static void Startup();
  static void Shutdown();
  // The filter of a slot while the manager exists, else null.
  static gmLensFilter* GetFilter(int slot);

  // The weather filter follows the weather (dynamic filters only); the debug filter always fades, the others
  // while dynamic filters are enabled.
  void Update(float timeStep);
  // The frame's green channel copied into the alpha bytes of the alias surface, and the 8-bit view of those
  // bytes; null without a device or a frame buffer. While the frame is drawn a field at a time its two fields
  // lie one above the other in the frame buffer: `field` (0 or 1) chooses the one copied, and a filter covers
  // the picture by copying and drawing each in turn.
  gxTexture* GetTexture(int field = 0);
  // How many fields the scene being drawn has (2 while it is drawn a field at a time, else 1). The scene's
  // passes end with the first field's set-up in force: a filter covers the second field first
  // (gxPS2Internal_SelectField) and leaves the first field's set-up behind.
  int GetFieldCount() const;
  // How many screen lines a line of the texture covers (2 while the frame is drawn a field at a time), and
  // the texture coordinate of the last line the frame filled.
  float GetRectHeightScale() const;
  float GetTextureBottom() const;

  bool DynamicFiltersEnabled() const { return m_dynamicFilters; }
  void SetDynamicFiltersEnabled(bool on) { m_dynamicFilters = on; }
  gmLensFilter& Filter(int slot) { return *m_filters[slot]; }

  static const char* SlotName(int slot);

 private:
  gmFullScreenEffectsManager();
  ~gmFullScreenEffectsManager();
  gmFullScreenEffectsManager(const gmFullScreenEffectsManager&) = delete;
  gmFullScreenEffectsManager& operator=(const gmFullScreenEffectsManager&) = delete;

  // The 32-bit surface the frame is copied into and its 8-bit view, made at the first draw.
  bool MakeAlias(const gxRenderSurface& frame);
  // The lines of the frame that hold the picture (one field's while fields are drawn apart: the first field
  // fills the upper half of the frame buffer, the second the lower).
  static gxDeviceRect CopyRect(const gxRenderSurface& frame, int field);

  gmLensFilter* m_filters[c_filterCount] = {};
  gxRenderSurface* m_alias = nullptr;
  gxTexturePS2* m_texture = nullptr;
  gxGSMemSlot* m_slot = nullptr;
  float m_usedLines = 0.0f;
  std::uint32_t m_greyRamp[gmLensFilter::c_tableSize];
  bool m_dynamicFilters = false;
};
