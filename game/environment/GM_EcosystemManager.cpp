/*
 * Runs the level's vegetation from level start to shutdown. The free start-up function creates the
 * manager, whose Startup loads a forest or globe collection, or only a grass renderer, and
 * prepares the tree shadows. Level loading then registers grass types, gathers textures in
 * CaptureTextures and records them into state blocks in CompileStateBlocks, in that order, because
 * the blocks bind what the capture made. While the level runs, UpdateShadowProjection moves the
 * shadow disc that RenderShadowTexture then draws, so it has to come first. The primary fade works
 * on the global promotion distances, and the shadow visitor and node read this manager's sphere
 * through static pointers.
 */
#include "game/environment/GM_EcosystemManager.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Directory.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/decals/GM_ProjectedSpriteManager.h"
#include "game/environment/GM_EcoContainer.h"
#include "game/environment/GM_EcoShadowNode.h"
#include "game/environment/GM_EcoSpriteShadowVisitor.h"
#include "game/environment/GM_GrassRenderer.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_PromotionAlphaDistance.h"
#include "game/environment/eco/ECO_PromotionList.h"
#include "game/environment/weather/GM_WeatherManager.h"
#include "game/flow/UT_GameConfig.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/render/textures/GM_TextureArchiveDirectoryContext.h"
#include "graphics/device/GX_DeviceRect.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_RenderSurfaceUtility.h"
#include "graphics/device/GX_SupersamplingRenderScheme.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/device/GX_VideoMemoryObject.h"
#include "graphics/device/GX_VideoMemoryPartition.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Set by the constructor; the destructor and the free functions at the end of the code clear it.
gmEcosystemManager* gmEcosystemManager::s_instance = nullptr;
const char* const gmEcosystemManager::c_directoryName_EcoSystem = "EcoSystem/";
const char* const gmEcosystemManager::c_fileName_EcoCollectionPS2 = "EcoCollectionPS2.gbin";
const char* const gmEcosystemManager::c_fileName_EcoCollectionGeneric = "EcoCollection.gbin";
const char* const gmEcosystemManager::c_fileName_EcoGlobePS2 = "EcoGlobePS2.gbin";
const char* const gmEcosystemManager::c_fileName_EcoGlobeGeneric = "EcoGlobe.gbin";

namespace gmEcosystemManagerImpl {
// The forest's whole tree (0x1, its quadtree with the sprite groups among it), placements flattened (0x4)
// and the geometry built for the device (0x2).
constexpr unsigned int kCollectionOptimiseFlags = 0x7;
// GS registers written into the grass and shadow blocks.
constexpr unsigned long kAlpha1Register = 0x42;
constexpr unsigned long kTest1Register = 0x47;
// (0 - Cs) x Ad + Cs: the grass's colour scaled by one minus the ground's alpha.
constexpr unsigned long kGrassAlpha1 = 0x12;
// (0 - 0) x As + Cs: the grass's own colour, for a frame buffer that keeps no alpha.
constexpr unsigned long kGrassAlpha1WithoutFrameAlpha = 0x0A;
// The back buffer format (render state 26) of 24-bit colour, whose pixels hold no alpha.
constexpr int kBackBufferFormat24Bit = 2;
// (Cs - Cd) x As + Cd: the shadow blends by its alpha.
constexpr unsigned long kShadowAlpha1 = 0x44;
// Alpha test on, passing alpha >= 0; depth test on, passing depth >= the buffer's.
constexpr unsigned long kShadowTest1 = 0x5000B;
// Palette entries from here on fade towards black, over this many entries.
constexpr int kPaletteFadeStart = 200;
// 200 + 56 = 256, so the fade would reach zero one entry past the table: the last entry, 255,
// still keeps 1/56 of the colour.
constexpr float kPaletteFadeSpan = 56.0f;
constexpr float kQuarterTurn = 1.5707963267948966f;
// Alpha is the top byte. The green of 0 is what matters to the shadow border, since green is later
// copied to alpha.
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

// Falls back both when the configuration has not been started and when it does not know the label,
// so a missing setting never reads index -1.
bool ConfigBoolean(const char* label, bool fallback) {
  if (!utGameConfig::IsStarted()) return fallback;
  const int index = utGameConfig::GetIndexForLabel(label);
  return index >= 0 ? utGameConfig::GetBoolean(index) : fallback;
}

float ConfigFloat(const char* label, float fallback) {
  if (!utGameConfig::IsStarted()) return fallback;
  const int index = utGameConfig::GetIndexForLabel(label);
  return index >= 0 ? utGameConfig::GetFloat(index) : fallback;
}

// Truncates and keeps the low 8 bits without clamping: 127.5 gives 127, but 256 would wrap to 0.
// Callers have to keep the value from 0 to 255. The step through int matters because converting a
// negative float straight to an unsigned type is undefined.
std::uint32_t Channel(float value) {
  return static_cast<std::uint32_t>(static_cast<int>(value)) & 0xFFu;
}

// A shadow surface's bytes: 256 x 256 pixels of 32 bits.
constexpr int kShadowSurfaceBytes = 256 * 256 * 4;

// Puts the texture archive's class for new textures back when it goes.
class TextureClassContext {
 public:
  // Without an archive the context does nothing at either end. Otherwise the old class is read
  // before the new one replaces it, so contexts may be nested.
  explicit TextureClassContext(int textureClass) : m_archive(gmTextureArchive::GetInstance()) {
    if (m_archive == nullptr) return;
    m_saved = m_archive->GetClassForNewTextures();
    m_archive->SetClassForNewTextures(textureClass);
  }
  ~TextureClassContext() {
    if (m_archive != nullptr) m_archive->SetClassForNewTextures(m_saved);
  }
  // A copy would put the saved class back a second time, possibly in the middle of another
  // context.
  TextureClassContext(const TextureClassContext&) = delete;
  TextureClassContext& operator=(const TextureClassContext&) = delete;

