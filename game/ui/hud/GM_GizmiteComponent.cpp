/*
 * Shows the charge of one ability slot as a two-edged gauge and plays a sound when it fills. The
 * constructor lays out the edges once for the slot; Update fetches the ability's charge and
 * UpdateCharge stores it; DoRender picks the colours and draws the gauge up to that charge. The
 * ability is looked up anew in both Update and DoRender, so it may come and go between frames.
 */
#include "game/ui/hud/GM_GizmiteComponent.h"

#include "foundation/maths/ML_Vector2D.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/player/GM_MorphonCreature.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Immediate.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <algorithm>

const std::uint32_t gmGizmiteComponent::c_defaultColours[2] = {gmHUDComponent::Pack(204, 222, 189, 16),
                                                                gmHUDComponent::Pack(204, 219, 245, 250)};

namespace gmGizmiteComponentImpl {

struct GaugeOffset {
  float x, y;
};
// Indexed by slot and subtracted from the doubled position in the constructor.
constexpr GaugeOffset kGaugeOffsets[4] = {{55.0f, 158.0f}, {85.0f, 108.0f}, {455.0f, 158.0f}, {425.0f, 108.0f}};
constexpr std::uint32_t kEmpty = gmHUDComponent::Pack(255, 255, 110, 0);
constexpr std::uint32_t kUnusable = gmHUDComponent::Pack(204, 255, 0, 0);
// The charge must drop below this before the sound can play again: 1.0 to 0.7 and back stays
// silent, 1.0 to 0.4 and back sounds once more.
constexpr float kArmBelow = 0.5f;
// Just under 1, so a charge that rounding leaves slightly short still counts as full.
constexpr float kFull = 0.9999f;

gxPrimitiveVertex Vertex(float x, float y, float u, float v, std::uint32_t colour) {
  return gxPrimitiveVertex{x, y, 0.0f, colour, u, v};
}

// Channel by channel from `from` at 0 to `to` at 1, before packing.
std::uint32_t Blend(float t, std::uint32_t from, std::uint32_t to) {
  // Unpacked first because blending the packed integers would let one channel spill into the next.
  const gxColor a = gxColor::FromPacked(from);
  const gxColor b = gxColor::FromPacked(to);
  return gxImmediate_PackColour(
      gxColor(a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b), a.a + t * (b.a - a.a)));
}

}  // namespace gmGizmiteComponentImpl

using namespace gmGizmiteComponentImpl;

// A slot out of range is clamped, so 7 acts as 3 and the offset table is never overrun. m_mirrored
// reads m_slot, which therefore has to be declared before it.
gmGizmiteComponent::gmGizmiteComponent(const mlVector2D& position, gmHUD* hud, int slot)
    : gmHUDComponent(position, hud, 0x0001), m_slot(std::clamp(slot, 0, 3)), m_mirrored(m_slot <= 1), m_gauge(2) {
  if (m_needsStateBlock) {
    m_stateBlock.Build(0);
    m_needsStateBlock = false;
  }
  // The position counts twice: once in the base, once more where the edges are laid.
  const float x = GetPosition().x;
  const float deviceY = c_displayHeight - GetPosition().y;
  // For slot 0 at x 100 this gives 200 - 55 = 145.
  m_baseX = 2.0f * x - kGaugeOffsets[m_slot].x;
  m_baseY = 2.0f * deviceY - kGaugeOffsets[m_slot].y;
  // Turns the horizontal offsets round for slots 0 and 1: the far edge of slot 0 lies 100 to the
  // left of the base, that of slot 2 100 to the right.
  const float s = m_mirrored ? -1.0f : 1.0f;
  const float x0 = m_baseX;
  const float y0 = m_baseY;
  gmTextureTicker::Edge& e0 = m_gauge.GetEdge(0);
  gmTextureTicker::Edge& e1 = m_gauge.GetEdge(1);
  if (m_slot == 0 || m_slot == 2) {
    e0.a = Vertex(x0 + s, y0 + 27.0f, 1.0f, 0.0f, c_defaultColours[0]);
    e0.b = Vertex(x0, y0, 0.0f, 1.0f, c_defaultColours[0]);
    e1.a = Vertex(x0 + 101.0f * s, y0 + 13.0f, 1.0f, 0.0f, c_defaultColours[1]);
    e1.b = Vertex(x0 + 100.0f * s, y0, 0.0f, 1.0f, c_defaultColours[1]);
  } else {
    e0.a = Vertex(x0 + 2.0f * s, y0 - 1.0f, 1.0f, 0.0f, c_defaultColours[0]);
    e0.b = Vertex(x0, y0 - 21.0f, 0.0f, 1.0f, c_defaultColours[0]);
    e1.a = Vertex(x0 + 58.0f * s, y0 - 20.0f, 1.0f, 0.0f, c_defaultColours[1]);
    e1.b = Vertex(x0 + 56.0f * s, y0 - 31.0f, 0.0f, 1.0f, c_defaultColours[1]);
  }
}

gmGizmiteComponent::~gmGizmiteComponent() = default;

void gmGizmiteComponent::Update(float) {
  gmMorphonCreature* creature = GetPlayerCreature();
  const gmGizmiteAbility* ability = creature != nullptr ? creature->GetGizmiteAbility(m_slot) : nullptr;
  UpdateCharge(ability != nullptr, ability != nullptr ? ability->GetChargePercentage() : 0.0f);
}

void gmGizmiteComponent::UpdateCharge(bool hasAbility, float charge) {
  // Both tests look at the charge stored by an earlier call, so the sound comes one update after
  // the charge reaches full.
  if (m_charge < kArmBelow) m_armed = true;
  if (m_charge >= kFull && m_armed) {
    if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
      player->PlayVoiceImmediate(static_cast<gmSoundID>(c_soundCharged), 0.0f, false);
    ++m_chargedSounds;
    m_armed = false;
  }
  // With no ability the last charge is kept, and the 0 passed by Update is ignored.
  if (hasAbility) {
    m_previousCharge = m_charge;
    m_charge = charge;
  }
}

void gmGizmiteComponent::DoRender() {
  m_stateBlock.Apply();
  gmMorphonCreature* creature = GetPlayerCreature();
  const gmGizmiteAbility* ability = creature != nullptr ? creature->GetGizmiteAbility(m_slot) : nullptr;
  if (ability == nullptr) return;
  if (ability->CanActivate()) {
    // The clamp keeps the blend between its two end colours: kEmpty at 0, the default at 1.
    m_gauge.SetEdgeColour(0, Blend(std::clamp(m_charge, 0.0f, 1.0f), kEmpty, c_defaultColours[0]));
    m_gauge.SetEdgeColour(1, c_defaultColours[1]);
  } else {
    m_gauge.SetEdgeColour(0, kUnusable);
  }
  // No offset here, since the edges already contain the component's position.
  m_gauge.Render(0.0f, m_charge, mlVector2D(0.0f, 0.0f));
}
