/*
 * Builds one partition node per type under the root, puts state switchers between some of them and
 * whatever is attached later, and gives most types a texture group. Once built, AttachNode fills a
 * partition, CompileStateBlocks gathers its textures, captures the group and compiles, and
 * OptimisePartition works on the same subtree. These all start from the attach node, not the
 * partition node. The groups share one region and overlay each other from its base.
 */
#include "game/render/scenes/GM_SceneTreeManager.h"

#include "game/render/renderstates/GM_RenderStateRegulationsSwitcher.h"
#include "game/render/shaders/GM_ShaderGroupSwitcher.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/render/textures/GM_TextureGroupSwitcher.h"
#include "game/render/textures/GM_TextureGroupUtil.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/device/GX_VideoMemoryPartition.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneOptimiser.h"

#include <algorithm>
#include <string>

gmSceneTreeManager* gmSceneTreeManager::s_instance = nullptr;

namespace {

constexpr unsigned int kVisibleFlag = 0x2;
constexpr int kPickupDisplayList = 14;
constexpr int kEcosystemDisplayList = 19;
constexpr int kEcoGlobeDisplayList = 20;

// Indexed by type, so the order must follow the enumeration. A new type without a name here would
// leave a null pointer at the end, which Build's string concatenation cannot take.
const char* const kTypeNames[gmManagedNodeType_Count] = {
    "StaticScene", "IncidentalScene", "Sky",    "Ecosystem",   "EcoGlobe",      "Grass",
    "Creature",    "Boss0",           "Boss1",  "Boss2",       "GizmitePickup", "Pickup",
    "Translucent", "TranslucentWithFog", "Effects", "HUD",     "NonRendering",  "Debugging"};

bool ValidType(int type) {
  return type >= 0 && type < gmManagedNodeType_Count;
}

}  // namespace

gmSceneTreeManager::gmSceneTreeManager(gxSceneNode& root, bool, bool noTextureGroups) : m_root(root) {
  Build(noTextureGroups);
}

gmSceneTreeManager::gmSceneTreeManager(gxSceneNode* root, bool, bool noTextureGroups) : m_root(*root) {
  Build(noTextureGroups);
}

// With memoryTop 4194304 and 933888 bytes kept, a scheme ending at 2097152 leaves 1163264 and gets
// the full 1048576. One ending at 2621440 leaves 638976, rounded down to nine steps, 589824. The
// room is negative when the scheme ends inside the kept area, and the lower bound then yields
// 262144.
int gmSceneTreeManager::TextureRegionSize(int schemeEnd, int memoryTop) {
  const int room = memoryTop - schemeEnd - c_keptAfterTextureRegion;
  if (room >= c_textureRegionSize) return c_textureRegionSize;
  return std::max(c_smallestTextureRegion, room / c_textureRegionStep * c_textureRegionStep);
}

