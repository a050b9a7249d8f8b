#include "game/weapons/GM_WeaponBase2.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/GM_CallRecord.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <cstdio>

void gmWeaponBase2::Note(const std::string& call) {
  calls.push_back(call);
  gmCallRecord::Note("gmWeaponBase2::" + call);
}

void gmWeaponBase2::SetMuzzleByAnimationNode(anAnimationActorNodeData* node) {
  m_node = node;
  m_transform = nullptr;
}

void gmWeaponBase2::SetMuzzleByTransform(mlTransform* transform) {
  m_node = nullptr;
  m_transform = transform;
}

void gmWeaponBase2::SetMuzzleByAnimationNodeAndTransform(anAnimationActorNodeData* node, mlTransform* transform) {
  m_node = node;
  m_transform = transform;
}

int gmWeaponBase2::GetGunState(int key, gmWeaponState& state) const {
  auto it = m_states.find(key);
  if (it == m_states.end()) return 0;
  state = it->second;
  return 1;
}

int gmWeaponBase2::SetGunState(int key, const gmWeaponState& state) {
  Note("SetGunState " + std::to_string(key));
  m_states[key] = state;
  return 1;
}

void gmWeaponBase2::Reset() {
  Note("Reset");
}

bool gmWeaponBase2::Fire() {
  Note("Fire");
  if (!m_reportName.empty()) qorPlatformOutputDebugString(("gmWeaponBase2: " + m_reportName + " Fire\n").c_str());
  return fireResult;
}

void gmWeaponBase2::SetCharge(float charge) {
  char text[32];
  std::snprintf(text, sizeof text, "SetCharge %.2f", static_cast<double>(charge));
  Note(text);
}

int gmWeaponBase2::UnFire(float time) {
  Note("UnFire " + std::to_string(time).substr(0, 3));
  return 0;
}

mlVector3D gmWeaponBase2::GetGunPosition() const {
  if (m_node != nullptr && m_node->sceneNode != nullptr) {
    mlTransform world;
    gxSceneUtil::BuildLocalToWorldTransform(world, m_node->sceneNode);
    return m_transform != nullptr ? world.TransformPoint(m_transform->GetTranslation()) : world.GetTranslation();
  }
  return m_transform != nullptr ? m_transform->GetTranslation() : mlVector3DZero;
}
