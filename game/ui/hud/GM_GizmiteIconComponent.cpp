/*
 * Draws one slot's icon in layers from a shared corner: the team-coloured frame, the symbol, and a
 * pulsing glow. The constructor loads the textures and builds the state block, Update moves only
 * the glow timer, and DoRender looks the ability up afresh, so a change of companion shows on the
 * next draw. The ability's type number leads through the static data to a record with its team and
 * icon. The glow test compares that team with the companions attached to the heliant in the
 * episode data.
 */
#include "game/ui/hud/GM_GizmiteIconComponent.h"

#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "graphics/device/GX_Texture.h"

#include <algorithm>

const char* const gmGizmiteIconComponent::c_iconTextures[c_iconCount] = {
    "GZ_ARMsm", "GZ_ENRsm", "GZ_BLSsm", "GZ_EXOsm", "GZ_PRJsm", "GZ_MELsm", "GZ_MISsm",
    "GZ_SPDsm", "GZ_REPsm", "GZ_SHDsm", "GZ_STLsm", "GZ_VISsm", "GZ_EMPsm"};

const std::uint32_t gmGizmiteIconComponent::c_teamColours[c_teamCount] = {
    gmHUDComponent::Pack(255, 156, 205, 66), gmHUDComponent::Pack(255, 92, 130, 206),
    gmHUDComponent::Pack(255, 231, 63, 64),  gmHUDComponent::Pack(255, 136, 89, 231),
    gmHUDComponent::Pack(255, 247, 185, 77), gmHUDComponent::Pack(255, 0, 0, 0)};

namespace gmGizmiteIconComponentImpl {

struct SlotOffset {
  float x, y;
};
// Offsets to the lower-left corner, not the centre, so the left-hand slots reach further out: 180
// and -225 mirror each other for a pair 45 wide. With the component at (320, 348), slot 0 starts
// at (500, 368) and slot 2 at (95, 368).
constexpr SlotOffset kIconOffsets[4] = {{180.0f, 20.0f}, {157.0f, -10.0f}, {-225.0f, 20.0f}, {-203.0f, -10.0f}};
constexpr float kIconScale = 0.75f;
constexpr float kGlowScale = 0.76f;
constexpr std::uint32_t kIconColour = gmHUDComponent::Pack(204, 255, 255, 255);
constexpr float kGlowMaximum = 0.9f;

const gmMetaGameGizmiteStaticData* Record(std::uint64_t id) {
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  return data != nullptr && id != 0 ? data->GetGizmiteStaticData(id) : nullptr;
}

}  // namespace gmGizmiteIconComponentImpl

using namespace gmGizmiteIconComponentImpl;

gmGizmiteIconComponent::gmGizmiteIconComponent(const mlVector2D& position, gmHUD* hud, int slot)
    : gmHUDComponent(position, hud, 0x0001), m_slot(std::clamp(slot, 0, 3)) {
  for (int i = 0; i < c_iconCount; ++i) m_abilityIcons[i] = LoadTexture(c_iconTextures[i]);
  m_emptyIcon = LoadTexture("GZ_NON");
  m_glowTexture = LoadTexture("Bar_p3");
  m_frameTexture = LoadTexture("GZ_C_COLsm");
  if (m_needsStateBlock) {
    m_stateBlock.Build(3);
    m_needsStateBlock = false;
  }
}

gmGizmiteIconComponent::~gmGizmiteIconComponent() = default;

void gmGizmiteIconComponent::Update(float dt) {
  m_glowTimer += dt;
  // The wrap goes from just over 1 to -1, whose squares are nearly equal, so the glow does not
  // jump when the cycle restarts.
  if (m_glowTimer > 1.0f) m_glowTimer = -1.0f;
}

mlVector2D gmGizmiteIconComponent::GetIconCorner() const {
  return mlVector2D(GetPosition().x + kIconOffsets[m_slot].x, GetPosition().y + kIconOffsets[m_slot].y);
}

gmGizmiteAbility* gmGizmiteIconComponent::GetAbility() const {
  gmMorphonCreature* creature = GetPlayerCreature();
  return creature != nullptr ? creature->GetGizmiteAbility(m_slot) : nullptr;
}

