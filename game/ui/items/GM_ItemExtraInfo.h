// An information panel about a level, a playable character or a companion robot: a title tab with a badge
// and a bordered box with a subtitle and a wrapped description, sliding in from the left edge and out again.
// Screens fill it with a set-info call and show or hide it with SetState; the subclasses add boxes of lines.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "game/ui/framework/FE_FactoryMethod.h"
#include "game/ui/framework/FE_Item.h"

#include <cstdint>
#include <memory>
#include <string>

class gxTexture;
class gxxFont;
class gxxText2DContext;
class gxxText2DStyle;
template <typename Char>
class gxxText2D_template;
using gxxText2D = gxxText2D_template<char>;

class gmItemExtraInfo : public feItem {
 public:
  static constexpr char Type[] = "GMItemExtraInfo";

  // The page icon drawn as the badge when the panel is not about a companion robot.
  enum Icon { Icon_Heliant = 0, Icon_Gizmite = 1, Icon_Level = 2, Icon_WarpGate = 3, Icon_None = 4 };
  // The ends of the title tab.
  enum BarType { Bar_LeftSquare = 0, Bar_RightSquare = 1, Bar_BothSquare = 2, Bar_BothRound = 3 };
  // The side of a box left open (without a border).
  enum BoxSide { Box_LeftOpen = 0, Box_RightOpen = 1, Box_TopOpen = 2, Box_BottomOpen = 3, Box_Closed = 4 };
  enum SlideState { Slide_Hidden = 0, Slide_In = 1, Slide_Shown = 2, Slide_Out = 3 };

  // 0xAARRGGBB.
  static constexpr std::uint32_t c_BarColor = 0xFF23669Bu;
  static constexpr std::uint32_t c_BoxBColor = 0xFF73B6EBu;
  static constexpr char c_TheFontName[] = "6mill";
  static constexpr char c_TheLittleFontName[] = "deckfont";
  static constexpr char c_tabTexture[] = "UserInterface/Textures/InGame/tabs";
  static constexpr char c_boxTexture[] = "UserInterface/Textures/corner2";
  static constexpr char c_boxBorderTexture[] = "UserInterface/Textures/corner3";
  static constexpr char c_tabOverlayTexture[] = "UserInterface/Textures/InGame/tabs3";
  static constexpr char c_ringTexture[] = "HUD/GZ_C_COLsm";
  static constexpr int c_abilityIconCount = 13;
  static constexpr int c_teamCount = 6;
  static constexpr int c_pageIconCount = 4;
  static constexpr char c_nullKey[] = "KEY_NULL";
  // Screens with their own box height, and the in-game menus that carry no page icons.
  static constexpr char c_loadoutScreen[] = "GizmiteButtonSelect";
  static constexpr char c_pickupScreen[] = "GizmitePickupMenu";
  static constexpr char c_exchangeScreen[] = "GizmiteExchangeMenu";
  static constexpr int c_uiTextureClass = 4;
  // The slide: how far out a hidden panel lies, and the fraction of the slide made per second.
  static constexpr float c_hiddenOffset = 630.0f;
  static constexpr float c_slideRate = 4.0f;
  static constexpr float c_panelTop = 400.0f;
  static constexpr float c_tabLength = 350.0f;
  static constexpr float c_tabHeight = 40.0f;
  static constexpr float c_tabCap = 36.0f;
  static constexpr float c_corner = 32.0f;
  static constexpr float c_badgeSize = 60.0f;
  static constexpr float c_boxHeight = 170.0f;
  static constexpr float c_loadoutBoxHeight = 240.0f;
  static constexpr float c_titleScale = 0.6f;

  gmItemExtraInfo();
  ~gmItemExtraInfo() override;
  const char* GetType() const override { return Type; }

  // The fonts, text styles and textures (as UI textures); the panel hidden with no page icon.
  bool LoadResources() override;
  bool UnloadResources() override;
  // Advances a slide.
  void Update(float dt) override;
  void Render() override;
  // Takes the display size.
  void ExecTransition_MoveIn() override;
  void ExecTransition_Active() override {}
  // A shown or arriving panel slides out.
  void ExecTransition_MoveOut() override;
  void ExecTransition_Inactive() override {}

  // Fills the panel for a companion robot by its name key suffix ("KEY_NULL" for none); the identifier is
  // not used here.
  virtual void SetInfo(const std::string& name, int icon, int team, bool flag, std::uint64_t gizmite);
  // Fills the panel for something that is not a companion robot, from three keys.
  void SetInfoNonGizmite(const std::string& titleKey, const std::string& descriptionKey, const std::string& subtitleKey,
                         Icon icon, bool flag);
  // Slides in (true) or out (false), from wherever the slide is.
  void SetState(bool show);

  // The drawing primitives, in pixels with y up.
  // A tab 40 high whose top edge lies at pos.y and whose length is size.x.
  void RenderBar(const mlVector2D& pos, const mlVector2D& size, int type, bool mirrored);
  // A nine-piece box with its top-left corner at pos.
  void RenderBox(const mlVector2D& pos, const mlVector2D& size, int side);
  // The badge with its lower-left corner at pos.
  void RenderIcon(const mlVector2D& pos, const mlVector2D& size);

