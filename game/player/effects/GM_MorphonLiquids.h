// The robot in water and lava, once a frame near the end of the actor's update (water first): the liquid
// surface above or below it, the in-water and in-lava flags and the height above the liquid, depth damage, the
// entry splash and the wake that follows it, the car's engine muffled under the surface, and a 1 % loss of
// velocity each frame in the liquid. This base asks the collision scene, the ocean, the creature and the
// surface impacts and the engine sound of the car physics' car 0; the wake is the actor's "Player Ripple"
// instance, its block written with the surface, its normal, the robot's heading and its speed. Tests answer for
// the world themselves.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmDamageDetails;
class gmMorphonEffectInstances;
struct gmMorphonData;

class gmMorphonLiquids {
 public:
  // Set by water damage; the body look takes it (its creature effect 20).
  bool waterDamageRequest = false;
  static constexpr float c_splashSpeedThreshold = 20.0f;
  static constexpr float c_shallowWaterThreshold = 0.2f;
  static constexpr float c_deepWaterThreshold = 2.0f;
  static constexpr float c_noLiquid = 10000.0f;
  static constexpr float c_waterProbeRise = 300.0f;
  static constexpr float c_lavaProbeRise = 50.0f;
  static constexpr unsigned int c_waterProbeIgnore = 0xFFF3FF3Fu;
  static constexpr unsigned int c_lavaProbeIgnore = 0xFFFFFB3Fu;
  static constexpr unsigned int c_surfaceWater = 0x40000u;
  static constexpr unsigned int c_surfaceWaterNoRipples = 0x80000u;
  static constexpr unsigned int c_surfaceLava = 0x400u;
  static constexpr int c_damageWater = 0x8000;
  static constexpr int c_damageLava = 0x10000;
  static constexpr int c_weaponTypeEnvironment = 67;
  static constexpr int c_impactSplash = 4;
  static constexpr float c_dampingPerFrame = 0.99f;

  // A downward probe's answer: its height (start minus the surface), the surface's normal and bits.
  struct Probe {
    float height = 0.0f;
    mlVector3D normal = mlVector3D(0.0f, 0.0f, 1.0f);
    unsigned int bits = 0;
  };

  gmMorphonLiquids() = default;
  virtual ~gmMorphonLiquids() = default;
  gmMorphonLiquids(const gmMorphonLiquids&) = delete;
  gmMorphonLiquids& operator=(const gmMorphonLiquids&) = delete;

  // The actor's effect instances, whose wake this starts, moves and ends (none: the wake is only told in the
  // debug output).
  void SetWakeEffects(gmMorphonEffectInstances* effects) { m_wakeEffects = effects; }

  // The robot at `position`, its creature `heightAboveGround` over the ground.
  void UpdateWater(gmMorphonData& data, const mlVector3D& position, float heightAboveGround, float dt);
  void UpdateLava(gmMorphonData& data, const mlVector3D& position, float dt);

  // The loudness of the car's engine at a height above the liquid: 1 less 0.2 a unit of depth, 0.1 to 1.
  static float EngineLoudness(float heightAboveLiquid);
  // The water's damage per second at `depth` below the surface (0 above "WaterDamageHeight").
  static float WaterDamageRate(const gmMorphonData& data, float depth);

 protected:
  // The first surface from `start` down 500 units, the surface types of `ignore` left out; false when none.
  virtual bool ProbeDown(unsigned int ignore, const mlVector3D& start, Probe& probe) const;
  // The level's ocean: its average level; false when there is none.
  virtual bool OceanLevel(float& level) const;
  virtual void Damage(const gmMorphonData& data, const gmDamageDetails& damage);
  // The creature effect that water damage asks for.
  virtual void RequestWaterDamageEffect() { waterDamageRequest = true; }
  virtual void Splash(const mlVector3D& position, unsigned int surface, int size);
  // The wake ("Player Ripple"): whether it plays, its start with its four parameters, its end.
  virtual bool WakePlaying() const { return m_wakePlaying; }
  virtual void StartWake(const mlVector3D& position, const mlVector3D& normal, const mlVector3D& direction,
                         float strength);
  virtual void SetWake(const mlVector3D& position, const mlVector3D& normal, const mlVector3D& direction,
                       float strength);
  virtual void EndWake();
  virtual void SetEngineLoudness(float loudness);

 private:
  void EnterWaterAt(gmMorphonData& data, const mlVector3D& surface, const mlVector3D& normal, float depth,
                    bool noRipples);
  void PenetrateWaterAt(gmMorphonData& data, const mlVector3D& surface, const mlVector3D& normal, bool noRipples);
  void DepthDamage(gmMorphonData& data, float amount, int type);
  // The robot steps out of the lava: the debug output tells the damage it took there.
  void LeaveLava();

  bool m_wakePlaying = false;
  gmMorphonEffectInstances* m_wakeEffects = nullptr;
  // The lava's damage since the robot went in.
  float m_lavaBurn = 0.0f;
};
