/*
 * Small static helpers that world objects use to find model nodes, place them in the world, create
 * collision objects and read their settings from data. They keep no state of their own; the
 * collision scene, sound player, event system, string table and progress data come from singletons
 * or static calls. Where one of those is tested for and absent, the helper returns null, false or
 * the untranslated key, or does nothing. ReadSwitchSettings is built from the smaller readers
 * EventFrom, PromptText and SoundFrom.
 */
#include "game/world/GM_IncidentalWorldObjectUtil.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionSceneDynamic.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/flow/UT_Gather.h"
#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"
#include "game/world/incidental/GM_IncidentalUtil.h"
#include "game/ui/system/GM_StringTable.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventSystem.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

namespace {

constexpr const char* kNoSound = "None";
constexpr int kSoundPriority = 5;

// Passed to FindNode as its name test, so it must keep the parameter order of node name first and
// sought name second.
bool Exact(const qorString& nodeName, const char* name) {
  return qorStringEquals(nodeName, qorString(name));
}

bool ContainsNoCase(const qorString& nodeName, const char* part) {
  return qorStringContainsNoCase(nodeName, qorString(part));
}

}  // namespace

gxSceneNode* gmIncidentalWorldObjectUtil::FindNodeExact(gxSceneNode* root, const char* name) {
  return root != nullptr ? root->FindNode(name, &Exact) : nullptr;
}

gxSceneNode* gmIncidentalWorldObjectUtil::FindNodeContainingNoCase(gxSceneNode* root, const char* part) {
  return root != nullptr ? root->FindNode(part, &ContainsNoCase) : nullptr;
}

// A null node, an object without a visual representation, or the visual node itself leaves the
// local transform as identity, so the result is then the object's own world transform.
mlTransform gmIncidentalWorldObjectUtil::NodeWorldTransform(const gmIncidentalObjectStreamlined& object,
                                                            const gxSceneNode* node) {
  const gxSceneNode* visual = object.GetVisualRepresentation_Internal();
  mlTransform local = mlTransformIdentity;
  if (node != nullptr && visual != nullptr && node != visual) gxSceneUtil::BuildTransform(local, node, visual);
  mlTransform world;
  // The order matters: the node's offset is applied first, in the object's space, and the object's
  // transform then carries it into the world.
  mlCombineTransform(world, local, object.GetLocalToWorldTransform());
  return world;
}

// The shape and the dynamic scene are both checked before anything is made, so a null result means
// that no collision object was created.
plCollisionSceneDynamic_Object* gmIncidentalWorldObjectUtil::CreateMovingPlatform(const plCollisionModel* model,
                                                                                 bool active) {
  if (model == nullptr) return nullptr;
  gmCollisionSceneManager* collision = gmCollisionSceneManager::GetInstance();
  plCollisionSceneDynamic* dynamic = collision != nullptr ? collision->GetCollisionSceneDynamic() : nullptr;
  if (dynamic == nullptr) return nullptr;
  return dynamic->CreateObject(*model,
                               plCollisionManager::GetMaterial(qorString(gmCollisionEntityName::c_strMovingPlatform)),
                               active);
}

// A missing key gathers the default "None" and so skips the lookup. Only the exact text "None" is
// silent; a name that comes back empty still goes to the sound list.
gmSoundID gmIncidentalWorldObjectUtil::SoundFrom(const dbObject& object, const char* key) {
  const qorString name = utGather(object, qorString(key), qorString(kNoSound));
  return name == kNoSound ? gmSoundID_None : gmSoundList::GetSoundIDFromString(name);
}

void gmIncidentalWorldObjectUtil::PlayOnce(gmSoundID sound, const mlVector3D& position) {
  if (sound == gmSoundID_None) return;
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
    player->PlayVoice(sound, position, true, kSoundPriority, false, false);
}

// An empty name is refused before the event system is reached, which is how EventFrom turns a
// missing key, gathered as an empty string, into null. Nothing is registered until the event
// system has started, so objects that read their events earlier get null.
gmEvent* gmIncidentalWorldObjectUtil::RegisterEvent(const qorString& name) {
  if (name.empty() || !gmEventSystem::IsStarted()) return nullptr;
  return gmEventSystem::RegisterEvent(name);
}

gmEvent* gmIncidentalWorldObjectUtil::EventFrom(const dbObject& object, const char* key) {
  return RegisterEvent(utGather(object, qorString(key), qorString()));
}

// Accepts the null that RegisterEvent returns, so callers can keep an optional event and fire it
// without a test.
void gmIncidentalWorldObjectUtil::Fire(gmEvent* event) {
  if (event != nullptr) event->Trigger();
}

// The instance is tested before the static Translate call, so text asked for without a string
// table shows its raw key.
std::string gmIncidentalWorldObjectUtil::PromptText(const std::string& key) {
  return gmStringTable::GetInstance() != nullptr ? gmStringTable::Translate(key) : key;
}

bool gmIncidentalWorldObjectUtil::IsCurrentEpisodeCompleted() {
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  if (progress == nullptr || episode == nullptr) return false;
  const int current = episode->GetEpisode();
  // The episode number is checked against both ends of the range first, so a negative value for no
  // episode, or one at or past c_episodeCount, gives false without asking the progress data.
  return current >= 0 && current < gmMetaGameProgressData::c_episodeCount && progress->IsEpisodeCompleted(current);
}

// The message goes in as an argument and not as the format, so percent signs in it are printed as
// they are. Height is left out of the line.
void gmIncidentalWorldObjectUtil::Say(const char* className, const mlVector3D& position, const char* what) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("%s at (%.2f, %.2f): %s\n", className,
                                                              static_cast<double>(position.x),
                                                              static_cast<double>(position.y), what));
}

anAnimationController* gmIncidentalWorldObjectUtil::CreateAnimation(gmIncidentalObjectStreamlined& object, dbObject& data,
                                                                    float rate, bool translating) {
  gmIncidentalUtil::CreateAnimationActor(object, *object.scene, false);
  auto* animated = dynamic_cast<anAnimationActor*>(object.actor);
  if (animated == nullptr) return nullptr;
  if (translating) object.AddMotionInterpolatorForTranslatingNode(data);
  if (animated->GetControllerCount() == 0) return nullptr;
  anAnimationController* controller = animated->GetController(0);
  controller->SetSpeed(rate);
  return controller;
}

// Each key has a default, so an object with no switch data still gets usable settings: no events,
// no sound and a radius of 5.
gmIncidentalWorldObjectUtil::SwitchSettings gmIncidentalWorldObjectUtil::ReadSwitchSettings(const dbObject& object) {
  SwitchSettings settings;
  settings.event = EventFrom(object, "EventName");
  settings.firstEvent = EventFrom(object, "FirstEventName");
  settings.timesToTriggerFirstEvent = utGather(object, qorString("TimesToTriggerFirstEvent"), 0);
  const float radius = utGather(object, qorString("Radius"), 5.0f);
  // Squared once here so that callers can compare it with a squared distance and need no square
  // root: a radius of 5 is stored as 25. The sign of a negative radius is lost.
  settings.radiusSquared = radius * radius;
  settings.prompt = PromptText(utGather(object, qorString("ContextMessage"), qorString()).c_str());
  settings.sound = SoundFrom(object, "Sound");
  return settings;
}
