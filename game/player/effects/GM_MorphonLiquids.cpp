/*
 * Each update probes for its liquid from above the robot, turns the answer into a signed height h
 * (negative when the robot is under the surface) and checks it against the inWater or inLava flag
 * to tell entering, staying and leaving apart. Damage, splash, wake and engine loudness follow
 * from that. UpdateWater must run before UpdateLava, since it resets data.heightAboveLiquid on
 * each call and lava overwrites it only where found. The world is reached through virtual methods,
 * which do without an absent scene, ocean, creature, effect or sound.
 */
#include "game/player/effects/GM_MorphonLiquids.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/flow/collision/GM_CollisionSceneHeightResult.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/effects/GM_MorphonEffectInstances.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "graphics/effects/GX_WaterEffect.h"
#include "sound/game/GM_MorphonEngineSound.h"
#include "vehicle/RE_Car.h"
#include "vehicle/RE_CarPhysicsManager.h"

#include <algorithm>
#include <string>

float gmMorphonLiquids::EngineLoudness(float heightAboveLiquid) {
  // The height is negative under the surface, so -2 gives 1 - 0.4 = 0.6; from -4.5 down the floor
  // of 0.1 holds, and above the surface the clamp cuts the result to 1.
  return std::clamp(1.0f - 0.2f * -heightAboveLiquid, 0.1f, 1.0f);
}

float gmMorphonLiquids::WaterDamageRate(const gmMorphonData& data, float depth) {
  const gmMetaGameHeliantStaticData& c = gmMorphonStateHost::Of(data).Character(data);
  if (!(depth > c.m_waterDamageHeight)) return 0.0f;
  const float span = c.m_waterIntenseDamageHeight - c.m_waterDamageHeight;
  // Equal heights (no span to grow over) give the intense rate at once.
  if (depth > c.m_waterIntenseDamageHeight || span <= 0.0f) return c.m_waterIntenseDamageValue;
  // Grows linearly between the two heights: with heights 1 and 3 and values 10 and 30, depth 2
  // gives t = 0.5 and a rate of 20.
  const float t = (depth - c.m_waterDamageHeight) / span;
  return c.m_waterDamageValue + t * (c.m_waterIntenseDamageValue - c.m_waterDamageValue);
}

void gmMorphonLiquids::UpdateWater(gmMorphonData& data, const mlVector3D& position, float heightAboveGround,
                                   float dt) {
  Probe probe;
  // The start is raised so that a surface above the robot is still met on the way down. The bits
  // need their own test because the ignore mask also lets 0x40 and 0x80 through, so the first
  // surface hit may not be water.
  bool found = ProbeDown(c_waterProbeIgnore, position + mlVector3D(0.0f, 0.0f, c_waterProbeRise), probe) &&
               (probe.bits & (c_surfaceWater | c_surfaceWaterNoRipples)) != 0;
  // Taking the rise off again leaves the robot's height over the surface: a probe height of 298
  // gives -2, two units under.
  float h = found ? probe.height - c_waterProbeRise : 1000.0f;
  bool noRipples = found && (probe.bits & c_surfaceWaterNoRipples) != 0;
  mlVector3D normal = found ? probe.normal : mlVector3D(0.0f, 0.0f, 1.0f);
  float ocean = 0.0f;
  if (OceanLevel(ocean)) {
    // The smaller height belongs to the higher surface, so the ocean wins where it covers the
    // probed water.
    h = std::min(h, position.z - ocean);
    found = true;
  }
  data.heightAboveLiquid = c_noLiquid;
  if (!found) {
    if (data.inWater) {
      EndWake();
      SetEngineLoudness(1.0f);
      data.inWater = false;
    }
    return;
  }
  const mlVector3D surface = position - mlVector3D(0.0f, 0.0f, h);
  data.heightAboveLiquid = h;
  // The liquid's depth from surface to ground, not the robot's own: 0.5 above the ground with h =
  // -1 gives 1.5. It decides the entry splash.
  const float depth = heightAboveGround - h;
  if (h >= 0.0f) {
    if (data.inWater) {
      EndWake();
      SetEngineLoudness(1.0f);
      data.inWater = false;
    }
  } else {
    const float rate = WaterDamageRate(data, -h);
    if (rate > 0.0f) {
      RequestWaterDamageEffect();
      DepthDamage(data, rate * dt, c_damageWater);
    }
    // The flag is still last frame's here, so the first frame under the surface takes the entry
    // branch alone. Later frames choose by sensorHeight between full submersion, which ends the
    // wake, and wading, which moves it.
    if (!data.inWater) {
      EnterWaterAt(data, surface, normal, depth, noRipples);
      data.inWater = true;
    } else if (h <= -data.sensorHeight) {
      EndWake();
      SetEngineLoudness(EngineLoudness(h));
    } else {
      PenetrateWaterAt(data, surface, normal, noRipples);
    }
  }
  // Runs after the flag is settled, so the entry frame is damped and the exit frame is not. No dt
  // enters: 60 calls leave about 55 % of the velocity.
  if (data.inWater) data.SetLocalVelocity(data.localVelocity * c_dampingPerFrame);
}

