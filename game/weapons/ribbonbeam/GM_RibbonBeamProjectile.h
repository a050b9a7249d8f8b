// A ribbon beam: its motion's chain of segments, each drawn as two or three ribbon strands wound round the
// segment's curve (the third of a three-strand beam runs along the curve itself), the strands turning with a
// phase that grows every update. Every locked creature takes the beam's damage each update (a shield
// soldier's raised shield takes it instead while it lasts), and wherever a segment touches something a flash
// starts. The looping sound plays while the beam runs, its pitch wavering with the strands.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

#include <string>

class gmCreatureBase;
class gmDataDrivenEffectComponentInstance;
class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmWeaponLogic2_RibbonBeam;
class gmWeaponManagerBase2;
class gxxParticleContext_Ribbon;

// The index-th (from 0) component instance of the instance whose component's type name is `name`, compared
// without regard to case; null when there are fewer.
gmDataDrivenEffectComponentInstance* GetNamedComponentInstance(gmDataDrivenEffectInstance* instance,
                                                               const std::string& name, int index);

class gmRibbonBeamProjectile : public gmWeaponProjectileBase2 {
 public:
  // Laid out as the slots of the ribbon beam's list; the alpha graph is the effect's own.
  struct StrandBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlVector3D> back = mlVector3D(-1.0f, 0.0f, 0.0f);
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<mlVector4D> alphaSquareGraph = mlVector4D(0.0f, 0.0f, 0.0f, 0.0f);
  };
  struct Strand {
    StrandBlock block;
    gmDataDrivenEffectInstance* instance = nullptr;
    // The instance's ribbon (not owned); null when its effect has none, and the strand is then not shaped.
    gxxParticleContext_Ribbon* context = nullptr;
  };

  static constexpr float c_phaseStep = 0.45f;
  static constexpr float c_phasePeriod = 251.327412f;
  static constexpr float c_twistPerLength = 1.0f / 8.0f;
  static constexpr int c_controlPoints = 10;
  // The strand that runs along the curve (three-strand beams).
  static constexpr int c_centreStrand = 2;
  // The width of a shown and a hidden strand point.
  static inline const mlVector4D c_shown{1.0f, 0.0f, 0.0f, 1.0f};
  static inline const mlVector4D c_hidden{1.0f, 0.0f, 0.0f, 0.0f};
  // The shield soldier, whose raised shield the beam wears down instead of him.
  static constexpr std::uint64_t c_shieldSoldierType = 0x800;
  static constexpr int c_reflectionShieldMaterial = 0x200000;
  // The material of a laid mine's weapon detector.
  static constexpr int c_mineDetectorMaterial = 0x8000;
  // Without a continuous damage record the shield loses this much a second.
  static constexpr float c_defaultDamagePerSecond = 40.0f;

  // rows x strands strands; strand 2 shows the centre effect, the others the strand effect.
  gmRibbonBeamProjectile(const gmDataDrivenEffectHandle* strandEffect, const gmDataDrivenEffectHandle* centreEffect,
                         int rows, int strands);
  ~gmRibbonBeamProjectile() override;

  // The motion's update, then the phase and each active segment's damage and flashes; the motion's result.
  bool Update(float dt) override;
  // The strands follow the segments: shown and wound round active ones, hidden and ended on the others.
  void UpdateEffects() override;
  // The looping sound of the level: "SuperHeavyRibbonBeam" for 10, "HeavyRibbonBeam" otherwise.
  void InitEffects(int level) override;
  // Every running strand hidden and ended; the sound stopped.
  void EndEffects() override;
  // The strands hidden and the phase cleared; the motion and collision are left until the next Setup, but
  // a beam given back takes no contacts.
  void Reset() override;
  void WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  void ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  // The motion's source at the muzzle.
  void SetSource(const mlVector3D& position, const mlQuaternion& orientation);

  gmWeaponLogic2_RibbonBeam* GetRibbonLogic() const;
  const Strand& GetStrand(int row, int strand) const { return m_grid[strand + row * m_rows]; }
  Strand& GetStrand(int row, int strand) { return m_grid[strand + row * m_rows]; }
  int GetRowCount() const { return m_rows; }
  int GetStrandCount() const { return m_strands; }
  float GetPhase() const { return m_phase; }
  void SetPhase(float phase) { m_phase = phase; }
  unsigned int GetVoice() const { return m_voice; }

 private:
  static gxxParticleContext_Ribbon* FetchContext(gmDataDrivenEffectInstance* instance);
  void HideStrand(Strand& strand);
  void StopVoice();
  void DamageLocked(int segment, float dt);
  void ShapeRow(int row);
  // A debug line whenever a segment comes to hold another creature, or none.
  void ReportHolds(const gmWeaponManagerBase2* manager);

  Strand* m_grid;
  unsigned int m_voice = 0;
  float m_phase = 0.0f;
  float m_period = c_phasePeriod;
  int m_rows;
  int m_strands;
  const gmCreatureBase* m_reported[4] = {nullptr, nullptr, nullptr, nullptr};
};

static_assert(gmBlockMatches<gmRibbonBeamProjectile::StrandBlock>(s_RibbonBeamEffectParametersDescription));
