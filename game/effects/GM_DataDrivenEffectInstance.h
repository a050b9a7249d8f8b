// One running copy of a data-driven effect, reading its parameter block (owned by the caller, laid out as
// the effect's parameter description says) each frame. Least form: it keeps its effect and block and records
// its start and end.
#pragma once
#include "game/effects/GM_DataDrivenEffectArchive.h"

class gmDataDrivenEffectInstance {
 public:
  // `parameters` must outlive the instance.
  gmDataDrivenEffectInstance(const gmDataDrivenEffectArchive::Effect* effect, void* parameters);

  void StartEffect();
  void EndEffect();

  bool IsStarted() const { return m_started; }
  const gmDataDrivenEffectArchive::Effect* GetEffect() const { return m_effect; }
  void* GetParameters() const { return m_parameters; }
  // Made while the permanent buffers were asked for.
  bool IsPermanent() const { return m_permanent; }

 private:
  const gmDataDrivenEffectArchive::Effect* m_effect;
  void* m_parameters;
  bool m_started = false;
  bool m_permanent;
};
