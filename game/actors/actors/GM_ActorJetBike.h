// The actor of the jet bike. Least form: the grunt's body, its own shared data, its driver's seat (seat 0,
// 1.2 above its origin, turned with it), its two guns, whose shots it counts, and the box its hit location
// collides with (3 long, 1 wide, 1 high, its origin at the middle of the box's bottom).
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorGruntForm.h"

#include <memory>

class plCollisionEntity;
class plCollisionModelBox;
class plCollisionModelPath;

class gmActorJetBike : public gmActorGruntForm {
 public:
  gmActorJetBike();
  ~gmActorJetBike() override;

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

  // The hit location made by the base, given the bike's box when it has none of its own.
  void Startup() override;

  // The box every jet bike collides with; the same object for the whole program.
  static const plCollisionModelBox& GetShape();

  static constexpr float c_seatHeight = 1.2f;
  void GetSeatPosition(int seat, mlVector3D& position) const;
  void GetSeatOrientation(int seat, mlQuaternion& orientation) const;
  // Fires gun 0 or 1 (another is ignored).
  void FireWeapon(int weapon);
  int GetShotsFired(int weapon) const { return weapon == 0 || weapon == 1 ? m_shots[weapon] : 0; }
  // While the bike stands in the world without a rider from the player, its box is a collision entity of
  // the collision manager (material "EnemyJetBike", its user value the creature) that follows the bike: the
  // player's robot collides with it and finds it under its feet. Ridden by the player, the ride's own body
  // collides instead and the box is taken out.
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  void Update(float dt) override;
  void SetRiddenByPlayer(bool ridden);
  plCollisionEntity* GetBodyEntity() const { return m_entity; }

  // The body's hit-location collision (what the player's ride collides with); the least form lets its owner
  // give it one.
  void SetHitLocation(gmHitLocationCollisionHelper* collision) { SetHitLocationCollision(collision); }

 private:
  static gmActorTypeStaticData* s_staticData;
  int m_shots[2] = {0, 0};
  void CreateBodyEntity();
  void DestroyBodyEntity();
  std::unique_ptr<plCollisionModelPath> m_path;
  plCollisionEntity* m_entity = nullptr;
  mlTransform m_entityTransform;
  bool m_ridden = false;
};
