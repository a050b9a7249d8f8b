/*
 * Sets up and animates the rings of the front-end room from one table. StartUp looks up each
 * ring's node, applies the render set-up its row asks for and fills the moving-object state at the
 * same index; Update then steps those states, the electric ring and the shared text cycle.
 * SpinMainMenuRing only sets a target that later updates turn towards. StartUp needs the room's
 * model loaded and the screen texture in place, since a missing node or texture is passed over
 * without a message. Shutdown makes the states let go of their nodes.
 */
#include "game/ui/room/GM_UIRingEffects.h"

#include "foundation/maths/ML_Axis.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/ui/room/GM_UIDepthWriteBehaviour.h"
#include "game/ui/room/GM_UIPowerRingTextCycleBehaviour.h"
#include "game/ui/room/GM_UIRoomModelAccess.h"
#include "game/ui/room/GM_Visitor_ApplyRenderBehaviour.h"
#include "game/ui/room/GM_Visitor_ForEachNodeInTreeWithName.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_VisitorApplyPixelBlend.h"
#include "graphics/scene/GX_VisitorApplyShaderBlock.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachGeometrySet.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/scene/GX_VisitorForEachNodeInTree.h"
#include "graphics/scene/GX_VisitorForEachSurfaceProperties.h"

gmUIRingEffects* gmUIRingEffects::m_instance = nullptr;

