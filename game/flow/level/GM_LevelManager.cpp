/*
 * Builds the level being played, runs it frame by frame and takes it down again. Startup makes the
 * weather and the incidental scene first, then the static scene with its geometry and collision,
 * then the incidental objects, the pickups and the sun. Weapons, creatures and cut scenes have
 * start-up steps of their own, called separately; the creatures hang below the level model, so
 * their step comes after Startup. Level geometry passes through InitialiseLevelModel whether it
 * was loaded at once or streamed in by Update.
 */
#include "game/flow/level/GM_LevelManager.h"

#include "animation/AN_AnimationManager.h"
#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "foundation/util/UT_MemoryProfile.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/environment/GM_WaterHack.h"
#include "game/environment/weather/GM_WeatherManager.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/level/GM_IncidentalTextureClient.h"
#include "game/flow/level/GM_LevelDetails.h"
#include "game/flow/level/GM_LevelModel.h"
#include "game/flow/level/GM_LevelWorldObjects.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/flow/models/GM_MaterialAssignmentArchive.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/renderstates/GM_ReenableDepthWrite.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderLighting.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/flow/models/GM_Visitor_AddNodeToVector.h"
#include "game/flow/models/GM_Visitor_ForEachNodeInTreeWithNameContaining.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "game/flow/UT_DirectoryContext.h"
#include "game/flow/UT_GameConfig.h"
#include "game/flow/UT_Gather.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/scenes/GM_OcclusionManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/effects/GX_WaterEffect.h"
#include "graphics/scene/GX_NameRegistry.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneFogPS2.h"
#include "graphics/scene/GX_VisitorApplySceneNodeAttribute.h"

#include <string>
#include <vector>

gmLevelManager* gmLevelManager::s_instance = nullptr;

namespace gmLevelManagerImpl {

// Player 0 starts on the ground before the boxes, at the walker's own size (1.8 units, which the characters'
// camera tuning frames), facing +x: its aim, and the camera over its shoulder, look the same way.
constexpr float kStartX = -2.0f;
constexpr float kStartY = 1.0f;
constexpr float kStartHeadingDegrees = 0.0f;
constexpr float kWalkerScale = 1.0f;

// The boss's creature-type bit and the weapon group it adds.
struct BossGroup {
  std::uint64_t bossType;
  int group;
};
// Looked up by equality, so a type with two bits set matches no row. The groups use the bits 0x08
// to 0x80, clear of the base groups 7 (0x1, 0x2 and 0x4), so joining them with OR loses nothing.
constexpr BossGroup kBossGroups[] = {
    {0x80000000ull, 0x40}, {0x20000000ull, 0x80}, {0x10000000ull, 0x20}, {0x04000000ull, 0x08}, {0x08000000ull, 0x10},
};

// The ocean's settings: every level's, then the episodes that differ.
constexpr float kWaterHeight = -13.0f;
constexpr float kWaterAngle = 220.0f;
constexpr float kWaterScale = 6.0f;
constexpr int kCarrierEpisode = 3;
constexpr float kCarrierWaterAngle = -40.0f;
constexpr float kCarrierWaterHeight = 6.3f;
constexpr int kEpisode4 = 4;
constexpr float kEpisode4WaterHeight = -339.6f;
constexpr int kEpisode1 = 1;
constexpr float kEpisode1WaterHeight = -43.0f;
// The episodes with an ocean while oceanSimulationAllLevels is off. The heights for episodes 4 and
// 1 therefore count only with that switch on.
constexpr int kOceanEpisodes[] = {3, 6};
constexpr const char* kOceanSimulationName = "Ocean simulation";
constexpr const char* kOceanNodeFragment = "ocean_";
constexpr const char* kMagicOccluderFragment = "magic_occlusion_plane";
// The shader group and shader whose block fades the ocean's alpha.
constexpr int kOceanShaderGroup = 7;
constexpr const char* kAlphaFogShaderName = "ShaderAlphaFog";

constexpr const char* kTowerManagerName = "TowerManager";
constexpr const char* kLocationManagerName = "DevouraxLocationManager";

// A configuration switch; false when the configuration does not hold it (or does not run).
bool ConfigSwitch(const char* label) {
  // Before the configuration has started each switch reads as off, which leaves out the ocean and
  // the incidental props.
  if (!utGameConfig::IsStarted()) return false;
  return utGameConfig::GetBoolean(utGameConfig::GetIndexForLabel(label));
}

int Episode() {
  return gmMetaGame::GetEpisodeData()->GetEpisode();
}

qorString EpisodeDirectory() {
  return gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName();
}

// The render device's flush between the steps of a load, while the device runs.
void FlushWhileLoading() {
  // Does nothing without a running device, so the loading steps can call it unconditionally.
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device != nullptr && device->IsRunning()) device->Flush(gmLevelManager::c_loadingFlush);
}

