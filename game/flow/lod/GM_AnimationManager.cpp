/*
 * Runs the life of a level's animated models around one static record, s_data, whose being
 * non-null means "started". Loading turns a path into a directory, a file name and a model
 * description, hands that to the model archive and keeps the returned node in the level's or the
 * player's list. Those lists are what Suspend and Shutdown release. Suspend keeps s_data and the
 * level's file name list, which Resume reads again. Actors are made through the archive from
 * prototypes that must be loaded by then, so files come before actors on the way up and actors go
 * before files on the way down.
 */
#include "game/flow/lod/GM_AnimationManager.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationChannel.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/flow/lod/GM_ActorLODManager.h"
#include "game/flow/level/GM_AnimLevelData.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/flow/models/GM_ModelDescription.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/GM_CreatureEffectsManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "game/weapons/GM_ShadelingExplosionManager.h"

#include <algorithm>

namespace gmAnimationManagerImpl {

// A boss file with its partition spelled out, because the name alone would not give it:
// LevelFileType puts "devouraxiris.zip" in Boss0, while the table wants Boss2.
struct NamedFile {
  const char* path;
  gmManagedNodeType type;
};

// The last episode's boss parts, after its list.
constexpr NamedFile kBossFiles[] = {
    {"devouraxthroat.zip", gmManagedNodeType_Boss1},   {"devouraxchamber.zip", gmManagedNodeType_Boss2},
    {"devouraxiris.zip", gmManagedNodeType_Boss2},     {"devouraxshields.zip", gmManagedNodeType_Boss2},
    {"devouraxspinners.zip", gmManagedNodeType_Boss1}, {"Culvrin.zip", gmManagedNodeType_Creature},
};
// Every level's warp and damage animations.
constexpr const char* kCommonFiles[] = {"/Miscellaneous/Warp_Anim.zip", "/explosions/damage.zip"};
constexpr const char* kInverseKinematicsFile = "MorphonIK.zip";
// The robots and their sidekicks by character 0 to 2.
constexpr const char* kRobotFiles[] = {"morphons/game/Valcor.zip", "morphons/game/Brisko.zip",
                                       "morphons/game/Medrix.zip"};
constexpr const char* kSidekickFiles[] = {"morphons/game/Tinderlet.zip", "morphons/game/Zapkin.zip",
                                          "morphons/game/Gantrix.zip"};
// The partitions whose textures and state blocks are settled once the level's files are in.
constexpr gmManagedNodeType kCompiledTypes[] = {gmManagedNodeType_Boss0, gmManagedNodeType_Boss1,
                                                gmManagedNodeType_Boss2, gmManagedNodeType_Creature,
                                                gmManagedNodeType_Translucent};

// The ragdolls, owned here for the level's life.
gmRagDollManager* s_ragDolls = nullptr;

// Ends the program, which is why both CreateActor overloads can promise their callers a non-null
// actor.
[[noreturn]] void NoActor(const std::string& prototype) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmAnimationManager: no actor of prototype \"%s\" could be made\n", prototype.c_str()));
  qorFatalErrorMinimal();
}

}  // namespace gmAnimationManagerImpl

gmAnimationManager::Data* gmAnimationManager::s_data = nullptr;

// Before Startup and after Shutdown the caller gets a static empty list, so the returned reference
// is valid either way. A reference to the real list dies with s_data in Shutdown.
const std::vector<gxSceneNode*>& gmAnimationManager::GetLevelAnimationNodes() {
  static const std::vector<gxSceneNode*> none;
  return s_data != nullptr ? s_data->levelAnimationNodes : none;
}

const std::vector<gxSceneNode*>& gmAnimationManager::GetPlayerAnimationNodes() {
  static const std::vector<gxSceneNode*> none;
  return s_data != nullptr ? s_data->playerAnimationNodes : none;
}