namespace gmUIRingEffectsImpl {

// Render set-up of a ring at start-up.
enum SetUp : unsigned int {
  kScreenTexture = 0x1,  // the front end's screen texture on the mesh surface of that name
  kBlend4 = 0x2,         // additive blend on every node of that name
  kDepthWrite = 0x4,     // a depth-write behaviour on every node of that name
  kTextCycle = 0x8,      // texture-transform shader block and the power ring's text cycle
  kLowered = 0x10,       // moved down by 1.7 first
  kRaised = 0x20,        // moved up by its drop height
  kHidden = 0x40,        // visible and visible-subtree flags cleared
};
constexpr unsigned int kGlow = kBlend4 | kDepthWrite;

// One ring's tuning. The row's position is the ring's index in m_RingNodes and m_Rings, so a row
// cannot be inserted or moved without changing c_mainMenuRing, c_fmvScreen, c_globe and the ring
// index constants below.
struct RingRow {
  const char* name;
  float dropHeight;
  bool spins;
  float slideSpeed;
  float growSpeed;
  float spinSpeed;  // turns an update; negative the other way
  float initialScale;
  bool spinRelativeToParent;
  unsigned int setUp;
};

// c_theRingsNames, c_theRingsOffsets, c_theRingsSpin, c_theRingsSlideSpeed, c_theRingsGrowSpeed,
// c_theRingsSpinningSpeed, c_theRingsInitGrowth and c_theRingsSpinRelitiveToParent, a row per ring.
constexpr RingRow c_theRings[gmUIRingEffects::c_ringCount] = {
    {"A_Ring_01_01", 37.0f, true, 0.1f, 0.13f, -0.0025f, 1.0f, false, kScreenTexture},
    {"A_Ring_01_02", 37.0f, true, 0.13f, 0.13f, -0.0025f, 1.0f, false, kScreenTexture},
    {"A_Ring_01_03", 37.0f, true, 0.15f, 0.13f, -0.0025f, 1.0f, false, kScreenTexture},
    {"A_Ring_01_04", 37.0f, true, 0.07f, 0.13f, -0.0025f, 1.0f, false, kScreenTexture},
    {"A_Ring_01_05", 37.0f, true, 0.09f, 0.13f, -0.0025f, 1.0f, false, kScreenTexture},
    {"A_Ring_01_06", 37.0f, true, 0.11f, 0.13f, -0.0025f, 1.0f, false, kScreenTexture},
    {"A_Ring_01_07", 37.0f, true, 0.07f, 0.13f, -0.0025f, 1.0f, false, kScreenTexture},
    {"A_Ring_10_01", 25.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kScreenTexture},
    {"A_Ring_CHAR", 37.0f, true, 0.1f, 0.0f, 0.0013f, 1.0f, false, kScreenTexture | kRaised},
    {"A_level_ring_02", 37.0f, false, 0.1f, 0.0f, 0.0f, 1.0f, false, kScreenTexture | kRaised},
    {"A_Ring_Title", 30.5f, false, 0.1f, 0.13f, 0.13f, 0.7f, false, kGlow},
    {"A_FMV_Screen", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow},
    {"A_Globe", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow},
    {"A_Globe_02", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow},
    {"A_Gizm_Scan_01", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow},
    {"A_Gizm_Scan_02", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow},
    {"A_Gizm_Scan_03", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow},
    {"A_Gizm_Scan_04", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow},
    {"A_Gizm_Scan_05", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow},
    {"A_Gizm_Scan_06", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow},
    {"A_Gizm_Scan_07", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow},
    {"A_Gizm_Pulse_01", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow | kHidden},
    {"A_Gizm_Pulse_02", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow | kHidden},
    {"A_Gizm_Pulse_03", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow | kHidden},
    {"A_Gizm_Pulse_04", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow | kHidden},
    {"A_Gizm_Pulse_05", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow | kHidden},
    {"A_Gizm_Pulse_06", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow | kHidden},
    {"A_Gizm_Pulse_07", 20.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow | kHidden},
    {"A_FRX", 20.0f, true, 0.1f, 0.13f, -0.0013f, 1.0f, false, kGlow | kRaised},
    {"A_DVX", 20.0f, true, 0.1f, 0.13f, 0.0021f, 1.0f, true, kGlow},
    {"A_Power_1", 0.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kBlend4 | kTextCycle},
    {"A_Power_2", 0.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kBlend4 | kTextCycle},
    {"A_Power_3", 0.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kBlend4 | kTextCycle},
    {"A_Power_4", 0.0f, false, 0.1f, 0.13f, 0.0013f, 1.0f, false, kBlend4 | kTextCycle},
    {"A_Gizm_P_10", 37.0f, true, 0.1f, 0.13f, -0.0025f, 1.0f, false, kScreenTexture | kRaised},
    {"A_Fluff_Ring_01", 0.0f, true, 0.1f, 0.13f, 0.0006f, 1.0f, false, kGlow},
    {"A_Fluff_Ring_02", 0.0f, true, 0.1f, 0.13f, 0.0013f, 1.0f, false, kGlow},
    {"A_Fluff_Ring_03", 0.0f, true, 0.1f, 0.13f, -0.0013f, 1.0f, false, kGlow},
    {"A_Hilight_Ring", 0.0f, false, 0.0f, 0.0f, 0.0f, 1.0f, false, kGlow},
    {"A_Ring_Level_Umb", 37.0f, true, 0.1f, 0.13f, 0.0f, 1.0f, false, kGlow | kLowered | kRaised},
    {"A_Ring_UMB_TXT", 37.0f, true, 0.1f, 0.13f, 0.0f, 1.0f, false, kScreenTexture | kLowered | kRaised},
    {"A_Ring_Level_Umb2", 37.0f, true, 0.1f, 0.13f, 0.0f, 1.0f, false, kGlow | kLowered | kRaised},
    {"A_Ring_Level_Umb3", 37.0f, true, 0.1f, 0.13f, 0.0f, 1.0f, false, kScreenTexture | kLowered | kRaised},
    {"A_Level_Icon_01", 37.0f, true, 0.1f, 0.13f, 0.0f, 1.0f, false, kGlow | kRaised},
    {"A_Level_Text_A_01", 37.0f, true, 0.1f, 0.13f, 0.0f, 1.0f, false, kGlow | kRaised},
    {"A_Level_Text_B_01", 37.0f, true, 0.1f, 0.13f, 0.0f, 1.0f, false, kGlow | kRaised},
    {"A_Level_Icon_02", 37.0f, true, 0.1f, 0.13f, 0.0f, 1.0f, false, kGlow | kRaised},
    {"A_Level_Text_A_02", 37.0f, true, 0.1f, 0.13f, 0.0f, 1.0f, false, kGlow | kRaised},
    {"A_Level_Text_B_02", 37.0f, true, 0.1f, 0.13f, 0.0f, 1.0f, false, kGlow | kRaised},
    {"A_Level_Icon_03", 37.0f, true, 0.1f, 0.13f, 0.0f, 1.0f, false, kGlow | kRaised},
    {"A_Level_Text_A_03", 37.0f, true, 0.1f, 0.13f, 0.0f, 1.0f, false, kGlow | kRaised},
    {"A_Level_Text_B_03", 37.0f, true, 0.1f, 0.13f, 0.0f, 1.0f, false, kGlow | kRaised},
    {"A_Pipes_Glow_01", 0.0f, false, 0.1f, 0.0f, 0.0f, 1.0f, false, kGlow | kRaised},
    {"A_Pipes_Glow_02", 0.0f, false, 0.1f, 0.0f, 0.0f, 1.0f, false, kGlow | kRaised},
    {"A_Pipes_Glow_03", 0.0f, false, 0.1f, 0.0f, 0.0f, 1.0f, false, kGlow | kRaised},
    {"A_Pipes_Glow_04", 0.0f, false, 0.1f, 0.0f, 0.0f, 1.0f, false, kGlow | kRaised},
    {"A_Room_Lights_Glow", 0.0f, false, 0.1f, 0.0f, 0.0f, 1.0f, false, kGlow | kRaised},
};

constexpr const char* c_theFloors[] = {"S_Floor_01", "S_Floor_02", "S_Floor_03", "S_Floor_04"};
constexpr const char* c_theRoomParts[] = {"S_Room_01", "S_Room_02", "S_Room_3", "S_Room_4"};

constexpr int kFloorDisplayList = 2;
constexpr int kOpaqueBlend = 0;
constexpr float kScreenLift = 20.0f;
// Works together with kRaised: rings 39 to 42 go down 1.7 and up 37, a net rise of 35.3.
constexpr float kLevelRingLowering = 1.7f;
// Rest rotations (turns): the outer rings, then the character ring, then the level rings.
constexpr float kOuterRestRotation = 0.16666f;
constexpr float kCharacterRestRotation = 0.08f;
constexpr float kLevelRestRotation = 0.3f;
constexpr int kCharacterRing = 8;
constexpr int kFirstLevelRing = 39;
constexpr int kLastLevelRing = 42;
constexpr int kFaceCount = 5;
// Part of a turn added on every update, whatever the frame time: about 3030 updates make a full
// turn.
constexpr float kLectricStep = 0.00033f;
constexpr float kTurnRadians = 6.2831855f;
// Slightly over half a turn, so that a difference of exactly half, give or take rounding, is left
// as it is.
constexpr float kUnwrap = 0.5001f;
constexpr int kStartFace = 2;

void Lift(gxSceneNode* node, float dz) {
  if (node != nullptr) node->Translate(mlVector3D(0.0f, 0.0f, dz));
}

// Visits all nodes of that name in the world's tree, whereas FindRoomNode yields a single node. If
// a name occurs twice, both nodes get the render set-up but only the one found is moved and
// animated.
void ForEachNamed(gxSceneNode& world, const char* name, const gxVisitor_SceneNode& visitor) {
  gmVisitor_ForEachNodeInTreeWithName(name, visitor).Visit(world);
}

}  // namespace gmUIRingEffectsImpl