void gmMorphonLiquids::UpdateLava(gmMorphonData& data, const mlVector3D& position, float dt) {
  Probe probe;
  const bool found = ProbeDown(c_lavaProbeIgnore, position + mlVector3D(0.0f, 0.0f, c_lavaProbeRise), probe) &&
                     (probe.bits & c_surfaceLava) != 0;
  // Without lava the height above the water found before stays for the riding states.
  if (!found) {
    // Without this test, a robot that is only in water would have the loudness UpdateWater just
    // set put back to 1 each frame.
    if (data.inLava) {
      SetEngineLoudness(1.0f);
      data.inLava = false;
      LeaveLava();
    }
    return;
  }
  const float h = probe.height - c_lavaProbeRise;
  const mlVector3D surface = position - mlVector3D(0.0f, 0.0f, h);
  data.heightAboveLiquid = h;
  if (h >= 0.0f) {
    if (data.inLava) {
      SetEngineLoudness(1.0f);
      data.inLava = false;
      LeaveLava();
    }
  } else {
    // Past the damage height the rate is flat, unlike water's ramp: a value of 40 and a dt of 0.05
    // cost 2, also summed in m_lavaBurn until the robot leaves.
    if (h < -gmMorphonStateHost::Of(data).Character(data).m_lavaDamageHeight) {
      const float amount = gmMorphonStateHost::Of(data).Character(data).m_lavaDamageValue * dt;
      m_lavaBurn += amount;
      DepthDamage(data, amount, c_damageLava);
    }
    if (!data.inLava) {
      if (data.speed >= c_splashSpeedThreshold) Splash(surface, c_surfaceLava, 0);
      data.inLava = true;
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("gmMorphonActor: into lava at %.1f %.1f\n", position.x, position.y));
    } else {
      SetEngineLoudness(EngineLoudness(h));
    }
  }
  if (data.inLava) data.SetLocalVelocity(data.localVelocity * c_dampingPerFrame);
}

void gmMorphonLiquids::LeaveLava() {
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmMorphonActor: out of lava, burnt %.1f\n", static_cast<double>(m_lavaBurn)));
  m_lavaBurn = 0.0f;
}

void gmMorphonLiquids::EnterWaterAt(gmMorphonData& data, const mlVector3D& surface, const mlVector3D& normal,
                                    float depth, bool noRipples) {
  // At speed 20 or more, a depth of 1.5 splashes with size 1 and a depth of 3 with size 2; at 0.2
  // or less there is no splash. The wake below does not depend on this speed.
  if (data.speed >= c_splashSpeedThreshold && depth > c_shallowWaterThreshold)
    Splash(surface, noRipples ? c_surfaceWaterNoRipples : c_surfaceWater, depth <= c_deepWaterThreshold ? 1 : 2);
  if (!noRipples) StartWake(surface, normal, data.localVelocityDirection, data.speed);
}

void gmMorphonLiquids::PenetrateWaterAt(gmMorphonData& data, const mlVector3D& surface, const mlVector3D& normal,
                                        bool noRipples) {
  if (!noRipples) {
    // A wake ended by full submersion is started again here when the robot rises.
    if (!WakePlaying()) StartWake(surface, normal, data.localVelocityDirection, data.speed);
    SetWake(surface, normal, data.localVelocityDirection, data.speed);
  }
  SetEngineLoudness(EngineLoudness(data.heightAboveLiquid));
}

