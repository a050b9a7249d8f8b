// An electric arc's beam: a beam ray from the muzzle that grows to the gun's range, damages what it ends on
// every frame (a soldier's riot shield loses health instead, an object takes incidental damage), flashes there,
// and throws up to its sub-arc count of smaller arcs from points along it to further enemies standing near
// the struck one, each of which takes the secondary share of the damage. Its weapon updates it.
#pragma once
#include "game/weapons/managers/GM_WeaponBeamProjectile.h"

#include <cstdint>

class gmCreatureBase;
class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmElectricArcCollisionHandler;
class gmWeaponLogic2_BeamRay;

class gmElectricArcProjectile : public gmWeaponBeamProjectile {
 public:
  static constexpr int c_maxSubArcs = 4;
  // Where along the beam each sub-arc leaves it, as a fraction of the way from source to end.
  static constexpr float c_emitFractions[c_maxSubArcs] = {0.5f, 0.25f, 0.3f, 0.4f};
  // The search for sub-targets: at most this many entities of these material types, in a sphere swept from
  // the beam's middle to this far past its end, its radius this share of the beam's half length, growing.
  static constexpr int c_sweepEntities = 8;
  static constexpr unsigned int c_sweepMask = 0x08001068;
  static constexpr float c_sweepBeyond = 10.0f;
  static constexpr float c_sweepRadiusShare = 0.05f;
  // The bits a sub-target's material must carry (enemy body and hit locations).
  static constexpr unsigned int c_subTargetMaterials = 0x8 | 0x20 | 0x40;
  // What the beam treats as a mine's weapon detector.
  static constexpr unsigned int c_mineDetector = 0x8000;
  // The soldier with the riot shield, and the shield's loss a second without a damage record.
  static constexpr std::uint64_t c_riotShieldSoldier = 0x800;
  static constexpr float c_defaultShieldDamagePerSecond = 40.0f;
  // Who hears the beam, how far, and the player's creature type.
  static constexpr std::uint64_t c_listeners = 0x79D0FFC00ull;
  static constexpr float c_passingRange = 25.0f;
  static constexpr std::uint64_t c_player = 0x2;

  // The beam's and the sub-arcs' effects (none without them); `subArcCount` 2 or 4.
  gmElectricArcProjectile(const gmDataDrivenEffectHandle* beam, const gmDataDrivenEffectHandle* subArc,
                          int subArcCount);
  ~gmElectricArcProjectile() override;

  // One frame of the beam: it grows and is cut, damages and flashes what it ends on, finds and damages its
  // sub-targets. Always false: the beam ends only when its weapon stops it.
  bool Update(float dt) override;
  void UpdateEffects() override;
  // The looping arc sound, for levels 0 and 1.
  void InitEffects(int level) override;
  // The beam, its sub-arcs and the sound end.
  void EndEffects() override;
  // Only the handler: the beam tests its ray itself.
  bool CreateCollisionData(const qorString& materialName) override;
  // The beam switched on; the sub-arcs leave it at their fractions.
  void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;

  // Lists up to four creatures near the one struck (none when nothing is struck).
  void SubArcDetection(float dt);

  gmElectricArcCollisionHandler* GetArcHandler() const;
  int GetSubArcCount() const { return m_subArcCount; }
  int GetSubTargetCount() const { return m_subTargetCount; }
  gmCreatureBase* GetSubTarget(int i) const { return m_subTargets[i]; }
  const mlVector3D& GetSubTargetPosition(int i) const { return m_subTargetPositions[i]; }
  float GetEmitFraction(int i) const { return m_emitFractions[i]; }
  unsigned int GetArcVoice() const { return m_arcVoice; }
  const BeamBlock& GetSubArcBlock(int i) const { return m_subArcBlocks[i]; }
  gmDataDrivenEffectInstance* GetSubArcInstance(int i) const { return m_subArcEffects[i]; }

 private:
  // What the beam ended on this frame: damage by the material struck, then the impact there.
  void StrikeVictim(gmWeaponLogic2_BeamRay& beam, float dt);
  void ReportTargets(const gmWeaponLogic2_BeamRay& beam);

  BeamBlock m_subArcBlocks[c_maxSubArcs];
  gmDataDrivenEffectInstance* m_subArcEffects[c_maxSubArcs] = {};
  unsigned int m_arcVoice = 0;
  int m_subArcCount;
  float m_emitFractions[c_maxSubArcs] = {};
  int m_subTargetCount = 0;
  gmCreatureBase* m_subTargets[c_maxSubArcs] = {};
  mlVector3D m_subTargetPositions[c_maxSubArcs];
  // What the debug output last told (the struck object and the sub-targets), so that it tells only changes.
  const void* m_reportedVictim = nullptr;
  gmCreatureBase* m_reportedSubTargets[c_maxSubArcs] = {};
  int m_reportedSubTargetCount = 0;
};
