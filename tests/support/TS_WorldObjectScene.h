// A level's world objects for a test: the animation manager, the graphics library, the collision manager
// with the game's materials and the dynamic collision scene, the event store, an incidental scene that
// prototypes are added to from figure descriptions, player 0's creature where the test puts it, and event
// counters. The animations and objects step in game frames. Header-only.
#pragma once
#include "animation/AN_AnimationManager.h"
#include "collision/PL_CollisionModelBox.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"
#include "game/world/incidental/GM_IncidentalSceneInGame.h"
#include "sound/game/GM_EventCallback.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/support/TS_DataObjects.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_IncidentalFigure.h"
#include "tests/support/TS_IncidentalScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ts {

// Counts the triggers of one named event.
struct EventCounter {
  // Each trigger also appends the name to `log`, when given.
  explicit EventCounter(const std::string& name, std::vector<std::string>* log = nullptr) : name(name), log(log) {
    callback.Initialise(qorString(name.c_str()), this, &EventCounter::Heard);
    callback.Wait(true);
  }
  ~EventCounter() { callback.UnInitialise(); }
  EventCounter(const EventCounter&) = delete;
  EventCounter& operator=(const EventCounter&) = delete;
  void Heard(gmEvent*) {
    ++count;
    if (log != nullptr) log->push_back(name);
  }
  std::string name;
  std::vector<std::string>* log;
  int count = 0;
  gmEventCallback<EventCounter> callback;
};

// Triggers the named event (registering it).
inline void Trigger(const std::string& name) {
  gmEventSystem::RegisterEvent(qorString(name.c_str()))->Trigger();
}

class WorldObjectScene {
 public:
  static constexpr float c_frame = 1.0f / 30.0f;

  WorldObjectScene() {
    anAnimationManager::Startup(32, 16, 16);
    gmCollisionSceneManager::Startup();
    gmEventSystem::Startup();
  }
  ~WorldObjectScene() {
    gmPlayerManager::Clear();
    objects.clear();
    if (m_inGame) incidentals.scene->Shutdown();
    incidentals.scene.reset();
    gmEventSystem::Shutdown();
    gmCollisionSceneManager::Shutdown();
    anAnimationManager::Shutdown();
  }
  WorldObjectScene(const WorldObjectScene&) = delete;
  WorldObjectScene& operator=(const WorldObjectScene&) = delete;

  gmIncidentalScene& Scene() { return *incidentals.scene; }
  // The game's own scene (its logics, its spare records with bodies) in place of the plain one; call first.
  void InGame() {
    // The plain scene goes first: it shuts the physics pool down that the new one starts.
    incidentals.scene.reset();
    incidentals.scene = std::make_unique<gmIncidentalSceneInGame>();
    incidentals.scene->Startup();
    m_inGame = true;
  }

  // A prototype of the figure (or no model for an empty one), with a box as its collision model when asked
  // and as many alternative scenes (each a copy of `alternative`, when given) and alternative boxes.
  gmIncidentalPrototype& AddPrototype(const char* name, const char* figure, bool collision = true,
                                      int alternativeBoxes = 0, const std::vector<const char*>& alternatives = {}) {
    gmIncidentalPrototype p;
    p.name = name;
    if (figure != nullptr && *figure != '\0') p.scene = ReadIncidentalFigure(figure);
    if (collision) p.collisionModel = Box();
    for (int i = 0; i < alternativeBoxes; ++i) p.alternativeCollisionModels[i] = Box();
    p.alternativeCollisionModelCount = alternativeBoxes;
    for (const char* alternative : alternatives) p.alternativeScenes[p.alternativeSceneCount++] = ReadIncidentalFigure(alternative);
    Scene().AddPrototype(p);
    return const_cast<gmIncidentalPrototype&>(*Scene().Prototype(Scene().PrototypeCount() - 1));
  }
  static plCollisionModelBox* Box() {
    return new plCollisionModelBox(mlVector3D(-1.0f, -1.0f, 0.0f), mlVector3D(1.0f, 1.0f, 1.0f));
  }

  // A data object of the class naming the prototype (at the origin unless moved), kept until the scene goes.
  dbObject& Object(const char* type, const char* prototype) {
    data.push_back(DataObject(type));
    AddString(*data.back(), "Prototype", prototype);
    return *data.back();
  }
  // The object made and initialised from its data object, kept until the scene goes.
  template <typename T>
  T& Make(dbObject& object) {
    auto made = std::make_unique<T>(object, Scene());
    made->Initialise(object);
    T& kept = *made;
    objects.push_back(std::move(made));
    return kept;
  }

  // Player 0 standing at the point (replacing any).
  gmMorphonCreature& PlayerAt(const mlVector3D& at) {
    gmPlayerManager::SetPlayer(std::make_unique<gmMorphonCreature>(0, playerScene, 0, at, 0.0f, 1.0f));
    return *gmPlayerManager::GetPlayerCreature(0);
  }
  static gmMorphonCreature* Player() { return gmPlayerManager::GetPlayerCreature(0); }
  // The prompt player 0 is offered now (slot 0), or null; cleared for the next frame.
  static gmMorphonContextMessageBase* TakePrompt() {
    gmMorphonCreature* player = Player();
    if (player == nullptr) return nullptr;
    gmMorphonContextMessageBase* prompt = player->GetContextMessage(0);
    player->ClearContextMessage();
    return prompt;
  }

  // Game frames: the animations, then the object.
  static void Frames(gmIncidentalObjectStreamlined& object, int frames) {
    for (int i = 0; i < frames; ++i) {
      anAnimationManager::Update(c_frame);
      object.Update(c_frame);
    }
  }
  // Frames until `done` holds: the frame it did, or -1 within the limit.
  template <typename Done>
  static int FramesUntil(gmIncidentalObjectStreamlined& object, Done done, int limit = 2000) {
    for (int frame = 1; frame <= limit; ++frame) {
      anAnimationManager::Update(c_frame);
      object.Update(c_frame);
      if (done()) return frame;
    }
    return -1;
  }

  GraphicsLibrary graphics;
  IncidentalSceneFixture incidentals;
  std::vector<std::unique_ptr<dbObject>> data;
  std::vector<std::unique_ptr<gmIncidentalObjectStreamlined>> objects;
  gxSceneNode playerScene;

 private:
  bool m_inGame = false;
};

}  // namespace ts
