/*
 * Turns an impact on a surface into effects, decal marks and sounds. SpawnImpact finds the
 * surface's column from the event's flags and calls the handler at that column and the impact
 * kind's row of a table. The handlers combine three helpers: Spawn starts a pooled effect, Mark
 * adds a decal and Sound plays a voice. Effects are addressed by fixed slot numbers, whose pools
 * the constructor fills according to the episode. Scorches are a separate small set, placed by
 * SpawnScorch and aged, like the pools, by Update.
 */
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/decals/GM_ProjectedSprite.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/weapons/impacts/GM_DirtImpactAttachment.h"
#include "game/weapons/impacts/GM_MetalImpactAttachment.h"
#include "game/weapons/impacts/GM_RockImpactAttachment.h"
#include "game/weapons/impacts/GM_SurfaceImpact.h"
#include "game/weapons/impacts/GM_SurfaceImpactScorch.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"

namespace gmSurfaceImpactManagerImpl {

// The surface columns' masks: "SurfaceType_Dirt", "_Grass", "_Lava", "_Metal", "_Road", "_Rock", "_Sand",
// "_Snow", "_Water", "_WaterNoRipples", "_Wood"; column 0 never matches and no material sets column 12's bit.
constexpr std::uint32_t c_SurfaceTypeArray[gmSurfaceImpactManager::c_columnCount] = {
    0x0,     0x1,     0x4,     0x400,    0x800,    0x4000, 0x8000,
    0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0x400000};

// When a slot is built.
enum Built { Always, Episode3Alternative, Episode6 };

// One row of the effect table: which effect a slot plays, how many nodes its pool gets, and the
// condition under which it is built.
struct Slot {
  const char* effect;
  int nodes;
  Built built;
  bool secondEffectNode;  // hosted by the node drawn in display list 24
};

// The row's position is the slot number that the handlers pass to Spawn, so rows must not be moved
// or removed. Rows with a null effect hold their number free and are never built.
const Slot c_slots[gmSurfaceImpactManager::c_slotCount] = {
    {"Dirt Reaction", 9, Always, false},                         // 0
    {"DirtKickup Reaction", 9, Always, false},                   // 1
    {"DirtExplosion Reaction", 9, Always, false},                // 2
    {"DirtPlayerLand Reaction", 2, Always, false},               // 3
    {nullptr, 0, Always, false},                                 // 4
    {"DirtMortar Reaction", 9, Always, false},                   // 5
    {"Grass Reaction", 9, Always, false},                        // 6
    {"GrassKickup Reaction", 9, Always, false},                  // 7
    {"GrassExplosion Reaction", 9, Always, false},               // 8
    {"GrassPlayerLand Reaction", 2, Always, false},              // 9
    {nullptr, 0, Always, false},                                 // 10
    {"Metal Reaction", 9, Always, false},                        // 11
    {"MetalPlayerLand Reaction", 2, Always, false},              // 12
    {"MetalHulloxWeapon Reaction", 9, Episode3Alternative, false},  // 13
    {"Road Reaction", 9, Always, false},                         // 14
    {"RoadPlayerLand Reaction", 2, Always, false},               // 15
    {"Rock Reaction", 9, Always, false},                         // 16
    {"RockPlayerLand Reaction", 2, Always, false},               // 17
    {"RockHulloxWeapon Reaction", 9, Episode3Alternative, false},   // 18
    {"RockHulloxStep Reaction", 2, Episode3Alternative, false},     // 19
    {"RockMortar Reaction", 9, Always, false},                   // 20
    {"Sand Reaction", 9, Always, false},                         // 21
    {"SandPlayerLand Reaction", 2, Always, false},               // 22
    {nullptr, 0, Always, false},                                 // 23
    {"SandHulloxWeapon Reaction", 9, Episode3Alternative, false},   // 24
    {"SandHulloxStep Reaction", 2, Episode3Alternative, false},     // 25
    {"Snow Reaction", 9, Always, false},                         // 26
    {"SnowKickup Reaction", 9, Always, false},                   // 27
    {"SnowPlayerLand Reaction", 2, Always, false},               // 28
    {nullptr, 0, Always, false},                                 // 29
    {"SnowMortar Reaction", 9, Always, false},                   // 30
    {"Water Reaction", 9, Always, false},                        // 31
    {"WaterRipples Reaction", 9, Always, false},                 // 32
    {"WaterPlayerLand Reaction", 2, Always, false},              // 33
    {"WaterPlayerLandRipples Reaction", 2, Always, false},       // 34
    {"WaterDeepPlayerLand Reaction", 1, Always, false},          // 35
    {nullptr, 0, Always, false},                                 // 36
    {"WaterHulloxWeapon Reaction", 9, Episode3Alternative, false},  // 37
    {"WaterHulloxStep Reaction", 2, Episode3Alternative, false},    // 38
    {"WaterMortar Reaction", 9, Always, false},                  // 39
    {"Wood Reaction", 9, Always, false},                         // 40
    {"GroundStomp Reaction", 4, Always, true},                   // 41
    {"MightyStomp Reaction", 2, Episode3Alternative, false},     // 42
    {"SnapSlap Reaction", 1, Episode3Alternative, false},        // 43
    {"LavaPlayerLand Reaction", 2, Episode6, false},             // 44
    {"GravmaulMelee Reaction", 1, Episode6, true},               // 45
};

// The order in which the episode's own slots are built after those built always.
constexpr int c_episode3AlternativeOrder[] = {42, 43, 13, 18, 24, 37, 19, 25, 38};
// Each slot marked for an episode in the table must also be listed in that episode's order, as the
// constructor builds episode slots from these lists alone.
constexpr int c_episode6Order[] = {44, 45};

constexpr int c_soundPriority = 5;

}  // namespace gmSurfaceImpactManagerImpl

