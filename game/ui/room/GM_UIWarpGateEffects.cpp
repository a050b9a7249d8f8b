/*
 * Gathers the gate's nodes and tunnel models in StartUp and animates them in Update. SetState only
 * picks a direction; Update moves m_OpenAmount towards 0 or 1 and copies it to m_ShownOpenAmount,
 * from which come the swing of the halves, the fade of the glows and the level ring's visibility.
 * The tunnel controllers made in StartUp are deleted by Shutdown, not by the destructor.
 */
#include "game/ui/room/GM_UIWarpGateEffects.h"

#include "foundation/maths/ML_Axis.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/ui/room/GM_UIRoomModelAccess.h"
#include "game/ui/room/GM_UIWarpTunnelOneController.h"
#include "game/ui/room/GM_UIWarpTunnelThreeController.h"
#include "game/ui/room/GM_UIWarpTunnelTwoController.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Material.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_VisitorApplyMaterial.h"
#include "graphics/scene/GX_VisitorApplyPixelBlend.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/scene/GX_VisitorForEachSurfaceProperties.h"

#include <algorithm>

gmUIWarpGateEffects* gmUIWarpGateEffects::m_instance = nullptr;

namespace gmUIWarpGateEffectsImpl {

// One row for each entry of m_Nodes, in the same order. c_upperHalf, c_lowerHalf, c_levelRing and
// c_fadingNodes pick rows by position, so moving a row means changing them too.
struct GateRow {
  const char* name;
  bool transparent;
  float spinSpeed;  // radians an update about the axis, relative to the parent
  mlAxis spinAxis;
};

// c_theNodeNames, c_IsTransparent, c_SpinRelitiveToParentSpeed and c_SpinRelitiveToParentAxis.
constexpr GateRow c_theGate[gmUIWarpGateEffects::c_nodeCount] = {
    {"Fluff_Ring_03_1", true, 0.005f, mlAxis::Y},  {"Fluff_Ring_03_2", true, -0.003f, mlAxis::Y},
    {"A_Gate_Fluff_01", true, 0.0f, mlAxis::Z},    {"A_Gate_Fluff_02", true, 0.0f, mlAxis::Z},
    {"A_Gate_Fluff_03", true, 0.0f, mlAxis::Z},    {"A_Gate_Fluff_04", true, 0.0f, mlAxis::Z},
    {"S_Warp_gate_Upper", false, 0.0f, mlAxis::Y}, {"S_Gate_Lower", false, 0.0f, mlAxis::Y},
    {"A_Level_Ring_01", true, 0.0f, mlAxis::Z},    {"A_Glow_01", true, 0.005f, mlAxis::Y},
    {"A_Glow_02", true, -0.005f, mlAxis::Y},
};

// The nodes that fade in with the last tenth of the opening.
constexpr int c_fadingNodes[] = {0, 1, 9, 10};

constexpr float kHalfPi = 1.5707964f;
constexpr float kDegrees = 0.017453292f;
constexpr float kUpperSwing = 110.0f;
constexpr float kLowerSwing = -73.0f;
// Start and rate belong together: the rate is 1 / (1 - 0.9), which brings the fade to exactly full
// as the gate reaches 1.
constexpr float kFadeStart = 0.9f;
constexpr float kFadeRate = 10.0f;
constexpr float kLevelRingShown = 0.98f;
constexpr unsigned int kVisibleSubtree = 0x2;
constexpr float kTunnelScale = 0.61f;
const mlVector3D kTunnelOffset(0.8f, 0.0f, -4.2f);
constexpr const char* c_theTunnelModels[] = {"WarpTunnel", "WarpTunnel2", "WarpTunnel3"};
constexpr const char* c_theTunnelNames[] = {"Tunnel1", "Tunnel2", "Tunnel3"};

// A node without a local transform counts as lying at its parent's origin.
mlVector3D LocalTranslation(const gxSceneNode& node) {
  const mlTransform* transform = node.GetLocalToParentTransform();
  return transform != nullptr ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
}

// StartUp uses the result without a null test, relying on the fatal error not to return.
gxSceneNode* RequireTunnel(int index) {
  gxSceneNode* tunnel = gmUIRoomModelAccess::GetDisplayModel(c_theTunnelModels[index]);
  if (tunnel == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmUIWarpGateEffects: the UI model \"%s\" is missing\n",
                                                                c_theTunnelModels[index]));
    qorFatalErrorMinimal();
  }
  return tunnel;
}

}  // namespace gmUIWarpGateEffectsImpl