const char* gmUIRingEffects::GetRingName(int ring) {
  using namespace gmUIRingEffectsImpl;
  return ring >= 0 && ring < c_ringCount ? c_theRings[ring].name : nullptr;
}

float gmUIRingEffects::GetRingSpinningSpeed(int ring) {
  using namespace gmUIRingEffectsImpl;
  return ring >= 0 && ring < c_ringCount ? c_theRings[ring].spinSpeed : 0.0f;
}

gmUIRingEffects::gmUIRingEffects() {
  m_instance = this;
}

gmUIRingEffects::~gmUIRingEffects() {
  if (m_instance == this) m_instance = nullptr;
}

void gmUIRingEffects::StartUp() {
  using namespace gmUIRingEffectsImpl;
  // Null when the world model is not available; the look-ups below then give null as well, and the
  // ring states are filled without nodes.
  gxSceneNode* world = gmUIRoomModelAccess::GetDisplayModel(gmUIRoomModelAccess::GetWorldName());
  // Floors and room parts missing from the room are passed over like the rings.
  for (const char* name : c_theFloors) {
    gxSceneNode* floor = gmUIRoomModelAccess::FindRoomNode(name);
    if (floor == nullptr) continue;
    floor->SetDisplayListIndex(kFloorDisplayList);
    gmUIRoomModelAccess::SetTreeDepthWrite(*floor);
  }
  for (const char* name : c_theRoomParts) {
    if (gxSceneNode* part = gmUIRoomModelAccess::FindRoomNode(name)) {
      gmUIRoomModelAccess::SetOwnPixelBlend(*part, kOpaqueBlend);
    }
  }
  m_LectricRing = gmUIRoomModelAccess::FindRoomNode(c_LectricRingName);
  m_GlobeNode = gmUIRoomModelAccess::FindRoomNode(c_theRings[c_globe].name);
  m_FMVScreenNode = gmUIRoomModelAccess::FindRoomNode(c_theRings[c_fmvScreen].name);
  // Neither of these two rows has kRaised, so this is the one lift their nodes get, and it comes
  // before the loop hands them to Init.
  Lift(m_GlobeNode, kScreenLift);
  Lift(m_FMVScreenNode, kScreenLift);

  // Both behaviours are locals that end with this call, so nothing may hold on to their addresses
  // afterwards; the nodes need copies of their own.
  const gmUIDepthWriteBehaviour depthWrite;
  const gmUIPowerRingTextCycleBehaviour textCycle;
  const gmVisitor_ApplyRenderBehaviour applyDepthWrite(&depthWrite);
  const gmVisitor_ApplyRenderBehaviour applyTextCycle(&textCycle);
  const gxVisitor_ApplyPixelBlend additive(gmUIRoomModelAccess::c_additiveBlend);
  const gxVisitor_ForEachSurfaceProperties additiveProperties(additive);
  const gxVisitor_ForEachElement additiveElements(additiveProperties);
  // This chain starts at the surfaces of the named node itself and leaves its children alone; the
  // texture-transform chain below starts with the node's whole tree.
  const gxVisitor_ForEachMeshSurface additiveSurfaces(additiveElements);
  gmShaderManager* shaders = gmShaderManager::GetInstance();
  const unsigned int textureTransform =
      shaders != nullptr ? shaders->GetShaderBlock(gmShaderGroup_UI, "TextureTransform") : gmDefaultShaderBlock;
  const gxVisitor_ApplyShaderBlock applyTextureTransform(textureTransform);
  const gxVisitor_ForEachGeometrySet transformSets(applyTextureTransform);
  const gxVisitor_ForEachElement transformElements(transformSets);
  const gxVisitor_ForEachMeshSurface transformSurfaces(transformElements);
  const gxVisitor_ForEachNodeInTree transformTree(transformSurfaces);

  for (int ring = 0; ring < c_ringCount; ++ring) {
    const RingRow& row = c_theRings[ring];
    if (row.setUp & kScreenTexture) gmUIRoomModelAccess::ApplyScreenTexture(row.name);
    if (world != nullptr) {
      if (row.setUp & kBlend4) ForEachNamed(*world, row.name, additiveSurfaces);
      if (row.setUp & kDepthWrite) ForEachNamed(*world, row.name, applyDepthWrite);
      if (row.setUp & kTextCycle) {
        // The power rings need both: the shader block for their surfaces to use a texture
        // transform, and the behaviour to supply that transform before each draw.
        ForEachNamed(*world, row.name, transformTree);
        ForEachNamed(*world, row.name, applyTextCycle);
      }
    }
    gxSceneNode* node = gmUIRoomModelAccess::FindRoomNode(row.name);
    m_RingNodes[ring] = node;
    if (row.setUp & kLowered) Lift(node, -kLevelRingLowering);
    if (row.setUp & kRaised) Lift(node, row.dropHeight);
    if (node != nullptr) {
      // Comes after the screen texture, because texturing may move a node to another display list.
      node->SetDisplayListIndex(gmUIRoomModelAccess::c_transparentDisplayList);
      if (row.setUp & kHidden) gmUIRoomModelAccess::SetShown(*node, false);
    }
    gmMovingObjectState& state = m_Rings[ring];
    // Init gets the node after its lifts but before its scale is changed; moving the call to
    // either side would hand it different values to start from.
    state.Init(node);
    state.m_DropHeight = row.dropHeight;
    state.m_Spinning = row.spins;
    state.m_SlideSpeed = row.slideSpeed;
    state.m_GrowSpeed = row.growSpeed;
    state.m_SpinSpeed = row.spinSpeed;
    state.m_SpinRelativeToParent = row.spinRelativeToParent;
    // The target scale keeps the scale the node has in the model.
    if (node != nullptr) node->SetScale(row.initialScale);
    state.m_Scale = row.initialScale;
    state.m_RestScale = row.initialScale;
    // The order matters: ring 8 first gets 0.16666 with the outer rings and then its own 0.08.
    // Rings 39 to 42 get 0.3, and the others are left alone here.
    if (ring <= kCharacterRing) state.m_RestRotation = kOuterRestRotation;
    if (ring == kCharacterRing) state.m_RestRotation = kCharacterRestRotation;
    if (ring >= kFirstLevelRing && ring <= kLastLevelRing) state.m_RestRotation = kLevelRestRotation;
  }
  // Comes last because it writes into the main ring's state, which the loop has just filled. Face
  // 2 gives a target of 0.5, half a turn, and replaces the initial face 4.
  SpinMainMenuRing(kStartFace);
}

