#include "game/effects/creature/GM_CreatureEffectSwitcher.h"

#include "game/flow/executor/GM_CallRecord.h"
#include "game/render/displaylists/GM_DisplayListIndex.h"
#include "game/render/displaylists/GM_DisplayList_CreatureEffects.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"

#include <string>

bool gmCreatureEffectSwitcher::s_vitrionSensorOverride = false;
bool gmCreatureEffectSwitcher::s_effectsEnabled = true;

gmCreatureEffectSwitcher::gmCreatureEffectSwitcher() = default;

gmCreatureEffectSwitcher::~gmCreatureEffectSwitcher() = default;

void gmCreatureEffectSwitcher::SetEffect(int effect) {
  m_effect = effect;
  gmCallRecord::Note("gmCreatureEffectSwitcher::SetEffect(" + std::to_string(effect) + ")");
}

void gmCreatureEffectSwitcher::Update() {
  gmCallRecord::Note("gmCreatureEffectSwitcher::Update");
}

int gmCreatureEffectSwitcher::GetPasses(int effect, Pass (&passes)[c_maxPasses]) {
  switch (effect) {
    case c_effectNone:
      return 0;
    case c_effectStealth:
      // Crystal: the picture behind, bent, drawn after the screen copy.
      passes[0] = {5, 1};
      return 1;
    case 3:
      passes[0] = {5, 3};
      return 1;
    case 6:
    case 7:
      passes[0] = {1, 0};
      passes[1] = {6, effect};
      return 2;
    case 4:
    case 5:
    case 14:
    case 15:
    case 16:
    case 18:
    case 19:
    case 20:
      passes[0] = {1, 0};
      passes[1] = {6, effect};
      return 2;
    default:
      passes[0] = {1, 0};
      return 1;
  }
}

void gmCreatureEffectSwitcher::Cull() {
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  Pass passes[c_maxPasses];
  const int count = s_effectsEnabled && walk != nullptr ? GetPasses(m_effect, passes) : 0;
  m_list = count > 0 ? dynamic_cast<gmDisplayList_CreatureEffects*>(
                           walk->GetDisplayList(gmDisplayListIndex_CreatureEffects))
                     : nullptr;
  if (m_list == nullptr) {
    gxSceneNode::Cull();
    return;
  }
  const unsigned short subList = m_list->BeginSubList();
  gxSceneNode::Cull();
  m_list->EndSubList();
  for (int i = 0; i < count; ++i) m_list->AddToPhase(passes[i].phase, subList, this, i);
}

void gmCreatureEffectSwitcher::PreRender(int, int index) {
  Pass passes[c_maxPasses];
  const int count = GetPasses(m_effect, passes);
  if (m_list != nullptr && index >= 0 && index < count) m_list->SetRenderMode(passes[index].renderMode);
}

void gmCreatureEffectSwitcher::PostRender(int, int) {
  if (m_list != nullptr) {
    m_list->SetRenderMode(0);
    m_list->SetTextureTransformStateBlock(nullptr);
  }
  gxMeshElement::s_activeRenderStateBlockIndex = 0;
}
