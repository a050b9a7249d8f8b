// What an impact looks and sounds like where it struck: reaction effects from pools of pre-made nodes, an
// impact mark on dirt, rock and metal, and a one-shot sound, chosen by the kind of impact and the surface
// struck; and a ring of 32 scorch marks that fade over ten seconds. One manager per level, made in the
// start-up phase "Startup Surface Impacts..." and updated after the data-driven effects.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/weapons/impacts/GM_SurfaceImpactPool.h"
#include "sound/game/GM_SoundID.h"

#include <cstdint>

class gmSurfaceImpactAttachment;
class gmSurfaceImpactScorch;

class gmSurfaceImpactManager {
 public:
  // The kind of a surface impact, which every weapon manager carries for its hits: the row of the reactions.
  enum gmImpactType : int {
    ImpactType_Default = 0,
    ImpactType_Explosion = 1,
    ImpactType_Contact = 2,
    ImpactType_Mortar = 3,
    ImpactType_PlayerLand = 4,
    ImpactType_Footstep = 5,
    ImpactType_GroundStomp = 6,
    ImpactType_HulloxStep = 7,
    ImpactType_MightyStomp = 8,
    ImpactType_SnapSlap = 9,
    ImpactType_HulloxWeapon = 10,
    ImpactType_GravmaulMelee = 11,
    ImpactType_Count = 12,
  };

  // One impact: where, the surface's normal, the direction of travel of what struck, the producer's hit code
  // (-1 for damage taken, area and beam hits, 1 for direct weapon hits), the object struck (null for the
  // static world) and the surface-type bits of the material struck.
  struct ImpactEvent {
    mlVector3D position;
    mlVector3D normal;
    mlVector3D direction;
    std::int32_t hitCode;
    const void* hitObject;
    std::uint32_t surfaceFlags;
    std::uint32_t reserved;
  };

  static constexpr int c_slotCount = 46;
  static constexpr int c_columnCount = 13;
  static constexpr int c_scorchCount = 32;
  // The surface bit that keeps impact marks off a material ("SurfaceType_InvisToDecal").
  static constexpr std::uint32_t c_invisToDecal = 0x20;
  static constexpr float c_scorchTime = 10.0f;
  // Where the marks are kept: the slots of the dirt, metal and rock reactions.
  static constexpr int c_dirtSlot = 0;
  static constexpr int c_metalSlot = 11;
  static constexpr int c_rockSlot = 16;

  // Builds the pools of the slots the current episode uses and finds the three mark sets; becomes s_instance.
  gmSurfaceImpactManager();
  ~gmSurfaceImpactManager();
  gmSurfaceImpactManager(const gmSurfaceImpactManager&) = delete;
  gmSurfaceImpactManager& operator=(const gmSurfaceImpactManager&) = delete;

  static gmSurfaceImpactManager* s_instance;

  // `variant` is 0 but for the robot entering water (2) and the artillery's own values. A kind outside
  // 0 to 11 raises nothing.
  void SpawnImpact(const ImpactEvent& event, gmImpactType kind, int variant);
  // Lights a scorch at the point: a dark mark that fades, taking a free mark or the one closest to expiry.
  void SpawnScorch(const mlVector3D& position);
  void Update(float timeStep);

  // The surface column of the flags: the lowest whose mask shares a bit with them, or -1.
  static int FindColumn(std::uint32_t surfaceFlags);
  // The reaction slots: effect name (null for the five empty slots), pooled nodes, and whether the nodes are
  // hosted by the effect system's second scene node.
  static const char* GetSlotEffectName(int slot);
  static int GetSlotNodeCount(int slot);
  static bool SlotUsesSecondEffectNode(int slot);
  // The grey level of a scorch with `remaining` of its ten seconds left.
  static std::uint32_t ScorchColour(float remaining);

  gmSurfaceImpactPool& GetPool(int slot) { return m_pools[slot]; }
  const gmDataDrivenEffectArchive::Effect* GetEffect(int slot) const { return m_effects[slot]; }
  gmSurfaceImpactAttachment* GetMarkSet(int slot) const { return m_markSets[slot]; }
  gmSurfaceImpactScorch& GetScorch(int index) const { return *m_scorches[index]; }

 private:
  using Handler = void (gmSurfaceImpactManager::*)(const ImpactEvent&, int);
  static const Handler lookupSurfaceImpactReaction[ImpactType_Count][c_columnCount];

  void BuildSlot(int slot);
  // The common steps: a reaction of the slot's pool, a mark of the slot's set, a sound by name.
  void Spawn(int slot, const ImpactEvent& event);
  void Mark(int slot, const ImpactEvent& event);
  static void Sound(gmSoundID id, const mlVector3D& position);

  void NoReaction(const ImpactEvent&, int) {}
  void DirtDefault(const ImpactEvent& event, int variant);
  void DirtExplosion(const ImpactEvent& event, int variant);
  void DirtMortar(const ImpactEvent& event, int variant);
  void DirtPlayerLand(const ImpactEvent& event, int variant);
  void GrassExplosion(const ImpactEvent& event, int variant);
  void GrassPlayerLand(const ImpactEvent& event, int variant);
  void LavaPlayerLand(const ImpactEvent& event, int variant);
  void MetalDefault(const ImpactEvent& event, int variant);
  void MetalPlayerLand(const ImpactEvent& event, int variant);
  void RoadDefault(const ImpactEvent& event, int variant);
  void RoadPlayerLand(const ImpactEvent& event, int variant);
  void RockDefault(const ImpactEvent& event, int variant);
  void RockMortar(const ImpactEvent& event, int variant);
  void RockPlayerLand(const ImpactEvent& event, int variant);
  void SandDefault(const ImpactEvent& event, int variant);
  void SandPlayerLand(const ImpactEvent& event, int variant);
  void SnowDefault(const ImpactEvent& event, int variant);
  void SnowMortar(const ImpactEvent& event, int variant);
  void SnowPlayerLand(const ImpactEvent& event, int variant);
  void WaterDefault(const ImpactEvent& event, int variant);
  void WaterNoRipplesDefault(const ImpactEvent& event, int variant);
  void WaterMortar(const ImpactEvent& event, int variant);
  void WaterNoRipplesMortar(const ImpactEvent& event, int variant);
  void WaterPlayerLand(const ImpactEvent& event, int variant);
  void WaterNoRipplesPlayerLand(const ImpactEvent& event, int variant);
  void WoodDefault(const ImpactEvent& event, int variant);
  void GroundStomp(const ImpactEvent& event, int variant);
  void MightyStomp(const ImpactEvent& event, int variant);
  void SnapSlap(const ImpactEvent& event, int variant);
  void MetalHulloxWeapon(const ImpactEvent& event, int variant);
  void RockHulloxWeapon(const ImpactEvent& event, int variant);
  void SandHulloxWeapon(const ImpactEvent& event, int variant);
  void WaterHulloxWeapon(const ImpactEvent& event, int variant);
  void RockHulloxStep(const ImpactEvent& event, int variant);
  void SandHulloxStep(const ImpactEvent& event, int variant);
  void WaterHulloxStep(const ImpactEvent& event, int variant);
  void GravmaulMelee(const ImpactEvent& event, int variant);

  gmSurfaceImpactPool m_pools[c_slotCount];
  const gmDataDrivenEffectArchive::Effect* m_effects[c_slotCount];
  gmSurfaceImpactAttachment* m_markSets[c_slotCount];
  gmSurfaceImpactScorch* m_scorches[c_scorchCount];
};