// The manager constructed last, until it is destroyed.
gmSurfaceImpactManager* gmSurfaceImpactManager::s_instance = nullptr;

using M = gmSurfaceImpactManager;
// Rows by impact kind, columns by surface: none, dirt, grass, lava, metal, road, rock, sand, snow, water,
// water without ripples, wood, and the bit no material sets.
const M::Handler M::lookupSurfaceImpactReaction[M::ImpactType_Count][M::c_columnCount] = {
    // 0 Default
    {&M::NoReaction, &M::DirtDefault, &M::DirtDefault, &M::NoReaction, &M::MetalDefault, &M::RoadDefault,
     &M::RockDefault, &M::SandDefault, &M::SnowDefault, &M::WaterDefault, &M::WaterNoRipplesDefault, &M::WoodDefault,
     &M::NoReaction},
    // 1 Explosion
    {&M::NoReaction, &M::DirtExplosion, &M::GrassExplosion, &M::NoReaction, &M::MetalDefault, &M::RoadDefault,
     &M::RockDefault, &M::SandDefault, &M::SnowDefault, &M::WaterDefault, &M::WaterNoRipplesDefault, &M::WoodDefault,
     &M::NoReaction},
    // 2 Contact
    {&M::NoReaction, &M::DirtDefault, &M::DirtDefault, &M::NoReaction, &M::MetalDefault, &M::RoadDefault,
     &M::RockDefault, &M::SandDefault, &M::SnowDefault, &M::WaterDefault, &M::WaterNoRipplesDefault, &M::WoodDefault,
     &M::NoReaction},
    // 3 Mortar
    {&M::NoReaction, &M::DirtMortar, &M::DirtMortar, &M::NoReaction, &M::NoReaction, &M::DirtMortar, &M::RockMortar,
     &M::NoReaction, &M::SnowMortar, &M::WaterMortar, &M::WaterNoRipplesMortar, &M::NoReaction, &M::NoReaction},
    // 4 PlayerLand
    {&M::NoReaction, &M::DirtPlayerLand, &M::GrassPlayerLand, &M::LavaPlayerLand, &M::MetalPlayerLand,
     &M::RoadPlayerLand, &M::RockPlayerLand, &M::SandPlayerLand, &M::SnowPlayerLand, &M::WaterPlayerLand,
     &M::WaterNoRipplesPlayerLand, &M::NoReaction, &M::NoReaction},
    // 5 Footstep
    {&M::NoReaction, &M::NoReaction, &M::NoReaction, &M::NoReaction, &M::NoReaction, &M::NoReaction, &M::NoReaction,
     &M::NoReaction, &M::NoReaction, &M::NoReaction, &M::NoReaction, &M::NoReaction, &M::NoReaction},
    // 6 GroundStomp
    {&M::NoReaction, &M::GroundStomp, &M::GroundStomp, &M::NoReaction, &M::GroundStomp, &M::GroundStomp,
     &M::GroundStomp, &M::GroundStomp, &M::GroundStomp, &M::WaterPlayerLand, &M::WaterNoRipplesPlayerLand,
     &M::GroundStomp, &M::NoReaction},
    // 7 HulloxStep
    {&M::NoReaction, &M::NoReaction, &M::NoReaction, &M::NoReaction, &M::NoReaction, &M::NoReaction,
     &M::RockHulloxStep, &M::SandHulloxStep, &M::NoReaction, &M::WaterHulloxStep, &M::WaterHulloxStep, &M::NoReaction,
     &M::NoReaction},
    // 8 MightyStomp
    {&M::NoReaction, &M::MightyStomp, &M::MightyStomp, &M::NoReaction, &M::MightyStomp, &M::MightyStomp,
     &M::MightyStomp, &M::MightyStomp, &M::MightyStomp, &M::MightyStomp, &M::MightyStomp, &M::MightyStomp,
     &M::NoReaction},
    // 9 SnapSlap
    {&M::NoReaction, &M::SnapSlap, &M::SnapSlap, &M::NoReaction, &M::SnapSlap, &M::NoReaction, &M::SnapSlap,
     &M::SnapSlap, &M::NoReaction, &M::NoReaction, &M::NoReaction, &M::NoReaction, &M::NoReaction},
    // 10 HulloxWeapon
    {&M::NoReaction, &M::NoReaction, &M::NoReaction, &M::NoReaction, &M::MetalHulloxWeapon, &M::NoReaction,
     &M::RockHulloxWeapon, &M::SandHulloxWeapon, &M::NoReaction, &M::WaterHulloxWeapon, &M::WaterHulloxWeapon,
     &M::NoReaction, &M::NoReaction},
    // 11 GravmaulMelee
    {&M::NoReaction, &M::GravmaulMelee, &M::GravmaulMelee, &M::GravmaulMelee, &M::GravmaulMelee, &M::GravmaulMelee,
     &M::GravmaulMelee, &M::GravmaulMelee, &M::GravmaulMelee, &M::GravmaulMelee, &M::GravmaulMelee, &M::GravmaulMelee,
     &M::NoReaction},
};

