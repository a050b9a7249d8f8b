// The spider tank's plasma cannon and the boss plasma cannon in pictures: their managers start over the disc's
// own effect files and textures (converted from data/effects as the disc builder does, their state blocks
// compiled as the game compiles them, so that no picture hangs on what an earlier test left in the device), the
// weapon is charged and fired across the view of a camera at the origin, and the effect system's own node draws
// what the weapon started through the console device into the host GS: the muzzle's glow while charging, the
// beam's zap across the picture and the flash where it ends on a creature. No creature carries these cannons
// yet, so no game run reaches them.
#include "foundation/maths/ML_Transform.h"
#include "game/effects/GM_EffectSceneNode.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Direct.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "game/weapons/plasmacannon/GM_PlasmaCannonManager.h"
#include "game/weapons/plasmacannon/GM_PlasmaCannonWeapon.h"
#include "game/weapons/plasmacannonarea/GM_PlasmaCannonAreaManager.h"
#include "game/weapons/plasmacannonarea/GM_PlasmaCannonAreaWeapon.h"
#include "tests/game/effects/TS_SpriteScenes.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelSphere.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/game/weapons/TS_DamageVictims.h"
#include "tests/game/weapons/TS_ShotPicture.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plasmaCannonPictureTest {

using WT = gmWeaponTypes;

constexpr float kDt = 1.0f / 30.0f;
// The muzzle 6 ahead of the camera, 2 to its left and 1.5 below, aiming to its right: the beam crosses the view
// and the flat glows are seen from above.
const mlVector3D kMuzzle(6.0f, 2.0f, -1.5f);
// A creature 3 along the beam, its body a sphere of 0.5 round (6, -1, -1.5): the beam ends on its near side.
const mlVector3D kCreature(6.0f, -1.0f, -1.5f);

struct Family {
  const char* name;
  WT::WeaponType type;
  std::vector<std::string> effects;  // muzzle, beam, impact
  // Colours at the chosen points: the muzzle while charging, the beam halfway, past its end on the creature.
  std::uint32_t muzzle, beam, beyond;
};

