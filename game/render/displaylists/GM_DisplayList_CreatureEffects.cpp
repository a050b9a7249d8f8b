/*
 * Collects scene nodes during the traversal and later draws them phase by phase, with special
 * passes for creature effects. Add files a node into the default phase, or into the shared node
 * list while a sub-list is open; a sub-list is just a range of that node list, which AddToPhase
 * can file into several phases. RenderPhase replays one phase, letting a sub-list's switcher set
 * the render mode around its nodes. With a mode set, RenderNode registers the list as the mesh
 * renderer, and RenderMeshSurface picks the passes. Sub-lists must be opened, closed and filed
 * before their phases are drawn, and stay valid until Clear.
 */
#include "game/render/displaylists/GM_DisplayList_CreatureEffects.h"

#include "animation/AN_AnimationActor.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/render/GM_CreatureEffectsManager.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "game/render/scenes/GM_GeometrySetUtil.h"
#include "game/render/GM_RenderFatal.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderStateBlockUtility.h"
#include "graphics/device/GX_Shader_DualTexture.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

#include <cmath>

int g_capturedNodes = 0;
gxSceneNode* g_hulloxHeadNode = nullptr;

namespace gmDisplayList_CreatureEffectsImpl {

using Memory = gmDisplayListMemoryManager;

constexpr unsigned int kNoBlock = 0;
constexpr unsigned int kWriteMaskAll = 0xFFFFFFFFu;
constexpr unsigned int kWriteMaskNone = 0;
constexpr unsigned int kTwoSidedMeshAttribute = 0x40000000u;
constexpr unsigned int kTextureInSlot6 = 0x10000u;
// Graphics Synthesiser registers of the first drawing context, and their values for the overrides.
constexpr unsigned long kRegisterTex0 = 0x06;
constexpr unsigned long kRegisterAlpha = 0x42;
constexpr unsigned long kRegisterTest = 0x47;
constexpr std::uint64_t kStraightAlpha = 0x44;
// The alpha reference field, bits 4 to 11, is left at zero here for RenderMotionBlur to fill in.
constexpr std::uint64_t kTestGreaterAlphaReference = 0x7000B;
// The texture function field of TEX0. Clearing both bits selects modulate, so the texture is
// multiplied by the shaded colour.
constexpr std::uint64_t kTextureFunctionBits = (1ull << 35) | (1ull << 36);

gxRenderDeviceBase& Device() {
  return gxInternal_GetRenderDevice("gmDisplayList_CreatureEffects");
}

// The constructor resolves its blocks through this once and keeps them, so a list built before the
// shader manager exists stays on the default block.
unsigned int Block(gmShaderGroup group, const char* name) {
  gmShaderManager* shaders = gmShaderManager::GetInstance();
  return shaders != nullptr ? shaders->GetShaderBlock(group, name) : gmDefaultShaderBlock;
}

void* ManagerBlock(int effect) {
  gmCreatureEffectsManager* manager = gmCreatureEffectsManager::s_instance;
  if (manager == nullptr) gmRenderFatal("gmDisplayList_CreatureEffects: effect %d with no creature-effects manager", effect);
  return manager->GetStateBlock(effect);
}

// Writes a material source shared with other drawing code. The change mark has to follow the
// write, since the value is altered through a raw pointer.
void SetMaterialOpacity(float opacity) {
  g_materialStateSource_materialDiffuse.GetData()->a = opacity;
  g_materialStateSource_materialDiffuse.MarkChanged();
}

float MaterialOpacity() {
  return g_materialStateSource_materialDiffuse.GetData()->a;
}

void SetMultiplierAlpha(float alpha) {
  g_dualTextureColorMultiplier.a = alpha;
  g_materialStateSource_dualTextureColorMultiplier.MarkChanged();
}

}  // namespace gmDisplayList_CreatureEffectsImpl

namespace CreatureListImpl = gmDisplayList_CreatureEffectsImpl;

