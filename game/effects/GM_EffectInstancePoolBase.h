// A fixed number of instances of one data-driven effect, made when the pool is: the count and the effect that
// every node's instance runs.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"

class gmEffectInstancePoolBase {
 public:
  gmEffectInstancePoolBase(int count, const gmDataDrivenEffectArchive::Effect* effect)
      : m_count(count), m_effect(effect) {}
  virtual ~gmEffectInstancePoolBase() = default;
  gmEffectInstancePoolBase(const gmEffectInstancePoolBase&) = delete;
  gmEffectInstancePoolBase& operator=(const gmEffectInstancePoolBase&) = delete;

  int GetCount() const { return m_count; }
  const gmDataDrivenEffectArchive::Effect* GetEffect() const { return m_effect; }

 private:
  int m_count;
  const gmDataDrivenEffectArchive::Effect* m_effect;
};