// "/Miscellaneous/Warp_Anim.zip" has no backslash, so it splits at the '/' at index 14 into
// "/Miscellaneous/" and "Warp_Anim.zip". A backslash wins even when a '/' follows it: "a\b/c.zip"
// gives "a\" and "b/c.zip". With no separator the directory is cleared, so nothing is left over
// from the caller's string.
void gmAnimationManager::SplitPath(const std::string& path, std::string& directory, std::string& fileName) {
  std::string::size_type at = path.rfind('\\');
  if (at == std::string::npos) at = path.rfind('/');
  if (at == std::string::npos) {
    directory.clear();
    fileName = path;
    return;
  }
  directory = path.substr(0, at + 1);
  fileName = path.substr(at + 1);
}

gmManagedNodeType gmAnimationManager::LevelFileType(const std::string& name) {
  // The longer prefixes must be tested before plain "devourax", which matches them too and would
  // send the throat and the chamber to Boss0.
  if (qorStringBeginsNoCase(name.c_str(), "devouraxthroat")) return gmManagedNodeType_Boss1;
  if (qorStringBeginsNoCase(name.c_str(), "devouraxchamber")) return gmManagedNodeType_Boss2;
  if (qorStringBeginsNoCase(name.c_str(), "devourax")) return gmManagedNodeType_Boss0;
  return gmManagedNodeType_Creature;
}

bool gmAnimationManager::DescribeAnimationDataFile(const std::string& directory, const std::string& fileName,
                                                   gmManagedNodeType type, gmModelDescription& description,
                                                   int& textureClass) {
  const std::string::size_type dot = fileName.rfind('.');
  if (dot == std::string::npos) return false;
  // The comparison is exact, so "ZIP" is refused. Cutting at ten characters cannot make a long
  // extension match, as the longest accepted one has four.
  const std::string extension = fileName.substr(dot + 1, c_maxExtension);
  int fileType = 0;
  if (extension == "zip") {
    fileType = c_fileTypeZip;
  } else if (extension == "gbin") {
    fileType = c_fileTypeBinary;
  } else if (extension == "gtxt") {
    fileType = c_fileTypeText;
  } else {
    return false;
  }
  // The model goes by the file name without its extension: "MorphonIK.zip" becomes "MorphonIK",
  // and the file type carries what the extension said.
  const std::string model = fileName.substr(0, dot);
  description = gmModelDescription(qorString(model.data(), model.size()), qorString(directory.data(), directory.size()),
                                   c_descriptionFlags, type, fileType, c_lightingDomain, c_displayList);
  textureClass = c_textureClass;
  // Pickups differ from the defaults in two values: texture class 10 with display list 14, and for
  // the gizmite kind class 11 with display list 10. Both outputs are written before the function
  // returns true; on false they keep what the caller had in them.
  if (type == gmManagedNodeType_Pickup) {
    textureClass = c_textureClassPickup;
    description.displayList = c_displayListPickup;
  } else if (type == gmManagedNodeType_GizmitePickup) {
    textureClass = c_textureClassGizmitePickup;
    description.displayList = c_displayListGizmitePickup;
  }
  return true;
}

gxSceneNode* gmAnimationManager::SerialiseAnimationDataFile(const std::string& directory, const std::string& fileName,
                                                            gmManagedNodeType type) {
  gmModelDescription description;
  int textureClass = c_textureClass;
  if (!DescribeAnimationDataFile(directory, fileName, type, description, textureClass)) return nullptr;
  gmModelArchive* archive = gmModelArchive::GetInstance();
  if (archive == nullptr) return nullptr;
  gmTextureArchive* textures = gmTextureArchive::GetInstance();
  // The class for new textures is a setting of the texture archive, not an argument of the load.
  // It is set just around the load and then put back, or textures made later by other code would
  // get this file's class.
  const int savedClass = textures != nullptr ? textures->GetClassForNewTextures() : 0;
  if (textures != nullptr) textures->SetClassForNewTextures(textureClass);
  gxSceneNode* node = archive->Load(description);
  if (textures != nullptr) textures->SetClassForNewTextures(savedClass);
  return node;
}

gxSceneNode* gmAnimationManager::LoadFile(const std::string& path, gmManagedNodeType type) {
  std::string directory;
  std::string fileName;
  SplitPath(path, directory, fileName);
  return SerialiseAnimationDataFile(c_directory + directory, fileName, type);
}

