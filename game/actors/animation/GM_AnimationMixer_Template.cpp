/*
 * Frees the instrument actor template and index array it was handed.
 */
#include "game/actors/animation/GM_AnimationMixer_Template.h"

#include "animation/instruments/HI_Templates.h"

gmAnimationMixer_Template::~gmAnimationMixer_Template() {
  delete m_actorTemplate;
  delete[] m_stateIndexes;
}
