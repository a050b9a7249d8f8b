/*
 * Brackets the drawing of a node: a water assignment is updated before it and a global colour
 * multiplier is restored after it.
 */
#include "game/render/displaylists/GM_RenderBehaviour_Water.h"

#include "game/render/shaders/GM_MaterialAssignment_Water.h"
#include "graphics/device/GX_Shader_DualTexture.h"

gmRenderBehaviour_Water::~gmRenderBehaviour_Water() = default;

gxSceneNodeBehaviour* gmRenderBehaviour_Water::Clone() const {
  // The clone points to the same assignment, which must therefore outlive both.
  return new gmRenderBehaviour_Water(m_assignment);
}

void gmRenderBehaviour_Water::PreRender() {
  if (m_assignment != nullptr) m_assignment->Update();
}

void gmRenderBehaviour_Water::PostRender() {
  g_dualTextureColorMultiplier = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  // The global is written directly, so the change has to be flagged separately.
  g_materialStateSource_dualTextureColorMultiplier.MarkChanged();
}