gxSceneNode* gmAnimationManager::LoadFile(const gmModelDescription& description) {
  gmModelArchive* archive = gmModelArchive::GetInstance();
  return archive != nullptr ? archive->Load(description) : nullptr;
}

// A file that does not load is skipped without a message. It also means the lists never receive a
// null, which ReleaseNodes counts on when it dereferences the nodes.
void gmAnimationManager::LoadInto(std::vector<gxSceneNode*>& nodes, const std::string& path, gmManagedNodeType type) {
  if (gxSceneNode* node = LoadFile(path, type)) nodes.push_back(node);
}

void gmAnimationManager::LoadCommonFiles(std::vector<gxSceneNode*>& nodes) {
  for (const char* path : gmAnimationManagerImpl::kCommonFiles) LoadInto(nodes, path, gmManagedNodeType_Creature);
}

// Adds to the player's list without clearing it, so Resume may call it because Suspend has emptied
// the list. Without an episode the inverse-kinematics file is still loaded. Robot and sidekick are
// checked separately: an id out of range for one does not keep the other from loading.
void gmAnimationManager::LoadPlayerAnimationFiles() {
  using namespace gmAnimationManagerImpl;
  if (s_data == nullptr) return;
  std::vector<gxSceneNode*>& nodes = s_data->playerAnimationNodes;
  LoadInto(nodes, kInverseKinematicsFile, gmManagedNodeType_Creature);
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  if (episode == nullptr) return;
  const gmMetaGameHeliantData* hero = episode->GetHeliantData();
  // Ids outside 0 to 2 (none among them) load nothing.
  const unsigned int robot = hero->GetHeliant();
  if (robot < std::size(kRobotFiles)) LoadInto(nodes, kRobotFiles[robot], gmManagedNodeType_Creature);
  const unsigned int sidekick = hero->GetHeliantSidekick();
  if (sidekick < std::size(kSidekickFiles)) LoadInto(nodes, kSidekickFiles[sidekick], gmManagedNodeType_Creature);
}

void gmAnimationManager::Startup(gxSceneNode*) {
  using namespace gmAnimationManagerImpl;
  if (s_data != nullptr) return;
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  const qorString directory = episode != nullptr ? episode->GetEpisodeDirectoryName() : qorString();
  gmAnimLevelData::Startup();
  gmAnimLevelData::Load(std::string(directory.c_str()));
  // From here on IsStarted is true. The record has to exist before the next calls, since
  // StartLODManager and the loads below write into it without a check.
  s_data = new Data;
  // The manager starts the LOD description database, which an LOD actor looks up in its
  // constructor, so this comes before the actor pools are started.
  StartLODManager();
  gmShadelingExplosionManager::Startup();
  for (const std::string& name : gmAnimLevelData::GetFileNameList())
    LoadInto(s_data->levelAnimationNodes, name, LevelFileType(name));
  if (episode != nullptr && episode->GetEpisode() == c_bossEpisode) {
    for (const NamedFile& file : kBossFiles) LoadInto(s_data->levelAnimationNodes, file.path, file.type);
  }
  LoadPlayerAnimationFiles();
  LoadCommonFiles(s_data->levelAnimationNodes);
  s_ragDolls = new gmRagDollManager;
  // The flag remembers that the pools were started here. Shutdown reads it and leaves pools alone
  // that were already running.
  if (!gmActorPoolManager::IsStarted()) {
    gmActorPoolManager::Startup();
    s_data->startedActorPools = true;
  }
  s_ragDolls->Startup();
  if (gmCreatureEffectsManager::s_instance != nullptr) gmCreatureEffectsManager::s_instance->LoadTextures();
  gmModelArchive* archive = gmModelArchive::GetInstance();
  if (archive != nullptr) {
    // Textures are resolved for all five partitions before the first state block is compiled,
    // hence two loops instead of one. A partition where no model was compiled returns 0 and prints
    // nothing.
    for (const gmManagedNodeType type : kCompiledTypes) archive->ResolveManagedTextureGroup(type);
    for (const gmManagedNodeType type : kCompiledTypes) {
      if (const int models = archive->CompileManagedStateBlocks(type))
        qorPlatformOutputDebugString(qorInternal::FormatDebugString(
            "gmAnimationManager: state blocks compiled for %d models of partition %d\n", models, type));
    }
  }
  if (gmCreatureEffectsManager::s_instance != nullptr) gmCreatureEffectsManager::s_instance->CompileStateBlocks();
}

