// The sensors' view of the scene: while it is on, the world of the scene display's list 15 is drawn flat
// black, the fog, mist and sun are blacked out or hidden, the full-screen blur and lens filter take fixed
// values and one flag (the pickups' or the creatures') shows the sensor look. Turning it off writes back every
// setting it changed as it was when it came on. The two sensor companions each hold one; they differ in the
// flag, the lens filter's colour and gamma and the fog colour.
#pragma once
#include "graphics/device/GX_Color.h"

#include <cstdint>

class gmDisplayList_ConstantState;
class gxScene;

class gmGizmiteSensorView {
 public:
  enum Flag : int { Flag_Pickups = 0, Flag_Creatures = 1 };
  struct Look {
    Flag flag;
    gxColor worldColour;
    float worldGamma;
    gxColor fogColour;
  };

  // Takes display list 15 of view 0's scene display (none when there is no such view or list).
  explicit gmGizmiteSensorView(const Look& look);

  // Each does nothing when the view is already in the state asked for.
  void Apply();
  void Remove();
  bool IsOn() const { return m_on; }
  gmDisplayList_ConstantState* GetDisplayList() const { return m_displayList; }
  // The scene whose fog it blacks out: the game's scene unless one is given.
  void SetScene(gxScene* scene) { m_scene = scene; }

 private:
  Look m_look;
  gmDisplayList_ConstantState* m_displayList = nullptr;
  gxScene* m_scene = nullptr;
  gxColor m_fogColour;
  float m_treeEffectWeightMin = 0.0f;
  float m_treeEffectWeightMax = 0.0f;
  bool m_treeEffectWeighting = false;
  bool m_treeEffectDirectionLighting = false;
  float m_backgroundSceneBrightness = 0.0f;
  int m_blurCoordinateSystem = 0;
  float m_blurLevelCount = 0.0f;
  int m_blurPassCount = 0;
  float m_feedbackEffectWeight = 0.0f;
  gxColor m_highlightLevel;
  bool m_resampleBothWays = false;
  bool m_rotate90BeforeBlur = false;
  float m_spectrumLevel = 0.0f;
  std::uint32_t m_mistColour = 0;
  bool m_on = false;
  gxColor m_lensColour = gxColor(1.0f, 1.0f, 1.0f, 0.0f);
  float m_lensGamma = 1.0f;
  float m_lensLevel = 0.0f;
};
