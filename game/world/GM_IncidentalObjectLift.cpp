/*
 * Runs a platform along one animation whose length is divided evenly into stops, so the animation
 * time says where the platform is. Initialise reads its settings in an order that matters, because
 * the top level sizes the event lists, the stop times and the portal table. A button press
 * (ContextCallback) or a level event (CallLiftCallBack) picks a target and sets the moving state;
 * Update then steers the controller toward the target's time, detects the arrival and carries
 * collision, doors, effects and portals along. One queue slot holds a level event that comes
 * during a move.
 */
#include "game/world/GM_IncidentalObjectLift.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "files/data/DB_Data.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/flow/UT_Gather.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/world/GM_IncidentalPlayers.h"
#include "game/world/GM_IncidentalWorldObjectUtil.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "game/world/incidental/GM_IncidentalUtil.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kLiftSoundPriority = 5;

// The format must hold exactly one integer placeholder, since the identifier is the only argument
// passed on.
void Debug(const char* format, int identifier) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(format, identifier));
}

}  // namespace

gmIncidentalObjectLift::gmIncidentalObjectLift(dbObject& object, gmIncidentalScene& owner)
    : gmIncidentalObjectStreamlined(object, owner) {
  activity = c_activityActive;
  if (const gmIncidentalPrototype* prototype = owner.Prototype(prototypeIndex)) {
    // A prototype mass of zero or less is replaced by 1, so the body is never given a mass that is
    // not positive.
    body.SetMass(prototype->mass > 0.0f ? prototype->mass : 1.0f);
  }
  controller = gmIncidentalWorldObjectUtil::CreateAnimation(*this, object, c_playbackRate);
}

gmIncidentalObjectLift::~gmIncidentalObjectLift() {
  // The callbacks were set up with a pointer to this lift, so they are unhooked before it goes
  // away.
  for (auto& callback : levelCallbacks) callback->UnInitialise();
  levelCallbacks.clear();
  // The effects were created with this lift and its effect blocks. Deleting them in the
  // destructor's body ends them while those members still exist.
  delete switchEffect;
  delete switchHitEffect;
  delete brokenEffect;
  contextMessage.Uninitialise();
}

float gmIncidentalObjectLift::StopTime(int level) const {
  if (controller == nullptr) return 0.0f;
  // Both levels are converted before the division, as an integer division would give 0 for every
  // stop below the top. With a top level of 4 and an animation of length 10, stop 1 lies at 2.5
  // and stop 4 at 10. The top level must not be 0 here, which Initialise checks when it reads
  // "Levels".
  return static_cast<float>(level) / static_cast<float>(topLevel) * controller->GetLength();
}

// Fills either the single event or the list, never both, so a caller can fire both and the unused
// one stays null or empty. The top level must be final before the call: with a name "Go" and a top
// level of 2 the list becomes Go_0, Go_1, Go_2, indexed by stop. A missing or empty name leaves
// both untouched.
void gmIncidentalObjectLift::ReadLevelEvents(const dbObject& object, const char* key, gmEvent*& single,
                                             std::vector<gmEvent*>& perLevel) {
  const qorString name = utGather(object, qorString(key), qorString());
  if (name.empty()) return;
  if (topLevel < 2) {
    single = gmIncidentalWorldObjectUtil::RegisterEvent(name);
    return;
  }
  for (int level = 0; level <= topLevel; ++level) {
    char text[160];
    std::snprintf(text, sizeof text, "%s_%d", name.c_str(), level);
    perLevel.push_back(gmIncidentalWorldObjectUtil::RegisterEvent(qorString(text)));
  }
}

