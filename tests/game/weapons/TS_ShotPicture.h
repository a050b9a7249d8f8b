// A weapon family's shots in pictures: its manager started over the disc's own effect files (converted from
// data/effects as the disc builder does) with a straight-shot motion, its gun 6 ahead of a camera at the
// origin, 2 to its left and 1.5 below, aiming to its right, so that a shot crosses the view; each frame the
// weapons and their effects are updated and the effect system's own node draws them through the console
// device into the host GS. Header-only.
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "game/effects/GM_EffectSceneNode.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/game/effects/TS_SpriteScenes.h"
#include "tests/game/weapons/TS_DamageVictims.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/effects/TL_EffectFiles.h"
#include "tools/texture/TL_EffectImages.h"
#include "tools/texture/TL_QtfWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tsShotPicture {

constexpr float kDt = 1.0f / 30.0f;
const mlVector3D kGun(6.0f, 2.0f, -1.5f);
// The shot's speed: slow enough to be seen on its way across the view, 0.4 a frame.
constexpr float kShotSpeed = 12.0f;

// The disc's own files of `effects` in `disc`, with the effects' textures beside them as the disc builder
// makes them (a quad without its texture would sample whatever the video memory holds).
inline void WriteDiscEffects(tsTempDataRoot& disc, const std::vector<std::string>& effects) {
  for (const tlNamedImage& image : tlEffectImages()) {
    const std::vector<std::uint8_t> qtf = tlWriteQtf(tlEncodeQtf(image.image, tlQtfOptions{}), false);
    disc.Write(image.name + ".qtf", std::string(qtf.begin(), qtf.end()));
  }
  for (const std::string& name : effects) {
    std::string binary, error;
    ASSERT_TRUE(tlEffectFiles::ConvertTextToBinary(ts::SampleDataFile("effects/" + name + ".fxt"), binary, error))
        << name << ": " << error;
    disc.Write("effects/" + name + ".fxb", binary);
  }
}

// As the game optimises its effect partition once the effects are loaded: each component's state block (its
// texture, blending and material) compiled. Without it a quad draws under whatever state the device was left in.
inline void CompileEffectStateBlocks() {
  unsigned int flags = gmDataDrivenEffectComponentSingleStateBlock::c_stateBlockCompilation;
  gmDataDrivenEffectSystem::GetInstance()->GetDefaultEffectSceneNode()->Optimise(flags);
}

class ShotPicture : public tsSprites::Picture {
 protected:
  void SetUp() override {
    tsSprites::Picture::SetUp();
    m_logic = new gmWeaponLogicAttribute_StraightProjectile;
    m_logic->startingSpeed = kShotSpeed;
    m_logic->maxSpeed = kShotSpeed;
    m_logic->maxTravelDistance = 50.0f;
    m_attribute.logicAttribute = m_logic;
    m_attribute.weaponMaterialType = 0;
    // The gun's X axis along -y.
    m_gun.SetTranslation(kGun);
    m_gun.SetRotation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), -1.5707964f));
  }

  // The effect system over the disc's own files of `effects`.
  void StartEffects(const std::vector<std::string>& effects) {
    m_effects = std::make_unique<tsEffects::System>();
    gmCollisionManager::Startup();
    m_disc = std::make_unique<tsTempDataRoot>();
    WriteDiscEffects(*m_disc, effects);
    m_textures = std::make_unique<gmTextureArchive>();
  }

  // The family's manager for `type`, started with the attribute (the damage record is the caller's), and its
  // weapon on the gun.
  template <class Manager, class Weapon>
  Weapon* StartWeapon(gmWeaponTypes::WeaponType type) {
    auto manager = std::make_unique<Manager>(type);
    manager->Startup(&m_attribute, 1, 2);
    auto* weapon = static_cast<Weapon*>(manager->ReserveWeapon());
    weapon->SetMuzzleByTransform(&m_gun);
    weapon->SetWeaponOwner(&m_owner);
    m_manager = std::move(manager);
    CompileEffectStateBlocks();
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

  void TearDown() override {
    m_manager.reset();
    gmCollisionManager::Shutdown();
    m_effects.reset();
    m_textures.reset();
    m_disc.reset();
    tsSprites::Picture::TearDown();
  }

  gmScheduledObjectArchive m_archive;
  gmSurfaceImpactManager m_surfaces;
  gmWeaponAttribute m_attribute;
  gmWeaponLogicAttribute_StraightProjectile* m_logic = nullptr;
  tsDamage::Victim m_owner{0x2000, mlVector3D(0.0f, 0.0f, 0.0f)};
  mlTransform m_gun;
  std::unique_ptr<tsEffects::System> m_effects;
  std::unique_ptr<tsTempDataRoot> m_disc;
  std::unique_ptr<gmTextureArchive> m_textures;
  std::unique_ptr<gmWeaponManagerBase2> m_manager;
};

}  // namespace tsShotPicture
