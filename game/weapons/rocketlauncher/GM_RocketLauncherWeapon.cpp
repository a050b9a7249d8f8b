/*
 * Fires a salvo of rockets that share one position and direction and differ in their phase on the
 * spiral. Fire first reserves every rocket, then picks the salvo's row by the number of rockets
 * and launches each through InitialiseProjectileForFiringB. The first launch of a salvo also plays
 * the sound and shakes the camera, with m_launchSoundPlayed keeping the others quiet.
 */
#include "game/weapons/rocketlauncher/GM_RocketLauncherWeapon.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/logic/GM_WeaponLogic2_TwistRocket.h"
#include "game/weapons/rocketlauncher/GM_RocketLauncherProjectile.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <algorithm>

namespace gmRocketLauncherWeaponImpl {

// Fire reads only as many phases as it launches rockets; the places a shorter row leaves out are
// zero.
struct Salvo {
  float spinRate;
  float phases[gmRocketLauncherWeapon::c_maxRocketsPerShot];
  float radius;
};

// Each salvo's spin rate, the phase fraction of each rocket and the spiral radius, by rockets per shot (1 to
// 6). Five rockets spread by i x 2 pi / 5 as phase fractions, as the table has always had them.
constexpr Salvo c_salvos[gmRocketLauncherWeapon::c_maxRocketsPerShot] = {
    {0.0f, {0.0f}, 0.0f},
    {8.0f, {0.5f, 1.0f}, 0.21f},
    {8.0f, {0.333f, 0.666f, 1.0f}, 0.21f},
    {8.0f, {0.25f, 0.5f, 0.75f, 1.0f}, 0.21f},
    {8.0f, {0.0f, 1.2566371f, 2.5132742f, 3.7699115f, 5.0265484f}, 0.21f},
    {10.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 0.21f},
};
const mlVector3D c_launchShake(0.0f, 0.08f, 0.4f);
constexpr gmSoundList::soundPriority c_launchPriority = 5;

}  // namespace gmRocketLauncherWeaponImpl

void gmRocketLauncherWeapon::SetRocketsPerShot(int count) {
  // The clamp keeps Fire inside its rocket array and the salvo table: with a limit of 6, a request
  // for 8 gives 6 and -1 gives 0.
  m_rocketsPerShot = std::clamp(count, 0, c_maxRocketsPerShot);
}

bool gmRocketLauncherWeapon::Fire() {
  using namespace gmRocketLauncherWeaponImpl;
  const int count = m_rocketsPerShot;
  // A salvo of no rockets counts as fired, and returning here also keeps count - 1 from indexing
  // before the table.
  if (count <= 0) return true;
  gmWeaponManagerBase2* manager = GetWeaponManager();
  if (manager == nullptr) return false;
  if (!GetReportName().empty()) qorPlatformOutputDebugString(("gmWeaponBase2: " + GetReportName() + " Fire\n").c_str());
  gmWeaponProjectileBase2* rockets[c_maxRocketsPerShot] = {};
  for (int i = 0; i < count; ++i) {
    rockets[i] = manager->ReserveProjectile();
    if (rockets[i] != nullptr) continue;
    // The salvo is launched whole or not at all. If four are wanted and the third cannot be had,
    // rockets 0 and 1 are given back and Fire returns false, with no sound played.
    for (int j = 0; j < i; ++j) ReclaimProjectile(rockets[j]);
    return false;
  }
  m_launchSoundPlayed = false;
  const mlVector3D position = GetGunPosition();
  const mlQuaternion orientation = GetGunOrientation();
  const mlVector3D direction = orientation.TransformVectorX();
  // Row 0 is for one rocket, so three rockets use row 2: spin rate 8, phases 0.333, 0.666 and 1.0,
  // radius 0.21.
  const Salvo& salvo = c_salvos[count - 1];
  for (int i = 0; i < count; ++i)
    InitialiseProjectileForFiringB(rockets[i], position, orientation, direction, salvo.spinRate, salvo.phases[i],
                                   salvo.radius);
  if (count == 1) {
    // This comes after the loop, so the lone rocket has already been through Setup and SetTwist
    // when its motion is told that it flies alone.
    if (auto* logic = static_cast<gmRocketLauncherProjectile*>(rockets[0])->GetTwistLogic()) logic->SetSingleRocket();
  }
  return true;
}

void gmRocketLauncherWeapon::InitialiseProjectileForFiringB(gmWeaponProjectileBase2* projectile, mlVector3D position,
                                                            mlQuaternion orientation, mlVector3D direction,
                                                            float spinRate, float phaseFraction, float radius) {
  using namespace gmRocketLauncherWeaponImpl;
  auto* rocket = static_cast<gmRocketLauncherProjectile*>(projectile);
  if (rocket == nullptr) return;
  if (!m_launchSoundPlayed) {
    if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
      player->PlayVoice(gmSoundID_Rocket_Player, position, true, c_launchPriority, false, false);
    gmScriptRoutines::AddWorldShake(position, c_launchShakeRange, c_launchShakeRange, c_launchShake);
    m_launchSoundPlayed = true;
  }
  rocket->ClearFlag();
  // The weapon is set before the flight begins, because a rocket that hits finds the manager for
  // its explosion through it.
  rocket->SetWeapon(this);
  rocket->Setup(position, orientation);
  rocket->SetStartingDirection(direction);
  // The twist is given last, after Setup has run the motion's Init and the starting direction is
  // known.
  if (gmWeaponLogic2_TwistRocket* logic = rocket->GetTwistLogic()) logic->SetTwist(spinRate, phaseFraction, radius);
}
