// The game's front to the animation library and the model archive for animated models. For a level it loads
// every animation file the level needs (the level's own list from its "AnimConfig", the last episode's boss
// parts, the player's robot and sidekick, the warp and damage animations) from below "animation/", keeps
// their scene nodes so that they can be released again, starts the creatures' level-of-detail manager and the
// actor pools, and updates the animation library once a frame. It makes and destroys actors by prototype name
// through the model archive, and lets an actor's owner act on all of the actor's controllers at once.
#pragma once
#include "game/flow/input/GM_ControllerAction.h"
#include "game/flow/models/GM_ManagedNodeType.h"

#include <string>
#include <vector>

class anAnimationActor;
class anAnimationActor_Template;
class gmActorLODManager;
class gmModelDescription;
class gxSceneNode;

class gmAnimationManager {
 public:
  // Where every animation file lies, in front of the file's own directory.
  static constexpr const char* c_directory = "animation/";
  // Characters of a file's extension that are looked at.
  static constexpr std::size_t c_maxExtension = 10;
  // The description of an animation file: handed-out source (0x4), optimised (0x10), materials applied (0x80),
  // managed by its partition (0x200), display lists (0x400); dynamic lighting domain 2, display list 4.
  static constexpr int c_descriptionFlags = 0x694;
  static constexpr int c_lightingDomain = 2;
  static constexpr int c_displayList = 4;
  static constexpr int c_displayListPickup = 14;
  static constexpr int c_displayListGizmitePickup = 10;
  // The texture archive's class for what an animation file brings.
  static constexpr int c_textureClass = 7;
  static constexpr int c_textureClassPickup = 10;
  static constexpr int c_textureClassGizmitePickup = 11;
  // The model archive's file types: the binary scene, the text scene, either (a zip holds one of them).
  static constexpr int c_fileTypeBinary = 1;
  static constexpr int c_fileTypeText = 2;
  static constexpr int c_fileTypeZip = 3;
  // The episode whose boss parts load besides its list.
  static constexpr int c_bossEpisode = 7;

  // Loads the level's animation data and files (the episode's data directory), the player's files, the warp
  // and damage files, makes the creatures' level-of-detail manager (unless there is one) and starts the actor
  // pools; does nothing when started.
  static void Startup(gxSceneNode* scene);
  // Takes everything down again; does nothing unless started.
  static void Shutdown();
  // Around a visit to the hub: every loaded file is released and loaded again (all into the creature partition);
  // the players give their robots back before the pools' suspend destroys them, and borrow the new ones after
  // the resume; the level-of-detail manager goes and comes back.
  static void Suspend();
  static void Resume();
  // One frame of every actor and of the ragdolls.
  static void Update(float dt);
  static bool IsStarted() { return s_data != nullptr; }

  // `path` split at its last '\' (at its last '/' when it has none) into directory (with the separator) and
  // file name, the directory put below "animation/"; null when nothing loaded.
  static gxSceneNode* LoadFile(const std::string& path, gmManagedNodeType type);
  static gxSceneNode* LoadFile(const gmModelDescription& description);
  // The file by its extension: "zip", "gbin" or "gtxt"; any other loads nothing (null).
  static gxSceneNode* SerialiseAnimationDataFile(const std::string& directory, const std::string& fileName,
                                                 gmManagedNodeType type);
  // The inverse-kinematics file, then the player's robot and its sidekick by the episode's character.
  static void LoadPlayerAnimationFiles();

  // An actor of the named prototype as the model archive makes it (flags: 1 instanced, 0 copied); an actor that
  // cannot be made is fatal, naming the prototype.
  static anAnimationActor* CreateActor(const std::string& name, unsigned int flags, bool managed);
  static anAnimationActor* CreateActor(anAnimationActor_Template* actorTemplate, bool managed);
  static void DestroyActor(anAnimationActor*& actor);
  // Registers the named source set with the actor, when the set exists.
  static void ApplySourceSet(anAnimationActor* actor, const std::string& setName);
  // The action on every controller of the actor: false without controllers or for an action that takes the
  // other kind of value. Actions but pause and play leave out paused controllers (flag 0x04).
  static bool ApplyActionToAllControllers(anAnimationActor* actor, gmControllerAction action, float value);
  static bool ApplyActionToAllControllers(anAnimationActor* actor, gmControllerAction action, bool value);

  // The pieces of a load, apart. The split of LoadFile (the directory not yet below "animation/").
  static void SplitPath(const std::string& path, std::string& directory, std::string& fileName);
  // What SerialiseAnimationDataFile loads and with which texture class; false for an extension it does not load.
  static bool DescribeAnimationDataFile(const std::string& directory, const std::string& fileName,
                                        gmManagedNodeType type, gmModelDescription& description, int& textureClass);
  // The partition of a file of the level's list: Boss1 for "devouraxthroat…", Boss2 for "devouraxchamber…",
  // Boss0 for any other "devourax…", else Creature; letter case ignored.
  static gmManagedNodeType LevelFileType(const std::string& name);

  // The nodes loaded for the level and for the player (empty unless started).
  static const std::vector<gxSceneNode*>& GetLevelAnimationNodes();
  static const std::vector<gxSceneNode*>& GetPlayerAnimationNodes();

 private:
  struct Data {
    bool startedActorPools = false;
    // The creatures' level-of-detail manager, made here unless one exists already.
    gmActorLODManager* lodManager = nullptr;
    std::vector<gxSceneNode*> levelAnimationNodes;
    std::vector<gxSceneNode*> playerAnimationNodes;
  };

  static void LoadInto(std::vector<gxSceneNode*>& nodes, const std::string& path, gmManagedNodeType type);
  static void LoadCommonFiles(std::vector<gxSceneNode*>& nodes);
  static void ReleaseNodes(std::vector<gxSceneNode*>& nodes);
  static void StartLODManager();
  static void StopLODManager();

  static Data* s_data;
};