void gmUIRingEffects::Update(float dt) {
  using namespace gmUIRingEffectsImpl;
  // The phase starts again from 0 instead of wrapping by subtraction, so it may pass 1.0 by less
  // than one step before the reset.
  if (m_LectricPhase < 1.0f) {
    m_LectricPhase += kLectricStep;
  } else {
    m_LectricPhase = 0.0f;
  }
  if (m_LectricRing != nullptr) {
    // A phase of 0.25 becomes about 1.5708 radians, a quarter turn about z. The orientation is set
    // outright, so it replaces whatever the node had.
    m_LectricRing->SetOrientation(mlQuaternion(mlAxis::Z, kTurnRadians * m_LectricPhase));
  }
  for (gmMovingObjectState& ring : m_Rings) ring.Update(dt);
  // Called once for all four power rings, as they share the progress; a second call in the same
  // frame would double the scroll speed.
  gmUIPowerRingTextCycleBehaviour::Update(dt);
}

void gmUIRingEffects::Shutdown() {
  const mlVector3D zero(0.0f, 0.0f, 0.0f);
  for (gmMovingObjectState& ring : m_Rings) {
    ring.m_Node = nullptr;
    ring.m_Position = zero;
    ring.m_TargetPosition = zero;
    ring.m_RestPosition = zero;
    ring.m_Scale = 0.0f;
    ring.m_TargetScale = 0.0f;
    ring.m_RestScale = 0.0f;
    ring.m_Delay = 0.0f;
  }
}