// The record's numbers come first, then three types have their icon fixed, then the ranges are
// checked. Type 0x200 thus gets icon 6, "GZ_MISsm", whatever its record says.
void gmGizmiteIconComponent::GetTeamAndIcon(const gmGizmiteAbility* ability, int& team, int& icon) {
  team = 0;
  icon = c_noAbilityIcon;
  if (ability == nullptr) return;
  if (const gmMetaGameGizmiteStaticData* record = Record(ability->GetMetaGameType())) {
    team = record->m_team;
    icon = record->m_icon;
  }
  switch (ability->GetMetaGameType()) {
    case 0x1: icon = 2; break;
    case 0x200: icon = 6; break;
    case 0x400000: icon = 3; break;
    default: break;
  }
  // Data outside the tables shows the first entry rather than reading past them.
  if (team < 0 || team >= c_teamCount) team = 0;
  // An icon outside the table falls back to entry 12, "GZ_EMPsm".
  if (icon < 0 || icon >= c_iconCount) icon = c_noAbilityIcon;
}

void gmGizmiteIconComponent::DoRender() {
  const mlVector2D p = GetIconCorner();
  // Must come before both layers, since RenderMirroredPair sets only the texture and leaves
  // blending and clamping to the current state.
  m_stateBlock.Apply();
  RenderIcon(p);
  RenderGlow(p);
}

void gmGizmiteIconComponent::RenderIcon(const mlVector2D& p) {
  const gmGizmiteAbility* ability = GetAbility();
  int team = 0;
  int icon = c_noAbilityIcon;
  GetTeamAndIcon(ability, team, icon);
  if (m_frameTexture == nullptr) return;
  // Height and width change places because the pair lays the texture on its side. The symbol takes
  // the frame's size too, which is why a missing frame skips both.
  const float width = kIconScale * static_cast<float>(m_frameTexture->GetHeight());
  const float height = kIconScale * static_cast<float>(m_frameTexture->GetWidth());
  // Without an ability the frame is drawn fully transparent.
  RenderMirroredPair(p, width, height, ability != nullptr ? c_teamColours[team] : 0u, m_frameTexture);
  const gxTexture* symbol = ability != nullptr ? m_abilityIcons[icon] : m_emptyIcon;
  if (symbol != nullptr) RenderMirroredPair(p, width, height, kIconColour, symbol);
}

// A slot whose own type has no record counts as team 0, while another slot without one is stored
// as -1 and cannot match.
bool gmGizmiteIconComponent::HasTeamMate() const {
  const gmGizmiteAbility* ability = GetAbility();
  if (ability == nullptr) return false;
  const gmMetaGameGizmiteStaticData* own = Record(ability->GetMetaGameType());
  const gmMetaGameHeliantData* heliant = gmMetaGame::GetEpisodeData()->GetHeliantData();
  int teams[4];
  for (int slot = 0; slot < 4; ++slot) {
    const gmMetaGameGizmiteStaticData* record = Record(heliant->GetAttachedGizmite(slot));
    teams[slot] = record != nullptr ? record->m_team : -1;
  }
  return SharesTeam(m_slot, own != nullptr ? own->m_team : 0, teams);
}

bool gmGizmiteIconComponent::SharesTeam(int slot, int team, const int (&teams)[4]) {
  for (int other = 0; other < 4; ++other) {
    if (other != slot && teams[other] != -1 && teams[other] == team) return true;
  }
  return false;
}

void gmGizmiteIconComponent::RenderGlow(const mlVector2D& p) {
  if (m_glowTexture == nullptr || !HasTeamMate()) return;
  // The square of a timer running from -1 to 1 fades out and back in. At 0.5 it gives 0.25, an
  // alpha byte of 63; at 0.95 it gives 0.9025, held to 0.9 and so 229.
  const float alpha = std::clamp(m_glowTimer * m_glowTimer, 0.0f, kGlowMaximum);
  const std::uint32_t colour = Pack(static_cast<unsigned>(static_cast<int>(255.0f * alpha)), 255, 255, 255);
  RenderMirroredPair(p, kGlowScale * static_cast<float>(m_glowTexture->GetHeight()),
                     kGlowScale * static_cast<float>(m_glowTexture->GetWidth()), colour, m_glowTexture);
}