 private:
  gmTextureArchive* m_archive;
  int m_saved = 0;
};
}  // namespace gmEcosystemManagerImpl

// Registering here lets the free start-up function drop the result of new and go on through
// s_instance. Both settings are read once, so later changes to the configuration do not reach this
// manager.
gmEcosystemManager::gmEcosystemManager() {
  using namespace gmEcosystemManagerImpl;
  m_shadowsEnabled = ConfigBoolean("enableEcoSystemShadow", false);
  m_shadowFadeLevel = ConfigFloat("worldShadowsFadeLevel", 0.0f);
  // No disc until the shadows are set up.
  m_shadowSphere.Set(mlVector3D(0.0f, 0.0f, 0.0f), 0.0f);
  s_instance = this;
  gmStaticSceneSplatSources::SetEcosystem(this);
}

// Each registration is withdrawn only while it still points here, so a manager that took over in
// the meantime keeps its place. The resources are not released here but in Shutdown, which has to
// run before.
gmEcosystemManager::~gmEcosystemManager() {
  if (s_instance == this) s_instance = nullptr;
  if (gmStaticSceneSplatSources::GetEcosystem() == this) gmStaticSceneSplatSources::SetEcosystem(nullptr);
}

// Nothing is put between the episode's directory name and "EcoSystem/", so the name has to end in
// its own slash. Without an episode the result is "/EcoSystem/".
qorString gmEcosystemManager::EcosystemDirectory() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return qorString("/") + (episode != nullptr ? episode->GetEpisodeDirectoryName() : qorString()) +
         c_directoryName_EcoSystem;
}

// Defined here because the header only forward-declares gmEcoContainer, and turning it into a
// gxSceneNode pointer needs the full type.
gxSceneNode* gmEcosystemManager::GetContainer() const { return m_container; }

int gmEcosystemManager::GetEcosystemMode() const {
  if (m_collection == nullptr) return 0;
  return m_collection->GetQuadtree() != nullptr ? 1 : 2;
}

// Needs a collection, but not a quadtree: without one the trees and groups print as 0. Group 0 is
// left out of both the sum and the count, so a quadtree of 5 groups adds up groups 1 to 4 and
// prints 4.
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
  // A very long directory is cut at the end of the buffer, and the closing newline goes with it.
  char line[512];
  std::snprintf(line, sizeof line,
                "gmEcosystemManager: %d trees in %d sprite groups, %d types enabled, %d colliding, from \"%s\"\n", trees,
                quadtree != nullptr ? quadtree->GetSpriteGroupCount() - 1 : 0, enabled, colliding, directory.c_str());
  qorPlatformOutputDebugString(line);
}