// A copy of the profile's latest figures: take it right after the load it should describe, before
// another measurement replaces them.
gmLevelManager::MemoryUse LastMemoryUse() {
  return {utMemoryProfile::s_lastMainMemoryUsed, utMemoryProfile::s_lastTextureMemoryUsed};
}

// Handed to FindNode as its test, so that a node is found whatever the letter case of its name.
bool SameNameNoCase(const qorString& nodeName, const char* name) {
  return qorStringEqualsNoCase(nodeName, qorString(name));
}

// The class for new textures, put back however the load ends.
class TextureClass {
 public:
  // The destructor restores the saved class on each way out of the scope. Two of these must nest
  // as locals do, the inner one restoring before the outer one.
  explicit TextureClass(int textureClass) {
    if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) {
      m_saved = archive->GetClassForNewTextures();
      archive->SetClassForNewTextures(textureClass);
    }
  }
  ~TextureClass() {
    if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) archive->SetClassForNewTextures(m_saved);
  }
  TextureClass(const TextureClass&) = delete;
  TextureClass& operator=(const TextureClass&) = delete;

 private:
  int m_saved = 0;
};

// The game's scene: the executor's, else the one the level is started with.
gxScene* GameScene(gxSceneNode* given) {
  if (gmGame* game = gmGame::GetInstance()) {
    if (game->GetScene() != nullptr) return game->GetScene();
  }
  // Null when the given node is null or is not a gxScene; Startup then leaves out the fog modes
  // and the sun's light.
  return dynamic_cast<gxScene*>(given);
}

// The node goes in as the last child, after the siblings present at that moment. Anything appended
// to the same parent later would follow it, so Startup_AddDefaultScene calls this at its end. What
// joins below the level model afterwards, such as the ocean, still comes before it.
void AppendReenableDepthWrite(gxSceneNode& parent) {
  auto* node = new gmReenableDepthWrite;
  node->SetFlags(node->GetFlags() | gmLevelManager::c_renderAttribute);
  node->SetParent(&parent, gxSceneNode::kLastChild);
}

}  // namespace gmLevelManagerImpl

gmLevelManager::gmLevelManager() : m_levelDetails(new gmLevelDetails) {
  s_instance = this;
}

gmLevelManager::~gmLevelManager() {
  // Leaves the pointer alone when a newer manager has already taken this one's place.
  if (s_instance == this) s_instance = nullptr;
  delete m_levelDetails;
}

