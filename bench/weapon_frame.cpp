// The weapon system's frame with full pools: the assault blaster's 36 bullets, the rocket launcher's 8 rockets,
// the light grunts' 24 bolts and 8 explosions all in flight at once (each pool refilled as soon as a shot ends),
// their managers updated, their effects stepped by the effect system (the sample disc's effect files) and
// resolved for drawing on a device that draws nothing, and their collision entities run through the collision tick. Prints the median and worst time per frame beside the
// console's frame of 33.4 ms.
#include "bench/BN_FrameTimes.h"
#include "files/PK_Directory.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/GM_EffectSceneNode.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_TwistRocket.h"
#include "game/weapons/energyblast/GM_EnergyBlastManager.h"
#include "game/weapons/explosions/GM_ExplosionManager.h"
#include "game/weapons/machinegun/GM_MachineGunManager.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "game/weapons/rocketlauncher/GM_RocketLauncherManager.h"
#include "game/weapons/rocketlauncher/GM_RocketLauncherWeapon.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "platform/host/HOST_Options.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kFrames = 2000;
constexpr float kFrameTime = 1.0f / 30.0f;
constexpr double kConsoleFrameMs = 33.4;
constexpr int kBullets = 36;
constexpr int kRockets = 8;
constexpr int kBolts = 24;
constexpr int kExplosions = 8;

using WT = gmWeaponTypes;

// A straight shot's tuning: `speed` a second out to `range`.
gmWeaponAttribute* StraightShot(float speed, float range, int material) {
  auto* logic = new gmWeaponLogicAttribute_StraightProjectile;
  logic->startingSpeed = speed;
  logic->acceleration = 0.0f;
  logic->maxSpeed = speed;
  logic->maxTravelDistance = range;
  auto* attribute = new gmWeaponAttribute;
  attribute->logicAttribute = logic;
  attribute->weaponMaterialType = material;
  return attribute;
}

// A gun of the manager at `muzzle`, turned about z by `heading` so the shots fan out.
struct Gun {
  gmWeaponBase2* weapon;
  mlTransform muzzle;
};

void Aim(Gun& gun, float x, float y, float heading) {
  gun.muzzle.SetTranslation(mlVector3D(x, y, 1.0f));
  gun.muzzle.SetRotation(mlQuaternion(std::cos(0.5f * heading), 0.0f, 0.0f, std::sin(0.5f * heading)));
  gun.weapon->SetMuzzleByTransform(&gun.muzzle);
}

// The manager's projectiles in flight (those its pool holds that are not free).
int Active(const gmWeaponManagerBase2& manager) {
  const gmWeaponProjectile2Pool* pool = manager.GetProjectilePool();
  int count = 0;
  if (pool == nullptr) return 0;
  for (const gmWeaponProjectileBase2* p = pool->GetFirstActiveProjectile(); p != nullptr; p = pool->GetNextProjectile(p))
    ++count;
  return count;
}

}  // namespace