// Reached only from Startup, which has already found the visual environment non-null. On false no
// collection or container is left in the members, but the vegetation library stays started;
// gmEcosystemManager_Startup shuts it down.
bool gmEcosystemManager::StartupCollection(bool globe) {
  using namespace gmEcosystemManagerImpl;
  ecoSystem_Startup();
  const qorString directory = EcosystemDirectory();
  // Lives to the end of the method, so textures created while the collection is configured, read
  // and loaded all fall under the ecosystem's class, and every return puts the old class back.
  TextureClassContext textureClass(c_ecosystemTextureClass);
  auto* collection = new ecoCollection;
  const bool initialised = globe ? collection->InitialiseGlobe(directory)
                                 : collection->Initialise(directory + "EcoSystemConfig.tdb", nullptr, false);
  if (!initialised) {
    delete collection;
    return false;
  }
  // The manager owns the collection until a scene tree takes its container further down.
  m_collection = collection;
  m_ownsCollection = true;
  const int displayList = globe ? c_globeDisplayList : c_ecosystemDisplayList;
  // The loading mode is global, so the caller's is kept and put back once LoadDeferredTextures has
  // run.
  const gxTextureLoadingMode mode = gxTexture::GetLoadingMode();
  gxTexture::SetLoadingMode(static_cast<gxTextureLoadingMode>(0));
  {
    pkBinaryFileInputStream stream(directory + (globe ? c_fileName_EcoGlobePS2 : c_fileName_EcoCollectionPS2));
    // The PS2 file is preferred and the generic one is the fallback. If neither opens, the
    // collection keeps only what its configuration gave it and start-up carries on.
    if (!stream.Good()) stream.Open(directory + (globe ? c_fileName_EcoGlobeGeneric : c_fileName_EcoCollectionGeneric));
    if (stream.Good()) {
      pkSerialiser s(stream);
      if (globe) {
        m_collection->SerialiseGlobe(s);
      } else {
        // The pushed directory holds only while the forest is read; Push and Pop have to stay
        // paired, or later file lookups would start from the wrong place.
        pkDirectory::Instance().Push(directory + "/SecondaryTextures");
        m_collection->Serialise(s);
        pkDirectory::Instance().Pop();
      }
    }
  }
  gxTexture::LoadDeferredTextures();
  gxTexture::SetLoadingMode(mode);
  m_container = new gmEcoContainer;
  // The collection hangs under the container, so the tree is handed a single node and Shutdown
  // deletes only the container when the manager still owns both.
  m_collection->SetParent(m_container, gxSceneNode::kLastChild);
  if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance()) {
    tree->AttachNode(m_container, globe ? c_globePartition : c_ecosystemPartition);
    // From here the tree owns the container and what hangs under it; leaving the flag set would
    // have Shutdown delete them a second time.
    m_ownsCollection = false;
  }
  if (gmVisualEnvironmentState::s_instance->HasGrassShader()) {
    m_grassRenderer = new gmGrassRenderer;
    if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance()) {
      tree->AttachNode(m_grassRenderer, c_grassPartition);
    } else {
      m_ownsGrassRenderer = true;
    }
  }
  m_collection->FixSpriteGroups();
  // The forest draws in the ecosystem's display list, the globe in its own.
  m_collection->SetDisplayListIndex(displayList);
  // The quadtree is given the index separately from the collection; the globe below gets it node
  // by node over its whole tree.
  if (ecoQuadtree* quadtree = m_collection->GetQuadtree()) quadtree->SetDisplayListIndex(displayList);
  if (globe) {
    for (gxSceneNode* node = m_collection; node != nullptr;
         node = gxSceneUtil::GetNextInTreeTraversal(m_collection, node, false))
      node->SetDisplayListIndex(displayList);
  }
  // The forest's list is used here for a globe level too, not the displayList chosen above.
  g_ecoHack_fogDisplayListIndex = c_ecosystemDisplayList;
  // The sprite groups and the secondary objects' meshes built for drawing.
  gxSceneOptimiser::Optimise(m_collection, kCollectionOptimiseFlags, nullptr);
  // The order around the optimiser is fixed: the sprite groups are fixed and the display lists set
  // before it builds the geometry, the vertex iterators fixed after it.
  m_collection->FixVertexIterators();
  if (!globe) Report(directory);
  return true;
}

// The ecosystem and the grass-only case exclude each other, since StartupCollection makes the
// grass renderer itself when the level wants one. A failed collection returns before the sprite
// manager and the shadows exist, and Shutdown copes with that because their members are still
// null.
bool gmEcosystemManager::Startup() {
  const gmVisualEnvironmentState* environment = gmVisualEnvironmentState::s_instance;
  if (environment != nullptr && environment->HasEcoSystem()) {
    if (!StartupCollection(environment->HasPlanetaryGravity())) return false;
  } else if (environment != nullptr && environment->HasGrassShader()) {
    m_grassRenderer = new gmGrassRenderer;
    if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance()) {
      tree->AttachNode(m_grassRenderer, c_grassPartition);
    } else {
      m_ownsGrassRenderer = true;
    }
  }
  // The member is set only when this manager made the sprites, so Shutdown deletes its own and
  // leaves one that was there before.
  if (gmProjectedSpriteManager::GetInstance() == nullptr) {
    m_projectedSpriteManager = new gmProjectedSpriteManager;
    // Without shadows the scorches and spots still need their lists; with them the shadow scene loads them.
    if (!m_shadowsEnabled) m_projectedSpriteManager->LoadTextures();
  }
  // Taken before any fade can touch the globals. These are the values a fade-in aims for and the
  // ones DisablePrimaryFade starts from when it interrupts a running fade.
  m_savedNear0 = g_promotionAlphaDistance.instanceNear0;
  m_savedNear1 = g_promotionAlphaDistance.instanceNear1;
  if (m_shadowsEnabled) {
    // Comes before the scene set-up and long before the surfaces, which need the palette and
    // memory slots it prepares.
    MakeShadowResources();
    SetupShadowScene();
  }
  return true;
}

// Names are not compared, so registering the same texture twice gives two types with two indices.
// A type has to be registered before CaptureTextures and CompileStateBlocks for its texture to
// join the grass group and its block to be recorded.
int gmEcosystemManager::AddGrassType(const qorString& textureName, const gmGrassParameters& parameters) {
  using namespace gmEcosystemManagerImpl;
  gmGrassParameters type = parameters;
  // The caller's block is dropped, not shared: CompileStateBlocks gives each type its own, and
  // Shutdown deletes one per type, so a shared pointer would be deleted twice.
  type.renderStateBlock = nullptr;
  type.texture = nullptr;
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) {
    const gmTextureArchiveDirectoryContext directory("EcoTextures");
    const TextureClassContext textureClass(c_grassTextureClass);
    type.texture = archive->GetTexture(textureName.c_str());
  }
  // Growing the vector can move its elements, so a reference from GetGrassType must not be held
  // across this call.
  m_grassTypes.push_back(type);
  return GetGrassTypeCount() - 1;
}

