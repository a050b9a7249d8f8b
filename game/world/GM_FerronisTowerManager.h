// The home world's towers, placed at the location manager's tower locations.
// A scene node of the home world's level scene, found there by its name.
// Stand-in: no towers; it keeps whether it was initialised and counts (and notes) its updates.
#pragma once
#include "game/flow/executor/GM_CallRecord.h"
#include "graphics/scene/GX_SceneNode.h"

class gmFerronisTowerManager : public gxSceneNode {
 public:
  void Initialise() { m_initialised = true; }
  void Update() override {
    ++m_updates;
    gmCallRecord::Note("gmFerronisTowerManager::Update");
    gxSceneNode::Update();
  }
  bool IsInitialised() const { return m_initialised; }
  int GetUpdateCount() const { return m_updates; }

 private:
  bool m_initialised = false;
  int m_updates = 0;
};
