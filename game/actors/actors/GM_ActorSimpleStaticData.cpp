/*
 * Destroys both templates, null or not; the mixer template only where its header exists, since
 * deleting it properly needs the complete type.
 */
#include "game/actors/actors/GM_ActorSimpleStaticData.h"

#include "animation/AN_AnimationActor_Template2.h"
#if __has_include("game/actors/animation/GM_AnimationMixer_Template.h")
#include "game/actors/animation/GM_AnimationMixer_Template.h"
#define GM_HAS_MIXER_TEMPLATE 1
#endif

gmActorSimpleStaticData::~gmActorSimpleStaticData() {
#ifdef GM_HAS_MIXER_TEMPLATE
  delete m_mixerTemplate;
#endif
  delete m_animationActorTemplate;
}
