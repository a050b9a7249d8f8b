// The manager of the EMP blast weapon type: it takes the blasts companions set off and lets them spread from
// where they were registered.
// Least form: it records each registration ("RegisterEMPBlast") with its position and owner.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/GM_WeaponManagerBase2.h"

#include <vector>

class gmCreatureBase;

class gmEMPManager : public gmWeaponManagerBase2 {
 public:
  struct Blast {
    mlVector3D position;
    gmCreatureBase* owner;
  };

  // Hits as EMP, keeping the EMP blast's type.
  gmEMPManager()
      : gmWeaponManagerBase2(gmWeaponTypes::HitType_EMP, gmWeaponTypes::WeaponType_EMPBlast,
                             gmSurfaceImpactManager::ImpactType_Default) {}

  void RegisterEMPBlast(const mlVector3D& position, gmCreatureBase* owner);
  const std::vector<Blast>& GetBlasts() const { return m_blasts; }

 private:
  std::vector<Blast> m_blasts;
};