gmDisplayList_CreatureEffects::gmDisplayList_CreatureEffects(int subListCapacity)
    : gmDisplayListBase(kEntrySize), m_subListCapacity(subListCapacity) {
  // A negative capacity would turn into a huge size, so it is clamped for the reservation only.
  // The member keeps the raw value, and with zero or less the first BeginSubList is fatal.
  m_subLists.reserve(static_cast<std::size_t>(subListCapacity > 0 ? subListCapacity : 0));
  m_crystalBlock = CreatureListImpl::Block(gmShaderGroup_Creatures_Translucent1, "gmShader_Crystal");
  m_constantMaterialBlock = CreatureListImpl::Block(gmShaderGroup_Creatures_Translucent0, "ShaderConstantMaterial");
  m_electricShockBlock = CreatureListImpl::Block(gmShaderGroup_Creatures_Translucent1, "gmShader_ElectricShock");
  m_electricShockBlockOpaque = CreatureListImpl::Block(gmShaderGroup_Creatures_Opaque1, "gmShader_ElectricShock");
  m_motionBlurBlock = CreatureListImpl::Block(gmShaderGroup_Creatures_Translucent1, "gmShader_MotionBlur");
  m_membraneBlock = CreatureListImpl::Block(gmShaderGroup_Creatures_Translucent0, "gmShader_Membrane");
  const gmShaderGroup groups[c_phaseCount] = {gmShaderGroup_Creatures_Opaque0,       gmShaderGroup_Creatures_Opaque1,
                                              gmShaderGroup_Undefined,             gmShaderGroup_Undefined,
                                              gmShaderGroup_Undefined,             gmShaderGroup_Creatures_Translucent0,
                                              gmShaderGroup_Creatures_Translucent1};
  // Phases 2 to 4 have no shader group and get kNoBlock throughout. Phases 0, 1, 5 and 6 get the
  // two constant-material blocks, and of these only 0 and 6 also get a texture-transform block.
  for (int phase = 0; phase < c_phaseCount; ++phase) {
    const bool blocks = groups[phase] != gmShaderGroup_Undefined;
    m_phaseConstantMaterialBlock[phase] = blocks ? CreatureListImpl::Block(groups[phase], "ShaderConstantMaterial") : CreatureListImpl::kNoBlock;
    m_phaseDualPassBlock[phase] = blocks ? CreatureListImpl::Block(groups[phase], "gmShader_DualPassConstantMaterial") : CreatureListImpl::kNoBlock;
    m_phaseTextureTransformBlock[phase] =
        phase == 0 || phase == 6 ? CreatureListImpl::Block(groups[phase], "TextureTransform") : CreatureListImpl::kNoBlock;
  }
}

gmDisplayList_CreatureEffects::~gmDisplayList_CreatureEffects() = default;

// The matrix, clip flags and current mesh detail level are stored with the node because drawing
// happens later, when the global detail level may belong to another node. RenderNode puts the
// level back on mesh surfaces.
void gmDisplayList_CreatureEffects::Add(gxSceneNode& node, const mlMatrix3x4& matrix, unsigned int clipFlags) {
  if (!m_capturing) {
    AddToPhase(c_defaultPhase, node, matrix, clipFlags);
    return;
  }
  Item* item = m_nodeList.Append();
  item->matrix = matrix;
  item->node = &node;
  item->detailLevel = g_anMeshLevelOfDetail;
  item->clipFlags = clipFlags;
  // The kind sits inside the matrix, so it must be set after the matrix is copied or the copy
  // would overwrite it.
  item->SetKind(c_kindNode);
  ++g_capturedNodes;
}

void gmDisplayList_CreatureEffects::AddToPhase(gmCreatureEffectPhase phase, gxSceneNode& node,
                                               const mlMatrix3x4& matrix, unsigned int clipFlags) {
  if (phase < 0 || phase >= c_phaseCount) gmRenderFatal("gmDisplayList_CreatureEffects: no phase %d", phase);
  Item* item = m_phaseLists[phase].Append();
  item->matrix = matrix;
  item->node = &node;
  item->detailLevel = g_anMeshLevelOfDetail;
  item->clipFlags = clipFlags;
  item->SetKind(c_kindNode);
}