void gmMorphonLiquids::DepthDamage(gmMorphonData& data, float amount, int type) {
  gmDamageDetails damage;
  damage.attacker = data.creature;
  damage.hitType = type;
  damage.weaponType = c_weaponTypeEnvironment;
  damage.amount = amount;
  damage.direction = mlVector3D(0.0f, 0.0f, 1.0f);
  Damage(data, damage);
}

bool gmMorphonLiquids::ProbeDown(unsigned int ignore, const mlVector3D& start, Probe& probe) const {
  const gmCollisionSceneManager* scene = gmCollisionSceneManager::GetInstance();
  if (scene == nullptr) return false;
  gmCollisionSceneHeightResult result;
  if (!scene->GetIgnoreMaskedHeightAtPoint(result, ignore, start, mlVector3D(0.0f, 0.0f, 1.0f), 0.0f)) return false;
  probe.height = result.height;
  probe.normal = result.normal;
  probe.bits = result.surfaceType;
  return true;
}

bool gmMorphonLiquids::OceanLevel(float& level) const {
  if (gxxWaterEffect::s_instance == nullptr) return false;
  level = gxxWaterEffect::s_instance->GetAverageLevelInWorldSpace();
  return true;
}

void gmMorphonLiquids::Damage(const gmMorphonData& data, const gmDamageDetails& damage) {
  if (data.creature != nullptr) data.creature->TakeDamage(damage);
}

void gmMorphonLiquids::Splash(const mlVector3D& position, unsigned int surface, int size) {
  gmSurfaceImpactManager::ImpactEvent event{position, mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(0.0f, 0.0f, -1.0f),
                                            1, nullptr, surface, 0};
  if (gmSurfaceImpactManager* impacts = gmSurfaceImpactManager::s_instance)
    impacts->SpawnImpact(event, static_cast<gmSurfaceImpactManager::gmImpactType>(c_impactSplash), size);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmMorphonActor: splash 0x%x size %d at %.1f %.1f\n",
                                                              surface, size, position.x, position.y));
}

void gmMorphonLiquids::StartWake(const mlVector3D& position, const mlVector3D& normal, const mlVector3D& direction,
                                 float strength) {
  m_wakePlaying = true;
  // The block is filled before StartEffect, or the effect would begin with the values of the last
  // wake.
  SetWake(position, normal, direction, strength);
  if (gmDataDrivenEffectInstance* wake = m_wakeEffects != nullptr ? m_wakeEffects->GetWake() : nullptr)
    wake->StartEffect();
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmMorphonActor: wake starts at %.1f %.1f\n", position.x, position.y));
}

void gmMorphonLiquids::SetWake(const mlVector3D& position, const mlVector3D& normal, const mlVector3D& direction,
                               float strength) {
  if (m_wakeEffects == nullptr) return;
  gmMorphonEffectInstances::RippleBlock& block = m_wakeEffects->GetWakeBlock();
  block.position = position;
  block.normal = normal;
  block.direction = direction;
  block.rippleStrength = strength;
}

void gmMorphonLiquids::EndWake() {
  // UpdateWater calls this on every later frame of full submersion; the flag lets only the first
  // call end the effect.
  if (m_wakePlaying) {
    if (gmDataDrivenEffectInstance* wake = m_wakeEffects != nullptr ? m_wakeEffects->GetWake() : nullptr)
      wake->EndEffect();
    qorPlatformOutputDebugString("gmMorphonActor: wake ends\n");
  }
  m_wakePlaying = false;
}

void gmMorphonLiquids::SetEngineLoudness(float loudness) {
  const reCarPhysicsManager* cars = reCarPhysicsManager::GetInstance();
  // With a capacity of 0 there is no car 0 to ask for.
  if (cars == nullptr || cars->GetCarCapacity() == 0) return;
  gmMorphonEngineSound* sound = cars->GetCar(0)->GetEngineSound();
  if (sound != nullptr && sound->GetImpl() != nullptr) sound->SetLoudness(loudness);
}
