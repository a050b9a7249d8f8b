// The guerrilla's grenade throw: one throw per start on the throwing animation, the grenade leaving from the
// right and the left hand by turns.
#pragma once
#include "game/ai/commands/GM_AttackSimpleGun.h"

class anAnimationActorNodeData;
class gmActorWeaponBallistic;

class gmGrenadeThrow : public gmAttackSimpleGun {
 public:
  // Seconds into the throwing animation at which the grenade leaves the hand.
  static constexpr float c_releaseTime = 0.5f;

  gmGrenadeThrow(gmActorSimple* actor, gmActorWeaponBallistic* leftHand, gmActorWeaponBallistic* rightHand,
                 anAnimationActorNodeData* leftNode, anAnimationActorNodeData* rightNode, int throwAnim);

  // False while active; otherwise the next hand throws.
  bool Start() override;
  // The hand of the last start (null before the first).
  gmActorWeaponBallistic* GetThrowingHand() const { return m_lastHand; }
  int GetThrowCount() const { return m_throws; }
  // 0: the left hand, 1: the right.
  gmActorWeaponBallistic* GetHand(int i) const { return i == 0 || i == 1 ? m_hands[i] : nullptr; }
  anAnimationActorNodeData* GetHandNode(int i) const { return i == 0 || i == 1 ? m_nodes[i] : nullptr; }

 private:
  gmActorWeaponBallistic* m_hands[2];
  anAnimationActorNodeData* m_nodes[2];
  gmActorWeaponBallistic* m_lastHand = nullptr;
  int m_next = 1;
  int m_throws = 0;
};