void gmIncidentalObjectLift::Initialise(dbObject& object) {
  gmIncidentalObjectStreamlined::Initialise(object);
  const gmIncidentalPrototype* prototype = scene->Prototype(prototypeIndex);
  startLevel = utGather(object, qorString("StartLevel"), startLevel);
  if (prototype != nullptr && prototype->collisionModel != nullptr) {
    platformNode = gmIncidentalWorldObjectUtil::FindNodeExact(actor, c_platformNode);
    platformCollision = gmIncidentalWorldObjectUtil::CreateMovingPlatform(prototype->collisionModel, true);
    // The collision object is put on the platform's node before it is made active, so it does not
    // start out colliding somewhere else.
    if (platformNode != nullptr && platformCollision != nullptr) {
      platformCollision->SetTransform(gmIncidentalWorldObjectUtil::NodeWorldTransform(*this, platformNode));
      platformCollision->SetActive(true);
    }
    if (platformNode == nullptr)
      Debug("gmIncidentalObjectLift %d: no \"Platform_NULL\" node: the lift never moves\n", objectIdentifier);
    // Takes the first of the numbered switch nodes that the model has; the search stops as soon as
    // one is found.
    for (int i = 0; i < c_switchNodes && switchNode == nullptr; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "switchNode_%d", i);
      switchNode = gmIncidentalWorldObjectUtil::FindNodeExact(actor, name);
    }
    if (switchNode == nullptr)
      Debug("gmIncidentalObjectLift %d: no switch node: the lift offers no prompt\n", objectIdentifier);
    topLevel = utGather(object, qorString("Levels"), topLevel);
    // Stop times and the door threshold divide by the top level, so a value below 1 is fatal
    // before anything is derived from it.
    if (topLevel < 1) {
      char text[160];
      std::snprintf(text, sizeof text, "gmIncidentalObjectLift %d (\"%s\"): \"Levels\" is %d, below 1",
                    objectIdentifier, prototype->name.c_str(), topLevel);
      qorFatalError(text);
      qorFatalErrorMinimal();
    }
    // The radius is kept squared for the distance test in Update, so the default is turned back
    // into a plain radius before it is offered as the fallback: 16 is offered as 4, and a setting
    // of 3 is stored as 9.
    const float radius = utGather(object, qorString("SwitchRadius"), std::sqrt(switchRadiusSquared));
    switchRadiusSquared = radius * radius;
    useOnce = utGather(object, qorString("UseOnce"), useOnce);
    ReadLevelEvents(object, "EventToTrigger", upEvent, upEventsPerLevel);
    ReadLevelEvents(object, "EventToTriggerDown", downEvent, downEventsPerLevel);
    timesToTriggerEvents = utGather(object, qorString("TimesToTriggerEvent"), timesToTriggerEvents);
    // One callback for each stop, the top one included. The level number must stay at the end of
    // the name, because CallLiftCallBack learns the stop from those digits alone.
    if (gmEventSystem::IsStarted()) {
      char base[160];
      std::snprintf(base, sizeof base, "%s_%d_level", prototype->name.c_str(), objectIdentifier);
      for (int level = 0; level <= topLevel; ++level) {
        // This buffer is larger than the base by more than the longest int, so a base cut to 159
        // characters still keeps its whole level number.
        char name[176];
        std::snprintf(name, sizeof name, "%s%d", base, level);
        auto callback = std::make_unique<gmEventCallback<gmIncidentalObjectLift>>();
        callback->Initialise(qorString(name), this, &gmIncidentalObjectLift::CallLiftCallBack);
        callback->Wait(true);
        levelCallbacks.push_back(std::move(callback));
      }
    }
    const bool stone = object.GetData(qorString("UseStonePlatformMessage")) != nullptr &&
                       utGather(object, qorString("UseStonePlatformMessage"), false);
    contextMessage.Initialise(this, &gmIncidentalObjectLift::ContextCallback,
                              gmIncidentalWorldObjectUtil::PromptText(stone ? "HQ_LIFT_ACTIVATION_SP"
                                                                            : "HQ_LIFT_ACTIVATION"),
                              c_contextCommand, -1);
  } else {
    Debug("gmIncidentalObjectLift %d: no collision model: the lift never moves\n", objectIdentifier);
  }
  // The value is used as a fraction of the way, not out of 100: at 0.6 a start at stop 1 of 2
  // (0.5) has the doors closed and a start at stop 2 (1.0) has them open. Setting doorsOpen here
  // keeps the first move from firing an open event for doors already past the threshold. Without
  // the key the fraction stays negative, which turns the door events off.
  if (object.GetData(qorString("DoorOpenPercentage")) != nullptr) {
    doorOpenFraction = utGather(object, qorString("DoorOpenPercentage"), doorOpenFraction);
    doorsOpen = static_cast<float>(startLevel) / static_cast<float>(topLevel) > doorOpenFraction;
  }
  doorOpenEvent = gmIncidentalWorldObjectUtil::EventFrom(object, "DoorOpenEvent");
  doorCloseEvent = gmIncidentalWorldObjectUtil::EventFrom(object, "DoorCloseEvent");
  firstUpEvent = gmIncidentalWorldObjectUtil::EventFrom(object, "FirstEventUp");
  // Needs the start level and the top level read above, since it converts the start stop into an
  // animation time.
  if (actor != nullptr && controller != nullptr) PlaceAtStart();
  liftSound = gmIncidentalWorldObjectUtil::SoundFrom(object, "Sound");
  stopSound = gmIncidentalWorldObjectUtil::SoundFrom(object, "StopSound");
  loopingVoice = 0;
  updatesSinceSound = 0;
  mesh.Create(switchNode);
  switchEffect =
      gmIncidentalSwitchMesh::CreateEffect(utGather(object, qorString("SwitchEffect"), qorString()), switchEffectBlock, this);
  switchHitEffect = gmIncidentalSwitchMesh::CreateEffect(utGather(object, qorString("SwitchHitEffect"), qorString()),
                                                         switchEffectBlock, this);
  const qorString brokenName = utGather(object, qorString("BrokenEffect"), qorString());
  // A lift counts as broken only when both the flag and an effect name are given; a flag without a
  // name leaves it working.
  if (object.GetData(qorString("Broken")) != nullptr && !brokenName.empty()) {
    broken = utGather(object, qorString("Broken"), false);
    if (broken) brokenEffect = gmIncidentalSwitchMesh::CreateEffect(brokenName, brokenEffectBlock, this, false);
  }
  ReadPortals(object);
}

