// The soldiers' search command: looks about for a while.
// Started, it looks about for c_searchTime seconds of its updates, then ends by itself (a stop ends it at once).
// It keeps the three animations its actor names (the look round and the glances left and right) for the
// animated search of its own subsystem.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"

class gmSearchCommand_Animated : public gmCommandBase {
 public:
  static constexpr float c_searchTime = 2.0f;

  explicit gmSearchCommand_Animated(gmActorSimple* actor) : gmCommandBase(actor) {}

  void Update(float dt) override;
  void SnapStop() override { m_active = false; }
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return false; }
  void Initialise() override {}

  virtual void Start();

  void SetAnims(int search, int left, int right) {
    m_searchAnim = search;
    m_leftAnim = left;
    m_rightAnim = right;
  }
  int GetSearchAnim() const { return m_searchAnim; }
  int GetLeftAnim() const { return m_leftAnim; }
  int GetRightAnim() const { return m_rightAnim; }
  float GetTime() const { return m_time; }

 private:
  bool m_active = false;
  float m_time = 0.0f;
  int m_searchAnim = -1;
  int m_leftAnim = -1;
  int m_rightAnim = -1;
};
