/*
 * Makes ragdoll controllers and remembers them without owning them. The list exists so that
 * whichever side dies first can tell the other: the source's destructor detaches the controllers
 * still alive, and a dying controller removes itself through Forget.
 */
#include "game/weapons/ragdoll/GM_AnimationSourceRagdoll.h"

#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"

#include <algorithm>

gmAnimationSourceRagdoll::gmAnimationSourceRagdoll(const qorString& name) {
  SetName(name);
}

gmAnimationSourceRagdoll::~gmAnimationSourceRagdoll() {
  for (gmAnimationControllerRagdoll* controller : m_controllers) controller->SourceDestroyed();
  m_controllers.clear();
}

const qorString& gmAnimationSourceRagdoll::GetSourceType() const {
  static const qorString type("x");
  return type;
}

anAnimationController* gmAnimationSourceRagdoll::GetController(anAnimationActor* actor) {
  auto* controller = new gmAnimationControllerRagdoll(this, actor);
  m_controllers.push_back(controller);
  return controller;
}

void gmAnimationSourceRagdoll::Forget(gmAnimationControllerRagdoll* controller) {
  // A controller not in the list leaves it unchanged.
  m_controllers.erase(std::remove(m_controllers.begin(), m_controllers.end(), controller), m_controllers.end());
}