void gmIncidentalObjectLift::ReadPortals(const dbObject& object) {
  const int first = utGather(object, qorString("PortalInfoID"), 0);
  // An identifier of 0 or less means that the object has no portal chain.
  if (g_incidentalPortalDatabase == nullptr || first <= 0) return;
  levelPortals.assign(static_cast<std::size_t>(topLevel) + 1, nullptr);
  bool stored = false;
  // A chain that comes back to a filled stop ends there; a bounded walk also ends a chain that loops
  // through stops out of range.
  int steps = 0;
  for (dbObject* info = g_incidentalPortalDatabase->GetObject(static_cast<unsigned int>(first));
       info != nullptr && steps < 1024; ++steps) {
    // A record without a level, or with one out of range, is passed over but its link is still
    // followed.
    const int level = utGather(*info, qorString("Level"), -1);
    if (level >= 0 && level <= topLevel) {
      if (levelPortals[static_cast<std::size_t>(level)] != nullptr) break;
      levelPortals[static_cast<std::size_t>(level)] = FindAssociatedPortal(*info);
      stored = stored || levelPortals[static_cast<std::size_t>(level)] != nullptr;
    }
    dbData* next = info->GetData(qorString("NextPortalInfo"));
    info = next != nullptr ? next->GetDataLink() : nullptr;
  }
  // If no record led to a portal the table is emptied again, and Update then skips the portal
  // pass.
  if (!stored) levelPortals.clear();
}

void gmIncidentalObjectLift::PlaceAtStart() {
  controller->SetPlaying(true);
  controller->SetBackwards(false);
  controller->SetPaused(true);
  controller->SetPlaybackType(anAnimationPlaybackType_Hold);
  targetLevel = startLevel;
  controller->SetTime(StopTime(startLevel));
  // At the top there is no stop further up, so the direction is turned beforehand and the first
  // press goes from the top level to the one below it.
  if (startLevel == topLevel) controller->SetBackwards(true);
}

