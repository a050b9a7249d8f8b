// What the spider tank's walk and shot clips do at each foot fall and leg lift: the event's sound once at the
// event's node and a shake of the camera, full within 5 units and none from 70 on (lifts shake as much as
// steps).
#pragma once
#include "animation/AN_AnimationEvent.h"
#include "foundation/maths/ML_Vector3D.h"

class anAnimationActor;
class anAnimationActorNodeData;

class gmSpiderTankStep_EventHandler : public anAnimationEvent_EventHandler {
 public:
  static constexpr int c_priority = 5;
  static constexpr float c_shakeNear = 5.0f;
  static constexpr float c_shakeFar = 70.0f;
  static constexpr mlVector3D c_shake{-0.1f, -0.3f, 0.3f};

  gmSpiderTankStep_EventHandler(anAnimationActorNodeData* node, anAnimationActor* actor, int sound)
      : m_node(node), m_actor(actor), m_sound(sound) {}

  void HandleEvent(anAnimationEvent_InstanceData* data) override;

  int GetSound() const { return m_sound; }
  anAnimationActorNodeData* GetNode() const { return m_node; }

 private:
  anAnimationActorNodeData* m_node;
  anAnimationActor* m_actor;
  int m_sound;
};
