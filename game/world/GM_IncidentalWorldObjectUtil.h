// What the doors, lifts, switches, buildings and bridges share: nodes found below their models, a node's
// place in the world, moving collision objects of their prototype's shapes, sounds named by their data and
// played where they stand.
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "sound/game/GM_SoundList.h"

#include <string>

class anAnimationController;
class dbObject;
class gmEvent;
class gmIncidentalObjectStreamlined;
class gxSceneNode;
class plCollisionModel;
class plCollisionSceneDynamic_Object;

class gmIncidentalWorldObjectUtil {
 public:
  // The node itself or the first below it whose name is `name` exactly; null for a null root.
  static gxSceneNode* FindNodeExact(gxSceneNode* root, const char* name);
  // The same, for a name that holds `part` in any case.
  static gxSceneNode* FindNodeContainingNoCase(gxSceneNode* root, const char* part);
  // The node's world transform: its transform within the object's visual representation, then the object's.
  static mlTransform NodeWorldTransform(const gmIncidentalObjectStreamlined& object, const gxSceneNode* node);
  // The object's own animation actor (made here, with the motion interpolator of its "TranslatingNode") and
  // its controller 0 at the rate; null without an animation (`translating` false leaves the interpolator out).
  static anAnimationController* CreateAnimation(gmIncidentalObjectStreamlined& object, dbObject& data, float rate,
                                                bool translating = true);
  // What a push switch and a toggle switch both read: "EventName" and "FirstEventName" (registered),
  // "TimesToTriggerFirstEvent", "Radius" (squared), the string-table text of "ContextMessage" and "Sound".
  struct SwitchSettings {
    gmEvent* event = nullptr;
    gmEvent* firstEvent = nullptr;
    int timesToTriggerFirstEvent = 0;
    float radiusSquared = 25.0f;
    std::string prompt;
    gmSoundID sound = gmSoundID_None;
  };
  static SwitchSettings ReadSwitchSettings(const dbObject& object);
  // A "MovingPlatform" object of the shape in the dynamic collision scene, active or not; null without the
  // shape or the scene.
  static plCollisionSceneDynamic_Object* CreateMovingPlatform(const plCollisionModel* model, bool active);
  // The key's sound: "None" or a missing key is none; a name the sound list lacks stops the program there.
  static gmSoundID SoundFrom(const dbObject& object, const char* key);
  // The event of the key's name, registered; null for a missing or empty name (or no slot left).
  static gmEvent* EventFrom(const dbObject& object, const char* key);
  static gmEvent* RegisterEvent(const qorString& name);
  // Triggers the event; nothing for null.
  static void Fire(gmEvent* event);
  // The string-table text of the key (the key itself without a table).
  static std::string PromptText(const std::string& key);
  // The current episode is completed (false with no episode, as in the front end or a level run alone).
  static bool IsCurrentEpisodeCompleted();
  // A debug line "CLASS at (x, y): WHAT", naming the object by where it stands.
  static void Say(const char* className, const mlVector3D& position, const char* what);
  // Once, at the position, Doppler on, priority 5; nothing for no sound or no player.
  static void PlayOnce(gmSoundID sound, const mlVector3D& position);
};
