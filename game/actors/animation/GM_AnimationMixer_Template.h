// The state layout of the first mixer of an actor type, from which the type's other mixers are built: the
// instrument actor's template and each animation's state index within it.
#pragma once
#include <cstdint>

class hiActor_Template;

class gmAnimationMixer_Template {
 public:
  gmAnimationMixer_Template(hiActor_Template* actorTemplate, std::uint16_t* stateIndexes, int count)
      : m_actorTemplate(actorTemplate), m_stateIndexes(stateIndexes), m_count(count) {}
  ~gmAnimationMixer_Template();
  gmAnimationMixer_Template(const gmAnimationMixer_Template&) = delete;
  gmAnimationMixer_Template& operator=(const gmAnimationMixer_Template&) = delete;

  hiActor_Template* GetActorTemplate() const { return m_actorTemplate; }
  // 0xFFFF for an index outside the table.
  std::uint16_t GetStateIndex(int animation) const {
    return animation >= 0 && animation < m_count ? m_stateIndexes[animation] : 0xFFFF;
  }
  int GetCount() const { return m_count; }

 private:
  hiActor_Template* m_actorTemplate;
  std::uint16_t* m_stateIndexes;
  int m_count;
};