// While a fade is under way the distances jump to zero and the fade-in starts from there, so
// calling this again during a fade-in starts it over. With no fade running it starts from the
// present values, which are zero after a finished fade-out.
void gmEcosystemManager::EnablePrimaryFade() {
  if (m_fadeActive) {
    g_promotionAlphaDistance.instanceNear0 = 0.0f;
    g_promotionAlphaDistance.instanceNear1 = 0.0f;
  }
  m_fadeOut = false;
  m_fadeActive = true;
}

// The mirror of EnablePrimaryFade: a fade under way is first put at the saved distances, then
// fades out from there. With none running it starts from the present values.
void gmEcosystemManager::DisablePrimaryFade() {
  if (m_fadeActive) {
    g_promotionAlphaDistance.instanceNear0 = m_savedNear0;
    g_promotionAlphaDistance.instanceNear1 = m_savedNear1;
  }
  m_fadeActive = true;
  m_fadeOut = true;
}

// Each call covers a tenth of the way still left, so the length depends on the number of calls and
// not on time. Fading out from a near0 of 1.0 gives 0.9, 0.81, 0.729 and so on, and falls to the
// 0.005 tolerance on the 51st call. The last step sets the exact end values, which the curve alone
// would only approach.
void gmEcosystemManager::UpdatePrimaryFade() {
  if (!m_fadeActive) return;
  float& near0 = g_promotionAlphaDistance.instanceNear0;
  float& near1 = g_promotionAlphaDistance.instanceNear1;
  if (!m_fadeOut) {
    near0 += c_fadeRate * (m_savedNear0 - near0);
    near1 += c_fadeRate * (m_savedNear1 - near1);
    // Only near0 decides: the end comes when it is no longer below its saved value less the tolerance.
    if (!(near0 < m_savedNear0 - c_fadeEndTolerance)) {
      near0 = m_savedNear0;
      near1 = m_savedNear1;
      m_fadeActive = false;
    }
  } else {
    near0 += c_fadeRate * (0.0f - near0);
    near1 += c_fadeRate * (0.0f - near1);
    // Here too near0 alone ends the fade, and near1 is set to zero with it however far it still
    // had to go.
    if (near0 <= c_fadeEndTolerance) {
      near0 = 0.0f;
      near1 = 0.0f;
      m_fadeActive = false;
    }
  }
}

// Needs the scene tree for the vegetation and grass groups, but the shadow part below depends only
// on the level's group. It runs after the grass types are registered, since it goes through them
// once.
void gmEcosystemManager::CaptureTextures(gxTextureGroup* levelGroup) {
  const gmVisualEnvironmentState* environment = gmVisualEnvironmentState::s_instance;
  if (environment != nullptr && environment->HasPlanetaryGravity()) return;
  if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance()) {
    if (m_collection != nullptr) m_collection->CaptureTextures(tree->GetTextureGroup(gmManagedNodeType_Ecosystem));
    if (gxTextureGroup* grass = tree->GetTextureGroup(gmManagedNodeType_Grass)) {
      for (const gmGrassParameters& type : m_grassTypes)
        if (type.texture != nullptr) grass->AddTexture(type.texture);
    }
  }
  // The shadows' textures join the level's group, which places the 8-bit views' palettes.
  if (m_shadowsEnabled && levelGroup != nullptr) {
    // Has to come first: it creates the two views added below. Without video memory they stay null
    // and are skipped.
    MakeShadowSurfaces();
    if (m_treeShadowTexture != nullptr) levelGroup->AddTexture(m_treeShadowTexture);
    if (m_shadowTextures[0] != nullptr) levelGroup->AddTexture(m_shadowTextures[0]);
    // Both arrangements may share one view, which must enter the group only once.
    if (m_shadowTextures[1] != nullptr && m_shadowTextures[1] != m_shadowTextures[0])
      levelGroup->AddTexture(m_shadowTextures[1]);
    if (const gmProjectedSpriteManager* sprites = gmProjectedSpriteManager::GetInstance()) {
      for (auto it = sprites->BeginTextures(); it != sprites->EndTextures(); ++it)
        if (it->first != nullptr) levelGroup->AddTexture(const_cast<gxTexture*>(it->first));
    }
  }
}