// Fills the pools in two passes: first the slots built always, in table order, then those of the
// running episode in their listed order. A slot that is not built keeps a null effect and gets no
// nodes.
gmSurfaceImpactManager::gmSurfaceImpactManager() {
  using namespace gmSurfaceImpactManagerImpl;
  for (gmSurfaceImpactScorch*& scorch : m_scorches) scorch = new gmSurfaceImpactScorch;
  s_instance = this;
  for (const auto*& effect : m_effects) effect = nullptr;
  for (int slot = 0; slot < c_slotCount; ++slot)
    if (c_slots[slot].effect != nullptr && c_slots[slot].built == Always) BuildSlot(slot);
  const gmMetaGameEpisodeData* episodeData = gmMetaGame::GetEpisodeData();
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  // Without episode data the number is -1, which matches neither test below, so only the common
  // slots are built.
  const int episode = episodeData != nullptr ? episodeData->GetEpisode() : -1;
  // Episode 3 alone is not enough: the progress data must also say that its alternative directory
  // is in use.
  if (episode == 3 && progress != nullptr && progress->GetUseAlternativeEpisodeDirectory(3))
    for (int slot : c_episode3AlternativeOrder) BuildSlot(slot);
  if (episode == 6)
    for (int slot : c_episode6Order) BuildSlot(slot);
  for (auto*& set : m_markSets) set = nullptr;
  // Rock, dirt and metal are the surfaces with marks. The sets are the archive's singletons, so
  // the destructor leaves them alone. Their indices are separate from the effect slots.
  m_markSets[c_rockSlot] = gmScheduledObjectArchive_GetSingletonObject<gmRockImpactAttachment>();
  m_markSets[c_dirtSlot] = gmScheduledObjectArchive_GetSingletonObject<gmDirtImpactAttachment>();
  m_markSets[c_metalSlot] = gmScheduledObjectArchive_GetSingletonObject<gmMetalImpactAttachment>();
}

