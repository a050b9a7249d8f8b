// What every actor of one grunt-bodied type shares, on top of the command actor's static data: the type's
// name, its prototype animation actor (made once by StaticStartup, when the level has the prototype) with the
// node indices found on it, and the prototype's mixer, from which the mixer template the type's other mixers
// are built from is taken. The prototype mixer is the template's source, so the template stays valid whichever
// pooled actors come and go.
#pragma once
#include "game/actors/actors/GM_ActorSimpleStaticData.h"

class anAnimationActor;
class gmAnimationMixer;
struct gmAnimData;

class gmActorTypeStaticData : public gmActorSimpleStaticData {
 public:
  // `sourceSetName` is the full name of the set applied to the type's models; `mixerSourceSet` the name the
  // mixer puts after "AnimSourceSet_". Without the prototype in the animation library the type has no model.
  gmActorTypeStaticData(const char* typeName, const char* prototypeName, const char* sourceSetName,
                        const char* mixerSourceSet, const gmAnimData* animTable, int animCount);
  ~gmActorTypeStaticData() override;

  // A model of the type's own names its centre (also what others aim at), gun and head nodes; -1 for a name
  // the prototype lacks.
  void SetNodes(const char* centre, const char* fire, const char* sensor);

  const char* GetTypeName() const { return m_typeName; }
  const char* GetMixerSourceSet() const { return m_mixerSourceSet; }
  anAnimationActor* GetPrototypeActor() const { return m_prototypeActor; }
  const gmAnimationMixer_Template* GetMixerTemplate() const { return m_mixerTemplate; }

 private:
  const char* m_typeName;
  const char* m_mixerSourceSet;
  anAnimationActor* m_prototypeActor = nullptr;
  gmAnimationMixer* m_prototypeMixer = nullptr;
};
