#include "game/ai/commands/GM_GrenadeThrow.h"

#include "game/ai/commands/GM_ActorWeaponBallistic.h"

gmGrenadeThrow::gmGrenadeThrow(gmActorSimple* actor, gmActorWeaponBallistic* leftHand,
                               gmActorWeaponBallistic* rightHand, anAnimationActorNodeData* leftNode,
                               anAnimationActorNodeData* rightNode, int throwAnim)
    : gmAttackSimpleGun(actor), m_hands{leftHand, rightHand}, m_nodes{leftNode, rightNode} {
  gmAttackSimpleGunSetup& s = *GetSetup();
  s.fireAnim = throwAnim;
  s.shotCount = 1;
  s.releaseTime = c_releaseTime;
  s.weaponCount = 1;
  s.weapons[0] = rightHand;
  s.ownerValue = 0;
}

bool gmGrenadeThrow::Start() {
  if (IsActive()) return false;
  gmActorWeaponBallistic* hand = m_hands[m_next];
  if (hand == nullptr) hand = m_hands[1 - m_next];
  GetSetup()->weapons[0] = hand;
  if (!gmAttackSimpleGun::Start()) return false;
  m_lastHand = hand;
  ++m_throws;
  m_next = 1 - m_next;
  return true;
}
