/*
 * Prepares the drawing state of the creature effects: it creates two downsampled screen surfaces,
 * fills a table of surface properties by effect number, loads the effect models and compiles each
 * entry into a device state block for later lookup. The order matters: CreateDownsampleSurface
 * comes before LoadTextures, because effect 1 takes its textures from those surfaces, and
 * CompileStateBlocks comes last, because it bakes in what the table holds at that moment. One
 * shared instance owns the surfaces and blocks and gives them back to the device when it is
 * destroyed.
 */
#include "game/render/GM_CreatureEffectsManager.h"

#include "game/effects/creature/GM_StealthSuitParameters.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/flow/models/GM_ModelDescription.h"
#include "game/render/GM_RenderFatal.h"
#include "game/render/displaylists/GM_DisplayListIndex.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/render/textures/GM_TextureArchiveDirectoryContext.h"
#include "game/ui/hud/GM_SniperCrosshair.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/device/GX_VideoMemoryObject.h"
#include "graphics/scene/GX_SceneOptimiser.h"

#include <string>

namespace gmCreatureEffectsManagerImpl {

constexpr const char* kTextureDirectory = "/FXtxtr";
constexpr const char* kModelDirectory = "/FXModels/";
constexpr unsigned int kModelOptimiseFlags = 0x20000000;
constexpr unsigned int kCompileOptimiseFlags = 0x20200;

gxMaterial Material(const gxColor& ambient, const gxColor& diffuse, const gxColor& specular, float power) {
  gxMaterial material;
  material.ambient = ambient;
  material.diffuse = diffuse;
  material.specular = specular;
  material.specularPower = power;
  return material;
}

constexpr gxColor kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Looks the name up in the effects directory and, when it is found, also adds the texture to the
// creature texture group, the group that CompileStateBlocks hands to the texture region. It
// returns null without an archive or when the texture is not found, and callers store that null as
// "no texture".
gxTexture* FetchTexture(gmTextureArchive* archive, const char* name) {
  if (archive == nullptr) return nullptr;
  // The context object has to stay alive across the GetTexture call, since it sets the directory
  // for as long as it exists.
  gmTextureArchiveDirectoryContext directory(kTextureDirectory);
  gxTexture* texture = archive->GetTexture(name);
  if (texture != nullptr)
    if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance())
      if (gxTextureGroup* group = tree->GetTextureGroup(gmManagedNodeType_Creature)) group->AddTexture(texture);
  return texture;
}

// Returns null without a model archive or when the load fails, so the slots in m_models may be
// empty and have to be tested before use. The extra optimising pass is the caller's choice: the
// tunnel parts ask for it, the sphere does not.
gxSceneNode* LoadModel(const char* name, bool optimise) {
  gmModelArchive* models = gmModelArchive::GetInstance();
  if (models == nullptr) return nullptr;
  // Every node of the model in the creature-effects list (4), which the switcher culls it into.
  const gmModelDescription description(name, kModelDirectory,
                                       gmModelDescription::c_optimise | gmModelDescription::c_initialiseDisplayLists,
                                       gmManagedNodeType_Creature, gmModelDescription::c_fileTypeBinary, -1,
                                       gmDisplayListIndex_CreatureEffects);
  gxSceneNode* node = models->Load(description);
  if (node != nullptr && optimise) gxSceneOptimiser::Optimise(node, kModelOptimiseFlags, nullptr);
  return node;
}

}  // namespace gmCreatureEffectsManagerImpl

gmCreatureEffectsManager* gmCreatureEffectsManager::s_instance = nullptr;

// A second call keeps the existing instance, along with its surfaces and compiled blocks.
void gmCreatureEffectsManager::Startup() {
  if (s_instance == nullptr) s_instance = new gmCreatureEffectsManager;
}

void gmCreatureEffectsManager::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}

gmCreatureEffectsManager::gmCreatureEffectsManager() : m_screenProjection(mlMatrix4x4Identity) {
  // Depth testing is on unless LoadTextures turns it off for an effect. It is kept in this array
  // beside the surface properties, and CompileStateBlocks applies it separately.
  for (bool& depthTest : m_effectDepthTest) depthTest = true;
  gmStealthSuitParameters::SetDefaultStealthSuitParameters(g_defaultStealthSuitParameters);
  gmStealthSuitParameters::SetDefaultPlayerStealthSuitParameters(g_defaultPlayerStealthSuitParameters);
}