// GetStateBlock records the device's state at that moment into the block, so the order of the
// state changes here decides what each block holds. Blocks that already exist are recorded again
// rather than created anew, so a second call does not leak them.
void gmEcosystemManager::CompileStateBlocks(gxTextureGroup* levelGroup, gxTextureGroupRegion* levelRegion) {
  using namespace gmEcosystemManagerImpl;
  const gmVisualEnvironmentState* environment = gmVisualEnvironmentState::s_instance;
  if (environment != nullptr && environment->HasPlanetaryGravity()) return;
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (tree == nullptr || device == nullptr) return;
  // Starts from a default material and known states, so the blocks do not pick up whatever was set
  // on the device before.
  device->SetMaterial(gxMaterial());
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
  device->SetRenderState(gxRenderState_TextureBlend, 0);
  device->SetRenderState(gxRenderState_TextureClamp, 3);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  // The groups filled by CaptureTextures are resolved before any block is recorded against them.
  tree->ResolveTextureGroup(gmManagedNodeType_Ecosystem);
  tree->ResolveTextureGroup(gmManagedNodeType_Grass);
  gxTextureGroupRegion* region = tree->GetTextureRegion();
  if (m_collection != nullptr) {
    gxTextureGroup* group = tree->GetTextureGroup(gmManagedNodeType_Ecosystem);
    m_collection->CompileStateBlocks(group, region);
    char line[160];
    std::snprintf(line, sizeof line, "gmEcosystemManager: %d textures in the ecosystem's texture group, %s\n",
                  group != nullptr ? group->GetTextureCount() : 0,
                  tree->IsTextureGroupResolved(gmManagedNodeType_Ecosystem) ? "captured" : "not captured");
    qorPlatformOutputDebugString(line);
  }
  // The grass: the still types first, then the drifts with the blend and texture blend written anew.
  if (gxTextureGroup* grass = tree->GetTextureGroup(gmManagedNodeType_Grass); grass != nullptr && region != nullptr) {
    region->BeginStateBlockCompile(grass);
    // A 24-bit frame buffer keeps no alpha, and the GS reads its alpha as 1.0: scaled by one minus that, every
    // blade would be black. There the grass takes its own colour, as it does over a 16-bit ground of alpha 0.
    const bool frameHasAlpha = device->GetRenderState(gxRenderState_BackBufferFormat) != kBackBufferFormat24Bit;
    SetGSRegister(kAlpha1Register, frameHasAlpha ? kGrassAlpha1 : kGrassAlpha1WithoutFrameAlpha);
    for (gmGrassParameters& type : m_grassTypes) {
      // A block that cannot be created stays null, and both recording loops below pass over that
      // type.
      if (type.renderStateBlock == nullptr) type.renderStateBlock = device->CreateStateBlock();
    }
    for (gmGrassParameters& type : m_grassTypes) {
      if (type.animation || type.renderStateBlock == nullptr) continue;
      device->SetTexture(0, type.texture);
      device->GetStateBlock(type.renderStateBlock);
    }
    // Each state goes through another value first, 0 before 2 and then 1 before 2, so the last
    // write is a change even where the state already held 2.
    device->SetRenderState(gxRenderState_PixelBlend, 0);
    device->SetRenderState(gxRenderState_PixelBlend, 2);
    device->SetRenderState(gxRenderState_TextureBlend, 1);
    device->SetRenderState(gxRenderState_TextureBlend, 2);
    for (gmGrassParameters& type : m_grassTypes) {
      if (!type.animation || type.renderStateBlock == nullptr) continue;
      device->SetTexture(0, type.texture);
      device->GetStateBlock(type.renderStateBlock);
    }
    region->EndStateBlockCompile(nullptr);
  }
  // The shadows, one block per buffer arrangement.
  if (levelRegion != nullptr) {
    // The shadow views belong to the level's group, so their blocks are compiled against the
    // level's region and not the scene tree's.
    levelRegion->BeginStateBlockCompile(levelGroup);
    SetGSRegister(kAlpha1Register, kShadowAlpha1);
    SetGSRegister(kTest1Register, kShadowTest1);
    // Clamping was already 3 from the start of the method; going through 0 makes the second write
    // a change again.
    device->SetRenderState(gxRenderState_TextureClamp, 0);
    device->SetRenderState(gxRenderState_TextureClamp, 3);
    if (m_shadowsEnabled) {
      // No block without a surface (video memory had no room for it): the lists then splat no shadow.
      for (int i = 0; i < 2; ++i) {
        if (m_shadowTextures[i] == nullptr) continue;
        // When both arrangements share one view they still get a block each, so Shutdown can
        // delete the two without comparing them.
        if (m_shadowStateBlocks[i] == nullptr) m_shadowStateBlocks[i] = device->CreateStateBlock();
        device->SetTexture(0, m_shadowTextures[i]);
        device->SetTexture(1, m_shadowTextures[i]);
        if (m_shadowStateBlocks[i] != nullptr) device->GetStateBlock(m_shadowStateBlocks[i]);
      }
    }
    levelRegion->EndStateBlockCompile(nullptr);
  }
}

// The cast gives null for a missing scheme as well as for one of another kind, and both mean
// arrangement 0. The mask keeps the index inside the two-element arrays, so 3 would give 1. The
// scheme is the one found when the shadow resources were made, and without shadows it stays null.
int gmEcosystemManager::CurrentArrangement() const {
  const auto* scheme = dynamic_cast<const gxSupersamplingRenderScheme*>(m_renderScheme);
  return scheme != nullptr ? scheme->GetCurrentBufferArrangementIndex() & 1 : 0;
}

// Null until CompileStateBlocks has run, and also when the shadows are off or got no surface.
void* gmEcosystemManager::GetShadowRenderStateBlock() const { return m_shadowStateBlocks[CurrentArrangement()]; }

const gxTexture* gmEcosystemManager::GetShadowTexture() const { return m_shadowTextures[CurrentArrangement()]; }

// The three mist getters ask the weather manager afresh on every call and give zero without one,
// so the lists that read them need no check of their own.
float gmEcosystemManager::GetGroundMistOpacity() const {
  const gmWeatherManager* weather = gmWeatherManager::GetInstance();
  return weather != nullptr ? weather->currentGroundMist.opacity : 0.0f;
}

