// The registry of the players, in the order they registered, walked by one shared cursor: a caller walking
// with GetFirstPlayer/GetNextPlayer must not call GetPlayer or the context-message walks before it is done.
// Until the creature system owns the player's creature, the manager also keeps player 0's creature.
#pragma once
#include <memory>

class gmMorphonCreature;
class gmPlayer;
struct gmPlayerRegistration;

class gmPlayerManager {
 public:
  static constexpr int c_maxPlayers = 1;

  static void Startup();
  static void Shutdown();
  static bool IsStarted() { return s_data != nullptr; }

  // The next number (one past the highest view index registered) into both fields; the player joins the end.
  static void RegisterPlayer(gmPlayer* player, gmPlayerRegistration& registration);
  static void GetNextRegistration(gmPlayerRegistration& registration);
  // Removes the first entry of the player; one that is not registered leaves the list as it is.
  static void DeregisterPlayer(gmPlayer* player);
  // The cursor to the first player; null with none.
  static gmPlayer* GetFirstPlayer();
  // The cursor one on; null when it reaches the end, after which the next call gives the first player again.
  static gmPlayer* GetNextPlayer();
  // The first player with that player id; null (the cursor at the end) when none has it.
  static gmPlayer* GetPlayer(int playerId);
  static int GetPlayerCount();

  // Around the level's frame: every player's context messages are cleared before the creatures update, and
  // acted on after the cut scenes. Each walks with a cursor of its own, so a creature that asks for the
  // first player from its callback cannot restart the walk.
  static void ClearContextMessages();
  static void UpdateContextMessages();

  // Player 0's creature while the level runs (replacing any; the new creature's player takes the number the
  // old one frees); null outside 0 or without one.
  static void SetPlayer(std::unique_ptr<gmMorphonCreature> creature);
  static gmMorphonCreature* GetPlayerCreature(int player);
  static void Update(float dt);
  // The creature goes; with it the registry's data.
  static void Clear();

 private:
  struct Data;
  static Data* s_data;
  static std::unique_ptr<gmMorphonCreature> s_player;
};
