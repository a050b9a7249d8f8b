// The guerrilla's grab of a victim and slam to the ground. Least form (see gmRecordedCommand); it keeps the
// victim of its last start.
#pragma once
#include "game/ai/commands/GM_RecordedCommand.h"

class anAnimationActorNodeData;
class gmActorBase;

// The grab's animation, the one that follows it, a reach, the sound at its start (0 none) and the melee type
// of the slam's damage.
struct gmMeleeGrabAndSlamStaticData {
  int grabAnim = -1;
  int followOnAnim = -1;
  float reach = 0.0f;
  int startSound = 0;
  int meleeType = 0;
};

class gmMeleeGrabAndSlamCommand : public gmRecordedCommand {
 public:
  explicit gmMeleeGrabAndSlamCommand(gmActorSimple* actor) : gmRecordedCommand(actor, "gmMeleeGrabAndSlamCommand") {}
  // The data is the actor type's; the hands are the body's.
  gmMeleeGrabAndSlamCommand(gmActorSimple* actor, const gmMeleeGrabAndSlamStaticData* data,
                            anAnimationActorNodeData* leftHand, anAnimationActorNodeData* rightHand)
      : gmRecordedCommand(actor, "gmMeleeGrabAndSlamCommand"), m_data(data), m_leftHand(leftHand),
        m_rightHand(rightHand) {}
  const gmMeleeGrabAndSlamStaticData* GetData() const { return m_data; }
  anAnimationActorNodeData* GetLeftHand() const { return m_leftHand; }
  anAnimationActorNodeData* GetRightHand() const { return m_rightHand; }
  void Start(gmActorBase* victim);
  gmActorBase* GetVictim() const { return m_victim; }

 private:
  gmActorBase* m_victim = nullptr;
  const gmMeleeGrabAndSlamStaticData* m_data = nullptr;
  anAnimationActorNodeData* m_leftHand = nullptr;
  anAnimationActorNodeData* m_rightHand = nullptr;
};