gmSurfaceImpactManager::~gmSurfaceImpactManager() {
  // Cleared only if it still points here, so destroying an older manager does not unregister a
  // newer one.
  if (s_instance == this) s_instance = nullptr;
  for (gmSurfaceImpactScorch*& scorch : m_scorches) {
    delete scorch;
    scorch = nullptr;
  }
  // The effects and the mark sets are their archives'; the pools delete their nodes as they go.
}

// Looks up the slot's effect and fills its pool with ready-made nodes, so that an impact allocates
// none. The pool owns the nodes, the archive the effect.
void gmSurfaceImpactManager::BuildSlot(int slot) {
  using namespace gmSurfaceImpactManagerImpl;
  const Slot& row = c_slots[slot];
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  m_effects[slot] = archive != nullptr ? archive->GetEffect(row.effect, s_SurfaceImpactLegacyParameters)
                                       : nullptr;
  // An effect that is not found leaves the slot as if it had not been built: no nodes, and skipped
  // by Update.
  if (m_effects[slot] == nullptr) return;
  for (int i = 0; i < row.nodes; ++i) m_pools[slot].Add(new gmSurfaceImpact(m_effects[slot]));
}

// The first matching column wins, so the order of the masks settles surfaces with several bits.
// Flags 0x8800 hold the bits of columns 4 and 6 and give 4, metal. Column 0 has an empty mask and
// cannot match; flags with none of the bits give -1.
int gmSurfaceImpactManager::FindColumn(std::uint32_t surfaceFlags) {
  using namespace gmSurfaceImpactManagerImpl;
  for (int column = 0; column < c_columnCount; ++column)
    if ((c_SurfaceTypeArray[column] & surfaceFlags) != 0) return column;
  return -1;
}

const char* gmSurfaceImpactManager::GetSlotEffectName(int slot) {
  return slot >= 0 && slot < c_slotCount ? gmSurfaceImpactManagerImpl::c_slots[slot].effect : nullptr;
}

// The count comes from the table, so it is the same whether or not the slot was built in this
// episode.
int gmSurfaceImpactManager::GetSlotNodeCount(int slot) {
  return slot >= 0 && slot < c_slotCount ? gmSurfaceImpactManagerImpl::c_slots[slot].nodes : 0;
}

bool gmSurfaceImpactManager::SlotUsesSecondEffectNode(int slot) {
  return slot >= 0 && slot < c_slotCount && gmSurfaceImpactManagerImpl::c_slots[slot].secondEffectNode;
}

// The entry point for surface reactions. A kind outside the table is ignored. A recognised surface
// goes to its handler and nothing else happens, even if that handler is NoReaction; the sounds at
// the end are only for events whose flags match no column. `variant` is passed through, and just a
// few handlers look at it.
void gmSurfaceImpactManager::SpawnImpact(const ImpactEvent& event, gmImpactType kind, int variant) {
  if (kind < 0 || kind >= ImpactType_Count) return;
  const int column = FindColumn(event.surfaceFlags);
  if (column >= 0) {
    (this->*lookupSurfaceImpactReaction[kind][column])(event, variant);
    return;
  }
  // The footstep row of the table holds only NoReaction, so a footstep is heard here alone, on an
  // unrecognised surface. A player's landing stays silent, and the other kinds get the earth
  // sound.
  if (kind == ImpactType_Footstep) {
    Sound(gmSoundID_Impact_DropshipThrusters, event.position);
  } else if (kind != ImpactType_PlayerLand) {
    Sound(gmSoundID_Impact_Earth, event.position);
  }
}

// Starts one node of the slot's pool at the impact. When the pool gives no node the effect is
// skipped, but the calling handler goes on with its mark and sound.
void gmSurfaceImpactManager::Spawn(int slot, const ImpactEvent& event) {
  gmSurfaceImpact* node = m_pools[slot].GetNewImpact();
  if (node == nullptr) return;
  const mlVector3D& n = event.normal;
  // Mirrors the incoming direction about the surface, d - 2(d.n)n, which needs a normal of unit
  // length. For direction (0.6, 0, -0.8) and normal (0, 0, 1) the product is -0.8 and the result
  // (0.6, 0, 0.8).
  const mlVector3D reflected = event.direction - n * (2.0f * (event.direction * n));
  node->Start(event.position, n, reflected);
}

