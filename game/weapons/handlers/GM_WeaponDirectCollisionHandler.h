// The collision handler of bullets and bolts, which damage what they strike directly: one object per instant,
// never the firer; world objects and plain shields take incidental damage, creatures the projectile's damage
// with the hit location struck; a reflection shield bounces the shot on ("Ricochet"). The projectile goes back
// to its pool after the hit. The default handler of every projectile's collision data.
#pragma once
#include "game/actors/GM_DamageDetails.h"
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"

class gmCreatureBase;
class gmWeaponProjectileBase2;

class gmWeaponDirectCollisionHandler : public gmWeaponCollisionHandler {
 public:
  // How far past the contact a bounced shot is put (along its new direction).
  static constexpr float c_bounceDistance = 2.0f;
  // Only the player's creature type takes its slot-3 companion's say on a reflected shot.
  static constexpr std::uint64_t c_playerCreatureType = 0x2;
  static constexpr int c_reflectionAbilitySlot = 3;
  // The soldier that carries a riot shield.
  static constexpr std::uint64_t c_riotShieldSoldier = 0x800;

  // Disabled, last hit at -1.
  explicit gmWeaponDirectCollisionHandler(gmWeaponProjectileBase2* projectile) : m_projectile(projectile) {}

  void NormalisationHandler() override {}
  // The static or scene world: a surface impact of the manager's kind; a destructible object or an enemy body
  // of the scene takes the shot's damage; the projectile is reclaimed.
  void SceneCollisionHandler(const plCollisionEvent& event) override;
  // A game object: see the class comment.
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { ObjectCollisionHandler(event); }
  // Creature message 5 within the weapon's "BroadcastRangeImpact".
  void BroadcastImpactMessage(const mlVector3D& position) override;
  virtual void Setup() {}
  virtual void Cleanup() {}

  // The record a player's reflecting companion is told of: from the shot's owner (which may be none) to the
  // player, at the contact, of no damage, pointing from the owner to the player; without an owner the
  // direction stays (1, 0, 0).
  static gmDamageDetails ReflectionRecord(gmCreatureBase* owner, gmCreatureBase* player, const mlVector3D& contact);

  float GetLastHitTime() const { return m_lastHitTime; }
  gmWeaponProjectileBase2* GetProjectile() const { return m_projectile; }

 protected:
  // Turns the shot round off a reflection shield: r = v - 2(n.v)n, the logic placed 2 along r past the
  // contact facing r, the impact force r at the event's time, the entity teleported there.
  void Bounce(const plCollisionEvent& event);
  // The player's slot-3 companion is told of a shot its reflection turned (a record of no damage from the
  // shot's owner).
  void TellReflectingAbility(const plCollisionEvent& event, void* struck);
  // The projectile back to its weapon, its collision and this handler off.
  void Finish();

  gmWeaponProjectileBase2* m_projectile;
  float m_lastHitTime = -1.0f;
};
