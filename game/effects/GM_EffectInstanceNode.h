// One pooled instance of a data-driven effect whose parameter block is of type P, with the stores the block's
// vector slots point at: the owner takes the node from its pool, writes the stores and the block's values
// each frame, starts and ends the instance, and gives the node back. P names its parameter description
// (P::c_description) and binds its vector slots to the node's stores (P::Bind). Header-only.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

#include <array>
#include <memory>

template <typename P>
class gmEffectInstanceNode {
 public:
  static constexpr int c_pointCount = P::c_pointCount;

  // An inert instance when `effect` is null or empty (it keeps its parameters but draws nothing).
  explicit gmEffectInstanceNode(const gmDataDrivenEffectArchive::Effect* effect) {
    P::Bind(m_parameters, m_points.data());
    m_instance = std::make_unique<gmDataDrivenEffectInstance>(effect, m_parameters, P::c_description);
  }
  gmEffectInstanceNode(const gmEffectInstanceNode&) = delete;
  gmEffectInstanceNode& operator=(const gmEffectInstanceNode&) = delete;

  void Start() { m_instance->StartEffect(); }
  void End() { m_instance->EndEffect(); }
  P* GetEffectParameters() { return &m_parameters; }
  const P* GetEffectParameters() const { return &m_parameters; }
  gmDataDrivenEffectInstance* GetInstance() const { return m_instance.get(); }

 private:
  P m_parameters;
  std::array<mlVector3D, c_pointCount> m_points{};
  std::unique_ptr<gmDataDrivenEffectInstance> m_instance;
};
