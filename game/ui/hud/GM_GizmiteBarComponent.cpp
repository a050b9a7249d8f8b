/*
 * Draws one texture as two rectangles at its own pixel size, at fixed distances from the
 * component's position, and nothing while the texture or the device is missing.
 */
#include "game/ui/hud/GM_GizmiteBarComponent.h"

#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Texture.h"

namespace gmGizmiteBarComponentImpl {
constexpr std::uint32_t kBarColour = gmHUDComponent::Pack(204, 255, 255, 255);
}  // namespace gmGizmiteBarComponentImpl

using namespace gmGizmiteBarComponentImpl;

gmGizmiteBarComponent::gmGizmiteBarComponent(const mlVector2D& position, gmHUD* hud)
    : gmHUDComponent(position, hud, 0x0001) {
  m_barTexture = LoadTexture("Bar_p1");
}

gmGizmiteBarComponent::~gmGizmiteBarComponent() = default;

void gmGizmiteBarComponent::DoRender() {
  if (m_barTexture == nullptr || gxImmediate::GetDevice() == nullptr) return;
  const float w = static_cast<float>(m_barTexture->GetWidth());
  const float h = static_cast<float>(m_barTexture->GetHeight());
  const float x = GetPosition().x;
  const float y = GetPosition().y;
  gxImmediate::SetTexture(m_barTexture);
  // With x at 300 the first copy starts at 92 and the second at 382.
  gxImmediate::RenderRect(gxScreenVertex{x - 208.0f, y, kBarColour, 0.0f, 1.0f},
                          gxScreenVertex{x - 208.0f + w, y + h, kBarColour, 1.0f, 0.0f});
  // Here u runs from 1 down to 0, which mirrors the picture; v runs as in the first copy.
  gxImmediate::RenderRect(gxScreenVertex{x + 82.0f, y, kBarColour, 1.0f, 1.0f},
                          gxScreenVertex{x + 82.0f + w, y + h, kBarColour, 0.0f, 0.0f});
}