gmCreatureEffectsManager::~gmCreatureEffectsManager() {
  // The blocks and surfaces can be given back only through the device, so this part is skipped
  // once the device is gone.
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    for (void*& block : m_effectStateBlocks)
      if (block != nullptr) device->DeleteStateBlock(block);
    for (gxRenderSurface*& surface : m_downsampledScreens)
      if (surface != nullptr) device->DeleteRenderSurface(surface);
  }
  // Keeps the shared pointer from dangling if the object is destroyed other than through Shutdown.
  if (s_instance == this) s_instance = nullptr;
}

// May be called again, for example with another size: each old surface is deleted before its
// replacement is made. Effect 1 holds the textures of the surfaces that existed when LoadTextures
// ran, so new surfaces need the table filled and compiled again.
void gmCreatureEffectsManager::CreateDownsampleSurface(int size, int format, gxVideoObjectAllocationContext& context) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  if (m_downsampledScreens[0] != nullptr) device->DeleteRenderSurface(m_downsampledScreens[0]);
  m_downsampledScreens[0] = device->CreateRenderSurface(size, size, format, gxRenderSurfaceType_Texture, &context);
  if (m_downsampledScreens[0] != nullptr) m_downsampledScreens[0]->SetName("Downsampled Screen 1");
  if (m_downsampledScreens[1] != nullptr) device->DeleteRenderSurface(m_downsampledScreens[1]);
  // The second surface is asked to be placed right after the first in video memory, so the first
  // must have been created by now.
  gxVideoObjectAllocationContext after{m_downsampledScreens[0], gxVideoObjectPlacement_PlaceAfter, 4};
  m_downsampledScreens[1] = device->CreateRenderSurface(size, size, format, gxRenderSurfaceType_Texture, &after);
  if (m_downsampledScreens[1] != nullptr) m_downsampledScreens[1]->SetName("Downsampled Screen 2");
}

gxTexture* gmCreatureEffectsManager::GetDownsampledScreenTexture() const {
  return m_downsampledScreens[0] != nullptr ? m_downsampledScreens[0]->GetTexture() : nullptr;
}

void gmCreatureEffectsManager::LoadTextures() {
  using namespace gmCreatureEffectsManagerImpl;
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  // The archive's class for new textures is shared state. It is saved here and put back at the
  // end, so a return added in between would leave later, unrelated textures classed as creature
  // ones.
  const int savedClass = archive != nullptr ? archive->GetClassForNewTextures() : 0;
  if (archive != nullptr) archive->SetClassForNewTextures(gmTextureArchive::Creatures);

  // Sets texture 0 and the blend mode of the first render state group, then returns the entry so
  // that a material or a further state can be chained on. A null texture is a valid choice, as for
  // effect 12.
  auto set = [this](int effect, gxTexture* texture0, int pixelBlend) -> gxSurfaceProperties& {
    gxSurfaceProperties& properties = m_effectProperties[effect];
    properties.SetTexture(0, texture0);
    properties.GetRenderStateGroup(0).SetPixelBlend(pixelBlend);
    return properties;
  };
  {
    // Filled by hand because it needs two textures, one from each downsampled surface; both are
    // null if the surfaces were not created first.
    gxSurfaceProperties& crystal = m_effectProperties[1];
    crystal.SetTexture(0, GetDownsampledScreenTexture());
    crystal.SetTexture(1, m_downsampledScreens[1] != nullptr ? m_downsampledScreens[1]->GetTexture() : nullptr);
    crystal.GetRenderStateGroup(0).SetTextureClamp(3);
  }
  set(4, FetchTexture(archive, "electricShock"), gxPixelBlend_Add);
  set(6, FetchTexture(archive, "membraneLighting"), gxPixelBlend_AddAlpha)
      .SetMaterial(Material(kBlack, gxColor{1.0f, 1.0f, 1.0f, 0.5f}, kBlack, 0.0f));
  // Turned off for effects 6 and 7, which share one texture but blend differently. The change
  // reaches the device only when the blocks are compiled.
  m_effectDepthTest[6] = false;
  set(7, FetchTexture(archive, "membraneLighting"), gxPixelBlend_Add);
  m_effectDepthTest[7] = false;
  set(9, FetchTexture(archive, "warp_smog01"), gxPixelBlend_Opaque)
      .SetMaterial(Material(kBlack, gxColor{0.2f, 0.2588f, 0.2549f, 1.0f}, kBlack, 0.0f));
  set(10, FetchTexture(archive, "lighting_zap0A03"), gxPixelBlend_AddAlpha)
      .SetMaterial(Material(kBlack, gxColor{0.8627f, 0.4275f, 0.4549f, 1.0f}, kBlack, 0.0f));
  set(11, FetchTexture(archive, "envMap23hairline"), gxPixelBlend_Subtract)
      .SetMaterial(Material(kBlack, gxColor{1.0f, 1.0f, 1.0f, 1.0f}, kBlack, 0.0f));
  set(12, nullptr, gxPixelBlend_Opaque).GetRenderStateGroup(0).SetTextureBlend(1);
  set(14, FetchTexture(archive, "ElectroField"), gxPixelBlend_Add);
  set(15, FetchTexture(archive, "electricShockA"), gxPixelBlend_Add);
  for (int effect : {16, 18, 19}) set(effect, nullptr, gxPixelBlend_AddAlpha);

  m_models[c_modelLoResSphere] = LoadModel("LoResSphere", false);
  m_models[c_modelWarpTunnel] = LoadModel("WarpTunnel", true);
  m_models[c_modelWarpTunnelCap] = LoadModel("WarpTunnelCap", true);
  FetchTexture(archive, "warp_smog01");
  m_models[c_modelWarpTunnelRing] = LoadModel("WarpTunnelRing", true);

  if (archive != nullptr) archive->SetClassForNewTextures(savedClass);
}