void gmSurfaceImpactManager::Mark(int slot, const ImpactEvent& event) {
  // Surfaces flagged against decals get no mark, and neither do hits on an object.
  if ((event.surfaceFlags & c_invisToDecal) != 0 || event.hitObject != nullptr) return;
  // A mark lies on a surface: an event without a normal (a blow in the air) has none to lie on.
  if (event.normal.MagnitudeSquared() < 1e-6f) return;
  gmSurfaceImpactAttachment* set = m_markSets[slot];
  if (set == nullptr) return;
  // A whole white mark at full strength, facing up the normal: a square one across (half a unit either side).
  const mlVector3D at = event.position + event.normal * 0.05f;
  set->AddFootstep(at, mlVector3D(0.0f, 0.0f, -1.0f), event.normal, 0.5f, 0xFFFFFFFFu);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmSurfaceImpactManager: %s mark at %.2f %.2f %.2f normal %.2f %.2f %.2f\n", set->GetTextureName(), at.x,
      at.y, at.z, event.normal.x, event.normal.y, event.normal.z));
}

void gmSurfaceImpactManager::Sound(gmSoundID id, const mlVector3D& position) {
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  // Without a sound player the reaction is silent, but its effects and marks still appear.
  if (player == nullptr) return;
  player->PlayVoice(id, position, true, static_cast<gmSoundList::soundPriority>(gmSurfaceImpactManagerImpl::c_soundPriority),
                    false, false);
}

// Serves grass as well as dirt for the default and contact kinds, so bullets on grass leave dirt
// marks.
void gmSurfaceImpactManager::DirtDefault(const ImpactEvent& event, int) {
  Spawn(0, event);
  Mark(c_dirtSlot, event);
  Sound(gmSoundID_Impact_Earth, event.position);
}

// The variant sets how much is shown: 0 gives the kick-up effect and a mark, 1 adds the plain dirt
// reaction, and other values leave only the sound.
void gmSurfaceImpactManager::DirtExplosion(const ImpactEvent& event, int variant) {
  if (variant == 1) Spawn(0, event);
  if (variant == 0 || variant == 1) {
    Spawn(1, event);
    Mark(c_dirtSlot, event);
  }
  Sound(gmSoundID_Impact_Earth, event.position);
}

// Grass and road use this for mortars too.
void gmSurfaceImpactManager::DirtMortar(const ImpactEvent& event, int) {
  Spawn(5, event);
  Sound(gmSoundID_Impact_Earth, event.position);
}

void gmSurfaceImpactManager::DirtPlayerLand(const ImpactEvent& event, int) {
  Spawn(3, event);
}

// Uses the grass kick-up effect and, unlike dirt, leaves no mark and ignores the variant.
void gmSurfaceImpactManager::GrassExplosion(const ImpactEvent& event, int) {
  Spawn(7, event);
  Sound(gmSoundID_Impact_Earth, event.position);
}

void gmSurfaceImpactManager::GrassPlayerLand(const ImpactEvent& event, int) {
  Spawn(9, event);
}

// Slot 44 is built only in episode 6; elsewhere its pool has no nodes.
void gmSurfaceImpactManager::LavaPlayerLand(const ImpactEvent& event, int) {
  Spawn(44, event);
}

// Explosions and contacts on metal come here as well as default hits.
void gmSurfaceImpactManager::MetalDefault(const ImpactEvent& event, int) {
  Spawn(11, event);
  Mark(c_metalSlot, event);
  Sound(gmSoundID_Robot_Impact_Weapon, event.position);
}

void gmSurfaceImpactManager::MetalPlayerLand(const ImpactEvent& event, int) {
  Spawn(12, event);
}

// Road has an effect but neither mark nor sound of its own, in contrast to dirt, metal and rock.
void gmSurfaceImpactManager::RoadDefault(const ImpactEvent& event, int) {
  Spawn(14, event);
}

