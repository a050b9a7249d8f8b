// The manager of the EMP blast weapon type: the pulse of the player's EMP companion starts a blast where the
// player stands, which grows for half a second and makes every enemy it reaches react once; nearby enemies
// are warned, and the blast's effect and sound play. One blast at a time.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmCreatureBase;
class gmDataDrivenEffectHandle;
class gmEMPHandler;

class gmEMPManager : public gmWeaponManagerBase2 {
 public:
  // The blast's effect; its sound ("EMPBlast") plays this many times at once to be heard.
  static constexpr const char* c_blastEffect = "EMPBlast";
  static constexpr int c_blastSoundCopies = 3;

  // Hits as EMP, keeping the EMP blast's type.
  gmEMPManager()
      : gmWeaponManagerBase2(gmWeaponTypes::HitType_EMP, gmWeaponTypes::WeaponType_EMPBlast,
                             gmSurfaceImpactManager::ImpactType_Default) {}
  ~gmEMPManager() override;

  // The blast effect, the blast (inactive) on the "EMPWeapon" material. Nothing without the type's EMP
  // damage attribute.
  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  void Shutdown() override;
  void Update(float dt) override;
  // The blast ended.
  void ResetWeapon() override;

  // A blast at `centre` fired by `creature`, unless one is running.
  void RegisterEMPBlast(const mlVector3D& centre, gmCreatureBase* creature);

  gmEMPHandler* GetHandler() const { return m_handler; }
  const gmDataDrivenEffectHandle* GetBlastEffect() const { return m_blastEffect; }

 private:
  const gmDataDrivenEffectHandle* m_blastEffect = nullptr;
  gmEMPHandler* m_handler = nullptr;
};
