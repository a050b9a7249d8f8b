// Flies the flyer's aircraft command along a path. A command already flying takes the new path without
// slowing down. With stop-at-end it is done as the aircraft starts braking (and its release snaps the
// aircraft to a stop); without, within two frames' travel of the curve's end, the aircraft flying on for the
// next action. Done, the creature is airborne.
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_FlyingAction.h"

class gmAction_FlyAircraft : public gmFlyingAction {
 public:
  // The command is the owner's fly-aircraft command `commandIndex` (none for an actor that cannot fly).
  static gmAction_FlyAircraft* GetAction(gmCreatureAI* owner, utPathResult* path, int commandIndex, bool stopAtEnd);

  void Update(float dt) override;
  void Release() override;
  gmAIActionType GetType() const override { return AIACTION_FLY; }
  // Drives fly-aircraft command 0, whatever this one drives.
  gmAIAction* Clone(gmCreatureAI* creature) override;

  bool GetStopAtEnd() const { return m_stopAtEnd; }

  static inline utSimpleObjectPool<gmAction_FlyAircraft> s_pool;

 private:
  bool m_stopAtEnd = false;
};