void gmSurfaceImpactManager::RoadPlayerLand(const ImpactEvent& event, int) {
  Spawn(15, event);
}

// Handles default, explosion and contact impacts on rock, with effect, mark and sound together.
void gmSurfaceImpactManager::RockDefault(const ImpactEvent& event, int) {
  Spawn(16, event);
  Mark(c_rockSlot, event);
  Sound(gmSoundID_Impact_Rock, event.position);
}

void gmSurfaceImpactManager::RockMortar(const ImpactEvent& event, int) {
  Spawn(20, event);
  Sound(gmSoundID_Impact_Earth, event.position);
}

void gmSurfaceImpactManager::RockPlayerLand(const ImpactEvent& event, int) {
  Spawn(17, event);
}

void gmSurfaceImpactManager::SandDefault(const ImpactEvent& event, int) {
  Spawn(21, event);
  Sound(gmSoundID_Impact_Earth, event.position);
}

void gmSurfaceImpactManager::SandPlayerLand(const ImpactEvent& event, int) {
  Spawn(22, event);
}

void gmSurfaceImpactManager::SnowDefault(const ImpactEvent& event, int) {
  Spawn(26, event);
}

// Two effects at once, the kick-up and the mortar burst, each from its own pool.
void gmSurfaceImpactManager::SnowMortar(const ImpactEvent& event, int) {
  Spawn(27, event);
  Spawn(30, event);
  Sound(gmSoundID_Impact_Earth, event.position);
}

void gmSurfaceImpactManager::SnowPlayerLand(const ImpactEvent& event, int) {
  Spawn(28, event);
}

// The splash and the ripples are separate slots, so that water without ripples can share the
// splash and leave out slot 32.
void gmSurfaceImpactManager::WaterDefault(const ImpactEvent& event, int) {
  Spawn(31, event);
  Spawn(32, event);
}

void gmSurfaceImpactManager::WaterNoRipplesDefault(const ImpactEvent& event, int) {
  Spawn(31, event);
}

void gmSurfaceImpactManager::WaterMortar(const ImpactEvent& event, int) {
  Spawn(39, event);
}

// The same as on rippling water: the mortar effect has no separate ripple slot to leave out.
void gmSurfaceImpactManager::WaterNoRipplesMortar(const ImpactEvent& event, int) {
  Spawn(39, event);
}

// Variants below 2 give the normal splash with its ripples; from 2 up the deep-water effect
// replaces both. That slot has a single node. Ground stomps on water are routed here too.
void gmSurfaceImpactManager::WaterPlayerLand(const ImpactEvent& event, int variant) {
  if (variant < 2) {
    Spawn(33, event);
    Spawn(34, event);
  } else {
    Spawn(35, event);
  }
}

void gmSurfaceImpactManager::WaterNoRipplesPlayerLand(const ImpactEvent& event, int variant) {
  // The same choice by variant as on rippling water, without the ripple slot 34.
  Spawn(variant < 2 ? 33 : 35, event);
}

void gmSurfaceImpactManager::WoodDefault(const ImpactEvent& event, int) {
  Spawn(40, event);
  Sound(gmSoundID_Impact_Wood, event.position);
}

// One effect serves the solid surfaces; the table sends stomps on water to the landing handlers
// and gives lava none.
void gmSurfaceImpactManager::GroundStomp(const ImpactEvent& event, int) {
  Spawn(41, event);
}

// Slot 42 belongs to the episode 3 alternative set, and this handler covers water as well as solid
// ground.
void gmSurfaceImpactManager::MightyStomp(const ImpactEvent& event, int) {
  Spawn(42, event);
}

void gmSurfaceImpactManager::SnapSlap(const ImpactEvent& event, int) {
  Spawn(43, event);
}

// This handler and the other Hullox ones, for weapons and steps, use slots built only for the
// alternative episode 3. In other episodes those pools have no nodes.
void gmSurfaceImpactManager::MetalHulloxWeapon(const ImpactEvent& event, int) {
  Spawn(13, event);
}

void gmSurfaceImpactManager::RockHulloxWeapon(const ImpactEvent& event, int) {
  Spawn(18, event);
}

void gmSurfaceImpactManager::SandHulloxWeapon(const ImpactEvent& event, int) {
  Spawn(24, event);
}

