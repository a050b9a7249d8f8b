/*
 * Places the companion props on the robot each frame. SetProp supplies a prop's node and offset,
 * Attach marks it as worn and puts it under the model, and Track then computes its transform and
 * visibility until Detach.
 */
#include "game/player/GM_MorphonProps.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "graphics/scene/GX_SceneNode.h"

float gmMorphonProps::BlendScale(float robotBlend) {
  const float f = robotBlend;
  // Eases in and out with no slope at either end: 0.25 gives 0.1875 - 0.03125 = 0.15625, and 0.5
  // gives 0.5. The input is not clamped, so it must lie between 0 and 1.
  return 3.0f * f * f - 2.0f * f * f * f;
}

void gmMorphonProps::SetProp(int prop, gxSceneNode* node, const mlTransform& offset) {
  if (prop < 0 || prop >= c_propCount) return;
  m_nodes[static_cast<std::size_t>(prop)] = node;
  m_offsets[static_cast<std::size_t>(prop)] = offset;
}

int gmMorphonProps::Attach(std::uint64_t id, gxSceneNode* modelNode, anAnimationActorNodeData* attachNode) {
  const int prop = id == c_glideId ? Prop_GlidePack : id == c_jetPackId ? Prop_JetPack : -1;
  if (prop < 0) return -1;
  const auto i = static_cast<std::size_t>(prop);
  // Recorded even when no node is loaded; Track skips the prop as long as its node is null.
  m_attached[i] = true;
  m_attachNodes[i] = attachNode;
  if (m_nodes[i] != nullptr && modelNode != nullptr) m_nodes[i]->SetParent(modelNode, gxSceneNode::kLastChild);
  return prop;
}

void gmMorphonProps::Detach(int prop) {
  if (prop < 0 || prop >= c_propCount) return;
  const auto i = static_cast<std::size_t>(prop);
  m_attached[i] = false;
  if (m_nodes[i] != nullptr) m_nodes[i]->SetParent(nullptr, gxSceneNode::kLastChild);
}

mlTransform gmMorphonProps::Offset(float scale, const mlVector3D& translation) {
  mlTransform t;
  t.SetScale(scale);
  t.SetRotation(mlQuaternion(mlAxis::Y, c_quarterTurn));
  t.SetTranslation(translation);
  return t;
}

void gmMorphonProps::SetOffset(int prop, const mlTransform& offset) {
  if (prop < 0 || prop >= c_propCount) return;
  m_offsets[static_cast<std::size_t>(prop)] = offset;
}

void gmMorphonProps::Track(float robotBlend) {
  const float s = BlendScale(robotBlend);
  for (std::size_t i = 0; i < c_propCount; ++i) {
    gxSceneNode* node = m_nodes[i];
    if (node == nullptr || !m_attached[i]) continue;
    // Works on a copy, otherwise the stored offset would shrink further with every frame.
    mlTransform t = m_offsets[i];
    t.ApplyScale(s);
    bool shown = true;
    // Climbs from the attach node to the root, which gives a transform relative to the model node
    // the prop hangs under. One link without the flag hides the prop, yet the climb goes on so the
    // transform is complete.
    for (const anAnimationActorNodeData* link = m_attachNodes[i]; link != nullptr; link = link->parent) {
      t.TransformSelf(link->transform);
      shown = shown && (link->flags & c_visibleTree) != 0;
    }
    node->SetLocalToParentTransform(t);
    // Changes only the shown bits: flags of 0x7 become 0x4 when hidden and 0x7 again when shown.
    node->SetFlags(shown ? node->GetFlags() | c_shownFlags : node->GetFlags() & ~c_shownFlags);
  }
}