float gmEcosystemManager::GetGroundMistAnimationSpeed() const {
  const gmWeatherManager* weather = gmWeatherManager::GetInstance();
  return weather != nullptr ? weather->currentGroundMist.animationSpeed : 0.0f;
}

mlVector3D gmEcosystemManager::GetGroundMistTravel() const {
  const gmWeatherManager* weather = gmWeatherManager::GetInstance();
  if (weather == nullptr) return mlVector3D(0.0f, 0.0f, 0.0f);
  const mlVector3D wind = weather->GetWindVelocity();
  const float scale = gmWeatherManager::GetGroundMistGlobals()->windSpeedScale;
  return mlVector3D(wind.x * scale, wind.y * scale, wind.z * scale);
}

// The index is the shadow's strength: it becomes the alpha, while the colour stays at half
// brightness until entry 200 and then darkens. For white, entry 100 gets alpha 99 and channels
// 127, or 0x637F7F7F; entry 228 has a fade of 0.5, alpha 227 and channels 63, or 0xE33F3F3F. Entry
// 0 is fully transparent and entry 255 reaches only alpha 254. The output needs room for 256
// entries.
void gmEcosystemManager::BuildShadowPalette(std::uint32_t* out, float red, float green, float blue) {
  using namespace gmEcosystemManagerImpl;
  const float halved[3] = {red / 2.0f, green / 2.0f, blue / 2.0f};
  for (int i = 0; i < c_paletteSize; ++i) {
    const std::uint32_t alpha = Channel(255.0f * static_cast<float>(i) / 256.0f);
    const float fade =
        i < kPaletteFadeStart ? 1.0f : 1.0f - static_cast<float>(i - kPaletteFadeStart) / kPaletteFadeSpan;
    std::uint32_t channels[3];
    for (int c = 0; c < 3; ++c) channels[c] = Channel(255.0f * halved[c] * fade);
    out[i] = alpha << 24 | channels[0] << 16 | channels[1] << 8 | channels[2];
  }
}

void gmEcosystemManager::MakeShadowResources() {
  // Black shadows when there is no visual environment to give a colour.
  gxColor colour(0.0f, 0.0f, 0.0f, 1.0f);
  if (const gmVisualEnvironmentState* environment = gmVisualEnvironmentState::s_instance)
    colour = environment->GetShadowColor();
  BuildShadowPalette(m_shadowPalette, colour.r, colour.g, colour.b);
  for (gxGSMemSlot*& slot : m_shadowMemSlots)
    if (slot == nullptr) slot = new gxGSMemSlot;
  // The pointer is kept for CurrentArrangement and not fetched again, so the device's scheme has
  // to stay the same object while the shadows are in use.
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) m_renderScheme = device->GetRenderScheme();
}

// The first surface marks the work as done, so another capture makes nothing new. If even the
// first finds no room, both entries stay null and the next call tries again.
void gmEcosystemManager::MakeShadowSurfaces() {
  using namespace gmEcosystemManagerImpl;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr || m_shadowSurfaces[0] != nullptr) return;
  const gxVideoMemoryObject* user = device->GetVideoPartition();
  if (user == nullptr) return;
  const gxVideoMemoryRange top = user->GetMemoryRange();
  // After what video memory holds once the level's textures and the shadow casters have their places (as the
  // casters' own surfaces go), the second arrangement's after the first's: nothing drawn while the views
  // render lies there. Where the second does not fit in the user's video memory beside the default texture
  // region's least (the larger buffers of a 50 Hz display, 24-bit colour), both arrangements draw into, and
  // project from, the first.
  gxVideoMemoryObject* after = nullptr;
  for (int i = 0; i < 2; ++i) {
    gxVideoObjectAllocationContext context{after, gxVideoObjectPlacement_PlaceAfter, 4};
    gxRenderSurface* surface = device->CreateRenderSurface(c_shadowTextureSize, c_shadowTextureSize, 32,
                                                           gxRenderSurfaceType_Texture, &context);
    if (surface != nullptr) {
      const gxVideoMemoryRange& range = surface->GetMemoryRange();
      // The second leaves the device's default texture region its least, or it is not made.
      const int kept = i == 0 ? 0 : gmSceneTreeManager::c_leastDefaultTextureRegion;
      // A surface can be created and still be unusable: its range must hold 256 x 256 x 4 = 262144
      // bytes and end inside the user's partition, the second one with the reserve left over. One
      // that fails is given back at once.
      if (range.end - range.start < kShadowSurfaceBytes || range.end + kept > top.end) {
        device->DeleteRenderSurface(surface);
        surface = nullptr;
      }
    }
    if (surface == nullptr) {
      // Only the second falls back on the first; a failure of the first leaves the loop with
      // nothing to share.
      if (i == 1) {
        m_shadowSurfaces[1] = m_shadowSurfaces[0];
        m_shadowTextures[1] = m_shadowTextures[0];
      }
      break;
    }
    m_shadowSurfaces[i] = surface;
    surface->SetName("Ecosystem Shadows");
    // Fixed: what is placed later against the last object (the lens filters' copy of the frame, at its end)
    // goes where it went before the shadows, not over them.
    surface->SetFixed(true);
    // The view gets its own memory slot and the palette from MakeShadowResources, so that method
    // has to have run before.
    m_shadowTextures[i] = gxRenderSurfaceUtility::CreateHi8Texture(surface, m_shadowMemSlots[i], m_shadowPalette);
    after = surface;
  }
}

