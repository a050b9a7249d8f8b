/*
 * Hands out a new controller for each request, all built from one description and two optional
 * effects.
 */
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"

#include "game/weapons/dismember/GM_AnimationControllerDismember.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember_Template.h"

const qorString gmAnimationSourceDismember::gmDismember = "gmDismember";

gmAnimationSourceDismember::gmAnimationSourceDismember(gmAnimationSourceDismember_Template* description,
                                                       const gmDataDrivenEffectHandle* explosionEffect,
                                                       const gmDataDrivenEffectHandle* limbEffect)
    : m_template(description), m_explosionEffect(explosionEffect), m_limbEffect(limbEffect) {
  SetName(c_name);
}

// The description belongs to this source and is deleted with it; the two effect handles are only
// borrowed and are left alone.
gmAnimationSourceDismember::~gmAnimationSourceDismember() {
  delete m_template;
}

// Nothing here keeps a pointer to the new controller, so a second call for the same actor makes a
// second one.
anAnimationController* gmAnimationSourceDismember::GetController(anAnimationActor* actor) {
  return new gmAnimationControllerDismember(actor, this, m_template, m_explosionEffect, m_limbEffect);
}
