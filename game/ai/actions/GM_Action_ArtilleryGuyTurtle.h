// The artillery soldier's shell closing or opening: it plays the body's "TORTOISE" pose with the body's
// tortoise start description. Played forwards (closing) it starts from the first frame, holds the last and
// starts the shield; played backwards (opening) it starts from the end, stops at the start and ends the
// shield. It finishes in the update in which the pose would run out (a closed shell keeps holding its last
// frame); taken from the plan before that, it stops the pose. Without a body it finishes on its second
// update.
//
// Debug lines, with the creature's object id, as the pose starts (the pose's index, whether the mixer plays
// it and which way, its start as a fraction of its length, its playback type, -1 when not playing, and the
// shield):
//   "gmAction_ArtilleryGuyTurtle: <id> shell closing, pose 5 playing forwards from 0.00, playback 1, shield on"
//   "gmAction_ArtilleryGuyTurtle: <id> shell opening, pose 5 playing backwards from 1.00, playback 0, shield off"
#pragma once
#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_AIAction.h"

class gmActorArtilleryGuy;

class gmAction_ArtilleryGuyTurtle : public gmAIAction {
 public:
  enum State : int { State_Start = 0, State_Playing = 1 };

  static gmAction_ArtilleryGuyTurtle* GetAction(gmCreatureAI* creature, int anim);
  static utObjectPool* GetPool() { return &s_pool; }

  void Update(float dt) override;
  void Release() override;
  gmAIActionType GetType() const override { return AIACTION_ARTILLERY_GUY_TURTLE; }
  gmAIAction* Clone(gmCreatureAI* creature) override;

  int GetState() const { return m_state; }
  int GetAnim() const { return m_anim; }
  gmActorArtilleryGuy* GetArtilleryActor() const { return m_actor; }

  static inline utSimpleObjectPool<gmAction_ArtilleryGuyTurtle> s_pool;

 private:
  static gmActorArtilleryGuy* ActorOf(gmCreatureAI* creature);

  int m_state = State_Start;
  int m_anim = 0;
  gmActorArtilleryGuy* m_actor = nullptr;
  bool m_playedOut = false;
};