void gmEcosystemManager::SetupShadowScene() {
  using namespace gmEcosystemManagerImpl;
  if (!m_shadowsEnabled) return;
  m_shadowSubScene.SetName("Shadow sub scene");
  gxCamera* camera = m_shadowSubScene.Camera();
  // Two quarter turns make the camera look down on the ground, so that the parallel projection
  // draws the disc as a map.
  camera->SetOrientation(mlQuaternion(mlAxis::X, kQuarterTurn) * mlQuaternion(mlAxis::Z, kQuarterTurn));
  camera->SetProjectionType(gxCamera::kProjectionParallel);
  camera->SetClipRange(-1.0f, 1.0f);
  // The viewport covers the surface exactly, one pixel for each texel.
  m_shadowSubScene.Viewport()->SetScreenRect(
      gxDeviceRect(0.0f, 0.0f, static_cast<float>(c_shadowTextureSize), static_cast<float>(c_shadowTextureSize)));
  // Made only once, so setting the scene up again does not add a second node that would draw
  // everything twice.
  if (m_shadowNode == nullptr) {
    m_shadowNode = new gmEcoShadowNode;
    m_shadowNode->SetParent(&m_shadowSubScene, gxSceneNode::kLastChild);
  }
  // The level goes into the alpha byte of a black rectangle over the whole texture: 0.5 gives 127,
  // so the colour is 0x7F000000.
  const std::uint32_t fade = static_cast<std::uint32_t>(static_cast<int>(255.0f * m_shadowFadeLevel)) & 0xFFu;
  gmEcoShadowNode::s_topLeft = gxScreenVertex{0.0f, 0.0f, fade << 24, 0.0f, 0.0f};
  gmEcoShadowNode::s_bottomRight = gxScreenVertex{static_cast<float>(c_shadowTextureSize),
                                                  static_cast<float>(c_shadowTextureSize), fade << 24, 0.0f, 0.0f};
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance())
    m_treeShadowTexture = archive->GetTextureInClassDir("TreeShadow", gmTextureArchive::FX);
  gmEcoSpriteShadowVisitor::s_texture = m_treeShadowTexture;
  gmEcoSpriteShadowVisitor::s_spriteSize = c_shadowSpriteSize;
  // The visitor and the node get the sphere's address, not a copy, so each move by
  // UpdateShadowProjection reaches them without another call.
  gmEcoSpriteShadowVisitor::s_boundingSphere = &m_shadowSphere;
  gmEcoShadowNode::s_boundingSphereQuery = &m_shadowSphere;
  m_shadowRadius = c_shadowRadius;
  m_shadowOffset = c_shadowOffset;
  m_snapToTexels = true;
  m_shadowSphere.Set(mlVector3D(0.0f, 0.0f, 0.0f), c_shadowRadius);
  if (gmProjectedSpriteManager* sprites = gmProjectedSpriteManager::GetInstance()) sprites->LoadTextures();
}

mlVector3D gmEcosystemManager::SnapToTexels(const mlVector3D& centre, float radius, int textureSize) {
  const float k = static_cast<float>(textureSize) / (2.0f * radius);
  return mlVector3D(std::trunc(centre.x * k) / k, std::trunc(centre.y * k) / k, centre.z);
}

void gmEcosystemManager::UpdateShadowProjection() {
  if (!m_shadowsEnabled) return;
  const gmViewManager* views = gmViewManager::GetInstance();
  const gxCamera* camera = views != nullptr ? views->GetCamera(0) : nullptr;
  const mlTransform* transform = camera != nullptr ? camera->GetLocalToParentTransform() : nullptr;
  // Without a camera the disc is placed as if one stood at the origin looking along x.
  const mlVector3D position = transform != nullptr ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
  const mlVector3D ahead = transform != nullptr ? transform->GetMatrix().row0 : mlVector3D(1.0f, 0.0f, 0.0f);
  gmEcoSpriteShadowVisitor::s_cameraPosition = position;
  // 150 - 10 = 140, so the centre lies 140 units ahead and the camera stands 10 units inside the
  // disc's edge, which leaves a little shadow behind it.
  const float d = m_shadowRadius + m_shadowOffset;
  mlVector3D centre(position.x + d * ahead.x, position.y + d * ahead.y, position.z + d * ahead.z);
  if (m_snapToTexels) centre = SnapToTexels(centre, m_shadowRadius, m_shadowTextureSize);
  m_shadowSphere.Set(centre, m_shadowRadius);
  // The transform places a unit disc at the centre, scaled by the radius. Its inverse takes world
  // points into the disc's own space, where the centre is 0 and a point 150 units away along x is
  // 1.
  const mlTransform disc(mlQuaternionIdentity, centre, m_shadowSphere.GetRadius());
  mlMatrix3x4 inverse;
  mlMatrixInvert(inverse, disc.GetMatrix());
  m_shadowProjection = mlMatrix4x4(inverse);
}

