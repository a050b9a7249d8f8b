// The bar behind the companion icons: "Bar_p1" twice, the second mirrored 290 pixels to the right.
#pragma once
#include "game/ui/hud/GM_HUDComponent.h"

class gmGizmiteBarComponent : public gmHUDComponent {
 public:
  gmGizmiteBarComponent(const mlVector2D& position, gmHUD* hud);
  ~gmGizmiteBarComponent() override;

 protected:
  void DoRender() override;

 private:
  gxTexture* m_barTexture = nullptr;
};
