// What the cannon families' tests (plasma cannon, plasma area cannon) share: the beam services with the
// family's three effects, a weapon attribute whose beam logic flies at 80 units a second up to the family's
// range, a manager of the family's type started with two weapons, and its first weapon held by an owner at a
// muzzle straight above the origin. Header-only.
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "game/weapons/managers/GM_WeaponImpactBase.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "tests/game/weapons/TS_BeamFamily.h"
#include "tests/game/weapons/TS_DamageVictims.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tsBeamFamily {

template <class Manager, class Weapon>
class Cannon : public ::testing::Test {
 public:
  // A step that adds up exactly: four make half a second.
  static constexpr float kDt = 0.125f;

  struct Family {
    std::vector<std::string> effects;  // muzzle, bullet, impact
    gmWeaponTypes::WeaponType type;
    float range;         // the beam logic's longest travel
    float muzzleHeight;  // above the origin, where the owner stands
    std::uint64_t ownerType;
  };

 protected:
  explicit Cannon(const Family& family)
      : m_services(family.effects), m_type(family.type), m_owner{family.ownerType, mlVector3D(0.0f, 0.0f, 0.0f)} {
    m_logic = new gmWeaponLogicAttribute_Beam;
    m_logic->speed = 80.0f;
    m_logic->maxTravelDistance = family.range;
    m_attribute.logicAttribute = m_logic;
    m_muzzle.SetTranslation(mlVector3D(0.0f, 0.0f, family.muzzleHeight));
  }

  // A new manager with two weapons and `beams` beams; its first weapon at the muzzle in the owner's hands.
  Weapon* StartCannon(int beams) {
    m_manager = std::make_unique<Manager>(m_type);
    m_manager->Startup(&m_attribute, 2, beams);
    auto* weapon = static_cast<Weapon*>(m_manager->ReserveWeapon());
    weapon->SetMuzzleByTransform(&m_muzzle);
    weapon->SetWeaponOwner(&m_owner);
    return weapon;
  }
  // The impacts (flashes) now active.
  int Flashes() const {
    int n = 0;
    for (gmWeaponImpactBase* i = m_manager->GetImpactPool()->GetFirstActiveImpact(); i != nullptr;
         i = m_manager->GetImpactPool()->GetNextImpact(i))
      ++n;
    return n;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_manager->Update(kDt);
  }

  Services m_services;
  gmScheduledObjectArchive m_archive;
  gmSurfaceImpactManager m_surfaces;
  gmWeaponTypes::WeaponType m_type;
  gmWeaponAttribute m_attribute;
  gmWeaponLogicAttribute_Beam* m_logic = nullptr;
  tsDamage::Victim m_owner;
  std::unique_ptr<Manager> m_manager;
  mlTransform m_muzzle;
};

}  // namespace tsBeamFamily