void gmLevelManager::Startup(gxSceneNode* scene) {
  using namespace gmLevelManagerImpl;
  FlushWhileLoading();
  gxScene* gameScene = GameScene(scene);
  gxSceneEnvironment* environment = gameScene != nullptr ? gameScene->GetEnvironment() : nullptr;

  // Removes the manager of an earlier start; on the first start the pointer is null and the delete
  // does nothing.
  delete m_weatherManager;
  m_weatherManager = new gmWeatherManager;
  FlushWhileLoading();

  if (environment != nullptr) {
    gxSceneFog* fog = environment->GetFog();
    fog->SetFogRenderMode(c_fogPassA, static_cast<gxFogRenderMode>(c_fogModeA));
    fog->SetFogRenderMode(c_fogPassB, static_cast<gxFogRenderMode>(c_fogModeB));
  }
  gxxSceneFog_PS2::s_smoothFogTable = true;

  const gmLevelWorldObjects* world = gmLevelWorldObjects::Get();
  // The incidental scene can be non-null only if the world objects existed here. Update, Shutdown
  // and the loading methods rely on this and call the world objects without a check, so these have
  // to stay available until DestroyIncidentalScene has run.
  m_incidentalScene = world != nullptr ? world->CreateIncidentalScene() : nullptr;
  if (m_incidentalScene != nullptr) {
    gxSceneNode& node = world->IncidentalSceneNode(*m_incidentalScene);
    node.SetDisplayListIndex(c_incidentalDisplayList);
    if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance())
      tree->AttachNode(&node, gmManagedNodeType_IncidentalScene);
    AppendReenableDepthWrite(node);
  }
  FlushWhileLoading();

  LoadIncidentalScenePrototypes();
  m_incidentalsMemory = LastMemoryUse();
  FlushWhileLoading();

  Startup_AddDefaultScene();
  FlushWhileLoading();

  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    if (gxRenderScheme* renderScheme = device->GetRenderScheme()) {
      if (gxFrameBuffer* back = renderScheme->GetFrameBuffer(gxFrameBufferStatus_Back)) device->SetRenderTarget(back);
    }
  }

  {
    // Pushed for this block alone: the relative name of the incidental scene resolves below the
    // episode's directory, and the pickups after the block are made without it.
    const utDirectoryContext directory(utDirectoryContext::Context_Episode, EpisodeDirectory());
    LoadIncidentalScene();
  }
  const MemoryUse incidentals = LastMemoryUse();
  // Prototypes and objects are loaded in two steps with the level between them, so the second
  // measurement is added to the one taken after the prototypes: 1200 and 300 thousandths of main
  // memory give 1500.
  m_incidentalsMemory.main += incidentals.main;
  m_incidentalsMemory.texture += incidentals.texture;
  FlushWhileLoading();

  gxSceneNode* pickups = world != nullptr ? world->CreatePickupManager() : nullptr;
  if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance()) tree->AttachNode(pickups, gmManagedNodeType_Pickup);
  FlushWhileLoading();

  if (environment != nullptr) {
    const gmVisualEnvironmentState* state = gmVisualEnvironmentState::s_instance;
    // The light takes the negated vector. Without a visual environment the default (0, 0, 1)
    // becomes (0, 0, -1).
    const mlVector3D sun = state != nullptr ? state->GetSunDirection() : mlVector3D(0.0f, 0.0f, 1.0f);
    environment->GetLighting()->SetLightState(mlVector3D(-sun.x, -sun.y, -sun.z), gxColorWhite, c_sunAmbientScale,
                                              c_sunLightScale);
    // The creatures' shade lighting blends from the sun's light to the sun's ambient alone (no direct light in
    // shadow); their reflections keep the level's strength in and out of shade.
    gmShaderLighting& lighting = gmShaderLighting::Get();
    lighting.ambientIntensity = lighting.shadowAmbient = c_sunAmbientScale;
    lighting.reflectiveAmbientIntensity = lighting.reflectiveShadowAmbient = c_sunAmbientScale;
    lighting.diffuseIntensity = lighting.reflectiveDiffuseIntensity = c_sunLightScale;
    lighting.shadowDiffuse = lighting.reflectiveShadowDiffuse = 0.0f;
    // These globals are copied once, here; a later change to them does not reach the lighting
    // through this method.
    lighting.reflectiveIntensity = lighting.shadowReflectiveIntensity = g_gmShader_currentReflectiveIntensity;
    lighting.specularIntensity = g_gmSpecularIntensityFactor;
  }
}

void gmLevelManager::Startup_AddDefaultScene() {
  using namespace gmLevelManagerImpl;
  // The background scene and its level model must exist before LoadLevel runs, because
  // InitialiseLevelModel ignores a scene while m_levelModel is null.
  m_backgroundScene = new gxSceneNode;
  m_backgroundScene->SetName(c_backgroundSceneName);
  if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance())
    tree->AttachNode(m_backgroundScene, gmManagedNodeType_StaticScene);
  m_levelModel = new gmLevelModel;
  m_levelModel->SetParent(m_backgroundScene, gxSceneNode::kLastChild);
  FlushWhileLoading();

  // Registration is what makes loading keep these nodes, so it has to come before LoadLevel.
  // Shutdown takes the same names out again.
  m_levelDetails->RegisterSignificantNodeNames();
  gxNameRegistry::RegisterName(gxNameRegistry::kCategorySceneNode, c_exporterInfoName);

  LoadLevel(true);
  m_levelMemory = LastMemoryUse();
  FlushWhileLoading();

  if (gmCollisionSceneManager* collision = gmCollisionSceneManager::GetInstance()) {
    const utDirectoryContext directory(utDirectoryContext::Context_Episode, EpisodeDirectory() + c_collisionDirectory);
    collision->LoadCollisionScene();
  }
  m_collisionMemory = LastMemoryUse();
  FlushWhileLoading();

  AppendReenableDepthWrite(*m_backgroundScene);
}

