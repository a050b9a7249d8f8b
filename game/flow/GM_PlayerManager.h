// The level's players: player 0's creature, made when the level's creatures start and walked each frame.
#pragma once
#include <memory>

class gmMorphonCreature;

class gmPlayerManager {
 public:
  static constexpr int c_maxPlayers = 1;

  // Takes the creature of player 0 (replacing any).
  static void SetPlayer(std::unique_ptr<gmMorphonCreature> creature);
  // Null outside 0 or without one.
  static gmMorphonCreature* GetPlayer(int player);
  static void Update(float dt);
  static void Clear();
  // Around the level's frame: every player's context message is cleared before the creatures update, and
  // acted on after the cut scenes. Player 0's creature has no context messages yet: both are only noted in
  // the game's call record.
  static void ClearContextMessages();
  static void UpdateContextMessages();

 private:
  static std::unique_ptr<gmMorphonCreature> s_player;
};