// Draws into the surface of the arrangement now in force, the same one GetShadowTexture and
// GetShadowRenderStateBlock pick. With no surface it returns before touching the device.
void gmEcosystemManager::RenderShadowTexture() {
  using namespace gmEcosystemManagerImpl;
  if (!m_shadowsEnabled) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  gxRenderSurface* surface = m_shadowSurfaces[CurrentArrangement()];
  if (device == nullptr || surface == nullptr) return;
  gmEcoSpriteShadowVisitor::s_maxAlpha = 255.0f;
  surface->BeginFrame();
  gxCamera* camera = m_shadowSubScene.Camera();
  const mlVector3D& centre = m_shadowSphere.GetCentre();
  camera->SetPosition(centre.x, centre.y, centre.z + c_shadowCameraHeight);
  // The width is the disc's diameter, 300 units over 256 texels, the same ratio SnapToTexels works
  // with; changing one without the other would bring the shimmer back.
  camera->SetParallelFrustumWidth(2.0f * m_shadowSphere.GetRadius());
  m_shadowSubScene.RenderScene(false);
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Opaque);
  device->SetTexture(0, nullptr);
  // The outermost pixels are 0 and 255, so the lines lie on the texture's edge and not beyond it.
  const float last = static_cast<float>(m_shadowTextureSize - 1);
  const gxScreenVertex corners[4] = {{0.0f, 0.0f, kOpaqueBlack, 0.0f, 0.0f},
                                     {last, 0.0f, kOpaqueBlack, 0.0f, 0.0f},
                                     {last, last, kOpaqueBlack, 0.0f, 0.0f},
                                     {0.0f, last, kOpaqueBlack, 0.0f, 0.0f}};
  // Draws over the outermost pixels after the scene, closing the loop from corner 3 back to corner
  // 0. Their green of 0 turns into alpha 0, and palette entry 0 is transparent, so a tree cut off
  // at the edge does not smear its shadow over the ground outside.
  for (int i = 0; i < 4; ++i) device->RenderLine2D(corners[i], corners[(i + 1) % 4]);
  surface->EndFrame();
  // Comes after EndFrame so that the trees, the fade and the border are all in the green it
  // copies.
  gxRenderSurfaceUtility::CopyGreenToAlpha(surface, surface);
}

// Every pointer is cleared once released, so this also serves after a failed start-up and does
// nothing more when called again. The tree-shadow and grass textures came from the texture archive
// and are not deleted here.
void gmEcosystemManager::Shutdown() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  delete m_projectedSpriteManager;
  m_projectedSpriteManager = nullptr;
  for (void*& block : m_shadowStateBlocks) {
    if (block != nullptr && device != nullptr) device->DeleteStateBlock(block);
    block = nullptr;
  }
  for (gmGrassParameters& type : m_grassTypes) {
    if (type.renderStateBlock != nullptr && device != nullptr) device->DeleteStateBlock(type.renderStateBlock);
    type.renderStateBlock = nullptr;
  }
  m_grassTypes.clear();
  // (The second arrangement may share the first's surface and view.)
  if (m_shadowSurfaces[1] == m_shadowSurfaces[0]) {
    m_shadowSurfaces[1] = nullptr;
    m_shadowTextures[1] = nullptr;
  }
  for (int i = 0; i < 2; ++i) {
    if (m_shadowSurfaces[i] != nullptr && device != nullptr) device->DeleteRenderSurface(m_shadowSurfaces[i]);
    m_shadowSurfaces[i] = nullptr;
    delete m_shadowTextures[i];
    m_shadowTextures[i] = nullptr;
    delete m_shadowMemSlots[i];
    m_shadowMemSlots[i] = nullptr;
  }
  // Deleted here, while the sub scene it hangs under still exists as a member of this manager.
  delete m_shadowNode;
  m_shadowNode = nullptr;
  // Attached to the scene tree, the container, the collection and the grass renderer belong to it.
  if (m_ownsCollection) {
    if (m_container != nullptr) {
      delete m_container;
    } else {
      delete m_collection;
    }
  }
  if (m_ownsGrassRenderer) delete m_grassRenderer;
  m_grassRenderer = nullptr;
  m_ownsGrassRenderer = false;
  m_container = nullptr;
  m_collection = nullptr;
  m_ownsCollection = false;
}

// The constructor sets s_instance, so the result of new is not needed. After a failure the
// manager's resources go first and the vegetation library last, because Shutdown may still have a
// collection to delete.
bool gmEcosystemManager_Startup() {
  if (gmEcosystemManager::s_instance == nullptr) new gmEcosystemManager;
  if (!gmEcosystemManager::s_instance->Startup()) {
    gmEcosystemManager* manager = gmEcosystemManager::s_instance;
    manager->Shutdown();
    gmEcosystemManager::s_instance = nullptr;
    delete manager;
    ecoSystem_Shutdown();
    return false;
  }
  return true;
}

// Does nothing without a manager, so it may follow a failed start-up, which has already cleaned
// up. The order is the same as there: resources, instance, manager, library.
void gmEcosystemManager_Shutdown() {
  gmEcosystemManager* manager = gmEcosystemManager::s_instance;
  if (manager == nullptr) return;
  manager->Shutdown();
  gmEcosystemManager::s_instance = nullptr;
  delete manager;
  ecoSystem_Shutdown();
}
