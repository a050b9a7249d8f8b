#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"

#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"

gmAnimationControllerRagdoll::~gmAnimationControllerRagdoll() { SetPlaying(false); }

void gmAnimationControllerRagdoll::SetPlaying(bool playing) {
  m_paused = false;
  if (playing == m_playing) return;
  m_playing = playing;
  gmRagDollManager* manager = gmRagDollManager::GetInstance();
  if (playing) {
    m_ragdoll = manager != nullptr ? manager->TakeRagDoll(ragdollPool) : nullptr;
  } else {
    if (m_ragdoll != nullptr && manager != nullptr) manager->ReturnRagDoll(m_ragdoll);
    m_ragdoll = nullptr;
  }
}

void gmAnimationControllerRagdoll::TweenWeight(float target, float, int) { m_tweenTarget = target; }

mlVector3D gmAnimationControllerRagdoll::GetJointPosition(int joint) const {
  return m_ragdoll != nullptr ? m_ragdoll->GetJointPosition(joint) : m_skeletonPosition;
}
