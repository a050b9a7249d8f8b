// The data every actor of one command-actor type shares: the animation prototype and source set it is made
// from, the nodes of its centre, weapon, eyes and aim point with their offsets, its shadow size, and the
// templates its animated models and mixers are cloned from. Built once by the type's StaticStartup.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class anAnimationActor_Template;
class gmAnimationMixer_Template;

class gmActorSimpleStaticData {
 public:
  gmActorSimpleStaticData() = default;
  // Destroys the mixer template and the animation actor template.
  virtual ~gmActorSimpleStaticData();
  gmActorSimpleStaticData(const gmActorSimpleStaticData&) = delete;
  gmActorSimpleStaticData& operator=(const gmActorSimpleStaticData&) = delete;

  const char* m_prototypeName = nullptr;
  const char* m_sourceSetName = nullptr;
  // The name the type's actors carry (their hit-location file and collision materials are chosen by it);
  // null keeps the prototype's.
  const char* m_actorName = nullptr;
  std::int16_t m_centreNode = -1;
  std::int16_t m_fireNode = -1;
  std::int16_t m_sensorNode = -1;
  std::int16_t m_targetNode = -1;
  // In the fire node's frame.
  mlVector3D m_fireNodeOffset = mlVector3DZero;
  // In the target node's frame.
  mlVector3D m_targetOffset = mlVector3DZero;
  // In the actor's own frame; when not zero it replaces the fire node.
  mlVector3D m_staticFireOffset = mlVector3DZero;
  float m_shadowSpotSize = -1.0f;
  anAnimationActor_Template* m_animationActorTemplate = nullptr;
  gmAnimationMixer_Template* m_mixerTemplate = nullptr;
  void* m_typeData = nullptr;
};
