/*
 * Lets the surface and overlay passes reuse the ordinary Render: renderPass clears
 * m_itemsInMainPass, so that call draws the screen without its items, and then draws the active,
 * visible items that carry the pass's flag.
 */
#include "game/ui/screens/GM_Screen.h"

#include "files/data/DB_Util.h"
#include "game/ui/framework/FE_Item.h"

void gmScreen::BrindleToMirelle() {
  feScreen::BrindleToMirelle();
  const dbObject* object = GetDbObject();
  if (object == nullptr) return;
  m_renderToSurface = dbUtil::Get(object, "m_RenderToSurface", false);
  m_renderToOverlay = dbUtil::Get(object, "m_RenderToOverlay", false);
}

void gmScreen::ExecTransition_MoveIn() {
  if (GetItem(c_background) != nullptr) ChangeItemRenderOrder(c_background, false);
}

void gmScreen::Render() {
  if (m_itemsInMainPass) feScreen::Render();
  // Restored on each call, so the suppression lasts for one Render; an override must reach this
  // line or restore the flag itself.
  m_itemsInMainPass = true;
}

void gmScreen::renderPass(bool screenToo, bool (feItem::*flag)() const) {
  if (screenToo) {
    m_itemsInMainPass = false;
    Render();
  }
  for (feItem* item : GetRenderOrder()) {
    if (item->GetTransition() != feTransition_Inactive && (item->GetFlags() & feItem::c_visible) != 0 &&
        (item->*flag)()) {
      item->Render();
    }
  }
}

void gmScreen::RenderSurface() {
  renderPass(m_renderToSurface, &feItem::GetRenderSurface);
}

void gmScreen::RenderOverlay() {
  renderPass(m_renderToOverlay, &feItem::GetRenderOverlay);
}