// Files one entry that stands for a whole sub-list. The same index may be filed into several
// phases with a different switcherIndex each time, and the captured nodes are not copied. The
// index check here is what lets RenderPhase look the sub-list up without testing it.
void gmDisplayList_CreatureEffects::AddToPhase(gmCreatureEffectPhase phase, unsigned short subList,
                                               gmCreatureEffectSwitcher* switcher, int switcherIndex) {
  if (phase < 0 || phase >= c_phaseCount) gmRenderFatal("gmDisplayList_CreatureEffects: no phase %d", phase);
  if (subList >= m_subLists.size()) gmRenderFatal("gmDisplayList_CreatureEffects: no sub-list %u", subList);
  Item* item = m_phaseLists[phase].Append();
  item->switcher = switcher;
  item->switcherIndex = switcherIndex;
  // clipFlags and subList share storage: clearing the full 32 bits first leaves the upper half
  // zero, while the opposite order would wipe the index just written.
  item->clipFlags = 0;
  item->subList = subList;
  item->matrix = mlMatrix3x4();
  item->SetKind(c_kindSubList);
}

// The last chunk is the one holding the item before the end, not necessarily the one the next item
// will go into. RenderSubList resolves that difference.
gmDisplayList_CreatureEffects::Position gmDisplayList_CreatureEffects::NodeListEnd() const {
  return {m_nodeList.GetLastChunk(), static_cast<std::uint32_t>(m_nodeList.GetNodeCount())};
}

// Sub-lists do not nest, because EndSubList closes only the newest one. The capacity check also
// keeps the vector within its reservation.
unsigned short gmDisplayList_CreatureEffects::BeginSubList() {
  if (static_cast<int>(m_subLists.size()) >= m_subListCapacity)
    gmRenderFatal("gmDisplayList_CreatureEffects: more than %d sub-lists in one frame", m_subListCapacity);
  const Position end = NodeListEnd();
  // Begin and end start out equal, so a sub-list counts as empty until EndSubList moves its end.
  // With 10 nodes already listed, capturing 3 more gives the range 10 to 13, end excluded.
  m_subLists.push_back({end, end});
  m_capturing = true;
  g_capturedNodes = 0;
  return static_cast<unsigned short>(m_subLists.size() - 1);
}

int gmDisplayList_CreatureEffects::EndSubList() {
  m_capturing = false;
  if (!m_subLists.empty()) m_subLists.back().end = NodeListEnd();
  const int captured = g_capturedNodes;
  g_capturedNodes = 0;
  return captured;
}

// Drops the phase's entries only. Captured nodes and sub-lists stay, since other phases may still
// refer to them.
void gmDisplayList_CreatureEffects::ClearPhase(gmCreatureEffectPhase phase) {
  if (phase >= 0 && phase < c_phaseCount) m_phaseLists[phase].Clear();
}

int gmDisplayList_CreatureEffects::GetPhaseNodeCount(gmCreatureEffectPhase phase) const {
  return phase >= 0 && phase < c_phaseCount ? m_phaseLists[phase].GetNodeCount() : 0;
}

// The three stores go together: phase entries hold indices into m_subLists, whose positions point
// at chunks of m_nodeList. Clearing one alone would leave the others referring to items that are
// gone.
void gmDisplayList_CreatureEffects::Clear() {
  for (PhaseDisplayList& list : m_phaseLists) list.Clear();
  m_nodeList.Clear();
  m_subLists.clear();
  m_capturing = false;
}

// Counts stored items rather than distinct nodes: 3 nodes captured into a sub-list that is filed
// into 2 phases count as 5.
int gmDisplayList_CreatureEffects::GetNodeCount() const {
  int count = m_nodeList.GetNodeCount();
  for (const PhaseDisplayList& list : m_phaseLists) count += list.GetNodeCount();
  return count;
}

