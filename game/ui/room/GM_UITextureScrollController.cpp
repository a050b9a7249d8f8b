/*
 * Keeps a moving texture offset that a render behaviour on the node reads at draw time. Controller
 * and behaviour point at each other, so whichever is destroyed first clears the other's pointer:
 * the behaviour through ForgetBehaviour, the controller through DetachBehaviour. The constructor
 * hangs the scroll behaviour and picks the shader block; SetUpTunnelLayer swaps in the tunnel
 * behaviour, and a layer's Update then calls StepTunnelLayer in place of the base step.
 */
#include "game/ui/room/GM_UITextureScrollController.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/render/textures/GM_TextureArchiveDirectoryContext.h"
#include "game/ui/room/GM_UITextureScrollRenderBehaviour.h"
#include "game/ui/room/GM_UIWarpTunnelRenderBehaviour.h"
#include "graphics/device/GX_Material.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VisitorApplyShaderBlock.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachGeometrySet.h"

#include <cmath>

namespace gmUITextureScrollControllerImpl {

// The base scroll per update: odd fractions, so the pattern never lines up with itself.
constexpr float kStepU = 0.97530866f;
constexpr float kStepV = 0.63412964f;
constexpr unsigned int kVisibleSubtree = 0x2;
constexpr char kTunnelTextureDirectory[] = "/FXtxtr/";
constexpr float kTunnelSpeed = 0.3f;
constexpr float kTunnelLoopLength = 4.0f;

}  // namespace gmUITextureScrollControllerImpl

const char* gmUITextureScrollController::ShaderBlockNameForFormat(int vertexFormat) {
  switch (vertexFormat) {
    case 7:
      return "gmShaderName_TextureTransformPCT";
    case 5:
      return "gmShaderName_TextureTransformPT";
    case 6:
      return "TextureTransform";
    default:
      return nullptr;
  }
}

gmUITextureScrollController::gmUITextureScrollController(gxSceneNode* node) : m_Node(node) {
  if (node == nullptr) return;
  // Set before the mesh tests, so a node that is no mesh still gets the behaviour, only without a
  // shader block.
  SetBehaviour(new gmUITextureScrollRenderBehaviour(this));
  gxMeshSurface* mesh = gxMeshSurfaceUtil::DynamicCastToMeshSurface(node);
  if (mesh == nullptr || mesh->GetElementCount() == 0) return;
  gmShaderManager* shaders = gmShaderManager::GetInstance();
  if (shaders == nullptr) return;
  shaders->LoadShaderGroup(gmShaderGroup_UI);
  // The first element's format picks the block for the whole mesh, so its elements are taken to
  // share one vertex format.
  const gxGeometrySet* first = mesh->GetElement(0).GetGeometrySet();
  const char* blockName = first != nullptr ? ShaderBlockNameForFormat(first->GetVertexFormat()) : nullptr;
  // Other formats keep the block they have: the room's scrolled meshes use only these three.
  if (blockName == nullptr) return;
  const gxVisitor_ApplyShaderBlock apply(shaders->GetShaderBlock(gmShaderGroup_UI, blockName));
  const gxVisitor_ForEachGeometrySet sets(apply);
  gxVisitor_ForEachElement(sets).Visit(*mesh);
}

gmUITextureScrollController::~gmUITextureScrollController() {
  DetachBehaviour();
}

void gmUITextureScrollController::SetBehaviour(gxSceneNodeRenderBehaviour* behaviour) {
  // The old behaviour, bound to the node, is deleted by it and lets go of this controller.
  m_Node->SetRenderBehaviour(behaviour, kBehaviourBound);
  // Stored after the swap: while the node deletes the old behaviour, that one's destructor calls
  // ForgetBehaviour, which clears m_behaviour.
  m_behaviour = behaviour;
}

