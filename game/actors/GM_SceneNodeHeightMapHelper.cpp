/*
 * Measures how far a scene node stands above the ground and moves it by that height. Each snapping
 * call first gets the height, which refreshes the shared ground result only when needed, then
 * writes the corrected position back to the node. The position is the node's translation relative
 * to its parent, and a missing node or transform counts as the origin.
 */
#include "game/actors/GM_SceneNodeHeightMapHelper.h"

#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "graphics/scene/GX_SceneNode.h"

namespace {

// Start value for the last query position, far outside any usual coordinate, so the first height
// call sees a move and asks for the ground.
constexpr float c_helperFarAway = 3.4028235e37f;
const mlVector3D c_helperUp(0.0f, 0.0f, 1.0f);

}  // namespace

gmSceneNodeHeightMapHelper::gmSceneNodeHeightMapHelper(gxSceneNode* node)
    : m_node(node), m_lastQueryPosition(c_helperFarAway, c_helperFarAway, c_helperFarAway), m_result(new gmHeightMapResultHelper) {}

gmSceneNodeHeightMapHelper::~gmSceneNodeHeightMapHelper() {
  delete m_result;
}

mlVector3D gmSceneNodeHeightMapHelper::NodePosition() const {
  const mlTransform* transform = m_node != nullptr ? m_node->GetLocalToParentTransform() : nullptr;
  return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

float gmSceneNodeHeightMapHelper::GetHeightAboveGround(bool& raised) {
  raised = false;
  const mlVector3D pos = NodePosition();
  // An exact comparison: the smallest change of position asks for the ground again, and so does a
  // snap that moved the node.
  const bool moved = pos.x != m_lastQueryPosition.x || pos.y != m_lastQueryPosition.y || pos.z != m_lastQueryPosition.z;
  if (moved || m_result->movingObject != nullptr) {
    unsigned int ignore = c_ignoredSurfaces;
    // The type bits are tested before the cast, since only an AI creature has the state flag.
    if (m_creature != nullptr && m_creature->IsOfCreatureType(gmCreatureBase::c_aiTypes) &&
        static_cast<const gmCreatureAI*>(m_creature)->IsStateFlagSet(c_ignoreMovingGroundFlag))
      ignore |= c_movingObjectSurfaces;
    m_lastQueryPosition = pos;
    gmScriptRoutines::GetHeightAboveGround(pos, m_result, m_probeOffset, c_helperUp, m_radius, false, ignore);
  }
  float ground = m_result->groundHeight;
  if (m_result->movingObject != nullptr) {
    // Only an upward move counts: with the node at 10, ground at 8 and a rise of 0.5, the height
    // is 1.5 instead of 2. A sinking object leaves the stored ground as it is.
    const float rise = m_result->movingObject->GetPositionDeltaAt(pos).z;
    if (rise > 0.0f) {
      ground += rise;
      raised = true;
    }
  }
  return pos.z - ground;
}

int gmSceneNodeHeightMapHelper::NormaliseIfBelowGround(const mlVector3D& offset) {
  bool raised = false;
  const float h = GetHeightAboveGround(raised);
  const int code = raised ? 2 : 1;
  mlVector3D pos = NodePosition();
  // The height is negative below ground, so subtracting it lifts the node: at 5 under ground at 7
  // it is -2, and the node ends at 7.
  if (h <= 0.0f) pos.z -= h;
  if (m_node != nullptr) m_node->SetPosition(pos + offset);
  return code;
}

int gmSceneNodeHeightMapHelper::NormaliseToGround(const mlVector3D& offset) {
  bool raised = false;
  float h = GetHeightAboveGround(raised);
  int code = raised ? 2 : 1;
  // With the default probe offset 4 and factor 2 the limit is 8. A node 9 above the ground keeps
  // its height but still gets the offset.
  if (h > GetNormaliseThreshold()) {
    h = 0.0f;
    code = 0;
  }
  mlVector3D pos = NodePosition();
  pos.z -= h;
  if (m_node != nullptr) m_node->SetPosition(pos + offset);
  return code;
}

void gmSceneNodeHeightMapHelper::Calibrate() {
  // Lasts while the node stays put and the result holds no moving object; otherwise the next
  // height call queries again.
  m_result->groundHeight = NodePosition().z;
}

mlVector3D gmSceneNodeHeightMapHelper::GetGroundNormal() const {
  return m_result->groundNormal;
}