void gmSurfaceImpactManager::WaterHulloxWeapon(const ImpactEvent& event, int) {
  Spawn(37, event);
}

void gmSurfaceImpactManager::RockHulloxStep(const ImpactEvent& event, int) {
  Spawn(19, event);
}

void gmSurfaceImpactManager::SandHulloxStep(const ImpactEvent& event, int) {
  Spawn(25, event);
}

// Water with and without ripples shares this handler, as it does for the Hullox weapon.
void gmSurfaceImpactManager::WaterHulloxStep(const ImpactEvent& event, int) {
  Spawn(38, event);
}

// The table uses this one effect for all the surfaces from dirt to wood, lava included; its slot
// is built in episode 6 only.
void gmSurfaceImpactManager::GravmaulMelee(const ImpactEvent& event, int) {
  Spawn(45, event);
}

// Gives an opaque grey that darkens in two straight stretches as the time runs out: from 255 to
// 100 over the first 30 percent of the life, then from 100 to 0. At f = 0.85 the level is 255 -
// 0.5 * 155 = 177.5, cut to 177, so the colour is 0xFFB1B1B1; at f = 0.35 it is 50. Both formulas
// give 100 at 0.7, so there is no jump. `remaining` must lie between 0 and c_scorchTime, or the
// level leaves the byte's range.
std::uint32_t gmSurfaceImpactManager::ScorchColour(float remaining) {
  const float f = remaining / c_scorchTime;
  const float level = f <= 0.7f ? 100.0f + ((f - 0.7f) / -0.7f) * -100.0f : 255.0f + ((f - 1.0f) / -0.3f) * -155.0f;
  const std::uint32_t g = static_cast<std::uint32_t>(level) & 0xFFu;
  return 0xFF000000u | g << 16 | g << 8 | g;
}

// Ages the pools of the slots that were built, then the scorches. A scorch counts as in use while
// its sprite is enabled, so disabling the sprite is also what frees it for SpawnScorch.
void gmSurfaceImpactManager::Update(float timeStep) {
  for (int slot = 0; slot < c_slotCount; ++slot)
    if (m_effects[slot] != nullptr) m_pools[slot].Update(timeStep);
  for (gmSurfaceImpactScorch* scorch : m_scorches) {
    gmProjectedSprite* sprite = scorch->GetSprite();
    if (!sprite->IsEnabled()) continue;
    const float remaining = scorch->GetRemainingTime() - timeStep;
    scorch->SetRemainingTime(remaining);
    // Tested before the colour is worked out, so ScorchColour is never given zero or a negative
    // time from here.
    if (remaining <= 0.0f) {
      sprite->SetEnabled(false);
    } else {
      sprite->SetColour(ScorchColour(remaining));
    }
  }
}

// Takes the first free scorch or, when all are in use, the one nearest its end, so a new mark
// always replaces the darkest. With 4, 1.5 and 7 seconds left the second is taken; of equal times
// the earlier in the array wins.
void gmSurfaceImpactManager::SpawnScorch(const mlVector3D& position) {
  gmSurfaceImpactScorch* taken = nullptr;
  gmSurfaceImpactScorch* closest = nullptr;
  float least = 255.0f;
  for (gmSurfaceImpactScorch* scorch : m_scorches) {
    if (!scorch->GetSprite()->IsEnabled()) {
      taken = scorch;
      break;
    }
    if (scorch->GetRemainingTime() < least) {
      least = scorch->GetRemainingTime();
      closest = scorch;
    }
  }
  if (taken == nullptr) taken = closest;
  // Every mark busy with more than 255 s left cannot happen: a mark starts at ten.
  if (taken == nullptr) return;
  // All the state is set anew, since the scorch may be one still fading: full time, white, and the
  // new place.
  taken->SetRemainingTime(c_scorchTime);
  gmProjectedSprite* sprite = taken->GetSprite();
  sprite->SetEnabled(true);
  sprite->SetSize(gmSurfaceImpactScorch::c_size);
  sprite->SetColour(0xFFFFFFFFu);
  // The ground plane is x and y, with z as the height, so the position is split between two calls.
  sprite->SetGroundPosition(position.x, position.y);
  sprite->SetGroundHeight(position.z);
}