void gmLevelManager::LoadLevel(bool immediate) {
  using namespace gmLevelManagerImpl;
  // Episode 7 loads its geometry under one name, with no mesh container. The other episodes load
  // the graph and ask for the mesh through m_joinGraphAndMesh, which has to be set before the
  // archive loads.
  const bool episode7 = Episode() == c_episodeWithoutMeshContainer;
  if (!episode7) gmLevelModel::m_joinGraphAndMesh = true;
  // The immediate and the streamed form differ by the single flag bit 0x800 (0x24D0 against
  // 0x2CD0); name, directory and display list are the same for both.
  gmModelDescription description(episode7 ? c_geometryNameEpisode7 : c_geometryName,
                                 EpisodeDirectory() + c_geometryDirectory,
                                 immediate ? c_flagsImmediate : c_flagsStreamed, gmManagedNodeType_StaticScene,
                                 gmModelDescription::c_fileTypeBinary, -1, c_levelDisplayList);
  description.fixUp = &gmLevelModel::FixUpLevelModel;
  // Lives to the end of the function, so the class also holds while InitialiseLevelModel works on
  // a scene that was loaded at once.
  const TextureClass textureClass(c_levelTextureClass);
  gmModelArchive* archive = gmModelArchive::GetInstance();
  gxSceneNode* scene = archive != nullptr ? archive->Load(description) : nullptr;
  // A streamed load hands its scene over later, through Update: only the immediate form must have it now.
  if (scene == nullptr && immediate) {
    const std::string message =
        qorInternal::FormatDebugString("Could not load main static scene geometry\n\nFilename: %s%s",
                                       description.directory.c_str(), description.name.c_str());
    qorFatalError(message.c_str());
    // Not stopped: the level stays empty, and no later load joins a mesh container it was not asked for.
    gmLevelModel::m_joinGraphAndMesh = false;
  }
  InitialiseLevelModel(scene);
}

void gmLevelManager::InitialiseLevelModel(gxSceneNode* scene) {
  using namespace gmLevelManagerImpl;
  // A null scene is an ordinary case: Update passes on whatever the archive has each frame, and a
  // streamed LoadLevel may have nothing yet.
  if (scene == nullptr || m_levelModel == nullptr) return;
  // The order matters: the level model has to take the scene over before the archive releases it
  // and drops it from the cache.
  m_levelModel->ProcessScene(scene);
  if (gmModelArchive* archive = gmModelArchive::GetInstance()) archive->ReleaseAndRemoveFromCache(*scene);
  anAnimationManager::BuildEmbeddedActors();
  m_levelModel->PostProcessScene();
  // The level's geometry sets join the graph only now: the static scene's material shaders go onto them again.
  if (gmModelArchive* archive = gmModelArchive::GetInstance())
    if (gmMaterialAssignmentArchive* materials = archive->GetMaterialAssignmentArchive(gmManagedNodeType_StaticScene))
      materials->ApplyMaterialShaders(*m_levelModel, c_geometryName);
  const gmLevelWorldObjects* world = gmLevelWorldObjects::Get();
  // The two managers are nodes of the level's own scene, found by name. A node that the world
  // objects do not recognise leaves its member as it was.
  if (Episode() == c_episodeWithoutMeshContainer && m_backgroundScene != nullptr && world != nullptr) {
    gxSceneNode* towers = m_backgroundScene->FindNode(kTowerManagerName, &SameNameNoCase);
    if (gmFerronisTowerManager* manager = world->AsTowerManager(towers)) {
      m_towerManager = manager;
      world->InitialiseTowers(*m_towerManager);
    }
    gxSceneNode* locations = m_backgroundScene->FindNode(kLocationManagerName, &SameNameNoCase);
    if (gmFerronisDevouraxLocationManager* manager = world->AsLocationManager(locations)) m_locationManager = manager;
  }
  // The invisible occluder planes of every level, not of the ocean levels alone: were they collected only with
  // the ocean, every other level would draw them while its occlusion is on.
  std::vector<gxSceneNode*> occluders;
  // The visitor writes into the vector above through a reference. The walk starts at the level
  // model, so it has to follow the processing that puts the geometry in place.
  const gmVisitor_AddNodeToVector collect(occluders);
  gmVisitor_ForEachNodeInTreeWithNameContaining(kMagicOccluderFragment, collect).Visit(*m_levelModel);
  if (gmOcclusionManager* occlusion = gmOcclusionManager::GetInstance())
    occlusion->SetMagicInvisibleOccluders(occluders);
  // Comes last because it hides level nodes by name, which works only on nodes that are already
  // there.
  Startup_OceanSimulation();
}

