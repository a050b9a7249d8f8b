// The boss energy cannon (type 56) in pictures: its manager over the disc's own effect files and textures, the
// gun aiming across the view of a camera at the origin. The press lights the muzzle's orange glow at the gun
// (a flat glow, seen from above as a streak); the release launches the shot, whose orange puff crosses the
// view frame by frame while the glow stays on the gun; the hit, as the area handler reports it, ends the shot
// and lights the impact's flash where it struck, which dies away within its 0.35 s. No creature carries this
// cannon yet, so no game run reaches it.
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Area.h"
#include "game/weapons/energyblastarea/GM_EnergyBlastAreaManager.h"
#include "game/weapons/energyblastarea/GM_EnergyBlastAreaProjectile.h"
#include "game/weapons/energyblastarea/GM_EnergyBlastAreaWeapon.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "tests/game/weapons/TS_ShotPicture.h"
#include "tests/game/weapons/TS_WeaponFamily.h"

#include <gtest/gtest.h>

#include <vector>

namespace energyBlastAreaPictureTest {

using tsShotPicture::kGun;
using tsSprites::kGrey;

// The glows' orange as drawn (the picture's bytes blue, green, red).
constexpr std::uint32_t kGlow = 0x1F5EFB;
constexpr std::uint32_t kPuff = 0x1F5EFC;

class EnergyBlastAreaPicture : public tsShotPicture::ShotPicture {
 protected:
  void SetUp() override {
    ShotPicture::SetUp();
    m_attribute.damageAttribute = new gmWeaponDamageAttribute_Area;
    StartEffects({"LaserAreaGVMCANMuzzle", "LaserAreaGVMCANBullet", "LaserAreaGVMCANImpact"});
  }
  std::vector<gmEnergyBlastAreaProjectile*> Shots() const {
    return tsWeaponFamily::Active<gmEnergyBlastAreaProjectile>(*m_manager);
  }
};

TEST_F(EnergyBlastAreaPicture, ThePressLightsTheGunTheShotCrossesTheViewAndItsHitFlashes) {
  auto* weapon =
      StartWeapon<gmEnergyBlastAreaManager, gmEnergyBlastAreaWeapon>(gmWeaponTypes::WeaponType_GravmaulCannon);
  // Where the shot is after ten frames (4 along its way) and halfway there.
  const mlVector3D far = kGun + mlVector3D(0.0f, -4.0f, 0.0f);
  const mlVector3D halfway = kGun + mlVector3D(0.0f, -2.0f, 0.0f);
  Step();
  for (const mlVector3D& p : {kGun, halfway, far}) EXPECT_EQ(AtWorld(p), kGrey) << "nothing before the press";

  ASSERT_TRUE(weapon->Fire());
  Step();
  Save("GravmaulCannon muzzle");
  EXPECT_EQ(AtWorld(kGun), kGlow) << "the muzzle's glow";
  EXPECT_EQ(AtWorld(far), kGrey) << "no shot before the release";
  EXPECT_TRUE(Shots().empty());

  ASSERT_EQ(weapon->UnFire(0.0f), 1);
  for (int i = 0; i < 10; ++i) Step();
  Save("GravmaulCannon shot");
  ASSERT_EQ(Shots().size(), 1u);
  const mlVector3D shot = Shots()[0]->GetLogic()->GetPosition();
  EXPECT_NEAR(shot.y, far.y, 1e-3f) << "0.4 a frame";
  EXPECT_EQ(AtWorld(shot), kPuff) << "the shot's puff on its way";
  EXPECT_EQ(AtWorld(halfway), kGrey) << "behind it";
  EXPECT_EQ(AtWorld(kGun), kGlow) << "the glow stays on the gun";

  // The hit, as the area handler reports it: the shot's puff gives way to the impact's flash there.
  gmSurfaceImpactManager::ImpactEvent event{};
  event.position = shot;
  event.normal = mlVector3D(1.0f, 0.0f, 0.0f);
  Shots()[0]->WorldImpactOccur(event);
  EXPECT_FALSE(Shots()[0]->GetBulletInstance()->IsStarted()) << "the shot's effect ends";
  Step();
  Save("GravmaulCannon impact");
  ASSERT_NE(m_manager->GetImpactPool()->GetFirstActiveImpact(), nullptr);
  EXPECT_EQ(AtWorld(shot), kPuff) << "the impact's flash";
  for (int i = 0; i < 12; ++i) Step();
  EXPECT_EQ(m_manager->GetImpactPool()->GetFirstActiveImpact(), nullptr) << "given back after 0.35 s";
  EXPECT_EQ(AtWorld(shot), kGrey) << "the flash has died away";
}

}  // namespace energyBlastAreaPictureTest
