// What every actor of one type shares: the prototype and source-set names, the prototype animation actor and
// its mixer, and the mixer template the type's other mixers are built from. The prototype mixer is the
// template's source, so the template stays valid whichever pooled actors come and go.
#pragma once

class anAnimationActor;
class gmAnimationMixer;
class gmAnimationMixer_Template;

class gmActorTypeStaticData {
 public:
  gmActorTypeStaticData(const char* typeName, const char* prototypeName, const char* sourceSetName);
  ~gmActorTypeStaticData();
  gmActorTypeStaticData(const gmActorTypeStaticData&) = delete;
  gmActorTypeStaticData& operator=(const gmActorTypeStaticData&) = delete;

  const char* GetTypeName() const { return m_typeName; }
  const char* GetPrototypeName() const { return m_prototypeName; }
  const char* GetSourceSetName() const { return m_sourceSetName; }
  anAnimationActor* GetPrototypeActor() const { return m_prototypeActor; }
  const gmAnimationMixer_Template* GetMixerTemplate() const { return m_mixerTemplate; }

 private:
  const char* m_typeName;
  const char* m_prototypeName;
  const char* m_sourceSetName;
  anAnimationActor* m_prototypeActor = nullptr;
  gmAnimationMixer* m_prototypeMixer = nullptr;
  gmAnimationMixer_Template* m_mixerTemplate = nullptr;
};
