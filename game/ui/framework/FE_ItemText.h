// A UI item that draws one line of localised text in a bitmap font, with alignment, colour and size. Its y
// is kept upward from the bottom of the display, as the 2-D text draws; the data's y runs down from the top.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "game/ui/framework/FE_Item.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Text2DStyle.h"

#include <memory>
#include <string>

class gxxFont;
template <typename Char>
class gxxText2D_template;
using gxxText2D = gxxText2D_template<char>;

class feItemText : public virtual feItem {
 public:
  static constexpr char Type[] = "ItemText";
  static constexpr int c_version = 2;
  // Horizontal alignment.
  enum { c_left = 0, c_centre = 1, c_right = 2 };
  // Vertical alignment.
  enum { c_top = 0, c_middle = 1, c_bottom = 2 };

  feItemText();
  ~feItemText() override;

  void SetText(const char* text) override;
  void SetText(const std::string& text) override;
  // Stores the key and sets the text it has in the default string table (the key itself when missing).
  void SetTextLabel(const std::string& label) override;
  const std::string* GetTextLabel() const override { return &m_label; }
  const std::string* GetText() const override { return &m_text; }
  // The first load loads the font; a font that cannot be loaded is fatal.
  bool LoadResources() override;
  // The last unload gives the font back.
  bool UnloadResources() override;
  // Leaves MoveOut once the screen's fraction is exactly 0.
  void Update(float dt) override;
  // "+ " before a focused text, "- " before a disabled one, then the text.
  void Render() override;
  virtual void Render_Setup();
  virtual void Render_SetupAlignment();
  void Render_AsFocused() override;
  void Render_AsDisabled() override;
  // Loads, goes Active at once and sets the drawing up.
  void ExecTransition_MoveIn() override;
  void ExecTransition_Active() override {}
  void ExecTransition_MoveOut() override {}
  void ExecTransition_Inactive() override;
  const char* GetType() const override { return Type; }
  void GetVersion(std::string& chain) const override;
  // The item's flags, then the text's keys (y becomes display height - "m_Y").
  void BrindleToMirelle() override;
  bool serialiseCheck(std::string& chain) const override;
  void serialiseData(pkSerialiser& s) override;

  void SetPosition(float x, float y) {
    m_x = x;
    m_y = y;
  }
  float GetX() const { return m_x; }
  float GetY() const { return m_y; }
  void SetBox(float width, float height) {
    m_width = width;
    m_height = height;
  }
  float GetWidth() const { return m_width; }
  float GetHeight() const { return m_height; }
  void SetSize(float size) { m_size = size; }
  float GetSize() const { return m_size; }
  void SetAlignment(int horizontal, int vertical) {
    m_hAlign = horizontal;
    m_vAlign = vertical;
  }
  int GetHorizontalAlignment() const { return m_hAlign; }
  int GetVerticalAlignment() const { return m_vAlign; }
  void SetFontFile(const std::string& file) { m_fontFile = file; }
  const std::string& GetFontFile() const { return m_fontFile; }
  void SetColour(const gxColor& colour) { m_colour = colour; }
  const gxColor& GetColour() const { return m_colour; }
  gxxFont* GetFont() const { return m_font; }
  const mlVector2D& GetRenderPosition() const { return m_renderPosition; }
  gxxText2D& GetDrawer() { return *m_drawer; }
  const gxxText2DStyle& GetStyle() const { return m_style; }

  // 0xAARRGGBB to a colour and back.
  static gxColor ColourFromPacked(std::uint32_t packed);
  static std::uint32_t PackedFromColour(const gxColor& colour);

 protected:
  // For derived items that restyle or re-place the text.
  gxxText2DStyle& ChangeStyle() { return m_style; }
  void SetRenderPosition(const mlVector2D& position) { m_renderPosition = position; }
  // The text's own fields of both forms, without the item's.
  void BrindleTextFields();
  void serialiseTextFields(pkSerialiser& s);
  // Draws the prefix so that it ends where the text begins.
  void RenderPrefix(const char* prefix);
  // The display height of the system's device, or 0 without one.
  float DisplayHeight() const;

 private:
  float m_x = 0.0f;
  float m_y = 0.0f;
  mlVector2D m_renderPosition = mlVector2D(0.0f, 0.0f);
  float m_width = 0.0f;
  float m_height = 0.0f;
  float m_size = 1.0f;
  int m_hAlign = c_left;
  int m_vAlign = c_top;
  std::string m_label;
  std::string m_fontFile;
  std::string m_text;
  std::unique_ptr<gxxText2D> m_drawer;
  gxColor m_colour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  gxxFont* m_font = nullptr;
  gxxText2DStyle m_style;
};