  int GetSlideState() const { return m_slideState; }
  float GetSlideFraction() const { return m_slideFraction; }
  float GetSlideOffset() const { return m_slideOffset; }
  float GetPanelTop() const { return m_panelTop; }
  float GetDisplayWidth() const { return m_displayWidth; }
  float GetDisplayHeight() const { return m_displayHeight; }
  const std::string& GetTitle() const { return m_title; }
  const std::string& GetSubtitle() const { return m_subtitle; }
  const std::string& GetDescription() const { return m_description; }
  float GetTitleWidth() const { return m_titleWidth; }
  float GetSubtitleWidth() const { return m_subtitleWidth; }
  bool IsGizmite() const { return m_isGizmite; }
  Icon GetPageIcon() const { return m_pageIcon; }
  int GetIconIndex() const { return m_iconIndex; }
  int GetTeam() const { return m_team; }
  bool GetCallerFlag() const { return m_callerFlag; }
  std::uint32_t GetTeamColour(int team) const { return m_teamColours[team]; }
  // 240 on the companion-robot loadout screen, else 170.
  float GetBoxHeight() const;
  bool HasPageIcons() const;

 protected:
  // The owning screen's name, or "".
  std::string ScreenName() const;
  // The title and subtitle with their measured widths.
  void SetTitleTexts(const std::string& title, const std::string& subtitle, const std::string& description);
  float MeasureTitle(const std::string& text);
  float MeasureBody(const std::string& text);
  // Text drawn with one of the renderers at (x, y), keeping the style's scale.
  void DrawTitleText(const std::string& text, float x, float y);
  void DrawBodyText(const std::string& text, float x, float y);
  // One line of text drawn from (x, y), no wider than `room`: a wider one is drawn smaller, to fill the room, so
  // that it never runs out of its box in any language. The renderer's style keeps its scale.
  void DrawTitleLineFitted(const std::string& text, float x, float y, float room);
  void DrawBodyLineFitted(const std::string& text, float x, float y, float room);
  // The body style set again on its renderer and the body context placed at (x, y), w by h.
  void UseBodyStyle(float x, float y, float w, float h);
  // The line style on the body renderer.
  void UseLineStyle();
  // Title tab, badge and the title, common to the full panels (step 1, 2 and the title).
  void RenderTabAndBadge(float x, float top);
  void RenderTitle(float x, float top);
  void SetImmediateBlend();

  gxxText2D& BodyText() { return *m_bodyText; }
  gxxText2D& TitleText() { return *m_titleText; }
  gxxText2DStyle& BodyStyle() { return *m_bodyStyle; }
  gxxText2DStyle& TitleStyle() { return *m_titleStyle; }
  void SetDescription(const std::string& text) { m_description = text; }

 private:
  void drawRect(gxTexture* texture, std::uint32_t colour, float x1, float y1, float u1, float v1, float x2, float y2,
                float u2, float v2);
  gxTexture* fetch(const std::string& name);
  void release(gxTexture*& texture, const std::string& name);

  float m_displayWidth = 640.0f;
  float m_displayHeight = 448.0f;
  gxTexture* m_tabTexture = nullptr;
  gxTexture* m_boxTexture = nullptr;
  gxTexture* m_boxBorderTexture = nullptr;
  gxTexture* m_tabOverlayTexture = nullptr;
  float m_slideOffset = c_hiddenOffset;
  float m_panelTop = c_panelTop;
  int m_slideState = Slide_Hidden;
  float m_slideFraction = 0.0f;
  gxTexture* m_abilityIcons[c_abilityIconCount] = {};
  std::uint32_t m_teamColours[c_teamCount] = {};
  gxTexture* m_ringTexture = nullptr;
  gxTexture* m_pageIcons[c_pageIconCount] = {};
  bool m_pageIconsFetched = false;
  int m_iconIndex = 12;
  int m_team = 5;
  bool m_callerFlag = false;
  std::string m_title;
  float m_titleWidth = 0.0f;
  std::string m_subtitle;
  float m_subtitleWidth = 0.0f;
  std::string m_description;
  std::unique_ptr<gxxText2D> m_bodyText;
  gxxFont* m_titleFont = nullptr;
  std::unique_ptr<gxxText2DStyle> m_bodyStyle;
  std::unique_ptr<gxxText2DContext> m_bodyContext;
  std::unique_ptr<gxxText2DStyle> m_lineStyle;
  std::unique_ptr<gxxText2D> m_titleText;
  std::unique_ptr<gxxText2DStyle> m_titleStyle;
  gxxFont* m_bodyFont = nullptr;
  bool m_isGizmite = false;
  Icon m_pageIcon = Icon_None;
};

using gmItemExtraInfoFactoryMethod = feFactoryMethod<gmItemExtraInfo, feItem>;
