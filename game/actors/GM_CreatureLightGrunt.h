// The light cloned soldier.
// Stand-in: an AI creature of its type bits with bodies from its actor pool; while it has a body it shows a
// stand-in figure ("Scenes/Props/StandIn", read once while the level starts and copied for each) at the
// body's place and turn in the level's creature partition. It stands where it was placed, holding a goal that
// plans nothing, and is alert exactly while it can see the player (a debug line at each change). The first
// time it sees the player it plans its alert reaction (turning to the player on the spot) and a short idle,
// with a debug line of its facing and place as the turn starts and as it ends.
// Its full behaviour comes with its own subsystem.
#pragma once
#include "game/ai/creature/GM_CreatureAI.h"

class gxSceneNode;

class gmCreatureLightGrunt : public gmCreatureAI {
 public:
  static constexpr std::uint64_t c_creatureType = 0x400ull;
  static constexpr const char* c_figureName = "Scenes/Props/StandIn";
  // The idle after the alert reaction: its seconds and idle type.
  static constexpr float c_alertWait = 0.5f;
  static constexpr int c_alertIdleType = 2;

  explicit gmCreatureLightGrunt(const dbObject* object);
  ~gmCreatureLightGrunt() override;

  // The figure shown while the creature has a body; null without one or without a level scene.
  gxSceneNode* GetFigure() const { return m_figure; }

  void UpdateDecisionLogic(float dt) override;
  void UpdateGoals(float dt) override;

 protected:
  void SetActor(gmActorBase* actor) override;

 private:
  void ShowFigure();
  // The debug line "gmCreatureLightGrunt.alert <id> faces (x, y) at (x, y)": its forward axis and place.
  void ReportFacing() const;
  void HideFigure();

  gxSceneNode* m_figure = nullptr;
  // Set the first time it sees the player (for good).
  bool m_hasSeenPlayer = false;
  // Whether the front of its plan was its idle after the alert at the last decision.
  bool m_alertIdling = false;
  // The figure as read, shared by the grunts of the level while any lives.
  static gxSceneNode* s_figurePrototype;
  static int s_instances;
};
