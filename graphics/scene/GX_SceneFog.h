// The scene's distance fog: its kind, colour and distances, and per display list whether the list gets a
// fog pass. The console fog object holds the 256-entry table, rebuilt lazily after a real change.
#pragma once
#include "graphics/device/GX_Color.h"

class gxxSceneFog_PS2;

enum gxFogType : int {
  gxFogType_None = 0,
  gxFogType_Linear = 1,
  gxFogType_Exponential = 2,
  gxFogType_Exponential2 = 3,
};

// Per display list: no pass, a pass, a pass that also writes destination alpha.
enum gxFogRenderMode : int {
  gxFogRenderMode_None = 0,
  gxFogRenderMode_Fog = 1,
  gxFogRenderMode_FogWithAlpha = 2,
};

// ln(0.02): visibility is the distance at which 2 % of the colour is left.
extern const float gxLogFogVisibilityThreshold;

class gxSceneFog {
 public:
  static constexpr int kDisplayListCount = 32;

  gxSceneFog();
  ~gxSceneFog();
  gxSceneFog(const gxSceneFog&) = delete;
  gxSceneFog& operator=(const gxSceneFog&) = delete;

  // Setters invalidate the table only on a real change (small relative changes of the distances and of the
  // maximum transparency are ignored).
  void SetType(gxFogType type);
  gxFogType GetType() const { return m_type; }
  void SetColor(const gxColor& color);
  gxColor GetColor() const { return m_color; }
  void SetFogNearRatio(float ratio);
  float GetFogNearRatio() const { return m_nearRatio; }
  void SetVisibility(float visibility);
  float GetVisibility() const { return m_visibility; }
  void SetMaxTransparency(float transparency);
  float GetMaxTransparency() const { return m_maxTransparency; }
  void SetMinTransparency(float transparency);
  float GetMinTransparency() const { return m_minTransparency; }
  // An index outside 0..31 is ignored.
  void SetFogRenderMode(int displayListIndex, gxFogRenderMode mode);
  gxFogRenderMode GetFogRenderMode(int displayListIndex) const;
  bool IsTableValid() const { return m_tableValid; }
  // How many leading entries of an exponential table are cleared to no fog; a change rebuilds the table.
  void SetClearedTableEntries(unsigned char count);
  unsigned char GetClearedTableEntries() const { return m_clearedEntries; }
  gxxSceneFog_PS2* GetPlatformFog() const { return m_platformFog; }

  // The exponential density at which 2 % of the colour survives at the distance.
  static float ConvertVisibilityToDensity(float visibility);

  void UpdateFogTableIfNecessary();
  // Around the drawing of one display list; only lists in mode 1 or 2 and only with a depth buffer.
  void BeginFogPass(int displayListIndex);
  void EndFogPass(int displayListIndex);

 private:
  gxFogType m_type = gxFogType_None;
  gxColor m_color = gxColor(0.5f, 0.5f, 0.5f, 1.0f);
  float m_nearRatio = 0.1f;
  float m_visibility = 1000.0f;
  float m_minTransparency = 0.0f;
  float m_maxTransparency = 1.0f;
  gxFogRenderMode m_renderMode[kDisplayListCount] = {};
  gxxSceneFog_PS2* m_platformFog;
  bool m_tableValid = false;
  unsigned char m_clearedEntries = 0;
  // The projection's depth scale and offset the table was built for: a new projection rebuilds it.
  float m_tableDepthScale = 0.0f;
  float m_tableDepthOffset = 0.0f;
};
