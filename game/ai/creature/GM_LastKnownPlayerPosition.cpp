/*
 * Reads the model's position afresh on each call, storing no copy.
 */
#include "game/ai/creature/GM_LastKnownPlayerPosition.h"

#include "game/ai/creature/GM_KnowledgeModel.h"

mlVector3D gmLastKnownPlayerPosition::GetPosition() const {
  return m_model != nullptr ? m_model->m_lastKnownPosition : mlVector3DZero;
}