void gmDisplayList_CreatureEffects::RenderPhase(gmCreatureEffectPhase phase) {
  if (!gxPerformanceManagerInternal::g_performanceSwitchArray[gxPerformanceSwitch_DisplayListRender]) return;
  if (phase < 0 || phase >= c_phaseCount) return;
  gxRenderDeviceBase& device = CreatureListImpl::Device();
  device.SetRenderState(gxRenderState_TextureClamp, 3);
  device.SetRenderState(gxRenderState_TextureClamp, 0);
  device.SetRenderOption(gxRenderOption_DepthTestEnable, true);
  device.SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  // Must be set before the walk, because RenderDepthOnly and RenderTextureTransform choose their
  // shader blocks by it.
  m_currentPhase = phase;
  Iterator it(m_phaseLists[phase]);
  while (auto* item = static_cast<Item*>(it.Next())) {
    if (item->GetKind() == c_kindNode) {
      RenderNode(*item);
      continue;
    }
    const SubListEntry& subList = m_subLists[item->subList];
    // An empty sub-list is skipped before its switcher is called, so PreRender and PostRender run
    // in pairs and only around nodes to draw.
    if (subList.begin.index == subList.end.index) continue;
    if (item->switcher != nullptr) item->switcher->PreRender(phase, item->switcherIndex);
    RenderSubList(subList);
    if (item->switcher != nullptr) item->switcher->PostRender(phase, item->switcherIndex);
  }
}

// Walks a range of the node list chunk by chunk, without starting from the head of the list. If a
// chunk held 4 items, a range beginning at index 6 would start in slot 2 of the stored chunk,
// while one beginning at 8 would start in slot 0 of the chunk after it.
void gmDisplayList_CreatureEffects::RenderSubList(const SubListEntry& subList) {
  const std::uint32_t perChunk = m_nodeList.GetItemsPerChunk();
  std::uint32_t index = subList.begin.index;
  // The chunk that held the item before the first; the first item opens the next chunk when that one was full.
  auto* chunk = static_cast<unsigned char*>(subList.begin.chunk);
  // A null chunk means the node list was empty when the sub-list was opened, so the range starts
  // at the list's first chunk.
  if (chunk == nullptr)
    chunk = static_cast<unsigned char*>(m_nodeList.GetFirstChunk());
  else if (index % perChunk == 0)
    chunk = static_cast<unsigned char*>(gmDisplayListMemoryManager::Link(chunk));
  for (; index < subList.end.index && chunk != nullptr; ++index) {
    const std::uint32_t slot = index % perChunk;
    const auto* item = reinterpret_cast<const Item*>(chunk + kChunkHeader + slot * m_nodeList.GetItemSize());
    if (item->GetKind() == c_kindNode) RenderNode(*item);
    // After the last slot the walk moves on. The link may be null when the list ends exactly at a
    // full chunk, which the loop condition covers.
    if (slot + 1 == perChunk) chunk = static_cast<unsigned char*>(gmDisplayListMemoryManager::Link(chunk));
  }
}

void gmDisplayList_CreatureEffects::RenderNode(const Item& entry) {
  // The matrix as it was added: its spare word held the item's kind.
  mlMatrix3x4 matrix = entry.matrix;
  matrix.row3.spare = 0.0f;
  CreatureListImpl::Device().SetTransformModelToCamera(matrix, entry.clipFlags);
  // In mode 0 no renderer is registered, so RenderMeshSurface is not reached and the surface draws
  // in its ordinary way.
  if (m_renderMode != 0) gxMeshSurface::s_renderer = this;
  gxSceneNode& node = *entry.node;
  // Captured into a sub-list or filed into a phase, the node is drawn away from its motion interpolator's
  // entries: it takes the interpolator's second field here, or its two fields would show it at one time.
  const gxSceneNodeMotionInterpolator::FieldScope field(node);
  if (node.GetFlags() & gxSceneNode::kNodeMeshSurface)
    if (auto* mesh = dynamic_cast<gxMeshSurface*>(&node)) mesh->SetMeshDetailLevelFloat(entry.detailLevel);
  gxSceneNodeRenderBehaviour* behaviour = node.GetRenderBehaviour();
  if (behaviour) behaviour->PreRender();
  node.Render();
  if (behaviour) behaviour->PostRender();
  // Cleared after every node, so that a surface drawn later by other code does not land in this
  // list's effect passes.
  gxMeshSurface::s_renderer = nullptr;
}