// Needs s_data. When another manager already exists, lodManager stays null, which marks that one
// as not owned here: StopLODManager then returns without deleting it. Calling it twice makes no
// second manager.
void gmAnimationManager::StartLODManager() {
  if (s_data->lodManager == nullptr && gmActorLODManager::s_instance == nullptr)
    s_data->lodManager = new gmActorLODManager;
}

void gmAnimationManager::StopLODManager() {
  if (s_data->lodManager == nullptr) return;
  delete s_data->lodManager;
  s_data->lodManager = nullptr;
}

// The list is emptied even without a model archive; the nodes are then just forgotten. Actors made
// from these files have to be gone before the call.
void gmAnimationManager::ReleaseNodes(std::vector<gxSceneNode*>& nodes) {
  gmModelArchive* archive = gmModelArchive::GetInstance();
  for (gxSceneNode* node : nodes) {
    if (archive != nullptr) archive->ReleaseAndRemoveFromCache(*node);
  }
  nodes.clear();
}

void gmAnimationManager::Suspend() {
  if (s_data == nullptr) return;
  // The players give their robots back before the pool manager's suspend destroys them, and the pools' actors
  // go before their prototypes do.
  for (int player = 0; player < gmPlayerManager::c_maxPlayers; ++player) {
    if (gmMorphonCreature* creature = gmPlayerManager::GetPlayerCreature(player)) creature->SuspendActor();
  }
  if (gmActorPoolManager* pools = gmActorPoolManager::GetInstance()) pools->Suspend();
  ReleaseNodes(s_data->levelAnimationNodes);
  ReleaseNodes(s_data->playerAnimationNodes);
  // After the pools, because LOD actors point at level descriptions found through this manager's
  // database and do not own them.
  StopLODManager();
}

// Mirrors Suspend: the manager with its database first, then the files, the pools and last the
// players. The file names come from gmAnimLevelData, which Suspend leaves loaded.
void gmAnimationManager::Resume() {
  if (s_data == nullptr) return;
  StartLODManager();
  // Back as they were, but all in the creature partition.
  for (const std::string& name : gmAnimLevelData::GetFileNameList())
    LoadInto(s_data->levelAnimationNodes, name, gmManagedNodeType_Creature);
  LoadPlayerAnimationFiles();
  LoadCommonFiles(s_data->levelAnimationNodes);
  // The files must be back by now: an actor asked for through CreateActor whose prototype is
  // absent stops the program.
  if (gmActorPoolManager* pools = gmActorPoolManager::GetInstance()) pools->Resume();
  for (int player = 0; player < gmPlayerManager::c_maxPlayers; ++player) {
    if (gmMorphonCreature* creature = gmPlayerManager::GetPlayerCreature(player)) creature->ResumeActor();
  }
  // The files loaded above all went into the creature partition, so the other partitions need no
  // compiling here.
  if (gmModelArchive* archive = gmModelArchive::GetInstance())
    archive->CompileManagedStateBlocks(gmManagedNodeType_Creature);
}

// The file name list can go first, since the release below works from the stored nodes. Ragdolls
// and pools stop before the nodes they may use are released. Clearing s_ragDolls and s_data at the
// end lets Startup run again for the next level.
void gmAnimationManager::Shutdown() {
  using namespace gmAnimationManagerImpl;
  if (s_data == nullptr) return;
  gmAnimLevelData::Shutdown();
  if (s_ragDolls != nullptr) s_ragDolls->Shutdown();
  if (s_data->startedActorPools) gmActorPoolManager::Shutdown();
  delete s_ragDolls;
  s_ragDolls = nullptr;
  ReleaseNodes(s_data->levelAnimationNodes);
  ReleaseNodes(s_data->playerAnimationNodes);
  gmShadelingExplosionManager::Shutdown();
  anAnimationChannel::Shutdown();
  anAnimationManager::Shutdown();
  // Has to come before s_data is deleted, as the owned manager is reached through it.
  StopLODManager();
  delete s_data;
  s_data = nullptr;
}

