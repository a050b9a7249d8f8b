// The game's base of UI screens: it keeps an item "Background" at the back, and adds two drawing passes
// besides the main one, into the front end's screen texture (surface) and over its 3-D scene (overlay).
#pragma once
#include "game/ui/framework/FE_FactoryMethod.h"
#include "game/ui/framework/FE_Screen.h"

class gmScreen : public feScreen {
 public:
  static constexpr char Type[] = "GMScreen";
  static constexpr char c_background[] = "Background";

  ~gmScreen() override = default;
  const char* GetType() const override { return Type; }
  // The screen's keys, then "m_RenderToSurface" and "m_RenderToOverlay".
  void BrindleToMirelle() override;
  // "Background", if present, is drawn first.
  void ExecTransition_MoveIn() override;
  // The items, unless a surface or overlay pass draws only the screen's own part.
  void Render() override;
  // With render-to-surface the screen's own drawing without items; then the visible items flagged for the
  // surface. The overlay pass likewise.
  virtual void RenderSurface();
  virtual void RenderOverlay();

  void SetRenderTargets(bool surface, bool overlay) {
    m_renderToSurface = surface;
    m_renderToOverlay = overlay;
  }
  bool GetRenderToSurface() const { return m_renderToSurface; }
  bool GetRenderToOverlay() const { return m_renderToOverlay; }

 protected:
  bool ItemsInMainPass() const { return m_itemsInMainPass; }
  void SetItemsInMainPass(bool on) { m_itemsInMainPass = on; }

 private:
  void renderPass(bool screenToo, bool (feItem::*flag)() const);

  bool m_renderToSurface = false;
  bool m_renderToOverlay = false;
  bool m_itemsInMainPass = true;
};