void gmLevelManager::Startup_OceanSimulation() {
  using namespace gmLevelManagerImpl;
  if (!ConfigSwitch("oceanSimulation")) return;
  const int episode = Episode();
  // With oceanSimulation on and this switch off, episodes 3 and 6 go on and episode 4, for
  // example, returns here. With both on, each episode gets an ocean.
  if (!ConfigSwitch("oceanSimulationAllLevels")) {
    bool oceanEpisode = false;
    for (const int e : kOceanEpisodes) oceanEpisode = oceanEpisode || e == episode;
    if (!oceanEpisode) return;
  }
  if (m_levelModel == nullptr) return;

  // These globals outlive the level, so the common values are written first and the exceptions
  // after. Otherwise episode 6, played after episode 3, would keep the height 6.3 and not get
  // -13.0.
  g_waterPosition.z = kWaterHeight;
  g_waterAngle = kWaterAngle;
  g_waterScale = kWaterScale;
  g_oceanHack_isLevelAircraftCarrier = false;
  if (episode == kCarrierEpisode) {
    g_waterAngle = kCarrierWaterAngle;
    g_waterPosition.z = kCarrierWaterHeight;
    g_oceanHack_isLevelAircraftCarrier = true;
  } else if (episode == kEpisode4) {
    g_waterPosition.z = kEpisode4WaterHeight;
  } else if (episode == kEpisode1) {
    g_waterPosition.z = kEpisode1WaterHeight;
  }

  gxSceneNode* container = gmWaterHack_CreateEcoContainer();
  container->SetParent(m_levelModel, gxSceneNode::kLastChild);
  container->SetName(kOceanSimulationName);
  auto* water = new gxxWaterEffect;
  water->SetParent(container, gxSceneNode::kLastChild);

  // Without a shader manager the global keeps the value it had.
  if (const gmShaderManager* shaders = gmShaderManager::GetInstance())
    g_oceanAlphaFadeShaderBlock =
        shaders->GetShaderBlock(static_cast<gmShaderGroup>(kOceanShaderGroup), kAlphaFogShaderName);

  water->SetDisplayListIndex(c_waterDisplayList);
  if (gxSceneNode* first = water->GetFirstChild()) first->SetDisplayListIndex(c_waterChildDisplayList);

  // Clears the render attribute on nodes whose names contain the fragment, so that they are not
  // drawn along with the simulated water. The new container hangs below the same model, but its
  // name has a space where the fragment has an underscore, so it does not match.
  const gxVisitor_ApplySceneNodeAttribute hide(c_renderAttribute, false);
  gmVisitor_ForEachNodeInTreeWithNameContaining(kOceanNodeFragment, hide).Visit(*m_levelModel);
}

