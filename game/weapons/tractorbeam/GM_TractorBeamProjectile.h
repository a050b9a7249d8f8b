// The tractor beam's one beam: a beam ray from the muzzle that its weapon updates each frame. What the beam
// ends on takes damage every frame and gets an impact; the beam hums with two looping sounds at its source.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmWeaponLogic2_BeamRay;

class gmTractorBeamProjectile : public gmWeaponProjectileBase2 {
 public:
  // Laid out as the slots of the beam list.
  struct BeamBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlVector3D> back = mlVector3D(-1.0f, 0.0f, 0.0f);
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<mlVector3D> emitPosition = mlVector3DZero;
  };

  // The material bits of creatures and hit locations, which take the beam's damage, and of world objects,
  // which take it as incidental damage.
  static constexpr unsigned int c_creatureBits = 0x8 | 0x60;
  static constexpr unsigned int c_worldObjectBits = 0x8001000;
  static constexpr int c_loopPriority = 5;

  // The effect may be null (no beam visual).
  explicit gmTractorBeamProjectile(const gmDataDrivenEffectHandle* beam);
  ~gmTractorBeamProjectile() override;

  // The beam grows and is cut; what it ends on is damaged and marked. Always false: the weapon, not the
  // manager, ends the beam.
  bool Update(float dt) override;
  void UpdateEffects() override;
  // The two hums at the source, whatever the level.
  void InitEffects(int level) override;
  void EndEffects() override;
  // Only the direct handler (to tell the creatures of the impacts); the beam finds its contacts by line tests.
  bool CreateCollisionData(const qorString& materialName) override;
  void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;

  // Whether the projectile still drives a beam motion: a beam switched off (its projectile back in the pool)
  // drives none, though its motion keeps the ends it had.
  bool HasBeam() const;
  // The far end of the beam; zero without a beam motion.
  mlVector3D GetHeadPosition() const;
  // The muzzle end; zero without a beam motion.
  mlVector3D GetTailPosition() const;
  // Moves the beam's source and direction; nothing without a beam motion.
  void SetSource(const mlVector3D& source, const mlVector3D& direction);

  const BeamBlock& GetBeamBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetBeamInstance() const { return m_beam; }
  unsigned int GetVoice(int i) const { return m_voices[i]; }

 private:
  gmWeaponLogic2_BeamRay* Beam() const;
  void Impact(gmSurfaceImpactManager::ImpactEvent& event);
  void StopVoices();
  void NoteEnd(const void* hit, const char* what, const mlVector3D& at);

  BeamBlock m_block;
  gmDataDrivenEffectInstance* m_beam = nullptr;
  unsigned int m_voices[2] = {0, 0};
  // What the beam ended on last frame, for the debug output's note of each change.
  const void* m_lastHit = nullptr;
};

static_assert(gmBlockMatches<gmTractorBeamProjectile::BeamBlock>(s_LaserProjectileEffectParametersDescription));
