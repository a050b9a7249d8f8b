// The companion-robot loadout of the front end: the player character's four shoulder-button slots as 3-D
// buttons with each robot's icon, team and power, the character's load against its capacity and the team
// lines between slots of one team. A slot is picked with the directions or its own button; Select opens the
// robot choice for it, the clear command empties it. The screen cannot be left while the load is too high,
// and leaving with another set of robots than on entry asks for the level to be loaded again.
#pragma once
#include "game/ui/screens/GM_RingScreenControls.h"
#include "game/ui/screens/GM_Screen.h"
#include "game/ui/framework/FE_Factory.h"

#include <cstdint>
#include <memory>
#include <string>

class gxxFont;
class gxxText2DStyle;
template <typename Char>
class gxxText2D_template;
using gxxText2D = gxxText2D_template<char>;

class gmScreenPrGRingGizmiteButtonSelect : public gmScreen {
 public:
  static constexpr char Type[] = "GMScreenPrGRingGizmiteButtonSelect";
  static constexpr char c_screenName[] = "GizmiteButtonSelect";
  static constexpr char c_robotChoiceScreen[] = "GizmiteSelectRing";
  static constexpr char c_mainMenuScreen[] = "MainMenuRing";
  static constexpr char c_fontName[] = "6mill_col";
  static constexpr char c_helpKey[] = "KEY_HELPTEXT_GIZMITEBUTTON";
  static constexpr char c_helpKey2[] = "KEY_HELPTEXT_GIZMITEBUTTON2";
  static constexpr char c_namePrefix[] = "KEY_GIZMITE_NAME_";
  static constexpr char c_emptyNameKey[] = "KEY_GIZMITE_NAME_EMPTY";
  static constexpr char c_overloadKey[] = "KEY_OVERLOAD";
  static constexpr char c_loadKey[] = "KEY_LOAD";
  static constexpr int c_slotCount = 4;
  // Game input commands: the four slot buttons (L1, L2, R1, R2), the info panel and the clear command.
  static constexpr int c_commandL1 = 30;
  static constexpr int c_commandL2 = 31;
  static constexpr int c_commandR1 = 32;
  static constexpr int c_commandR2 = 33;
  static constexpr int c_commandInfo = 26;
  static constexpr int c_commandClear = 25;
  // Seconds after each move-in until the team lines light.
  static constexpr float c_teamLineDelay = 1.5f;
  // The empty icon, the icon slot 0 shows when cleared, and the robot slot 0 is never left without.
  static constexpr int c_emptyIcon = 12;
  static constexpr int c_defaultIcon = 2;
  static constexpr std::uint64_t c_defaultGizmite = 1;

  // The character's attached robots when the main ring opened the loadout.
  static std::uint64_t m_MoveInEquippedSet;

  gmScreenPrGRingGizmiteButtonSelect();
  ~gmScreenPrGRingGizmiteButtonSelect() override;
  const char* GetType() const override { return Type; }

  void ExecTransition_MoveIn() override;
  void ExecTransition_MoveOut() override;
  void LoadResources() override;
  void UnloadResources() override;
  void Update(float dt) override;
  void Render() override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  // Lights the lines between slots whose robots share a team, by the first rule that holds.
  void SetTeamLines();

  int GetSelectedSlot() const { return m_selectedSlot; }
  bool IsOverPower() const { return m_overPower; }
  std::uint64_t GetAttached(int slot) const { return m_attached[slot]; }
  float GetTeamLineTimer() const { return m_teamLineTimer; }
  // The sum of the attached robots' power costs.
  int TotalPower() const;

 private:
  // The team of the robot in the slot, -1 for none.
  int SlotTeam(int slot) const;
  void ShowSlot(int slot, std::uint64_t id, int& total);
  // The overload flag for the total, through the gauge when the room's console runs.
  bool LightGauge(int total) const;
  void DrawCentred(gxxText2D& text, const std::string& line, float y);

  std::unique_ptr<gxxText2D> m_text;
  gxxFont* m_font = nullptr;
  std::unique_ptr<gxxText2DStyle> m_style;
  std::unique_ptr<gxxText2D> m_warningText;
  std::unique_ptr<gxxText2DStyle> m_warningStyle;
  std::unique_ptr<gxxText2D> m_emptyText;
  std::unique_ptr<gxxText2DStyle> m_emptyStyle;
  std::uint64_t m_attached[c_slotCount] = {};
  int m_selectedSlot = 0;
  bool m_overPower = false;
  // L1, L2, R1, R2 pressed this frame.
  bool m_slotButtons[c_slotCount] = {};
  bool m_clearRequest = false;
  float m_teamLineTimer = -10.0f;
  gmRingScreenControls m_controls;
};

void AddFactoryMethod_gmScreenPrGRingGizmiteButtonSelect(feFactory<feScreen>& factory);
