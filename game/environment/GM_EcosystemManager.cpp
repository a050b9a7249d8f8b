#include "game/environment/GM_EcosystemManager.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Directory.h"
#include "files/PK_Serialiser.h"
#include "game/effects/decals/GM_ProjectedSpriteManager.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_PromotionAlphaDistance.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/scene/GX_SceneOptimiser.h"

#include <cstdio>

gmEcosystemManager* gmEcosystemManager::s_instance = nullptr;
const char* const gmEcosystemManager::c_directoryName_EcoSystem = "EcoSystem/";
const char* const gmEcosystemManager::c_fileName_EcoCollectionPS2 = "EcoCollectionPS2.gbin";
const char* const gmEcosystemManager::c_fileName_EcoCollectionGeneric = "EcoCollection.gbin";

namespace gmEcosystemManagerImpl {
// The scene tree's ecosystem partition and the display list its nodes draw in.
constexpr int kEcosystemPartition = 3;
constexpr int kEcosystemDisplayList = 19;
// The collection's whole tree (0x1, its quadtree with the sprite groups among it), placements flattened (0x4)
// and the geometry built for the device (0x2).
constexpr unsigned int kCollectionOptimiseFlags = 0x7;
}  // namespace gmEcosystemManagerImpl

gmEcosystemManager::gmEcosystemManager() { s_instance = this; }

gmEcosystemManager::~gmEcosystemManager() {
  if (s_instance == this) s_instance = nullptr;
}

qorString gmEcosystemManager::EcosystemDirectory() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return qorString("/") + (episode != nullptr ? episode->GetEpisodeDirectoryName() : qorString()) +
         c_directoryName_EcoSystem;
}

int gmEcosystemManager::GetEcosystemMode() const {
  if (m_collection == nullptr) return 0;
  return m_collection->GetQuadtree() != nullptr ? 1 : 2;
}

void gmEcosystemManager::Report(const qorString& directory) const {
  const ecoQuadtree* quadtree = m_collection->GetQuadtree();
  int trees = 0;
  for (int i = 1; quadtree != nullptr && i < quadtree->GetSpriteGroupCount(); ++i) {
    if (const ecoSpriteGroup* group = quadtree->GetSpriteGroup(i)) trees += group->GetSpriteVertexCount();
  }
  int enabled = 0, colliding = 0;
  for (int type = 0; type < ecoCollection::c_typeCount; ++type) {
    enabled += m_collection->GetType(type).enabled ? 1 : 0;
    colliding += m_collection->GetType(type).collisionModel != nullptr ? 1 : 0;
  }
  char line[512];
  std::snprintf(line, sizeof line,
                "gmEcosystemManager: %d trees in %d sprite groups, %d types enabled, %d colliding, from \"%s\"\n", trees,
                quadtree != nullptr ? quadtree->GetSpriteGroupCount() - 1 : 0, enabled, colliding, directory.c_str());
  qorPlatformOutputDebugString(line);
}