void gmSceneTreeManager::Build(bool noTextureGroups) {
  // Without a device there is no region: the tree and groups are still built, but
  // ResolveTextureGroup does nothing and OptimisePartition runs without its compile bracket.
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    gxRenderScheme* scheme = device->GetRenderScheme();
    gxVideoMemoryPartition* schemePartition = scheme ? scheme->GetVideoPartition() : nullptr;
    gxVideoObjectAllocationContext context{schemePartition, gxVideoObjectPlacement_PlaceAfter, 0};
    int size = c_textureRegionSize;
    if (schemePartition != nullptr) {
      // The device's own areas (palettes, system textures) sit at the top of GS memory, where its default
      // texture region ends.
      const int top = g_gxPS2_defaultTextureRegionEnd > 0 ? g_gxPS2_defaultTextureRegionEnd : c_gsMemoryBytes;
      size = TextureRegionSize(schemePartition->GetMemoryRange().end, top);
    }
    m_textureRegion = device->CreateTextureGroupRegion(size, &context);
    if (m_textureRegion) {
      m_textureRegion->SetAttribute(TextureRegionFixedSize, true);
      m_textureRegion->SetName("GM texture region");
    }
  }
  m_partitionParent = &m_root;
  // Appending keeps the siblings in type order. Each partition starts as its own attach node,
  // which must be set before InsertSwitcher can hang anything below it.
  for (int type = 0; type < c_partitionCount; ++type) {
    auto* node = new gxSceneNode;
    node->SetName((std::string("Partition[") + kTypeNames[type] + "]").c_str());
    node->SetParent(m_partitionParent, gxSceneNode::kLastChild);
    m_partitions[type] = {node, node, nullptr, false};
  }
  gmRenderStateRegulations effects;
  effects.regulated = 1;
  effects.settings[gmRegulatedRenderOption_DepthTest] = gmRenderStateRegulations::kOn;
  effects.settings[gmRegulatedRenderOption_DepthWrite] = gmRenderStateRegulations::kUnregulated;
  InsertSwitcher(gmManagedNodeType_Effects, new gmRenderStateRegulationsSwitcher(effects));
  if (!noTextureGroups) {
    CreateTextureGroup(gmManagedNodeType_StaticScene, "Static Scene Texture Group");
    CreateTextureGroup(gmManagedNodeType_IncidentalScene, "Incidental Scene Texture Group");
    CreateTextureGroup(gmManagedNodeType_Pickup, "Pickup Texture Group");
    // The group must exist by now, as the switcher is given its pointer. Insertion order is
    // nesting order: the texture switcher ends up directly under the partition node, the shader
    // switcher under that, and pickups attach below both.
    auto* pickups = new gmTextureGroupSwitcher(m_partitions[gmManagedNodeType_Pickup].textureGroup, m_textureRegion);
    pickups->SetDisplayListIndex(kPickupDisplayList);
    InsertSwitcher(gmManagedNodeType_Pickup, pickups);
    InsertSwitcher(gmManagedNodeType_Pickup, new gmShaderGroupSwitcher(gmShaderGroup_StaticScene, kPickupDisplayList));
    CreateTextureGroup(gmManagedNodeType_Creature, "Creature Texture Group");
    CreateTextureGroup(gmManagedNodeType_Boss0, "Boss 0 Texture Group");
    CreateTextureGroup(gmManagedNodeType_Boss1, "Boss 1 Texture Group");
    CreateTextureGroup(gmManagedNodeType_Boss2, "Boss 2 Texture Group");
    CreateTextureGroup(gmManagedNodeType_GizmitePickup, "Gizmite Pickup Texture Group");
    CreateTextureGroup(gmManagedNodeType_Effects, "Effects Texture Group");
    CreateTextureGroup(gmManagedNodeType_Sky, "Sky Texture Group");
    CreateTextureGroup(gmManagedNodeType_Ecosystem, "Ecosystem Texture Group");
    CreateTextureGroup(gmManagedNodeType_Grass, "Grass Texture Group");
    CreateTextureGroup(gmManagedNodeType_Translucent, "Translucent Texture Group");
    CreateTextureGroup(gmManagedNodeType_TranslucentWithFog, "Translucent With Fog Texture Group");
  }
  InsertSwitcher(gmManagedNodeType_Ecosystem, new gmShaderGroupSwitcher(gmShaderGroup_Ecosystem, kEcosystemDisplayList));
  InsertSwitcher(gmManagedNodeType_EcoGlobe, new gmShaderGroupSwitcher(gmShaderGroup_EcoGlobe, kEcoGlobeDisplayList));
  s_instance = this;
}

gmSceneTreeManager::~gmSceneTreeManager() {
  if (s_instance == this) s_instance = nullptr;
  // Each partition's texture group is its own.
  for (gmManagedPartition& partition : m_partitions) delete partition.textureGroup;
  if (m_textureRegion) {
    // The device made the region, so it also removes it; direct deletion covers a device that is
    // already gone.
    if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
      device->DeleteTextureGroupRegion(m_textureRegion);
    else
      delete m_textureRegion;
  }
}

void gmSceneTreeManager::InsertSwitcher(int type, gxSceneNode* switcher) {
  gmManagedPartition& partition = m_partitions[type];
  switcher->SetParent(partition.attachNode, 0);
  partition.attachNode = switcher;
}

