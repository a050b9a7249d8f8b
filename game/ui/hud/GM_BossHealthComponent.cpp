/*
 * Lays the boss gauge out once and leaves the drawing to gmHealthGauge. The constructor sizes the
 * left and right wings from the gauge texture, and DoRender passes them on with the current
 * health. Update computes nothing: the health is whatever SetHealth stored last, and it starts at
 * 0, so the gauge stays hidden until a value is set.
 */
#include "game/ui/hud/GM_BossHealthComponent.h"

#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/ui/hud/GM_HealthGauge.h"
#include "graphics/device/GX_Texture.h"

#include <numbers>

namespace gmBossHealthComponentImpl {

constexpr std::uint32_t kBossBackground = gmHUDComponent::Pack(100, 180, 130, 200);
// One colour for each edge of a wing. If c_edgeCount grew without new entries here, the added
// edges would get 0.
constexpr std::uint32_t kBossTicks[gmHealthGauge::c_edgeCount] = {
    gmHUDComponent::Pack(204, 150, 109, 188), gmHUDComponent::Pack(204, 156, 116, 191),
    gmHUDComponent::Pack(204, 180, 151, 207), gmHUDComponent::Pack(204, 224, 211, 235),
    gmHUDComponent::Pack(204, 255, 255, 255)};
constexpr std::uint32_t kBossEmblem = gmHUDComponent::Pack(255, 255, 255, 255);

}  // namespace gmBossHealthComponentImpl

using namespace gmBossHealthComponentImpl;

gmBossHealthComponent::gmBossHealthComponent(const mlVector2D& position, gmHUD* hud)
    : gmHUDComponent(position, hud, 0x0100), m_left(gmHealthGauge::c_edgeCount), m_right(gmHealthGauge::c_edgeCount) {
  m_iconTexture = LoadTexture("char_Umb");
  m_gaugeTexture = LoadTexture("Charbar");
  const float width = m_gaugeTexture != nullptr ? static_cast<float>(m_gaugeTexture->GetWidth()) : 0.0f;
  const float height = m_gaugeTexture != nullptr ? static_cast<float>(m_gaugeTexture->GetHeight()) : 0.0f;
  gmHealthGauge::Build(m_left, m_right, width, height, std::numbers::pi_v<float> / 4.0f, GetPosition());
}

gmBossHealthComponent::~gmBossHealthComponent() = default;

void gmBossHealthComponent::Update(float) {}

void gmBossHealthComponent::DoRender() {
  // Written as a negation so that a NaN health also hides the gauge.
  if (!(m_health > 0.0f)) return;
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  if (episode == nullptr || !episode->GetHeliantData()->IsFightingBoss()) return;
  const mlVector2D& p = GetPosition();
  // The emblem sits at a fixed offset from the component: a position of (600, 400) puts it at
  // (530, 282).
  gmHealthGauge::Render(m_left, m_right, m_gaugeTexture, m_iconTexture, kBossBackground, kBossTicks, m_health,
                        mlVector2D(p.x - 70.0f, p.y - 118.0f), kBossEmblem);
}