int main() {
  platform::host::SetDataRoot(ROBOTS_DISC_FILES);
  pkDirectory::Instance().Reset();
  gxRenderDeviceBase device;
  gmDataDrivenEffectSystem effects;
  effects.StartupPhase1();
  gmCollisionManager::Startup();
  {
    gmWeaponSystem2 system;
    std::unique_ptr<gmWeaponAttribute> bulletTuning(StraightShot(60.0f, 100.0f, 2));
    std::unique_ptr<gmWeaponAttribute> boltTuning(StraightShot(40.0f, 100.0f, 0));
    auto rocketTuning = std::make_unique<gmWeaponAttribute>();
    auto* twist = new gmWeaponLogicAttribute_TwistRocket;
    twist->startingSpeed = 20.0f;
    twist->maxTravelDistance = 100.0f;
    rocketTuning->logicAttribute = twist;
    rocketTuning->weaponMaterialType = 2;

    gmMachineGunManager blasters(WT::WeaponType_MachineGun1);
    blasters.Startup(bulletTuning.get(), 4, kBullets);
    gmEnergyBlastManager bolts(WT::WeaponType_LaserLG);
    bolts.Startup(boltTuning.get(), 4, kBolts);
    gmRocketLauncherManager launchers(gmRocketLauncherManager::Level_0);
    launchers.Startup(rocketTuning.get(), 2, kRockets);
    gmExplosionManager explosions(WT::WeaponType_ExplosionBlast);
    explosions.Startup(nullptr, 0, kExplosions);
    system.SetWeaponManager(WT::WeaponType_ExplosionBlast, &explosions);

    std::vector<Gun> guns;
    for (int i = 0; i < 4; ++i) {
      guns.push_back({blasters.ReserveWeapon(), {}});
      Aim(guns.back(), 0.0f, 0.0f, 0.3f * static_cast<float>(i));
    }
    std::vector<Gun> boltGuns;
    for (int i = 0; i < 4; ++i) {
      boltGuns.push_back({bolts.ReserveWeapon(), {}});
      Aim(boltGuns.back(), 0.0f, 5.0f, 3.1f - 0.3f * static_cast<float>(i));
    }
    std::vector<Gun> rocketGuns;
    for (int i = 0; i < 2; ++i) {
      rocketGuns.push_back({launchers.ReserveWeapon(), {}});
      static_cast<gmRocketLauncherWeapon*>(rocketGuns.back().weapon)->SetRocketsPerShot(4);
      Aim(rocketGuns.back(), 0.0f, -5.0f, 0.5f * static_cast<float>(i));
    }
    int placed = 0;
    // Every free bullet, bolt, rocket and explosion goes out again at once.
    const auto refill = [&] {
      for (int round = 0; round < kBullets && Active(blasters) < kBullets; ++round) guns[round % 4].weapon->Fire();
      for (int round = 0; round < kBolts && Active(bolts) < kBolts; ++round) boltGuns[round % 4].weapon->Fire();
      for (Gun& gun : rocketGuns)
        if (kRockets - Active(launchers) >= 4) gun.weapon->Fire();
      while (Active(explosions) < kExplosions) {
        const float x = static_cast<float>(placed++ % 16) * 3.0f;
        explosions.RegisterExplosion(nullptr, mlVector3D(x, 20.0f, 0.0f), 0.5f, 6.0f, 5.0f, 20.0f,
                                     WT::WeaponType_ExplosionBlast, true, 0, WT::HitType_Blast);
        if (Active(explosions) == 0) break;
      }
    };
    // The fewest of each in flight as a frame's updates begin.
    int fewest[4] = {kBullets, kRockets, kBolts, kExplosions};
    const auto frame = [&] {
      refill();
      const int now[4] = {Active(blasters), Active(launchers), Active(bolts), Active(explosions)};
      for (int i = 0; i < 4; ++i) fewest[i] = now[i] < fewest[i] ? now[i] : fewest[i];
      blasters.Update(kFrameTime);
      bolts.Update(kFrameTime);
      launchers.Update(kFrameTime);
      explosions.Update(kFrameTime);
      effects.Update(kFrameTime);
      gmCollisionManager::Update(kFrameTime);
      // The effects' parameters resolved and their quads built as for drawing (the device draws nothing).
      if (gmEffectSceneNode* node = effects.GetDefaultEffectSceneNode()) node->Render();
    };
    const std::vector<double> times = bnSortedFrameTimes(frame, 60, kFrames);
    std::printf("weapon frame: at least %d bullets, %d rockets, %d bolts and %d explosions in flight in every frame "
                "(pools %d, %d, %d, %d); %d effects loaded\n",
                fewest[0], fewest[1], fewest[2], fewest[3], kBullets, kRockets, kBolts, kExplosions,
                gmDataDrivenEffectArchive::GetInstance() != nullptr
                    ? gmDataDrivenEffectArchive::GetInstance()->GetEntryCount()
                    : 0);
    std::printf("frame: median %.4f ms, worst %.4f ms; the console's frame: %.1f ms (median %.3f%% of it)\n",
                times[times.size() / 2], times.back(), kConsoleFrameMs,
                100.0 * times[times.size() / 2] / kConsoleFrameMs);

    for (Gun& gun : guns) blasters.ReclaimWeapon(gun.weapon);
    for (Gun& gun : boltGuns) bolts.ReclaimWeapon(gun.weapon);
    for (Gun& gun : rocketGuns) launchers.ReclaimWeapon(gun.weapon);
    system.SetWeaponManager(WT::WeaponType_ExplosionBlast, nullptr);
    blasters.Shutdown();
    bolts.Shutdown();
    launchers.Shutdown();
    explosions.Shutdown();
  }
  gmCollisionManager::Shutdown();
  effects.Shutdown();
  return 0;
}
