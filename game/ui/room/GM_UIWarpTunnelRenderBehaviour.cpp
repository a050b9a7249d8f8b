/*
 * Borrows the scroll behaviour's loader for the offset, and tells a controller that is still alive
 * when it is destroyed.
 */
#include "game/ui/room/GM_UIWarpTunnelRenderBehaviour.h"

#include "game/ui/room/GM_UITextureScrollController.h"
#include "game/ui/room/GM_UITextureScrollRenderBehaviour.h"

gmUIWarpTunnelRenderBehaviour::~gmUIWarpTunnelRenderBehaviour() {
  if (m_controller != nullptr) m_controller->ForgetBehaviour(this);
}

void gmUIWarpTunnelRenderBehaviour::PreRender() {
  gmUITextureScrollRenderBehaviour::LoadTextureOffset(m_controller);
}