void gmSceneTreeManager::CreateTextureGroup(int type, const char* name) {
  auto* group = new gxTextureGroup;
  group->SetName(name);
  m_partitions[type].textureGroup = group;
}

// The range check behind the public methods that look up a type: they do nothing, or return null
// or false, when this gives null. InsertSwitcher and CreateTextureGroup index directly, since
// Build passes them only enumerators.
const gmManagedPartition* gmSceneTreeManager::Partition(int type) const {
  return ValidType(type) ? &m_partitions[type] : nullptr;
}

void gmSceneTreeManager::AttachNode(gxSceneNode* node, int type) {
  const gmManagedPartition* partition = Partition(type);
  // Index 0 puts the newest node first: attaching A and then B leaves the order B, A.
  if (node && partition) node->SetParent(partition->attachNode, 0);
}

gxSceneNode* gmSceneTreeManager::GetPartition(int type) const {
  const gmManagedPartition* partition = Partition(type);
  return partition ? partition->partitionNode : nullptr;
}

gxTextureGroup* gmSceneTreeManager::GetTextureGroup(int type) const {
  const gmManagedPartition* partition = Partition(type);
  return partition ? partition->textureGroup : nullptr;
}

gxTextureGroupRegion* gmSceneTreeManager::GetTextureRegion(int) const {
  return m_textureRegion;
}

bool gmSceneTreeManager::IsTextureGroupResolved(int type) const {
  const gmManagedPartition* partition = Partition(type);
  return partition && partition->textureGroupResolved;
}

void gmSceneTreeManager::ResolveTextureGroup(int type) {
  gxTextureGroup* group = GetTextureGroup(type);
  if (!m_textureRegion || !group) return;
  // Rewinding before each capture makes successive groups overlay the same memory instead of each
  // needing room of its own.
  m_textureRegion->SetCapturePointer(m_textureRegion->GetBaseAddress());
  m_textureRegion->AddTextureGroup(group);
  // A failed capture leaves the resolved flag as it was; nothing here clears it once set.
  if (!m_textureRegion->CaptureTextureGroup(group)) return;
  m_partitions[type].textureGroupResolved = true;
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance())
    for (int i = 0; i < group->GetTextureCount(); ++i) archive->TraceTextureAnalysis(group->GetTexture(i));
}

void gmSceneTreeManager::CompileStateBlocks(int type, int displayList) {
  const gmManagedPartition* partition = Partition(type);
  if (!partition) return;
  // Textures must be in the group before it is captured, and the group captured before state
  // blocks are compiled against it.
  gmTextureGroupUtil::AddTexturesToTextureGroup(partition->attachNode, type, false, displayList);
  // The type given is resolved: its own group is the one the compile needs.
  ResolveTextureGroup(type);
  gmTextureGroupUtil::CompileStateBlocks(partition->attachNode, type, true, displayList);
}

void gmSceneTreeManager::OptimisePartition(int type, unsigned int flags) {
  const gmManagedPartition* partition = Partition(type);
  if (!partition) return;
  // The compile bracket needs both region and group. For a type such as HUD, which has no group,
  // the optimiser still runs, just without the bracket.
  const bool compile = m_textureRegion && partition->textureGroup;
  if (compile) m_textureRegion->BeginStateBlockCompile(partition->textureGroup);
  gxSceneOptimiser::OptimiseTree(partition->attachNode, flags);
  if (compile) m_textureRegion->EndStateBlockCompile(partition->textureGroup);
}

void gmSceneTreeManager::SetPartitionVisible(int type, bool visible) {
  const gmManagedPartition* partition = Partition(type);
  if (!partition) return;
  // With texture groups built, the pickups' attach node is their shader switcher, so that node is
  // flagged while the partition node and texture switcher keep their own flags. Other flag bits
  // are preserved.
  gxSceneNode* node = partition->attachNode;
  node->SetFlags(visible ? node->GetFlags() | kVisibleFlag : node->GetFlags() & ~kVisibleFlag);
}

bool gmSceneTreeManager::IsPartitionVisible(int type) const {
  const gmManagedPartition* partition = Partition(type);
  return partition && (partition->attachNode->GetFlags() & kVisibleFlag) != 0;
}