// Prepares the turn, which the ring's state carries out in later updates. The face is stored
// before the range test, so m_MainMenuRingFace can hold a value for which the ring was never
// turned.
void gmUIRingEffects::SpinMainMenuRing(MainMenuRingFace face) {
  using namespace gmUIRingEffectsImpl;
  m_MainMenuRingFace = face;
  if (face < 0 || face >= kFaceCount) return;
  gmMovingObjectState& ring = m_Rings[c_mainMenuRing];
  // The faces sit at the middles of five equal parts of a turn: faces 0 to 4 give 0.1, 0.3, 0.5,
  // 0.7 and 0.9.
  const float target = static_cast<float>(2 * face + 1) / 10.0f;
  ring.m_Turning = true;
  ring.m_TargetRotation = target;
  // Shifts the current rotation by a whole turn, which looks the same, so that the way to the
  // target is short. From 0.9 to face 0 the difference is -0.8, the rotation becomes -0.1 and the
  // ring turns 0.2 forward instead of 0.8 back; from 0.1 to face 4 it becomes 1.1 and turns 0.2
  // back. At most one turn is corrected, so the rotation has to be near 0..1 beforehand.
  if (target - ring.m_Rotation > kUnwrap) {
    ring.m_Rotation += 1.0f;
  } else if (target - ring.m_Rotation < -kUnwrap) {
    ring.m_Rotation -= 1.0f;
  }
}

// The name is tested first because FindRoomNode takes a std::string, which must not be built from
// null. The tree is searched on every call; m_RingNodes is not consulted.
gxSceneNode* gmUIRingEffects::GetRing(Rings ring) const {
  const char* name = GetRingName(ring);
  return name != nullptr ? gmUIRoomModelAccess::FindRoomNode(name) : nullptr;
}