void gmUITextureScrollController::ForgetBehaviour(const gxSceneNodeRenderBehaviour* behaviour) {
  // The comparison keeps a behaviour that has already been replaced from clearing the pointer to
  // its successor.
  if (m_behaviour == behaviour) m_behaviour = nullptr;
}

void gmUITextureScrollController::DetachBehaviour() {
  // Each behaviour class has its own m_controller field, so each is tried by cast; a null
  // m_behaviour fails both casts harmlessly. A further behaviour class that points back here needs
  // its own line, or it would go on reading a deleted controller.
  if (auto* scroll = dynamic_cast<gmUITextureScrollRenderBehaviour*>(m_behaviour)) scroll->m_controller = nullptr;
  if (auto* tunnel = dynamic_cast<gmUIWarpTunnelRenderBehaviour*>(m_behaviour)) tunnel->m_controller = nullptr;
  m_behaviour = nullptr;
}

void gmUITextureScrollController::Update(float) {
  using namespace gmUITextureScrollControllerImpl;
  // The step ignores the elapsed time, so the scroll speed follows the update rate. The wrap keeps
  // both offsets below 1: from 0, U goes to about 0.975, then 1.951 wraps to 0.951, so the pattern
  // seems to creep back by about 0.025 an update.
  m_OffsetU = std::fmod(m_OffsetU + kStepU, 1.0f);
  m_OffsetV = std::fmod(m_OffsetV + kStepV, 1.0f);
}

void gmUITextureScrollController::ToggleVisibility() {
  using namespace gmUITextureScrollControllerImpl;
  if (m_Node != nullptr) m_Node->SetFlags(m_Node->GetFlags() ^ kVisibleSubtree);
}

void gmUITextureScrollController::SetUpTunnelLayer(const char* textureName, const gxColor& diffuse, int pixelBlend) {
  using namespace gmUITextureScrollControllerImpl;
  if (m_Node == nullptr) return;
  // Replaces the scroll behaviour that the base constructor hung on the node, so the layer draws
  // without the change to depth writes.
  SetBehaviour(new gmUIWarpTunnelRenderBehaviour(this));
  gxMeshSurface* mesh = gxMeshSurfaceUtil::DynamicCastToMeshSurface(m_Node);
  if (mesh == nullptr) return;
  // Stays null without an archive, and is then still set on the elements in place of their old
  // texture.
  gxTexture* texture = nullptr;
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) {
    // The directory applies to this look-up only, as the context ends with the block.
    const gmTextureArchiveDirectoryContext directory{qorString(kTunnelTextureDirectory)};
    texture = archive->GetTexture(textureName);
  }
  gxMaterial material;
  material.ambient = gxColorBlack;
  material.diffuse = diffuse;
  material.specular = gxColorBlack;
  material.specularPower = 0.0f;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxSurfaceProperties* properties = mesh->GetElement(i).GetSurfaceProperties();
    if (properties == nullptr) continue;
    // The texture first: the material's blend update reads the texture, and the one left from an earlier
    // front end may be gone with its archive.
    properties->SetTexture(0, texture);
    properties->SetMaterial(material);
    gxRenderStatePackedGroup& state = properties->GetRenderStateGroup(0);
    state.SetPixelBlend(pixelBlend);
    state.SetTextureBlend(0);
    state.SetTextureClamp(0);
  }
}

void gmUITextureScrollController::StepTunnelLayer(float& phase, float dt, float directionU, float directionV,
                                                  float baseU, float baseV) {
  using namespace gmUITextureScrollControllerImpl;
  // The caller's phase runs on unwrapped; only the copy below wraps. A phase of 4.5 wraps to 0.5,
  // which with direction (1, -1) and no base gives the offset (0.5, -0.5). The drop from 4 to 0
  // goes unseen on a repeating texture only while 4 times each direction is a whole number.
  phase += dt * kTunnelSpeed;
  const float wrapped = std::fmod(phase, kTunnelLoopLength);
  m_OffsetU = baseU + directionU * wrapped;
  m_OffsetV = baseV + directionV * wrapped;
}