bool gmEcosystemManager::Startup() {
  using namespace gmEcosystemManagerImpl;
  const gmVisualEnvironmentState* environment = gmVisualEnvironmentState::s_instance;
  if (environment != nullptr && environment->HasEcoSystem()) {
    ecoSystem_Startup();
    const qorString directory = EcosystemDirectory();
    auto* collection = new ecoCollection;
    if (!collection->Initialise(directory + "EcoSystemConfig.tdb", nullptr, false)) {
      delete collection;
      return false;
    }
    m_collection = collection;
    m_ownsCollection = true;
    // The forest draws in the ecosystem's display list.
    collection->SetDisplayListIndex(kEcosystemDisplayList);
    if (ecoQuadtree* quadtree = collection->GetQuadtree()) quadtree->SetDisplayListIndex(kEcosystemDisplayList);
    const gxTextureLoadingMode mode = gxTexture::GetLoadingMode();
    gxTexture::SetLoadingMode(static_cast<gxTextureLoadingMode>(0));
    pkBinaryFileInputStream stream(directory + c_fileName_EcoCollectionPS2);
    if (!stream.Good()) stream.Open(directory + c_fileName_EcoCollectionGeneric);
    if (stream.Good()) {
      pkDirectory::Instance().Push(directory + "/SecondaryTextures");
      pkSerialiser s(stream);
      m_collection->Serialise(s);
      pkDirectory::Instance().Pop();
    }
    gxTexture::LoadDeferredTextures();
    gxTexture::SetLoadingMode(mode);
    m_container = new gxSceneNode;
    m_container->SetFlags(m_container->GetFlags() | 0x2);
    m_collection->SetParent(m_container, gxSceneNode::kLastChild);
    if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance()) {
      tree->AttachNode(m_container, kEcosystemPartition);
      m_ownsCollection = false;
    }
    m_collection->FixSpriteGroups();
    // The sprite groups and the secondary objects' meshes built for drawing.
    gxSceneOptimiser::Optimise(m_collection, kCollectionOptimiseFlags, nullptr);
    m_collection->FixVertexIterators();
    Report(directory);
  }
  if (gmProjectedSpriteManager::GetInstance() == nullptr) (new gmProjectedSpriteManager)->LoadTextures();
  m_savedNear0 = g_promotionAlphaDistance.instanceNear0;
  m_savedNear1 = g_promotionAlphaDistance.instanceNear1;
  return true;
}

void gmEcosystemManager::CaptureTextures(gxTextureGroup*) {
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  if (GetEcosystemMode() != 1 || tree == nullptr) return;
  m_collection->CaptureTextures(tree->GetTextureGroup(gmManagedNodeType_Ecosystem));
}

void gmEcosystemManager::CompileStateBlocks(gxTextureGroup*, gxTextureGroupRegion*) {
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  if (GetEcosystemMode() != 1 || tree == nullptr) return;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->SetMaterial(gxMaterial());
    device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
    device->SetRenderState(gxRenderState_TextureBlend, 0);
    device->SetRenderState(gxRenderState_TextureClamp, 3);
    device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  }
  tree->ResolveTextureGroup(gmManagedNodeType_Ecosystem);
  tree->ResolveTextureGroup(gmManagedNodeType_Grass);
  gxTextureGroup* group = tree->GetTextureGroup(gmManagedNodeType_Ecosystem);
  m_collection->CompileStateBlocks(group, tree->GetTextureRegion());
  char line[160];
  std::snprintf(line, sizeof line, "gmEcosystemManager: %d textures in the ecosystem's texture group, %s\n",
                group != nullptr ? group->GetTextureCount() : 0,
                tree->IsTextureGroupResolved(gmManagedNodeType_Ecosystem) ? "captured" : "not captured");
  qorPlatformOutputDebugString(line);
}

void gmEcosystemManager::Shutdown() {
  delete gmProjectedSpriteManager::GetInstance();
  // Attached to the scene tree, the container and the collection belong to it.
  if (m_ownsCollection) {
    if (m_container != nullptr) {
      delete m_container;
    } else {
      delete m_collection;
    }
  }
  m_container = nullptr;
  m_collection = nullptr;
  m_ownsCollection = false;
}

bool gmEcosystemManager_Startup() {
  if (gmEcosystemManager::s_instance == nullptr) new gmEcosystemManager;
  if (!gmEcosystemManager::s_instance->Startup()) {
    gmEcosystemManager::s_instance->Shutdown();
    delete gmEcosystemManager::s_instance;
    ecoSystem_Shutdown();
    return false;
  }
  return true;
}

void gmEcosystemManager_Shutdown() {
  if (gmEcosystemManager::s_instance == nullptr) return;
  gmEcosystemManager::s_instance->Shutdown();
  delete gmEcosystemManager::s_instance;
  ecoSystem_Shutdown();
}
