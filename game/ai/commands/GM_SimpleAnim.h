// Plays one animation of the actor's mixer, with an optional voice line, and ends when the animation ends
// (seen one frame ahead).
#pragma once
#include "game/ai/commands/GM_CommandBase.h"
#include "game/ai/commands/GM_SimpleAnimStaticData.h"

class gmSimpleAnim : public gmCommandBase {
 public:
  // The static data is the owner's.
  gmSimpleAnim(gmActorSimple* actor, gmSimpleAnimStaticData* staticData) : gmCommandBase(actor), m_staticData(staticData) {}

  void Update(float dt) override;
  // The same as Start.
  bool StartCommand() override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return false; }
  // An actor without a mixer is fatal.
  void Initialise() override;

  // False, changing nothing, while already active.
  bool Start();

 private:
  gmSimpleAnimStaticData* m_staticData;
  bool m_active = false;
};