class CannonPicture : public tsSprites::Picture {
 protected:
  void SetUp() override {
    tsSprites::Picture::SetUp();
    StartServices();
    m_logic = new gmWeaponLogicAttribute_Beam;
    m_logic->speed = 80.0f;
    m_logic->maxTravelDistance = 50.0f;
    m_attribute.logicAttribute = m_logic;
    m_damage = new gmWeaponDamageAttribute_Direct;
    m_damage->damageValue = 1.0f;
    m_attribute.damageAttribute = m_damage;
    // The gun's X axis along -y.
    m_gun.SetTranslation(kMuzzle);
    m_gun.SetRotation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), -1.5707964f));
  }

  // The families' services over the disc's own effect files.
  void StartServices() {
    const std::vector<std::string> effects = {"PlasmaSTMuzzle",         "PlasmaSTBullet",         "PlasmaSTImpact",
                                              "PlasmaAreaSKRCANMuzzle", "PlasmaAreaSKRCANBullet", "PlasmaAreaSKRCANImpact"};
    m_effects = std::make_unique<tsEffects::System>();
    gmCollisionManager::Startup();
    m_disc = std::make_unique<tsTempDataRoot>();
    tsShotPicture::WriteDiscEffects(*m_disc, effects);
    m_textures = std::make_unique<gmTextureArchive>();
    m_creature = std::make_unique<tsDamage::Victim>(0x400, kCreature);
    plCollisionMaterial* body = plCollisionManager::CreateMaterial(qorString("CannonPictureBody"));
    body->SetTypeAttributes(0x8);
    m_place.SetTranslation(kCreature);
    m_sphere = std::make_unique<plCollisionModelSphere>(mlVector3DZero, 0.5f);
    m_path = std::make_unique<plCollisionModelPath>(m_sphere.get());
    m_entity = plCollisionManager::CreateCollisionEntity(&m_place, m_path.get(), body);
    m_entity->userData = m_creature.get();
  }

  template <class Manager, class Weapon>
  Weapon* StartCannon(const Family& family) {
    auto manager = std::make_unique<Manager>(family.type);
    manager->Startup(&m_attribute, 1, 1);
    auto* weapon = static_cast<Weapon*>(manager->ReserveWeapon());
    weapon->SetMuzzleByTransform(&m_gun);
    weapon->SetWeaponOwner(&m_owner);
    m_manager = std::move(manager);
    tsShotPicture::CompileEffectStateBlocks();
    return weapon;
  }

  // A game frame: the weapons and their effects, the effect system's node stepped, then drawn.
  void Step() {
    m_manager->Update(kDt);
    m_manager->UpdateEffects();
    gmEffectSceneNode* node = gmDataDrivenEffectSystem::GetInstance()->GetDefaultEffectSceneNode();
    node->UpdateEffects(kDt);
    Frame([node] { node->Render(); });
  }

  // Charged for a frame, fired, and two frames on: the chosen points of the pictures, before the charge (the
  // grey background), while charging and with the beam out.
  template <class Weapon>
  void ChargeFireAndStrike(const Family& family, Weapon* weapon) {
    const mlVector3D onBeam = kMuzzle + (kCreature - kMuzzle) * 0.5f;  // halfway to the creature
    const mlVector3D beyond = kCreature + mlVector3D(0.0f, 0.3f, 0.0f);  // past the beam's end on the creature
    Step();
    EXPECT_EQ(AtWorld(kMuzzle), tsSprites::kGrey) << "nothing before the charge";
    EXPECT_EQ(AtWorld(onBeam), tsSprites::kGrey);
    EXPECT_EQ(AtWorld(beyond), tsSprites::kGrey);

    ASSERT_TRUE(weapon->Fire());
    Step();
    Save((std::string(family.name) + " charging").c_str());
    EXPECT_EQ(AtWorld(kMuzzle), family.muzzle) << "the muzzle's glow";
    EXPECT_EQ(AtWorld(onBeam), tsSprites::kGrey) << "no beam yet";

    ASSERT_TRUE(weapon->UnFire(0.0f));
    Step();
    Step();
    Save((std::string(family.name) + " beam").c_str());
    EXPECT_EQ(AtWorld(onBeam), family.beam) << "the beam across the view";
    EXPECT_EQ(AtWorld(beyond), family.beyond) << "past the beam's end on the creature";
    EXPECT_EQ(AtWorld(mlVector3D(6.0f, 0.5f, 0.0f)), tsSprites::kGrey) << "well above the beam";
  }

  void TearDown() override {
    m_manager.reset();
    if (m_entity != nullptr) plCollisionManager::DestroyCollisionEntity(m_entity);
    gmCollisionManager::Shutdown();
    m_creature.reset();
    m_effects.reset();
    m_textures.reset();
    m_disc.reset();
    tsSprites::Picture::TearDown();
  }

  gmScheduledObjectArchive m_archive;
  gmSurfaceImpactManager m_surfaces;
  gmWeaponAttribute m_attribute;
  gmWeaponLogicAttribute_Beam* m_logic = nullptr;
  gmWeaponDamageAttribute_Direct* m_damage = nullptr;
  tsDamage::Victim m_owner{0x2000, mlVector3D(0.0f, 0.0f, 0.0f)};
  mlTransform m_gun;
  std::unique_ptr<tsEffects::System> m_effects;
  std::unique_ptr<tsTempDataRoot> m_disc;
  std::unique_ptr<gmTextureArchive> m_textures;
  mlTransform m_place;
  std::unique_ptr<plCollisionModelSphere> m_sphere;
  std::unique_ptr<plCollisionModelPath> m_path;
  plCollisionEntity* m_entity = nullptr;
  std::unique_ptr<tsDamage::Victim> m_creature;
  std::unique_ptr<gmWeaponManagerBase2> m_manager;
};


// The spider tank's cannon: its glows green, and its beam ends on the creature in a green flash.
TEST_F(CannonPicture, TheTanksCannonGlowsChargingItsBeamCrossesTheViewAndFlashesOnTheCreature) {
  const Family family{"PlasmaCannon1",
                      WT::WeaponType_PlasmaCannon1,
                      {"PlasmaSTMuzzle", "PlasmaSTBullet", "PlasmaSTImpact"},
                      0x5EFB3F,
                      0x9FFF7C,
                      0x5EFC3F};
  ChargeFireAndStrike(family, StartCannon<gmPlasmaCannonManager, gmPlasmaCannonWeapon>(family));
}

// The boss's cannon: its glows violet, and its beam ends on the creature under a deeper violet flash.
TEST_F(CannonPicture, TheBossCannonGlowsChargingItsBeamCrossesTheViewAndFlashesOnTheCreature) {
  const Family family{"SkyrendCannon",
                      WT::WeaponType_SkyrendCannon,
                      {"PlasmaAreaSKRCANMuzzle", "PlasmaAreaSKRCANBullet", "PlasmaAreaSKRCANImpact"},
                      0xFB3FAE,
                      0xFF7DE5,
                      0xB13F82};
  ChargeFireAndStrike(family, StartCannon<gmPlasmaCannonAreaManager, gmPlasmaCannonAreaWeapon>(family));
}

}  // namespace plasmaCannonPictureTest
