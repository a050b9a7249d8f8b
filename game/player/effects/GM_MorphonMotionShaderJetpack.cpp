/*
 * Smooths thrust and stick input through springs into rotations about each node's rest pose. The
 * master spring's value feeds ThrusterTarget and each thruster spring then follows that target, so
 * thrust is smoothed twice and the stick once. Init makes the springs whenever it finds the prop,
 * so past the prop test in DoPostPostUpdate they exist even where a node is missing. The springs
 * keep moving while the prop has no parent.
 */
#include "game/player/effects/GM_MorphonMotionShaderJetpack.h"

#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

namespace gmMorphonMotionShaderJetpackImpl {
constexpr float kDegrees = 0.017453292f;
bool SameName(const qorString& nodeName, const char* name) {
  return nodeName == name;
}
}  // namespace gmMorphonMotionShaderJetpackImpl

gmMorphonMotionShaderJetpack::gmMorphonMotionShaderJetpack(gmMorphonData* data) : gmMorphonState("Jetpack", data) {
  for (mlQuaternion& rest : m_rest) rest = mlQuaternionIdentity;
  Init(data);
}

gmMorphonMotionShaderJetpack::~gmMorphonMotionShaderJetpack() {
  m_master.reset();
  for (auto& spring : m_springs) spring.reset();
}

void gmMorphonMotionShaderJetpack::Init(gmMorphonData* data) {
  m_prop = data != nullptr ? gmMorphonStateHost::Of(*data).GetJetPackProp() : nullptr;
  if (m_prop == nullptr) {
    m_nodes.fill(nullptr);
    m_master.reset();
    for (auto& spring : m_springs) spring.reset();
    return;
  }
  m_master = std::make_unique<utSpring>(0.0f, 20.0f, 9.0f);
  for (auto& spring : m_springs) spring = std::make_unique<utSpring>(0.0f, 20.0f, 9.0f);
  for (int i = 0; i < c_thrusterCount; ++i) {
    m_nodes[i] = m_prop->FindNode(c_nodeNames[i], &gmMorphonMotionShaderJetpackImpl::SameName);
    const mlTransform* local = m_nodes[i] != nullptr ? m_nodes[i]->GetLocalToParentTransform() : nullptr;
    m_rest[i] = local != nullptr ? local->GetRotation() : mlQuaternionIdentity;
  }
}

// At s = 1, x = 1, y = 0 thruster 0 gets -30 + 20 = -10 degrees and thruster 2 gets -50, while 4
// gets 110 and 5 gets 50: stick x splits each pair.
float gmMorphonMotionShaderJetpack::ThrusterTarget(int i, float s, float x, float y) {
  using gmMorphonMotionShaderJetpackImpl::kDegrees;
  switch (i) {
    case 0:
      return s * -30.0f * kDegrees + x * 20.0f * kDegrees;
    case 1:
    case 3:
      return s * 50.0f * kDegrees + y * 10.0f * kDegrees;
    case 2:
      return s * -30.0f * kDegrees - x * 20.0f * kDegrees;
    case 4:
      return s * 80.0f * kDegrees + y * 10.0f * kDegrees + x * 30.0f * kDegrees;
    // Thruster 5 lands here, as does an index outside the table.
    default:
      return s * 80.0f * kDegrees + y * 10.0f * kDegrees - x * 30.0f * kDegrees;
  }
}

void gmMorphonMotionShaderJetpack::DoPostPostUpdate(gmMorphonData& data, float dt) {
  if (m_prop == nullptr) Init(&data);
  if (m_prop == nullptr) return;
  m_master->m_target = data.jetpackThrust;
  // The master must advance first, because the thruster targets below read its new value.
  m_master->Update(dt);
  const float s = m_master->m_value;
  const float x = data.moveStick.x;
  const float y = data.moveStick.y;
  for (int i = 0; i < c_thrusterCount; ++i) {
    utSpring& spring = *m_springs[i];
    spring.m_target = ThrusterTarget(i, s, x, y);
    // These are written each frame for the thruster springs; the master spring keeps the values it
    // was made with.
    spring.m_stiffness = 2.0f;
    spring.m_damping = 1.0f;
    spring.Update(dt);
    if (m_nodes[i] != nullptr) m_nodes[i]->SetOrientation(m_rest[i] * mlQuaternion(mlAxis::Y, spring.m_value));
  }
  if (m_prop->GetParent() == nullptr) return;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  // Engines are the first four node entries. They are reported after the swing above, so the
  // transform holds this frame's rotation, while the thrust passed on is the raw input, not the
  // spring's value.
  for (int engine = 0; engine < c_engineCount; ++engine) {
    if (m_nodes[engine] == nullptr) continue;
    mlTransform world;
    gxSceneUtil::BuildLocalToWorldTransform(world, m_nodes[engine]);
    host.HookGlideEngine(engine, world, data.jetpackThrust);
  }
}
