// The level's incidental objects (props, doors, lifts, bridges, destructibles): their prototype set and the
// objects the level's data places.
// A scene node: the level attaches it below the scene tree's incidental partition.
// Stand-in: it reads no prototypes and builds no objects; it keeps how far its start-up went and notes its
// loads in the game's call record.
#pragma once
#include "game/flow/executor/GM_CallRecord.h"
#include "graphics/scene/GX_SceneNode.h"

class dbDatabase;
class pkSerialiser;

class gmIncidentalScene : public gxSceneNode {
 public:
  ~gmIncidentalScene() override = default;

  virtual void Startup() { m_started = true; }
  // The third start-up step, run first in the game's third start-up phase.
  virtual void Startup3() { m_startup3 = true; }
  virtual void Shutdown() { m_started = false; }
  virtual void UpdateIncidentals(float) {}

  // Reads the "IncidentalPrototypeSet" block: nothing is kept here; the call is noted in the game's record.
  void SerialisePrototypeSet(pkSerialiser&, bool) { gmCallRecord::Note("gmIncidentalScene::SerialisePrototypeSet"); }
  // Builds the objects the database places: none here; the call is noted.
  void Gather(dbDatabase&) { gmCallRecord::Note("gmIncidentalScene::Gather"); }

  bool IsStarted() const { return m_started; }
  bool HasRunStartup3() const { return m_startup3; }

 private:
  bool m_started = false;
  bool m_startup3 = false;
};
