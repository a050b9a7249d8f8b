// A limpet mine: it lies where it landed (on the world, or on a moving object that it does not follow), or
// rides what it stuck to, a creature's body or one of its hit locations, counting down from the moment it
// stuck. It goes off at the end of the count-down, when a shot strikes it, when its carrier dies or leaves
// the active status, or (lying) when a creature walks into it; after its blast it throws a set of gibs from
// the dismemberment pool for 3 seconds.
#pragma once
#include "game/weapons/launcher/GM_LauncherImpactMine.h"

class gmDamageGibPoolInfo;
class gmHitLocationCollisionSubEntity;
class plCollisionEntity;

class gmLauncherImpactLimpetMine : public gmLauncherImpactMine {
 public:
  enum UpdateMode { UpdateMode_World = 0, UpdateMode_Entity = 1, UpdateMode_SubEntity = 2, UpdateMode_Moving = 3 };
  enum State { State_Armed = 0, State_CountingDown = 1, State_Exploding = 2, State_Gibs = 3, State_Done = 4 };
  static constexpr float c_gibTime = 3.0f;
  // The creature type of the shield soldier, whose dead body carries a mine until its shield is spent.
  static constexpr std::uint64_t c_shieldSoldierType = 0x800;
  // The status of a damage taker that takes part in the level.
  static constexpr std::uint32_t c_activeStatus = 4;

  using gmLauncherImpactMine::gmLauncherImpactMine;
  ~gmLauncherImpactLimpetMine() override;

  // Follows its carrier while armed or counting down, then steps its state.
  bool Update(float dt) override;
  // The base's, both detectors off, the effect ended, the carrier forgotten, a gib set still held returned.
  void Reset() override;
  void HitCreatureBase(const plCollisionEvent& event, gmCreatureBase* creature) override;
  void HitTakeDamageBase(const plCollisionEvent& event, gmTakeDamageBase* taker) override;
  void HitByWeapon(const plCollisionEvent& event) override;

  // The owner; the trigger sphere at "TriggerRadius".
  void SetData(gmCreatureBase* owner);
  // Entering state 1 loads the count-down.
  void SetState(int state);
  // Riding (1, 2) switches the trigger sphere off.
  void SetUpdateMode(int mode);
  void SetTakeDamageBase(gmTakeDamageBase* taker) { m_taker = taker; }
  // The carrier flag: set for an enemy body, cleared for a material of no type bits, otherwise set only for
  // a shield soldier attached to the entity.
  void SetCollisionEntity(plCollisionEntity* entity);
  void SetCollisionSubEntity(gmHitLocationCollisionSubEntity* sub) { m_subEntity = sub; }
  void SetRelativePosition(const mlVector3D& position) { m_relative = position; }

  int GetUpdateMode() const { return m_updateMode; }
  bool IsCreatureCarrier() const { return m_creatureCarrier; }
  gmTakeDamageBase* GetTakeDamageBase() const { return m_taker; }
  plCollisionEntity* GetCollisionEntity() const { return m_entity; }
  gmHitLocationCollisionSubEntity* GetCollisionSubEntity() const { return m_subEntity; }
  const mlVector3D& GetRelativePosition() const { return m_relative; }
  gmDamageGibPoolInfo* GetGibSet() const { return m_gibs; }
  float GetGibTimer() const { return m_gibTimer; }

 protected:
  // Both detectors on the mine; "Orientation" turns +Z onto the normal.
  void PlaceDetectors(const mlVector3D& position, const mlVector3D& normal) override;

 private:
  void UpdateEntity(float dt);
  void UpdateSubEntity(float dt);
  // "Position", "Orientation" and both detectors at the point.
  void Follow(const mlVector3D& at, const mlQuaternion& orientation);
  void ReleaseGibs();
  void GoOff();

  int m_updateMode = UpdateMode_World;
  float m_gibTimer = 0.0f;
  gmDamageGibPoolInfo* m_gibs = nullptr;
  mlVector3D m_relative = mlVector3DZero;
  bool m_creatureCarrier = false;
  gmTakeDamageBase* m_taker = nullptr;
  plCollisionEntity* m_entity = nullptr;
  gmHitLocationCollisionSubEntity* m_subEntity = nullptr;
};