// Applies no render state of its own: the caller sets the state block and masks first. An element
// without geometry is skipped.
void gmDisplayList_CreatureEffects::DrawWithBlock(gxMeshElement& element, unsigned int block) {
  gxGeometrySet* set = element.GetGeometrySet();
  if (set == nullptr) return;
  gmGeometrySetUtil::RenderWithShaderBlock(CreatureListImpl::Device(), *set, block);
}

// The offset grows with the clock and wraps at 1 / speed. At the default speed of 0.5 it wraps at
// 2, so a time of 5 gives 2.5 and then 0.5. Without a game clock the time is taken as 0.
void gmDisplayList_CreatureEffects::SetMembraneOffset() {
  const float t = gmGameTime::s_instance != nullptr ? gmGameTime::s_instance->Get(0.0f) : 0.0f;
  *gmShaderContextSource::MembraneOffset.GetData() = std::fmod(m_membraneSpeed * t, 1.0f / m_membraneSpeed);
  gmShaderContextSource::MembraneOffset.MarkChanged();
}

// Called back for a range of a surface's elements, with end excluded, while RenderNode has this
// list registered. The mode set by the switcher selects the passes, and a mode without a case
// draws nothing.
void gmDisplayList_CreatureEffects::RenderMeshSurface(gxMeshSurface* surface, int first, int end) {
  if (surface == nullptr) return;
  gxRenderDeviceBase& device = CreatureListImpl::Device();
  switch (m_renderMode) {
    case 1: {
      device.SetRenderState(gxRenderState_FrameBufferWriteMask, static_cast<int>(CreatureListImpl::kWriteMaskAll));
      device.SetStateBlock(CreatureListImpl::ManagerBlock(1));
      for (int i = first; i < end; ++i) {
        // Set again for each element, so every draw starts from this list's opacity even if the
        // shared material source was changed in between.
        CreatureListImpl::SetMaterialOpacity(m_effectOpacity);
        DrawWithBlock(surface->GetElement(i), m_crystalBlock);
      }
      break;
    }
    case 3:
      RenderTranslucent(surface, first, end);
      break;
    case 4:
      RenderElectricShock(surface, first, end, 4, m_electricShockBlock);
      break;
    case 5:
      RenderMotionBlur(surface, first, end);
      break;
    case 6:
      RenderAlphaMembrane(surface, first, end);
      break;
    case 7: {
      SetMembraneOffset();
      device.SetStateBlock(CreatureListImpl::ManagerBlock(7));
      for (int i = first; i < end; ++i) DrawWithBlock(surface->GetElement(i), m_membraneBlock);
      break;
    }
    case 12:
      RenderDepthOnly(surface, first, end);
      break;
    case 13:
      RenderTextureTransform(surface, first, end);
      break;
    case 14:
    case 15:
    case 16:
      // For these modes the mode number is also the effect number whose state block is fetched.
      RenderElectricShock(surface, first, end, m_renderMode, m_electricShockBlock);
      break;
    case 18:
      // The surface is known to be non-null here, so with no head node loaded the comparison fails
      // and nothing is drawn.
      if (surface == g_hulloxHeadNode) RenderElectricShock(surface, first, end, 18, m_electricShockBlock);
      break;
    case 19:
      if (surface->GetMeshAttributes() & CreatureListImpl::kTwoSidedMeshAttribute)
        RenderElectricShock(surface, first, end, 19, m_electricShockBlock);
      break;
    case 20:
      // Shares effect 4's state block but draws with the shader block from the opaque group.
      RenderElectricShock(surface, first, end, 4, m_electricShockBlockOpaque);
      break;
    default:
      break;
  }
}

