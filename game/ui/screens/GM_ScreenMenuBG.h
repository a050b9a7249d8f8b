// The background of the intro's menus built by code: three dark bands with grey rules between them, the
// screen's title scrolling endlessly along the upper rule, and an instruction line. Positions are pixels of
// the current display mode, y upwards from the bottom edge.
#pragma once
#include "game/ui/screens/GM_Screen.h"
#include "graphics/device/GX_Color.h"

#include <cstdint>
#include <memory>
#include <string>

class gxxText2DStyle;
template <typename Char>
class gxxText2D_template;
using gxxText2D = gxxText2D_template<char>;

class uiScreenMenuBG : public gmScreen {
 public:
  static constexpr std::uint32_t c_BackgroundColor = 0x99000000u;
  static constexpr std::uint32_t c_MiddleBandColor = 0x19000000u;
  static constexpr std::uint32_t c_RuleColor = 0xFF808080u;
  static constexpr char c_TitleFont[] = "6mill";
  static constexpr char c_InstructFont[] = "deckfont";
  static constexpr char c_MenuItemSelectedFont[] = "6mill";
  static constexpr char c_MenuItemNormalFont[] = "6mill";
  static constexpr gxColor c_ColorTitle = gxColor(0.4f, 0.7f, 0.9f, 1.0f);
  static constexpr gxColor c_ColorNormal = gxColor(1.0f, 0.66f, 0.165f, 1.0f);
  static constexpr std::uint32_t c_ColorNormalPacked = 0xFFFFA82Au;
  static constexpr gxColor c_ColorSelected = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  static constexpr std::uint32_t c_ColorSelectedPacked = 0xFFFFFFFFu;
  static constexpr gxColor c_ColorDisabled = gxColor(0.5f, 0.5f, 0.5f, 1.0f);
  static constexpr float c_ArrowHeight = 22.0f;
  static constexpr float c_ArrowPixelsPerFrame = 30.0f;
  static constexpr float c_upperRule = 350.0f;
  static constexpr float c_lowerRule = 90.0f;
  static constexpr float c_minTitleGap = 16.0f;
  static constexpr int c_titleCopies = 3;

  uiScreenMenuBG();
  ~uiScreenMenuBG() override;

  // The title, translated when asked; the instruction line stays empty.
  virtual void SetUp(std::string title, std::string instruction, bool translateTitle, bool translateInstruction);

  void LoadResources() override;
  void UnloadResources() override;
  void Update(float dt) override;
  void Render() override;
  void ExecTransition_MoveIn() override;

  float GetDisplayWidth() const { return m_width; }
  float GetDisplayHeight() const { return m_height; }
  const std::string& GetTitle() const { return m_title; }
  float GetTitleWidth() const { return m_titleWidth; }
  float GetTitleGap() const { return m_titleGap; }
  float GetTitleX(int copy) const { return m_titleX[copy]; }
  float GetTitleY() const { return m_titleY; }

 protected:
  // The copies placed from x 0, each one width and gap right of the previous; the gap at least `minGap`.
  void placeTitle(float minGap);
  // The copies move left by one; one past -width jumps right by three widths and gaps.
  void scrollTitle();
  void renderBackground();
  // Display width and height of the current display mode.
  void readDisplaySize();

  std::unique_ptr<gxxText2D> m_titleText;
  std::unique_ptr<gxxText2DStyle> m_titleStyle;
  std::unique_ptr<gxxText2D> m_instructText;
  std::unique_ptr<gxxText2DStyle> m_instructStyle;

 private:
  float m_width = 0.0f;
  float m_height = 0.0f;
  float m_upperRule = c_upperRule;
  float m_lowerRule = c_lowerRule;
  std::string m_title;
  float m_titleWidth = 0.0f;
  float m_titleGap = 0.0f;
  float m_titleX[c_titleCopies] = {};
  float m_titleY = 0.0f;
  std::string m_instruction;
  float m_instructX = 0.0f;
  float m_instructY = 0.0f;
};