void gmLevelManager::LoadIncidentalScenePrototypes() {
  using namespace gmLevelManagerImpl;
  const utDirectoryContext directory(utDirectoryContext::Context_Episode, EpisodeDirectory());
  if (!ConfigSwitch("enableIncidentals") || m_incidentalScene == nullptr) return;
  pkBinaryFileInputStream stream;
  // A file that does not open is no error: the level goes on without prototypes. No loading mode
  // has been changed yet, so there is nothing to put back.
  if (!stream.Open(c_incidentalPrototypes)) return;
  const TextureClass textureClass(c_levelTextureClass);
  const gxTextureLoadingMode textureLoading = gxTexture::GetLoadingMode();
  // While both modes are deferred, reading the prototypes only collects what they need; the two
  // calls at the end of the block then load it together.
  gxTexture::SetLoadingMode(TextureLoadingDeferred);
  gxPrototypeArchive* prototypes = gxPrototypeArchive::GetInstance();
  if (prototypes != nullptr) prototypes->SetLoadingMode(kPrototypeLoadDeferred);
  {
    pkSerialiser serialiser(stream);
    // Pushed only after the stream was opened, because the stream's name is relative to the
    // episode's directory. Both deferred loads must run inside this block, while the geometry
    // directory is still in effect.
    const utDirectoryContext geometry(utDirectoryContext::Context_Episode, c_geometryDirectory);
    gmLevelWorldObjects::Get()->LoadIncidentalPrototypes(*m_incidentalScene, serialiser);
    // The prototypes go first, with textures still deferred, so that textures they ask for are
    // picked up by the next call.
    if (prototypes != nullptr) prototypes->LoadDeferredPrototypes();
    gxTexture::LoadDeferredTextures();
  }
  // The texture mode returns to its saved value, whereas the prototype mode is set to immediate
  // whatever it was before.
  gxTexture::SetLoadingMode(textureLoading);
  if (prototypes != nullptr) prototypes->SetLoadingMode(kPrototypeLoadImmediate);
}

void gmLevelManager::LoadIncidentalScene() {
  using namespace gmLevelManagerImpl;
  if (!ConfigSwitch("enableIncidentals") || m_incidentalScene == nullptr) return;
  // The database is a local and ends with this method, so GatherIncidentals has to take what it
  // needs during the call. If it does not load, the scene gets no objects and no error is raised
  // here.
  dbDatabase database;
  if (utLoadDatabase(&database, c_incidentalScene, false, false))
    gmLevelWorldObjects::Get()->GatherIncidentals(*m_incidentalScene, database);
}

void gmLevelManager::Update(float dt) {
  // Messages are cleared first and updated last, so those set by the systems in between belong to
  // this frame.
  gmPlayerManager::ClearContextMessages();
  if (gmModelArchive* archive = gmModelArchive::GetInstance()) {
    // The archive advances before it is asked for its streamed scene, so a scene completed by this
    // step can join the level in the same frame.
    archive->Update(dt);
    InitialiseLevelModel(archive->GetStreamedScene());
  }
  const gmLevelWorldObjects* world = gmLevelWorldObjects::Get();
  if (m_incidentalScene != nullptr) world->UpdateIncidentals(*m_incidentalScene, dt);
  // The creature system updates player 0 with the level's other creatures; without it, player 0 alone walks.
  if (gmCreatureSystem::IsStarted())
    gmCreatureSystem::Update(dt);
  else
    gmPlayerManager::Update(dt);
  if (world != nullptr) world->UpdatePickups(dt);
  if (m_weatherManager != nullptr) m_weatherManager->Update(dt);
  // The tower manager is only ever set through the world objects, so they need no check of their
  // own here.
  if (m_towerManager != nullptr) world->UpdateTowers(*m_towerManager);
  gmCutSceneSystem::Update(dt);
  gmPlayerManager::UpdateContextMessages();
}

// Takes the level down so that users go before what they use: the creature system, which counts
// player 0 among its creatures, stops before the player manager is cleared.
void gmLevelManager::Shutdown() {
  delete m_weatherManager;
  m_weatherManager = nullptr;
  // Both managers were found as nodes in the level's scene, so the pointers are dropped here and
  // not deleted.
  m_towerManager = nullptr;
  m_locationManager = nullptr;
  gmVisualEnvironmentState::Shutdown();
  if (m_incidentalScene != nullptr) {
    gmLevelWorldObjects::Get()->DestroyIncidentalScene(m_incidentalScene);
    m_incidentalScene = nullptr;
  }
  gmCutSceneSystem::Shutdown();
  // A level whose start-up stopped before its creatures has none to shut down.
  if (gmCreatureSystem::IsStarted()) gmCreatureSystem::Shutdown();
  // Player 0 belongs to the player manager, which the level fills.
  gmPlayerManager::Clear();
  gxNameRegistry::UnregisterName(gxNameRegistry::kCategorySceneNode, c_exporterInfoName);
  m_levelDetails->UnregisterSignificantNodeNames();
}

