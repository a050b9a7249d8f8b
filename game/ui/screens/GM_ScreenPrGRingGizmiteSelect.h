// The companion-robot choice for one loadout slot: the robots that suit the slot stand as symbols on a ring
// of the room's console (for the R2 slot a second ring offers the free L2 robots), Left and Right turn it,
// and the highlighted robot's name, description and power cost show under it. Select puts a found robot on
// the slot of the player's character and goes back to the loadout; a robot seen here loses its new mark once
// the rings have settled.
#pragma once
#include "game/ui/screens/GM_RingScreenControls.h"
#include "game/ui/screens/GM_Screen.h"
#include "game/ui/framework/FE_Factory.h"

#include <cstdint>
#include <memory>
#include <string>

class gxTexture;
class gxxFont;
class gxxText2DStyle;
template <typename Char>
class gxxText2D_template;
using gxxText2D = gxxText2D_template<char>;

class gmScreenPrGRingGizmiteSelect : public gmScreen {
 public:
  static constexpr char Type[] = "GMScreenPrGRingGizmiteSelect";
  static constexpr char c_screenName[] = "GizmiteSelectRing";
  static constexpr char c_loadoutScreen[] = "GizmiteButtonSelect";
  static constexpr char c_fontName[] = "6mill_col";
  static constexpr char c_pipTextureName[] = "tabby";
  static constexpr char c_helpKey[] = "KEY_HELPTEXT_GIZMITESETUP";
  static constexpr char c_namePrefix[] = "KEY_GIZMITE_NAME_";
  static constexpr char c_descriptionPrefix[] = "KEY_GIZMITE_DESC_";
  static constexpr char c_noGizmiteKey[] = "KEY_GIZMITE_NAME_NOGIZMITE";
  static constexpr char c_nullKey[] = "KEY_NULL";
  static constexpr char c_powerKey[] = "KEY_POWER";
  static constexpr int c_slotCount = 4;
  // The three rings that drop in under the symbols (rings 0, 1, 2 of the room's ring effects).
  static constexpr int c_ringCount = 3;
  static constexpr float c_ringSpinSpeed = -0.0013f;
  static constexpr float c_ringSpinPause = 2.3f;
  // The power pips under the caption: the gap after it, each pip's width and height, their colour.
  static constexpr float c_pipGap = 15.0f;
  static constexpr float c_pipWidth = 40.0f;
  static constexpr float c_pipHeight = 18.0f;
  static constexpr std::uint32_t c_pipColour = 0xFF13F1FFu;
  static constexpr int c_pipBlendMode = 2;

  gmScreenPrGRingGizmiteSelect();
  ~gmScreenPrGRingGizmiteSelect() override;
  const char* GetType() const override { return Type; }

  // The slot comes from the loadout (gmUITempData::m_Slot); a screen entered with none stops the program.
  void ExecTransition_MoveIn() override;
  void ExecTransition_MoveOut() override;
  void LoadResources() override;
  void UnloadResources() override;
  void Update(float dt) override;
  void Render() override;
  const char* ProcessInput(feInput input, fePlayer player) override;

  std::uint64_t GetSelected() const { return m_selected; }
  std::uint64_t GetPrevious() const { return m_previous; }
  std::uint64_t GetFound() const { return m_found; }
  int GetSlot() const { return m_slot; }
  // The robots offered for a slot (0..3), and the L2 robots not kept to their own button.
  std::uint64_t GetSlotSet(int slot) const;
  std::uint64_t GetSlot3FreeSet() const { return m_slot3FreeGizmites; }
  const gmRingScreenControls& GetControls() const { return m_controls; }
  // Where the power caption starts for a cost and a caption width, and how many pips follow it.
  static float PowerCaptionX(int cost, float captionWidth);
  static int PowerPipCount(int cost);

 private:
  // The robot the texts describe: the selected one once the rings have settled, the one before until then.
  std::uint64_t ShownGizmite() const;
  void DropRingsIn();
  // The rings fade and drop in again after a move.
  void RestartRings();
  void RenderPower(std::uint64_t gizmite);

  std::unique_ptr<gxxText2D> m_nameText;
  gxxFont* m_font = nullptr;
  std::unique_ptr<gxxText2DStyle> m_nameStyle;
  std::unique_ptr<gxxText2D> m_smallText;
  std::unique_ptr<gxxText2DStyle> m_smallStyle;
  std::uint64_t m_selected = 0;
  std::uint64_t m_previous = 0;
  std::uint64_t m_found = 0;
  std::uint64_t m_attached = 0;
  int m_slot = 0;
  std::uint64_t m_slot2Gizmites = 0;
  std::uint64_t m_slot3Gizmites = 0;
  std::uint64_t m_slot3FreeGizmites = 0;
  std::uint64_t m_slot0Gizmites = 0;
  std::uint64_t m_slot1Gizmites = 0;
  gxTexture* m_pipTexture = nullptr;
  bool m_stickLatch = false;
  gmRingScreenControls m_controls;
};

void AddFactoryMethod_gmScreenPrGRingGizmiteSelect(feFactory<feScreen>& factory);
