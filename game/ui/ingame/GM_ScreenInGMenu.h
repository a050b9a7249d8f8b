// The base of the game's list menus (pause, confirmations, companion menus, episode ends, option and start
// screens): a subclass fills a small table of rows (plain, multiple choice, slider 0..10) when it moves in;
// the base moves the selection, changes choices and sliders, plays the scroll click and draws the whole
// menu itself, either as coloured bars that slide in from both sides (in game) or as centred text (front
// end). Not registered: each concrete menu registers its own type.
#pragma once
#include "game/ui/screens/GM_Screen.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_Text2DStyle.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

class gxTexture;
class gxxFont;
template <typename Char>
class gxxText2D_template;
using gxxText2D = gxxText2D_template<char>;

class gmScreenInGMenu : public gmScreen {
 public:
  static constexpr char Type[] = "GMScreenInGMenu";
  static constexpr int c_maxRows = 7;
  static constexpr int c_maxChoices = 4;
  static constexpr int c_sliderMax = 10;
  static constexpr int c_sliderNotches = 10;
  static constexpr char c_TheFontName[] = "6mill";
  static constexpr char c_barTexture[] = "UserInterface/Textures/InGame/tabs";
  static constexpr char c_notchTexture[] = "UserInterface/Textures/InGame/tabs2";
  static constexpr char c_borderTexture[] = "UserInterface/Textures/InGame/tabs3";
  static constexpr char c_gridTexture[] = "UserInterface/Textures/Background/grid";
  static constexpr char c_gradientTexture[] = "UserInterface/Textures/Background/Grad";
  // The screens that click on Up and Down whatever the game's state, and the one that never does.
  static constexpr char c_confirmQuitScreen[] = "ConfirmQuit";
  static constexpr char c_autoSaveErrorScreen[] = "AutoSaveHQError";
  // "UI_InGame_Scroll".
  static constexpr int c_scrollSound = 436;
  static constexpr float c_pulseSpeed = 6.0f;
  static constexpr float c_defaultRowDrop = 50.0f;
  // Slide offsets: at rest off screen, and the whole slide while moving.
  static constexpr float c_offscreenOffset = 432.0f;
  static constexpr float c_offscreenSubtitleOffset = 400.0f;
  static constexpr float c_slideDistance = 782.0f;
  // The screen width the bar layout is given for; right-anchored x follows the right edge.
  static constexpr float c_layoutWidth = 640.0f;
  static constexpr int c_uiTextureClass = 4;

  static const gxColor c_normalTextColor;
  static const gxColor c_selectedTextColor;
  static const gxColor c_disabledTextColor;
  static const gxColor c_preHQTitleColor;
  // 0xAARRGGBB.
  static constexpr std::uint32_t c_BarColor = 0xFF23669Bu;
  static constexpr std::uint32_t c_NoNotchColor = 0xFF044C67u;
  static constexpr std::uint32_t c_BorderLineColor = 0xFF73B6EBu;

  // One textured rectangle: (x1, y1) and (x2, y2) are opposite corners (y up), with their texture
  // coordinates.
  struct Bar {
    float x1, y1, x2, y2;
    float u1, v1, u2, v2;
  };
  enum Anchor { Anchor_Left, Anchor_Subtitle, Anchor_Right };

  gmScreenInGMenu();
  ~gmScreenInGMenu() override;

  const char* GetType() const override { return Type; }
  // The font and the bar textures (the grid and the frame too with render-to-surface), as UI textures.
  void LoadResources() override;
  void UnloadResources() override;
  // Hides view 0's HUD, takes the display size, puts the bars off screen, enables drawing.
  void ExecTransition_MoveIn() override;
  void ExecTransition_Active() override;
  void ExecTransition_Inactive() override;
  // The bars, the screen's update, the pulse.
  void Update(float dt) override;
  // Selection, sliders and choices, then the focused item's response.
  const char* ProcessInput(feInput input, fePlayer player) override;
  // Every concrete menu chooses one of the two looks.
  void Render() override = 0;
  // The in-game look: the menu, then the frame over it.
  virtual void RenderAsInGame();
  virtual void RenderAsPreHQ();
  // Drawn into the front end's screen texture, the menu lays itself out on the texture's 512 columns (the
  // display's rows kept), so that its right-anchored bars and the frame's right strip follow the texture's
  // right edge; the display's layout is back afterwards.
  void RenderSurface() override;

  // The bars' corners for the current transition.
  void SetBarPositions();

  // The row table. More rows or choices than the table holds, or a row outside it, is fatal naming the screen.
  void SetRowCount(int count);
  int GetRowCount() const { return m_rowCount; }
  void SetTitle(const std::string& key) { m_title = key; }
  void SetSubtitle(const std::string& key) { m_subtitle = key; }
  void ShowTitleBar(bool show) { m_showTitleBar = show; }
  void ShowSubtitleBar(bool show) { m_showSubtitleBar = show; }
  void SetRowLabel(int row, const std::string& key);
  void SetOptionLabel(int row, const std::string& key);
  void SetSlider(int row, bool slider);
  void SetSliderValue(int row, int value);
  int GetSliderValue(int row) const;
  void SetChoice(int row, bool choice);
  void SetChoiceCount(int row, int count);
  void SetChoiceText(int row, int choice, const std::string& key);
  // A row of choices at once: its label (also the option's), and the choices' texts in order.
  void SetChoiceRow(int row, const std::string& key, std::initializer_list<const char*> choiceKeys);
  void SetCurrentChoice(int row, int choice);
  int GetCurrentChoice(int row) const;
  void SetRowSkipped(int row, bool skipped);
  bool IsRowSkipped(int row) const;
  void SetCurrentRow(int row);
  int GetCurrentRow() const { return m_currentRow; }
  void SetRowDrop(float drop) { m_rowDrop = drop; }
  float GetRowDrop() const { return m_rowDrop; }

