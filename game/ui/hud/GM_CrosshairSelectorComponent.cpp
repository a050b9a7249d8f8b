/*
 * Update decides which of two aim displays is in use and Render forwards to that one. The decision
 * lives in m_useSniper, so Update has to run before Render in a frame; until the first Update it
 * is false and the prediction reticle is drawn. Both displays may be null, and both are deleted
 * with the selector.
 */
#include "game/ui/hud/GM_CrosshairSelectorComponent.h"

#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/render/cameras/GM_View.h"
#include "game/ui/hud/GM_ModelPredictionCrosshair.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "game/ui/hud/GM_SniperCrosshair.h"

gmCrosshairSelectorComponent::gmCrosshairSelectorComponent(gmHUD* hud, gmModelPredictionCrosshair* prediction,
                                                           gmSniperCrosshair* sniper)
    : gmHUDComponent(mlVector2D(0.0f, 0.0f), hud, 0x0008), m_prediction(prediction), m_sniper(sniper) {}

gmCrosshairSelectorComponent::~gmCrosshairSelectorComponent() {
  delete m_prediction;
  delete m_sniper;
}

void gmCrosshairSelectorComponent::Update(float dt) {
  const gmPlayerHUD* playerHUD = GetPlayerHUD();
  const gmView* view = playerHUD != nullptr ? playerHUD->GetView() : nullptr;
  const std::uint64_t attached = gmMetaGame::GetEpisodeData()->GetHeliantData()->GetAttachedGizmites();
  m_useSniper = view != nullptr && view->GetCameraScriptType() == c_zoomCameraType && (attached & c_sniperGizmite) != 0;
  if (m_useSniper) {
    if (m_sniper != nullptr) m_sniper->Update(dt);
    if (m_prediction != nullptr) m_prediction->HideAll();
  } else {
    if (m_prediction != nullptr) m_prediction->Update(dt);
    // Called on the class, so it needs no sniper object.
    gmSniperCrosshair::HideAll();
  }
}

void gmCrosshairSelectorComponent::Render(bool show, bool second) {
  if (!show) return;
  // The cast gives both branches one common pointer type, which the conditional needs.
  gmHUDComponent* active = m_useSniper ? static_cast<gmHUDComponent*>(m_sniper) : m_prediction;
  if (active != nullptr) active->Render(true, second);
}