void gmIncidentalObjectLift::Update(float dt) {
  gmIncidentalObjectStreamlined::Update(dt);
  if (platformNode != nullptr && controller != nullptr) {
    ++updatesSinceSound;
    if (liftState == State_Moving) {
      const float target = StopTime(targetLevel);
      // The direction is worked out anew on each moving update, so a step that overshoots the stop
      // by more than the tolerance is followed by one back toward it. ContextCallback later reads
      // the direction left here to choose the next stop.
      controller->SetBackwards(target <= controller->GetTime());
      if (std::fabs(target - controller->GetTime()) < c_arrivalTolerance) {
        liftState = State_Idle;
        // A queued request turns the arrival into a new departure. StopLiftSound is not called in
        // that case, so a looping sound runs on through the stop.
        if (requestQueued) {
          liftState = State_Moving;
          targetLevel = queuedLevel;
          requestQueued = false;
          queuedLevel = -1;
        } else {
          StopLiftSound();
          char text[48];
          std::snprintf(text, sizeof text, "at stop %d", targetLevel);
          gmIncidentalWorldObjectUtil::Say("gmIncidentalObjectLift", GetPosition(), text);
        }
        // Pauses even when a queued move has just begun; the next update finds the new target out
        // of reach and lets the animation run again.
        controller->SetPaused(true);
      } else {
        controller->SetPaused(false);
        UpdateLiftSound();
      }
    }
    if (liftState == State_Moving && doorOpenFraction >= 0.0f) {
      // The fraction becomes an animation time: 0.6 of a length of 10 puts the threshold at 6.
      // doorsOpen remembers the side last reported, so each crossing fires one event and a time
      // exactly on the threshold fires none.
      const float threshold = doorOpenFraction * controller->GetLength();
      if (threshold < controller->GetTime() && !doorsOpen) {
        gmIncidentalWorldObjectUtil::Fire(doorOpenEvent);
        doorsOpen = true;
      } else if (threshold > controller->GetTime() && doorsOpen) {
        gmIncidentalWorldObjectUtil::Fire(doorCloseEvent);
        doorsOpen = false;
      }
    }
    const mlTransform platform = gmIncidentalWorldObjectUtil::NodeWorldTransform(*this, platformNode);
    if (platformCollision != nullptr) {
      platformCollision->SetPosition(platform.GetTranslation());
      platformCollision->SetOrientation(platform.GetRotation());
    }
    const mlTransform switchWorld = gmIncidentalWorldObjectUtil::NodeWorldTransform(*this, switchNode);
    if (switchNode != nullptr && liftState == State_Idle) {
      // A lift for single use locks after its first press, and a broken one locks while its target
      // is stop 1. A completed episode lifts both locks.
      const bool locked = (useOnce && useCount > 0) || (broken && targetLevel == 1);
      if (locked && !gmIncidentalWorldObjectUtil::IsCurrentEpisodeCompleted()) return;
      if (gmMorphonCreature* c = gmIncidentalPlayers::FirstWithin(switchWorld.GetTranslation(), switchRadiusSquared))
        c->SetContextMessage(&contextMessage);
    }
    if (switchEffect != nullptr || switchHitEffect != nullptr) {
      switchEffectBlock.position = switchWorld.GetTranslation();
      switchEffectBlock.orientation = switchWorld.GetRotation();
      // The idle switch effect waits for the hit effect to finish, then restarts whenever it is
      // found stopped. This brings it back after ContextCallback has ended it.
      const bool hitDone =
          switchHitEffect == nullptr || switchHitEffect->GetState() == gmDataDrivenEffectInstance::State_Stopped;
      if (hitDone && switchEffect != nullptr && switchEffect->GetState() == gmDataDrivenEffectInstance::State_Stopped)
        switchEffect->StartEffect();
    }
    if (broken) {
      brokenEffectBlock.position = GetPosition();
      brokenEffectBlock.orientation = GetOrientation();
    }
  }
  if (levelPortals.empty()) return;
  // While the lift moves this is -1, which matches no index, so the loop opens all the portals.
  const int closed = ClosedPortalLevel();
  for (int level = 0; level < static_cast<int>(levelPortals.size()); ++level)
    SetPortalIsOpen(levelPortals[static_cast<std::size_t>(level)], level != closed);
}