const char* gmUIWarpGateEffects::GetNodeName(int index) {
  using namespace gmUIWarpGateEffectsImpl;
  // An index outside the table gives null.
  return index >= 0 && index < c_nodeCount ? c_theGate[index].name : nullptr;
}

gmUIWarpGateEffects::gmUIWarpGateEffects() {
  m_instance = this;
}

gmUIWarpGateEffects::~gmUIWarpGateEffects() {
  // Only the current instance clears the pointer, so destroying an older gate leaves a newer one
  // registered.
  if (m_instance == this) m_instance = nullptr;
}

void gmUIWarpGateEffects::StartUp() {
  using namespace gmUIWarpGateEffectsImpl;
  for (int i = 0; i < c_nodeCount; ++i) {
    gxSceneNode* node = gmUIRoomModelAccess::RequireRoomNode(c_theGate[i].name, "gmUIWarpGateEffects");
    m_Nodes[i] = node;
    if (c_theGate[i].transparent) gmUIRoomModelAccess::SetTransparent(*node);
  }
  m_State = 0;
  // These are the closed poses. OrientHalves builds its swings on the same two rotations, so a
  // change here must be made there as well, or the halves would jump on the first move.
  m_Nodes[c_upperHalf]->SetOrientation(mlQuaternion(mlAxis::Z, kHalfPi));
  m_Nodes[c_lowerHalf]->SetOrientation(mlQuaternion(mlAxis::Z, 0.0f));

  gxSceneNode* tunnels[3];
  for (int i = 0; i < 3; ++i) {
    tunnels[i] = RequireTunnel(i);
    gmUIRoomModelAccess::SetShown(*tunnels[i], true);
    tunnels[i]->SetName(c_theTunnelNames[i]);
  }
  tunnels[0]->SetPosition(LocalTranslation(*m_Nodes[c_upperHalf]) + kTunnelOffset);
  tunnels[0]->SetScale(kTunnelScale);
  // Taken after the position and scale are set, so that the other two tunnels copy both and the
  // three layers coincide.
  const mlTransform* first = tunnels[0]->GetLocalToParentTransform();
  for (int i = 1; i < 3; ++i) {
    if (first != nullptr) {
      tunnels[i]->SetLocalToParentTransform(*first);
    } else {
      tunnels[i]->SetLocalToParentTransform(mlTransform());
    }
  }
  m_TunnelOne = new gmUIWarpTunnelOneController(tunnels[0]);
  m_TunnelTwo = new gmUIWarpTunnelTwoController(tunnels[1]);
  m_TunnelThree = new gmUIWarpTunnelThreeController(tunnels[2]);
  // Last children of Tunnel1's parent, in order, so that they draw after the rest of the room.
  gxSceneNode* parent = tunnels[0]->GetParent();
  // The parent was read before the loop because the loop detaches Tunnel1 as well. Each tunnel is
  // detached and then appended, which puts all three under this parent in the order 1, 2, 3,
  // wherever they hung before.
  if (parent != nullptr) {
    for (gxSceneNode* tunnel : tunnels) {
      tunnel->SetParent(nullptr, 0);
      tunnel->SetParent(parent, gxSceneNode::kLastChild);
    }
  }
  // Done once; from then on Update only shows or hides the ring.
  gmUIRoomModelAccess::ApplyScreenTexture(c_theGate[c_levelRing].name);
}

void gmUIWarpGateEffects::OrientHalves() {
  using namespace gmUIWarpGateEffectsImpl;
  // Both rotations are rebuilt from the closed pose, so no error builds up over many moves. At 0.5
  // the upper half has swung 55 degrees about X and the lower half -36.5 degrees about Y.
  const float a = m_ShownOpenAmount;
  m_Nodes[c_upperHalf]->SetOrientation(mlQuaternion(mlAxis::Z, kHalfPi) *
                                       mlQuaternion(mlAxis::X, kUpperSwing * a * kDegrees));
  m_Nodes[c_lowerHalf]->SetOrientation(mlQuaternion(mlAxis::Z, 0.0f) *
                                       mlQuaternion(mlAxis::Y, kLowerSwing * a * kDegrees));
}

