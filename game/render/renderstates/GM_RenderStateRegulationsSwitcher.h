// A scene node that puts its regulations on the regulated environment while its subtree is drawn.
#pragma once
#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "graphics/scene/GX_SceneStateSwitcherNodeCounterAllDisplayList.h"

class gmRenderStateRegulationsSwitcher : public gxSceneStateSwitcherNodeCounterAllDisplayList {
 public:
  // Display-list index 29 (the lists 11 to 27 but 21).
  static constexpr int kDisplayListIndex = 29;

  explicit gmRenderStateRegulationsSwitcher(const gmRenderStateRegulations& regulations);

  void PreRenderTree() override;
  void PostRenderTree() override;

  const gmRenderStateRegulations& GetRegulations() const { return m_regulations; }

 private:
  gmRenderStateRegulations m_regulations;
};