void gmIncidentalObjectLift::ContextCallback(gmMorphonCreature*) {
  if (liftState != State_Idle || controller == nullptr) return;
  const int previous = targetLevel;
  // Steps one stop in the current direction and turns round at either end. With a top level of 2,
  // a press at stop 2 going up gives 3, which becomes 1; a press at stop 0 going down gives -1,
  // which also becomes 1. A top level of 1 simply alternates between 0 and 1.
  if (controller->IsBackwards()) {
    if (--targetLevel < 0) {
      targetLevel = 1;
      controller->SetBackwards(false);
    }
  } else if (++targetLevel > topLevel) {
    targetLevel = topLevel - 1;
    controller->SetBackwards(true);
  }
  const bool up = targetLevel > previous;
  const auto level = static_cast<std::size_t>(targetLevel);
  // The first-up event takes the place of the ordinary events, and only if the very first use goes
  // up. That use still counts toward the limit: with a limit of 2, the ordinary events then fire
  // on the second use alone. A negative limit means no limit.
  if (useCount == 0 && firstUpEvent != nullptr && up) {
    gmIncidentalWorldObjectUtil::Fire(firstUpEvent);
  } else if (useCount < timesToTriggerEvents || timesToTriggerEvents < 0) {
    gmIncidentalWorldObjectUtil::Fire(up ? upEvent : downEvent);
    const std::vector<gmEvent*>& perLevel = up ? upEventsPerLevel : downEventsPerLevel;
    if (level < perLevel.size()) gmIncidentalWorldObjectUtil::Fire(perLevel[level]);
  }
  liftState = State_Moving;
  char text[48];
  std::snprintf(text, sizeof text, "called to stop %d", targetLevel);
  gmIncidentalWorldObjectUtil::Say("gmIncidentalObjectLift", GetPosition(), text);
  // Counted after the event checks, which need the number of earlier uses. Moves made by level
  // events are not counted.
  ++useCount;
  PlayLiftSound();
  if (switchEffect != nullptr && switchEffect->GetState() == gmDataDrivenEffectInstance::State_Running)
    switchEffect->EndEffect();
  if (switchHitEffect != nullptr && switchHitEffect->GetState() == gmDataDrivenEffectInstance::State_Stopped)
    switchHitEffect->StartEffect();
  if (broken && brokenEffect != nullptr && brokenEffect->GetState() == gmDataDrivenEffectInstance::State_Stopped)
    brokenEffect->StartEffect();
}

int gmIncidentalObjectLift::StopFromEventName(const char* name) {
  const std::size_t length = name != nullptr ? std::strlen(name) : 0;
  // Walks back over the trailing digits, nine at most, so that the number always fits an int.
  // "lift_3_level12" gives 12, as the walk stops at the letter before it. A null name has length 0
  // and gives -1.
  std::size_t start = length;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1])) != 0 && length - start < 9) --start;
  return start == length ? -1 : std::atoi(name + start);
}

void gmIncidentalObjectLift::CallLiftCallBack(gmEvent* event) {
  const int level = event != nullptr ? StopFromEventName(event->GetName().c_str()) : -1;
  // An event that names no stop of this lift is dropped without touching the target or the queue.
  if (level < 0 || level > topLevel) return;
  // There is one queue slot, so a later request during the same move replaces an earlier one.
  if (liftState == State_Moving) {
    requestQueued = true;
    queuedLevel = level;
    return;
  }
  targetLevel = level;
  liftState = State_Moving;
  PlayLiftSound();
}

void gmIncidentalObjectLift::PlayLiftSound() {
  // A voice that is already looping is kept instead of starting a second one. A one-shot sound
  // leaves loopingVoice at 0 and so plays again on each call.
  if (liftSound != gmSoundID_None && loopingVoice == 0) {
    if ((gmSoundList::GetSoundStem(liftSound) & c_loopingStem) != 0) {
      if (gmLoopingSoundPlayer* looping = gmLoopingSoundPlayer::Instance())
        loopingVoice = looping->PlayVoice(liftSound, GetPosition(), true, kLiftSoundPriority, false, false);
    } else {
      gmIncidentalWorldObjectUtil::PlayOnce(liftSound, GetPosition());
    }
  }
  // Restarts the count even when no sound was played, since StopLiftSound measures the length of
  // the move by it.
  updatesSinceSound = 0;
}

void gmIncidentalObjectLift::StopLiftSound() {
  if (loopingVoice != 0) {
    if (gmLoopingSoundPlayer* looping = gmLoopingSoundPlayer::Instance()) looping->StopVoice(loopingVoice, false);
    loopingVoice = 0;
  }
  // A move that ends almost at once makes no stop sound. A level event for the stop where the lift
  // already stands arrives on the next update, with the count at 1, and stays silent.
  if (stopSound != gmSoundID_None && updatesSinceSound >= c_stopSoundUpdates)
    gmIncidentalWorldObjectUtil::PlayOnce(stopSound, GetPosition());
}

void gmIncidentalObjectLift::Reset() {
  gmIncidentalObjectStreamlined::Reset();
  // With the count back at 0 a single-use lift can be called again and the first-up event can fire
  // once more.
  useCount = 0;
  if (controller != nullptr) PlaceAtStart();
}