void gmUIWarpGateEffects::Update(float dt) {
  using namespace gmUIWarpGateEffectsImpl;
  for (int i = 0; i < c_nodeCount; ++i) {
    // The spin runs whether the gate is open or shut, and its angle is per update, not scaled by
    // dt: at 0.005 radians a full turn takes about 1257 updates.
    if (c_theGate[i].spinSpeed != 0.0f && m_Nodes[i] != nullptr) {
      m_Nodes[i]->Rotate(gxSceneNode::kRotateParentAboutPosition, c_theGate[i].spinAxis, c_theGate[i].spinSpeed);
    }
  }
  bool moved = false;
  // The clamps land on exactly 0 or 1, which is what makes these float comparisons stop the
  // movement. At speed 0.75 a full swing takes about 1.33 seconds, and a state changed midway
  // reverses from the current amount.
  if (m_State == 0 && m_OpenAmount != 0.0f) {
    m_OpenAmount = std::max(m_OpenAmount - dt * m_OpenSpeed, 0.0f);
    m_ShownOpenAmount = m_OpenAmount;
    moved = true;
  } else if (m_State == 1 && m_OpenAmount != 1.0f) {
    m_OpenAmount = std::min(m_OpenAmount + dt * m_OpenSpeed, 1.0f);
    m_ShownOpenAmount = m_OpenAmount;
    moved = true;
  }
  // StartUp fills all the nodes or stops the program, so testing this one covers the unguarded
  // uses below.
  if (m_Nodes[c_upperHalf] == nullptr) return;
  if (moved) OrientHalves();

  const float a = m_ShownOpenAmount;
  // Zero up to 0.9, then a straight rise: 0.95 gives 0.5 and 1 gives 1.
  const float f = a > kFadeStart ? kFadeRate * (a - kFadeStart) : 0.0f;
  const gxColor black = gxColorBlack;
  // Blends each channel from black to 1 by f. Under additive blending black adds nothing, so the
  // glows stay unseen until the fade starts.
  const gxColor fade(black.r + f * (1.0f - black.r), black.g + f * (1.0f - black.g), black.b + f * (1.0f - black.b),
                     black.a + f * (1.0f - black.a));
  gxSceneNode* levelRing = m_Nodes[c_levelRing];
  // Written on each update in both directions, leaving the other flags alone; the ring appears
  // only in the last fiftieth of the opening.
  levelRing->SetFlags(a > kLevelRingShown ? (levelRing->GetFlags() | kVisibleSubtree)
                                          : (levelRing->GetFlags() & ~kVisibleSubtree));
  gxMaterial material;
  material.ambient = gxColorBlack;
  material.diffuse = fade;
  material.specular = gxColorBlack;
  material.specularPower = 0.0f;
  const gxVisitor_ApplyMaterial applyMaterial(material);
  const gxVisitor_ApplyPixelBlend additive(gmUIRoomModelAccess::c_additiveBlend);
  for (int i : c_fadingNodes) {
    // The material goes on before the pixel blend, the same order as in SetUpTunnelLayer, so that
    // the additive blend is the last word on each surface.
    gxVisitor_ForEachMeshSurface(gxVisitor_ForEachElement(gxVisitor_ForEachSurfaceProperties(applyMaterial)))
        .Visit(*m_Nodes[i]);
    gxVisitor_ForEachMeshSurface(gxVisitor_ForEachElement(gxVisitor_ForEachSurfaceProperties(additive)))
        .Visit(*m_Nodes[i]);
  }
  // The layers scroll on even while the gate is shut.
  if (m_TunnelOne != nullptr) m_TunnelOne->Update(dt);
  if (m_TunnelTwo != nullptr) m_TunnelTwo->Update(dt);
  if (m_TunnelThree != nullptr) m_TunnelThree->Update(dt);
}

void gmUIWarpGateEffects::Shutdown() {
  // Each controller's destructor clears the pointer its behaviour holds, so the tunnel nodes can
  // still draw afterwards, with no offset. The pointers are nulled below, which makes a second
  // call harmless and lets Update skip the layers.
  delete m_TunnelOne;
  delete m_TunnelTwo;
  delete m_TunnelThree;
  m_TunnelOne = nullptr;
  m_TunnelTwo = nullptr;
  m_TunnelThree = nullptr;
}