  float GetTitleOffset() const { return m_titleOffset; }
  float GetSubtitleOffset() const { return m_subtitleOffset; }
  float GetRightOffset() const { return m_rightOffset; }
  std::uint32_t GetBackgroundColour() const { return m_backgroundColour; }
  float GetPulsePhase() const { return m_pulsePhase; }
  bool IsDrawEnabled() const { return m_drawEnabled; }
  void SetDrawEnabled(bool on) { m_drawEnabled = on; }
  float GetScreenWidth() const { return m_screenWidth; }
  float GetScreenHeight() const { return m_screenHeight; }
  // The selected text's colour at the current pulse phase.
  gxColor PulseColour() const;

  // The bars of the last SetBarPositions: the title, the subtitle, then per row its label (or plain) part,
  // its value part and the caps of each; slider notches apart.
  int GetBarCount() const { return m_barCount; }
  const Bar& GetBar(int index) const { return m_bars[index]; }
  // Where notch k of a row lies.
  Bar NotchBar(int row, int notch) const;
  // The top edge of a row's bars (y up), with the rows lowered by the row drop.
  float RowTop(int row) const;

 protected:
  // The two parts of the in-game look, for a screen that draws between them: the grid, bars and texts; the
  // gradient frame (both with render-to-surface only).
  void RenderInGameMenu();
  void RenderInGameFrame();
  // Plays the scroll click through the one-shot player.
  virtual void PlayScrollClick() const;
  const std::string& GetRowLabel(int row) const;
  // Where a plain row's text starts: its bar's left end, with the slide.
  float PlainRowTextX() const;
  // The text in the disabled text object and `colour` at (x, y), its left end there; the style's colour is
  // restored after.
  void DrawDisabledText(const std::string& text, float x, float y, const gxColor& colour);

 private:
  enum Style { Style_Title, Style_Normal, Style_Selected, Style_Disabled, Style_Count };
  // A fatal error naming the screen.
  [[noreturn]] void Fatal(const std::string& what) const;
  void checkRow(int row, const char* what) const;
  void showHUD(bool show) const;
  // The next row in the direction that is not skipped; the row itself when every other one is.
  int nextUnskippedRow(int step) const;
  void addBar(Anchor anchor, float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2);
  float offsetOf(Anchor anchor) const;
  float anchoredX(Anchor anchor, float x) const;
  gxTexture* loadTexture(const char* name) const;
  void releaseTexture(gxTexture*& texture, const char* name) const;
  // Draws the text with its style at (x, y), its left end there (0), its right end (1) or its middle (2).
  void drawText(Style style, const std::string& text, float x, float y, int alignment);
  float textWidth(Style style, const std::string& text);
  void drawTexturedBar(const Bar& bar, gxTexture* texture, std::uint32_t colour) const;

  Bar m_bars[64] = {};
  Anchor m_barAnchors[64] = {};
  int m_barCount = 0;
  bool m_sliderFlag[c_maxRows] = {};
  int m_sliderValue[c_maxRows] = {};
  bool m_choiceFlag[c_maxRows] = {};
  std::string m_choiceText[c_maxRows * c_maxChoices];
  std::string m_optionLabel[c_maxRows];
  int m_currentChoice[c_maxRows] = {};
  int m_choiceCount[c_maxRows] = {};
  float m_screenWidth = c_layoutWidth;
  float m_screenHeight = 448.0f;
  gxTexture* m_barTexture = nullptr;
  gxTexture* m_notchTexture = nullptr;
  gxTexture* m_borderTexture = nullptr;
  std::unique_ptr<gxxText2D> m_text[Style_Count];
  gxxText2DStyle m_style[Style_Count];
  gxxFont* m_font = nullptr;
  float m_titleOffset = c_offscreenOffset;
  float m_subtitleOffset = c_offscreenSubtitleOffset;
  float m_rightOffset = c_offscreenOffset;
  float m_rowDrop = c_defaultRowDrop;
  int m_rowCount = 0;
  std::string m_title;
  std::string m_rowLabel[c_maxRows];
  int m_currentRow = 0;
  bool m_showTitleBar = true;
  bool m_showSubtitleBar = false;
  std::string m_subtitle;
  bool m_rowSkipped[c_maxRows] = {};
  bool m_drawEnabled = false;
  gxTexture* m_gridTexture = nullptr;
  gxTexture* m_gradientTexture = nullptr;
  std::uint32_t m_backgroundColour = 0xFF000000u;
  float m_pulsePhase = 0.0f;
};