// Draws the elements over the scene without writing depth, so they do not hide what is drawn
// behind them later. Depth writing is switched back on unconditionally, matching the state
// RenderPhase sets up.
void gmDisplayList_CreatureEffects::RenderElectricShock(gxMeshSurface* surface, int first, int end, int effect,
                                                        unsigned int block) {
  gxRenderDeviceBase& device = CreatureListImpl::Device();
  device.SetStateBlock(CreatureListImpl::ManagerBlock(effect));
  device.SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  for (int i = first; i < end; ++i) {
    const gxBoundingVolume& volume = surface->GetBoundingVolume();
    // The centre is handed over in a global, so it must be written before the draw. It belongs to
    // the whole surface, and all elements get the same one.
    g_gmElectricShockCentre = volume.GetSphereCentre();
    DrawWithBlock(surface->GetElement(i), block);
  }
  device.SetRenderOption(gxRenderOption_DepthWriteEnable, true);
}

// Fades the surface while keeping each element's own state and shader, in contrast to the passes
// that go through DrawWithBlock. Only the blend equation and the opacity are overridden, and both
// shared alpha values are saved first and restored at the end.
void gmDisplayList_CreatureEffects::RenderTranslucent(gxMeshSurface* surface, int first, int end) {
  gxRenderDeviceBase& device = CreatureListImpl::Device();
  const float opacity = CreatureListImpl::MaterialOpacity();
  const float multiplierAlpha = g_dualTextureColorMultiplier.a;
  for (int i = first; i < end; ++i) {
    gxMeshElement& element = surface->GetElement(i);
    void* block = element.GetCurrentRenderStateBlock();
    // Without a state block there is nothing to base the override on, so the element is not drawn.
    if (block == nullptr) continue;
    device.SetStateBlock(block);
    // Must come after the state block, which may carry an alpha register value of its own.
    SetGSRegister(CreatureListImpl::kRegisterAlpha, CreatureListImpl::kStraightAlpha);
    CreatureListImpl::SetMaterialOpacity(m_effectOpacity);
    // The opacity goes into the dual-texture multiplier as well as the material, so that
    // dual-textured elements can fade too.
    CreatureListImpl::SetMultiplierAlpha(m_effectOpacity);
    if (gxGeometrySet* set = element.GetGeometrySet()) device.RenderGeometrySet(*set, nullptr);
  }
  CreatureListImpl::SetMaterialOpacity(opacity);
  CreatureListImpl::SetMultiplierAlpha(multiplierAlpha);
}

void gmDisplayList_CreatureEffects::RenderMotionBlur(gxMeshSurface* surface, int first, int end) {
  gxRenderDeviceBase& device = CreatureListImpl::Device();
  // Read before the loop, because the elements' state blocks may change the value.
  const int reference = device.GetRenderState(gxRenderState_PixelBlend_StraightAlphaMin);
  device.SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  for (int i = first; i < end; ++i) {
    gxMeshElement& element = surface->GetElement(i);
    if (void* block = element.GetCurrentRenderStateBlock()) {
      device.SetStateBlock(block);
      const int slot = (element.GetAttributes() & CreatureListImpl::kTextureInSlot6) ? 6 : 2;
      // The element keeps its own texture: its TEX0 value is taken from the block, from slot 6 or
      // 2 depending on the attribute, and only the texture function is changed.
      const std::uint64_t texture = gxRenderStateBlockUtility::GetRegisterValue(block, slot) & ~CreatureListImpl::kTextureFunctionBits;
      SetGSRegister(CreatureListImpl::kRegisterTex0, texture);
      SetGSRegister(CreatureListImpl::kRegisterAlpha, CreatureListImpl::kStraightAlpha);
      // The low 8 bits of the reference are shifted into bits 4 to 11. A reference of 0x20 gives
      // 0x7020B.
      SetGSRegister(CreatureListImpl::kRegisterTest, CreatureListImpl::kTestGreaterAlphaReference | (static_cast<std::uint64_t>(reference & 0xFF) << 4));
    }
    // Outside the condition on purpose of reaching every element: one without a state block is
    // still drawn, under the registers left by the one before it.
    device.SetRenderState(gxRenderState_FrameBufferWriteMask, static_cast<int>(CreatureListImpl::kWriteMaskAll));
    DrawWithBlock(element, m_motionBlurBlock);
  }
  device.SetRenderOption(gxRenderOption_DepthWriteEnable, true);
}

