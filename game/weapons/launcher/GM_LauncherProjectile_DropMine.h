// The drop mine in flight: thrown on an arc, it bounces off what it meets keeping 0.35 of its speed, until it
// is too slow, has bounced its limit or has travelled 125 units; then it lands and its manager lays the mine.
// Lava stops it outright; water only splashes.
#pragma once
#include "game/weapons/launcher/GM_LauncherProjectile.h"

class gmLauncherProjectile_DropMine : public gmLauncherProjectile {
 public:
  enum State { State_Idle = 0, State_Flying = 1, State_Landed = 2, State_Done = 4 };
  // The speed a bounce keeps.
  static constexpr float c_bounceKeep = 0.35f;
  // A bounce lifts the mine this far off the surface.
  static constexpr float c_bounceLift = 0.35f;
  // Past this a contact lands the mine, whatever it is.
  static constexpr float c_landDistance = 125.0f;
  // Past this the flight is over.
  static constexpr float c_lostDistance = 1000.0f;
  // A bounce slower (or shorter a frame) than this is the last.
  static constexpr float c_settleSpeed = 1.0f;
  // Surface-type bits: lava stops it; water splashes.
  static constexpr unsigned int c_stopSurface = 0x400;
  static constexpr unsigned int c_splashSurface = 0x40000 | 0x80000;

  using gmLauncherProjectile::gmLauncherProjectile;

  // The effects ended, idle.
  void Reset() override;
  bool Update(float dt) override;
  // "LimpitMine_Launch" for the limpet mine's type, "DropMine_Drop" for the drop mine's, where the motion is.
  void InitEffects(int weaponType) override;
  // Flying, no bounce, not stopped, the arc launched (with the inherited velocity when set).
  void Init() override;
  void SetVelocity(bool inherit, const mlVector3D& velocity) override;
  // Every contact, world, object or sub-entity, bounces or lands the mine.
  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override { SceneCollisionHandler(event); }
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { SceneCollisionHandler(event); }

  void SetRebound(float rebound, int limit);

  int GetState() const { return m_state; }
  int GetBounceCount() const { return m_bounceCount; }
  int GetBounceLimit() const { return m_bounceLimit; }
  float GetRebound() const { return m_rebound; }
  bool IsStopped() const { return m_stopped; }

 private:
  // Landed: collision off, the hit to the manager's ApplyImpact, a surface impact.
  void Land(const plCollisionEvent& event);
  void Splash(const plCollisionEvent& event);
  void Bounce(const plCollisionEvent& event);

  int m_state = State_Idle;
  bool m_inherit = false;
  mlVector3D m_inherited = mlVector3DZero;
  float m_rebound = 0.0f;
  int m_bounceCount = 0;
  int m_bounceLimit = 0;
  bool m_stopped = false;
};
