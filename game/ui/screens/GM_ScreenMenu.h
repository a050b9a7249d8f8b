// A menu built by code over the menu background: a centred column of up to ten texts, the selected one
// larger and white between two arrows that slide outwards from it.
#pragma once
#include "game/ui/screens/GM_ScreenMenuBG.h"
#include "graphics/device/GX_RenderDeviceTypes.h"

class gxTexture;

class gmScreenMenu : public uiScreenMenuBG {
 public:
  static constexpr int c_maxItems = 10;
  static constexpr float c_rowStep = 35.0f;
  static constexpr float c_firstRowBelowRule = 10.0f;
  static constexpr float c_selectedDrop = 3.0f;
  static constexpr float c_arrowNear = 10.0f;
  static constexpr float c_arrowFar = 70.0f;
  static constexpr float c_arrowBaseStep = 2.0f;
  static constexpr float c_normalScale = 0.75f;
  static constexpr char c_arrowTexture[] = "ui\\arrowdot";

  struct MenuItem {
    std::string text;
    std::string key;
    float normalX = 0.0f, normalY = 0.0f;
    float selectedX = 0.0f, selectedY = 0.0f;
    bool hidden = false;
    bool greyed = false;
    float extraSpacing = 0.0f;
  };

  gmScreenMenu();
  ~gmScreenMenu() override;

  // The key and its translation. An index outside the ten is ignored.
  virtual void AddMenuItem(int index, std::string key);
  // At most ten.
  virtual void SetMenuItemCount(int count);
  // The index a move that way would select: -1 above the first, the count below the last, 0 for other
  // inputs. Hidden and greyed items are passed over; nothing wraps.
  virtual int NextAbleMenuItem(feInput direction);
  virtual void SelectMenuItem(int index);
  virtual void SetMenuText(int index, const std::string& key);
  // The text exactly as passed.
  virtual void SetMenuTextLocalised(int index, const std::string& text);

  void LoadResources() override;
  void UnloadResources() override;
  void Update(float dt) override;
  void Render() override;
  const char* ProcessInput(feInput input, fePlayer player) override;
  void ExecTransition_MoveIn() override;
  void ExecTransition_MoveOut() override {}

  int GetMenuItemCount() const { return m_itemCount; }
  int GetSelected() const { return m_selected; }
  const MenuItem& GetMenuItem(int index) const { return m_items[index]; }
  void SetItemHidden(int index, bool hidden);
  void SetItemGreyed(int index, bool greyed);
  void SetItemExtraSpacing(int index, float spacing);
  void SetExtraRowSpacing(float spacing) { m_extraRowSpacing = spacing; }
  // The arrows' corners: the left arrow's, then the right arrow's.
  const gxScreenVertex* GetArrow(int which) const { return m_arrows[which]; }

 protected:
  // Both arrows beside the selected item, on its row.
  void placeArrows();
  // Both arrows' y range on the selected item's row, their x kept.
  void moveArrowsToRow();
  // Rows of the visible items, with the extra spacings or without.
  void computeRows(bool withSpacing);
  void centreItem(int index);
  void renderItems();

  std::unique_ptr<gxxText2D> m_selectedText;
  std::unique_ptr<gxxText2D> m_normalText;
  std::unique_ptr<gxxText2D> m_greyedText;
  std::unique_ptr<gxxText2DStyle> m_selectedStyle;
  std::unique_ptr<gxxText2DStyle> m_normalStyle;
  std::unique_ptr<gxxText2DStyle> m_greyedStyle;

 private:
  int m_itemCount = 0;
  MenuItem m_items[c_maxItems];
  float m_extraRowSpacing = 0.0f;
  int m_selected = 0;
  float m_arrowRestartX[c_maxItems] = {};
  gxTexture* m_arrowTexture = nullptr;
  gxScreenVertex m_arrows[2][2];
};