// Draws each element twice. The first pass has colour writes masked off, so the frame buffer's
// colour stays as it was and the pass can only leave depth behind; the second draws the visible
// membrane. The mask has to be switched for each element because the passes alternate.
void gmDisplayList_CreatureEffects::RenderAlphaMembrane(gxMeshSurface* surface, int first, int end) {
  gxRenderDeviceBase& device = CreatureListImpl::Device();
  SetMembraneOffset();
  device.SetStateBlock(CreatureListImpl::ManagerBlock(6));
  CreatureListImpl::SetMaterialOpacity(m_effectOpacity);
  for (int i = first; i < end; ++i) {
    gxMeshElement& element = surface->GetElement(i);
    device.SetRenderState(gxRenderState_FrameBufferWriteMask, static_cast<int>(CreatureListImpl::kWriteMaskNone));
    DrawWithBlock(element, m_constantMaterialBlock);
    device.SetRenderState(gxRenderState_FrameBufferWriteMask, static_cast<int>(CreatureListImpl::kWriteMaskAll));
    DrawWithBlock(element, m_membraneBlock);
  }
}

// Draws the surface with colour writes masked off, using the plain constant-material shaders of
// the current phase. The mask is set under both texture stages, ending with stage 0 selected.
void gmDisplayList_CreatureEffects::RenderDepthOnly(gxMeshSurface* surface, int first, int end) {
  gxRenderDeviceBase& device = CreatureListImpl::Device();
  device.SetRenderState(gxRenderState_TextureStage, 1);
  device.SetRenderState(gxRenderState_FrameBufferWriteMask, static_cast<int>(CreatureListImpl::kWriteMaskNone));
  device.SetRenderState(gxRenderState_TextureStage, 0);
  device.SetRenderState(gxRenderState_FrameBufferWriteMask, static_cast<int>(CreatureListImpl::kWriteMaskNone));
  device.SetStateBlock(CreatureListImpl::ManagerBlock(12));
  for (int i = first; i < end; ++i) {
    gxMeshElement& element = surface->GetElement(i);
    const bool dualPass = (element.GetAttributes() & gxMeshElement::kDualTextureGeometry) != 0;
    // Elements with dual-texture geometry take the dual-pass block. Both tables are indexed by the
    // phase RenderPhase stored, and hold kNoBlock for phases 2 to 4.
    DrawWithBlock(element,
                  dualPass ? m_phaseDualPassBlock[m_currentPhase] : m_phaseConstantMaterialBlock[m_currentPhase]);
  }
  // Colour writes are turned back on under both stages; otherwise whatever is drawn next would
  // leave no colour.
  device.SetRenderState(gxRenderState_TextureStage, 1);
  device.SetRenderState(gxRenderState_FrameBufferWriteMask, static_cast<int>(CreatureListImpl::kWriteMaskAll));
  device.SetRenderState(gxRenderState_TextureStage, 0);
  device.SetRenderState(gxRenderState_FrameBufferWriteMask, static_cast<int>(CreatureListImpl::kWriteMaskAll));
}

// Draws with the current phase's texture-transform block. A state block supplied through
// SetTextureTransformStateBlock is applied once and serves all the elements.
void gmDisplayList_CreatureEffects::RenderTextureTransform(gxMeshSurface* surface, int first, int end) {
  gxRenderDeviceBase& device = CreatureListImpl::Device();
  const unsigned int block = m_phaseTextureTransformBlock[m_currentPhase];
  if (m_textureTransformStateBlock != nullptr) {
    device.SetStateBlock(m_textureTransformStateBlock);
    for (int i = first; i < end; ++i) DrawWithBlock(surface->GetElement(i), block);
    return;
  }
  for (int i = first; i < end; ++i) {
    gxMeshElement& element = surface->GetElement(i);
    // With no supplied block each element uses its own state, and one that has none is drawn under
    // the state already in force.
    if (void* own = element.GetCurrentRenderStateBlock()) device.SetStateBlock(own);
    DrawWithBlock(element, block);
  }
}
