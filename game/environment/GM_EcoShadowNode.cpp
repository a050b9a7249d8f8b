/*
 * Draws the layers of the shadow texture in a fixed order, because the fade rectangle affects only
 * what is drawn before it. The inputs are static members that must be set before Render; without a
 * query sphere the trees are left out, but the other layers are still drawn. The sphere is held by
 * pointer, so it has to stay alive as long as it is set here.
 */
#include "game/environment/GM_EcoShadowNode.h"

#include "game/effects/decals/GM_ProjectedSpriteManager.h"
#include "game/environment/GM_EcoSpriteShadowVisitor.h"
#include "game/environment/GM_EcosystemManager.h"
#include "game/environment/eco/ECO_Collection.h"
#include "graphics/device/GX_RenderDeviceBase.h"

gxScreenVertex gmEcoShadowNode::s_topLeft = {0.0f, 0.0f, 0u, 0.0f, 0.0f};
gxScreenVertex gmEcoShadowNode::s_bottomRight = {0.0f, 0.0f, 0u, 0.0f, 0.0f};
const mlxSphere* gmEcoShadowNode::s_boundingSphereQuery = nullptr;

gmEcoShadowNode::gmEcoShadowNode() {
  SetFlags(GetFlags() | 0x1);
}

void gmEcoShadowNode::Render() {
  const gmEcosystemManager* manager = gmEcosystemManager::s_instance;
  if (manager != nullptr && manager->GetCollection() != nullptr && s_boundingSphereQuery != nullptr) {
    // The visitor's sprite set ends as it goes.
    gmEcoSpriteShadowVisitor visitor;
    manager->GetCollection()->Query(&visitor, *s_boundingSphereQuery);
  }
  const gmProjectedSpriteManager* sprites = gmProjectedSpriteManager::GetInstance();
  if (sprites != nullptr) sprites->Render(sprites->GetSpotTexture());
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
    // Unbinds the sprites' texture, so that the rectangle is filled from its corners' colour
    // alone.
    device->SetTexture(0, nullptr);
    device->RenderRect(s_topLeft, s_bottomRight);
  }
  if (sprites != nullptr) sprites->Render(sprites->GetScorchTexture());
}
