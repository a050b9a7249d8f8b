// The warp gate: after the level ring the player chooses through which of the episode's open gates to
// enter it. The gate's name scrolls along a strip folded onto two rows at the bottom of the screen; Select
// records the gate as the last one used and leaves the front end.
#pragma once
#include "game/ui/screens/GM_Screen.h"
#include "game/ui/framework/FE_Factory.h"
#include "sound/game/GM_SoundID.h"

#include <memory>
#include <string>

class gxxFont;
class gxxText2DStyle;
template <typename Char>
class gxxText2D_template;
using gxxText2D = gxxText2D_template<char>;

// The gates' name suffixes, by gate number: "_WARP_START" for gate 0, "_WARP_1" to "_WARP_15" after it.
extern const char* const theWarpGateKeyName[16];

class gmScreenPrGWarpGate : public gmScreen {
 public:
  static constexpr char Type[] = "GMScreenPrGWarpGate";
  static constexpr int c_gateCount = 16;
  static constexpr int c_noGate = -1;
  static constexpr char c_fontName[] = "6mill_col";
  static constexpr float c_sizeScale = 1.4f;
  static constexpr float c_cameraSpeed = 2.0f;
  // The strip: its scroll per frame and length, and the width below which a name fits three times.
  static constexpr float c_scrollStep = 4.0f;
  static constexpr float c_stripLength = 1024.0f;
  static constexpr float c_shortName = 452.0f;
  static constexpr float c_screenWidth = 512.0f;
  static constexpr float c_upperRow = 448.0f;
  static constexpr float c_lowerRow = 384.0f;
  static constexpr char c_backScreen[] = "LevelSelectRing";

  gmScreenPrGWarpGate();
  ~gmScreenPrGWarpGate() override;
  const char* GetType() const override { return Type; }

  // The open gates of the current episode; the last one used in it is selected, else the last open one.
  void ExecTransition_MoveIn() override;
  void ExecTransition_Active() override;
  void ExecTransition_MoveOut() override;
  // The camera gets its speed back.
  void ExecTransition_Inactive() override;
  void LoadResources() override;
  void UnloadResources() override;
  // The selected gate's name along the strip; nothing while the episode has no open gate.
  void Render() override;
  // Select answers "@exit" with the gate recorded; without an open gate it plays "UI_Dead" and stays.
  const char* ProcessInput(feInput input, fePlayer player) override;

  // Folds the strip position `x` onto two rows of the 512-wide screen (three copies; off-screen ones clip).
  void RenderOnVirtualStrip(const std::string& text, float x);

  int GetGateCount() const { return m_count; }
  int GetGate(int index) const { return index >= 0 && index < c_gateCount ? m_gates[index] : c_noGate; }
  int GetSelected() const { return m_selected; }
  // The selected entry's gate, or -1 when the list is empty.
  int GetSelectedGate() const { return GetGate(m_selected); }
  float GetScrollOffset() const { return m_scrollOffset; }
  float GetSavedCameraSpeed() const { return m_savedCameraSpeed; }
  unsigned int GetIdleVoice() const { return m_idleVoice; }
  // The string-table key of the selected gate's name in the current episode ("" without a gate).
  std::string GetGateNameKey() const;

 protected:
  // The text drawn and measured with the screen's renderer (y up from the bottom edge).
  virtual void DrawText(const std::string& text, float x, float y);
  virtual float MeasureText(const std::string& text);
  // The idle loop (immediate, pan 0): its unique ID, 0 when none started.
  virtual unsigned int StartLoop(gmSoundID loop);
  virtual void StopLoop(unsigned int voice);

 private:
  void stopIdleVoice();

  std::unique_ptr<gxxText2D> m_text;
  gxxFont* m_font = nullptr;
  std::unique_ptr<gxxText2DStyle> m_style;
  float m_savedCameraSpeed = 1.0f;
  float m_scrollOffset = 0.0f;
  int m_gates[c_gateCount];
  int m_count = 0;
  int m_selected = 0;
  unsigned int m_idleVoice = 0;
};

using gmScreenPrGWarpGateFactoryMethod = feFactoryMethod<gmScreenPrGWarpGate, feScreen>;
void AddFactoryMethod_gmScreenPrGWarpGate(feFactory<feScreen>& factory);
