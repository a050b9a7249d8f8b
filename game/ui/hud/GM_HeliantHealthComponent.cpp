/*
 * Turns the current health into gauge colours and a warning beep. Update picks the source of the
 * health, compares it with two thresholds, runs a blink timer and plays at most one beep per red
 * flash; DoRender hands the outcome to gmHealthGauge with the wings the constructor laid out.
 * Health drives the gauge, the blink rate and the pitch, while the separate level is watched only
 * for drops, which restore the beep's volume.
 */
#include "game/ui/hud/GM_HeliantHealthComponent.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/ui/hud/GM_HealthGauge.h"
#include "graphics/device/GX_Texture.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <algorithm>
#include <numbers>

float g_ferronisHealthPercent = 1.0f;

namespace gmHeliantHealthComponentImpl {

constexpr std::uint32_t kBackground = gmHUDComponent::Pack(100, 17, 158, 220);
constexpr std::uint32_t kTicks[gmHealthGauge::c_edgeCount] = {
    gmHUDComponent::Pack(204, 95, 129, 206), gmHUDComponent::Pack(204, 125, 158, 215),
    gmHUDComponent::Pack(204, 173, 190, 230), gmHUDComponent::Pack(204, 215, 225, 242),
    gmHUDComponent::Pack(204, 255, 255, 255)};
constexpr std::uint32_t kLow = gmHUDComponent::Pack(200, 191, 0, 39);
// One colour for all five edges, so the gradient gives way to a single tone during a flash.
constexpr std::uint32_t kLowTicks[gmHealthGauge::c_edgeCount] = {kLow, kLow, kLow, kLow, kLow};
constexpr std::uint32_t kEmblem = gmHUDComponent::Pack(204, 255, 255, 255);

constexpr float kVeryLow = 0.25f;
constexpr float kLowHealth = 0.4f;
constexpr float kVeryLowPeriod = 0.4f;
constexpr float kLowPeriod = 1.0f;
constexpr float kRedTime = 0.2f;
constexpr float kVolumeStep = 0.1f;

}  // namespace gmHeliantHealthComponentImpl

using namespace gmHeliantHealthComponentImpl;

gmHeliantHealthComponent::gmHeliantHealthComponent(const mlVector2D& position, gmHUD* hud)
    : gmHUDComponent(position, hud, 0x0002), m_left(gmHealthGauge::c_edgeCount), m_right(gmHealthGauge::c_edgeCount) {
  m_iconTexture = LoadTexture("char_Hel");
  m_gaugeTexture = LoadTexture("Charbar");
  // Without the texture the size is 0 and the wings collapse to a point, which does not show, as
  // gmHealthGauge::Render draws nothing without it.
  const float width = m_gaugeTexture != nullptr ? static_cast<float>(m_gaugeTexture->GetWidth()) : 0.0f;
  const float height = m_gaugeTexture != nullptr ? static_cast<float>(m_gaugeTexture->GetHeight()) : 0.0f;
  gmHealthGauge::Build(m_left, m_right, width, height, -std::numbers::pi_v<float> / 4.0f, GetPosition());
}

gmHeliantHealthComponent::~gmHeliantHealthComponent() = default;

void gmHeliantHealthComponent::Update(float dt) {
  // Without episode data, health and level keep their last values, 1 at first.
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  if (episode != nullptr && episode->GetEpisode() == c_homeWorldEpisode) {
    m_health = g_ferronisHealthPercent;
    m_level = g_ferronisHealthPercent;
  } else if (episode != nullptr) {
    m_health = episode->GetHeliantData()->GetVitrionFraction();
    m_level = episode->GetHeliantData()->GetVitrionLevel();
  }
  m_low = false;
  m_red = false;
  if (m_health < kVeryLow) {
    m_low = true;
    m_blinkPeriod = kVeryLowPeriod;
  } else if (m_health < kLowHealth) {
    m_low = true;
    m_blinkPeriod = kLowPeriod;
  }
  // The timer also runs in good health, so a flash may come at once when health turns low. At
  // health 0.3 it climbs to 1, jumps to -0.2 and gives red until it is back at 0: about 1.2 s for
  // a full cycle.
  m_blinkTimer += dt;
  if (m_blinkTimer > m_blinkPeriod) m_blinkTimer = -kRedTime;
  m_red = m_low && m_blinkTimer < 0.0f;
  // Comes before the beep below, so that a drop seen in this update already makes that beep loud
  // again.
  if (m_level < m_previousLevel) m_beepVolume = c_startVolume;
  m_previousLevel = m_level;
  if (!m_red) {
    m_beeped = false;
    return;
  }
  const gmGame* game = gmGame::GetInstance();
  const bool paused = game != nullptr && game->GetPauseState() != gmGame::PauseState_None;
  // A pause leaves m_beeped false, so the beep can still sound if the game resumes within the same
  // flash.
  if (m_beeped || paused) return;
  m_lastBeepVolume = m_beepVolume;
  m_lastBeepPitch = m_health < kVeryLow ? c_fastPitch : 1.0f;
  unsigned int voice = 0;
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance()) {
    voice = player->PlayVoiceImmediate(static_cast<gmSoundID>(c_soundLowHealth), 0.0f, false);
    player->SetVoiceVolume(voice, m_beepVolume, true);
    if (m_health < kVeryLow) player->SetVoicePitch(voice, c_fastPitch, true);
  }
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmHeliantHealthComponent: low-health beep %d at health %.2f, volume %.1f, pitch %.1f, voice %u\n",
      m_beepCount + 1, static_cast<double>(m_health), static_cast<double>(m_beepVolume),
      static_cast<double>(m_lastBeepPitch), voice));
  // Counted and made quieter even when there was no sound player: 0.6, 0.5, 0.4 and so on while
  // the level does not drop.
  ++m_beepCount;
  // Each beep is quieter than the one before, down to silence.
  m_beepVolume = std::max(m_beepVolume - kVolumeStep, 0.0f);
  m_beeped = true;
}

void gmHeliantHealthComponent::DoRender() {
  const mlVector2D& p = GetPosition();
  gmHealthGauge::Render(m_left, m_right, m_gaugeTexture, m_iconTexture, kBackground, m_red ? kLowTicks : kTicks,
                        m_health, mlVector2D(p.x + 54.0f, p.y - 72.0f), kEmblem);
}