// Does nothing without a device. Without a scene tree the blocks are still compiled, just outside
// a texture region.
void gmCreatureEffectsManager::CompileStateBlocks() {
  using namespace gmCreatureEffectsManagerImpl;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  gxTextureGroupRegion* region = tree != nullptr ? tree->GetTextureRegion(gmManagedNodeType_Creature) : nullptr;
  gxTextureGroup* group = tree != nullptr ? tree->GetTextureGroup(gmManagedNodeType_Creature) : nullptr;
  // Everything that compiles state against the creature textures has to happen between this call
  // and EndStateBlockCompile, including the two tunnel models and the sniper crosshair after the
  // loop.
  if (region != nullptr) region->BeginStateBlockCompile(group);
  // Starts at 1 because effect 0 means no effect and has no block. Numbers that LoadTextures does
  // not fill, such as 2, are compiled as well, from whatever their entry holds.
  for (int effect = 1; effect < c_effectCount; ++effect) {
    // The effect's state is set on the device between CreateStateBlock and GetStateBlock, so a new
    // setting that should end up in the block belongs between those two calls.
    void* block = device->CreateStateBlock();
    const gxSurfaceProperties& properties = m_effectProperties[effect];
    properties.Apply();
    device->SetMaterial(properties.GetMaterial());
    const bool depthTest = m_effectDepthTest[effect];
    // An entry with a second group needs the depth option on stage 1 too. The stage is then set
    // back to 0; otherwise the option below and the next effect's settings would go to stage 1.
    if (properties.GetAttributes() & gxSurfaceProperties::kAttributeSecondGroup) {
      device->SetRenderState(gxRenderState_TextureStage, 1);
      device->SetRenderOption(gxRenderOption_DepthTestEnable, depthTest);
      device->SetRenderState(gxRenderState_TextureStage, 0);
    }
    device->SetRenderOption(gxRenderOption_DepthTestEnable, depthTest);
    device->GetStateBlock(block);
    // Compiling again replaces the old block, so a pointer obtained from GetStateBlock before that
    // must not be kept.
    if (m_effectStateBlocks[effect] != nullptr) device->DeleteStateBlock(m_effectStateBlocks[effect]);
    m_effectStateBlocks[effect] = block;
  }
  for (int slot : {c_modelWarpTunnel, c_modelWarpTunnelRing})
    if (m_models[slot] != nullptr) gxSceneOptimiser::OptimiseTree(m_models[slot], kCompileOptimiseFlags);
  gmSniperCrosshair::Optimise();
  if (region != nullptr) region->EndStateBlockCompile(group);
  // The effect scene node is not optimised here: this runs before the effect system's second phase resolves the
  // effects' texture group, so blocks compiled now would keep texture addresses that phase then moves (the
  // pool's wake drew in the colours of another texture). That phase optimises the effects' partition with the
  // same flags once their textures are resolved.
}

// Returns null for 0, for negative numbers, for c_effectCount and above, and for an effect that is
// not compiled yet; use it where a missing block is acceptable.
void* gmCreatureEffectsManager::GetStateBlockOrNull(int effect) const {
  return effect > 0 && effect < c_effectCount ? m_effectStateBlocks[effect] : nullptr;
}

// The strict form, for callers that cannot draw without the block: a number out of range raises
// the same fatal error as an effect that was not compiled.
void* gmCreatureEffectsManager::GetStateBlock(int effect) const {
  void* block = GetStateBlockOrNull(effect);
  if (block == nullptr) gmRenderFatal("gmCreatureEffectsManager: the state block of effect %d was never compiled", effect);
  return block;
}