void gmAnimationManager::Update(float dt) {
  anAnimationManager::Update(dt);
  gmRagDollManager::Update(dt);
}

// A missing archive and an archive that returns null end the same way, in NoActor, so the return
// below it is reached with a real actor.
anAnimationActor* gmAnimationManager::CreateActor(const std::string& name, unsigned int flags, bool managed) {
  gmModelArchive* archive = gmModelArchive::GetInstance();
  anAnimationActor* actor = archive != nullptr ? archive->CreateActor(qorString(name.data(), name.size()), flags,
                                                                      managed, gmManagedNodeType_Creature)
                                               : nullptr;
  if (actor == nullptr) gmAnimationManagerImpl::NoActor(name);
  return actor;
}

// A null template is as fatal as a failed creation. The message has a fixed text in place of the
// prototype, as no name was passed in.
anAnimationActor* gmAnimationManager::CreateActor(anAnimationActor_Template* actorTemplate, bool managed) {
  gmModelArchive* archive = gmModelArchive::GetInstance();
  anAnimationActor* actor = archive != nullptr && actorTemplate != nullptr
                                ? archive->CreateActor(actorTemplate, managed, gmManagedNodeType_Creature)
                                : nullptr;
  if (actor == nullptr) gmAnimationManagerImpl::NoActor("(an actor template)");
  return actor;
}

// Takes the pointer by reference so that the fallback without an archive can clear the caller's
// copy after deleting the actor.
void gmAnimationManager::DestroyActor(anAnimationActor*& actor) {
  if (gmModelArchive* archive = gmModelArchive::GetInstance()) {
    archive->DestroyActor(actor);
  } else {
    delete actor;
    actor = nullptr;
  }
}

void gmAnimationManager::ApplySourceSet(anAnimationActor* actor, const std::string& setName) {
  if (gmModelArchive* archive = gmModelArchive::GetInstance())
    archive->ApplyAnimation(actor, qorString(setName.data(), setName.size()));
}

// True means the action was accepted, not that something changed: with all controllers paused the
// loop skips each one and the result is still true. The range check before the loop lets the
// default branch stand for priority.
bool gmAnimationManager::ApplyActionToAllControllers(anAnimationActor* actor, gmControllerAction action, float value) {
  if (actor == nullptr || actor->GetControllerCount() == 0) return false;
  if (action < gmControllerAction_Time || action > gmControllerAction_Priority) return false;
  for (int i = 0; i < actor->GetControllerCount(); ++i) {
    anAnimationController* controller = actor->GetController(i);
    if (controller->IsPaused()) continue;
    switch (action) {
      case gmControllerAction_Time:
        controller->SetTime(value);
        break;
      case gmControllerAction_Weight:
        controller->SetWeight(value);
        break;
      case gmControllerAction_Speed:
        controller->SetSpeed(value);
        break;
      default:
        controller->SetPriority(value);
        break;
    }
  }
  return true;
}

// Pause and play reach paused controllers as well; if they were skipped as in the float version, a
// paused controller could not be released here. The default branch, backwards, makes the paused
// check itself.
bool gmAnimationManager::ApplyActionToAllControllers(anAnimationActor* actor, gmControllerAction action, bool value) {
  if (actor == nullptr || actor->GetControllerCount() == 0) return false;
  if (action < gmControllerAction_Pause || action > gmControllerAction_Backwards) return false;
  for (int i = 0; i < actor->GetControllerCount(); ++i) {
    anAnimationController* controller = actor->GetController(i);
    switch (action) {
      case gmControllerAction_Pause:
        controller->SetPaused(value);
        break;
      case gmControllerAction_Play:
        controller->SetPlaying(value);
        break;
      default:
        if (!controller->IsPaused()) controller->SetBackwards(value);
        break;
    }
  }
  return true;
}