int gmLevelManager::BossWeaponGroup(std::uint64_t bossCreatureType) {
  for (const gmLevelManagerImpl::BossGroup& row : gmLevelManagerImpl::kBossGroups) {
    // For example 0x20000000 gives 0x80, while a type of 0 matches no row and gives 0.
    if (row.bossType == bossCreatureType) return row.group;
  }
  return 0;
}

void gmLevelManager::Startup_InitWeapons() {
  using namespace gmLevelManagerImpl;
  // An episode without a static record (none chosen) has no boss.
  const gmMetaGameEpisodeStaticData* record = gmMetaGame::GetStaticData()->GetEpisodeStaticData(Episode());
  // A boss of type 0x10000000 adds 0x20, and 7 | 0x20 is 0x27. Without a boss the mask stays 7.
  const int groups = c_baseWeaponGroups | (record != nullptr ? BossWeaponGroup(record->m_bossType) : 0);
  if (gmWeaponSystem2::s_instance != nullptr) gmWeaponSystem2::s_instance->CreateWeaponGroup(groups);
}

void gmLevelManager::Startup_CreatureSystem() {
  using namespace gmLevelManagerImpl;
  // The static scene's partition stands in when there is no level model. With neither there is no
  // parent, and no player or creature is made.
  gxSceneNode* parent = m_levelModel;
  if (parent == nullptr && gmSceneTreeManager::GetInstance() != nullptr)
    parent = gmSceneTreeManager::GetInstance()->GetPartition(gmSceneTreeManager::c_staticScene);
  if (parent == nullptr) return;
  // Player 0 is handed to the player manager, which owns it, before the creature system starts, so
  // that it is there to be counted among the level's creatures.
  gmPlayerManager::SetPlayer(std::make_unique<gmMorphonCreature>(
      0, *parent, c_sceneOptimisations, mlVector3D(kStartX, kStartY, 0.0f), kStartHeadingDegrees, kWalkerScale));
  // The level's creatures, with player 0 among them; their tuning comes from the creature dictionary.
  if (dbDictionaryManager::LoadDictionary(c_creatureDictionary) == nullptr) {
    qorPlatformOutputDebugString("The creature dictionary did not load: the level has no creatures\n");
    // The creature system stays unstarted. Player 0 already exists, so Update moves it through the
    // player manager, and Shutdown passes the creature system over.
    return;
  }
  gmCreatureSystem::Startup();
}

void gmLevelManager::Startup_CutSceneSystem() {
  gmCutSceneSystem::Startup();
}

// The parts are guarded separately: without a client the incidental scene is still prepared, and
// without an incidental scene the client's blocks are still compiled. Call it once the level model
// is loaded, since the sky's partition is filled by that load.
void gmLevelManager::CompileIncidentalStateBlocks() {
  // The iceberg renderer's models join the incidental partition's group before it is resolved, and have their
  // state blocks compiled against it after.
  gmSceneTreeManager* scenes = gmSceneTreeManager::GetInstance();
  gmIncidentalTextureClient* client = gmIncidentalTextureClient::s_registered;
  if (client != nullptr && scenes != nullptr) client->CaptureTextures(scenes->GetTextureGroup(gmManagedNodeType_IncidentalScene));
  if (m_incidentalScene != nullptr) gmLevelWorldObjects::Get()->PrepareIncidentalRendering(*m_incidentalScene);
  if (client != nullptr && scenes != nullptr)
    client->CompileStateBlocks(scenes->GetTextureGroup(gmManagedNodeType_IncidentalScene), scenes->GetTextureRegion());
  if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance()) {
    // The level's sky dome, moved into the sky's partition when the level model was loaded.
    tree->CompileStateBlocks(gmManagedNodeType_Sky, c_skyDisplayList);
    tree->CompileStateBlocks(gmManagedNodeType_Creature, c_creatureDisplayList);
  }
}

// Does nothing until the level model exists. It frees geometry that Resume puts back, so the two
// belong in pairs, in this order.
void gmLevelManager::Suspend() {
  if (m_levelModel != nullptr) m_levelModel->Suspend();
}

void gmLevelManager::Resume() {
  if (m_levelModel != nullptr) m_levelModel->Resume();
}
