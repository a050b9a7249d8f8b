// The front end's main menu: the five-faced ring in the room. Left and right turn it to the next face, the
// face's label is written under it and the help line fades to the face's text; Select leaves for the screen
// the face stands for (characters, companion robots, missions, options, exit). The face shown is kept by
// the room's ring effects, so the ring comes back on the face chosen last.
#pragma once
#include "game/ui/screens/GM_RingScreenControls.h"
#include "game/ui/screens/GM_Screen.h"
#include "game/ui/framework/FE_Factory.h"

#include <memory>
#include <string>

class gxxFont;
class gxxText2DStyle;
template <typename Char>
class gxxText2D_template;
using gxxText2D = gxxText2D_template<char>;

class gmScreenPrGRing : public gmScreen {
 public:
  static constexpr char Type[] = "GMScreenPrGRing";
  static constexpr int c_faceCount = 5;
  // By face: 0 exit, 1 options, 2 missions, 3 companion robots, 4 characters.
  static const char* const c_RingKeys[c_faceCount];
  static const char* const c_RingHelpTextKeys[c_faceCount];
  static const char* const c_RingScreens[c_faceCount];
  static constexpr char c_fontName[] = "6mill_col";
  static constexpr float c_labelSizeScale = 1.3f;
  // The ring turned by the faces, the label ring and their rotation loop.
  static constexpr char c_titleRing[] = "A_Ring_Title";
  static constexpr char c_labelRing[] = "A_Ring_01_01";
  static constexpr float c_labelRingScale = 0.7f;
  static constexpr float c_labelRingDropPause = 2.3f;
  // The width of the screen the label is centred on.
  static constexpr float c_layoutWidth = 512.0f;
  // By the character facing the camera on entry: how much further the rings drop, and the camera.
  static constexpr float c_extraDropHeights[3] = {0.0f, 0.5f, 0.2f};
  static const char* const c_mainMenuWayPoints[3];

  gmScreenPrGRing();
  ~gmScreenPrGRing() override;
  const char* GetType() const override { return Type; }

  // Takes the face the ring effects show; drops the rings by the character facing the camera and moves the
  // camera to them (no "Background" is brought forward).
  void ExecTransition_MoveIn() override;
  // The rings slide back up.
  void ExecTransition_MoveOut() override;
  // Leaving for the options or exit face leaves the camera on the option screens.
  void ExecTransition_Inactive() override;
  // The font and the face labels; the screen's "HelpText" must be there.
  void LoadResources() override;
  void UnloadResources() override;
  // The face's label under the ring, then the items.
  void Render() override;
  const char* ProcessInput(feInput input, fePlayer player) override;

  int GetCurrentFace() const { return m_currentFace; }
  int GetPreviousFace() const { return m_previousFace; }
  const std::string& GetFaceLabel(int face) const { return m_faceLabels[face]; }
  // The label that Render draws now.
  const std::string& GetShownLabel() const;
  gmRingScreenControls& GetRingControls() { return *m_controls; }
  // Another source of the rotation loop's voice (the screen keeps the stick latch it had).
  void ReplaceRingControls(std::unique_ptr<gmRingScreenControls> controls);

 private:
  std::string m_faceLabels[c_faceCount];
  int m_currentFace = 0;
  int m_previousFace = 0;
  std::unique_ptr<gxxText2D> m_text;
  gxxFont* m_font = nullptr;
  std::unique_ptr<gxxText2DStyle> m_style;
  std::unique_ptr<gmRingScreenControls> m_controls;
};

using gmScreenPrGRingFactoryMethod = feFactoryMethod<gmScreenPrGRing, feScreen>;

void AddFactoryMethod_gmScreenPrGRing(feFactory<feScreen>& factory);
