/*
 * Steps a shot through its states, one per update once it is ending. If the flight runs out in
 * update 10, update 11 calls EndShot, 12 moves to done and 13 returns false. Reset leaves it idle,
 * where Update returns false, so a kind must set State_Flying first.
 */
#include "game/weapons/launcher/GM_LauncherProjectile_Arc.h"

void gmLauncherProjectile_Arc::Reset() {
  gmLauncherProjectile::Reset();
  m_state = State_Idle;
}

bool gmLauncherProjectile_Arc::Update(float dt) {
  switch (m_state) {
    case State_Flying:
      if (!gmLauncherProjectile::Update(dt)) {
        DisableCollision();
        m_state = State_Ending;
      }
      if (GetDistanceTravelled() > c_fizzleDistance) m_state = State_Ending;
      return true;
    case State_Ending:
      EndShot();
      m_state = State_Ended;
      return true;
    case State_Ended:
      m_state = State_Done;
      return true;
    default:
      DisableCollision();
      return false;
  }
}

void gmLauncherProjectile_Arc::SceneCollisionHandler(const plCollisionEvent& event) {
  // A strike only marks the ending; EndShot waits for the next Update.
  m_state = State_Ending;
  StandardHit(event);
}

void gmLauncherProjectile_Arc::ObjectCollisionHandler(const plCollisionEvent& event) {
  m_state = State_Ending;
  StandardHit(event);
}

void gmLauncherProjectile_Arc::ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) {
  m_state = State_Ending;
  StandardHit(event);
}
