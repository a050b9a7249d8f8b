/*
 * Keeps a list of players that it does not own, numbers them as they register, and owns one
 * creature, player 0's. The list lives in s_data, made by Startup or by the first RegisterPlayer
 * and dropped by Shutdown; while it is null the lookups answer null or 0. The first, next and
 * by-id lookups move one cursor inside that data, while the context-message calls go over a copied
 * set of creatures. SetPlayer ties the two halves together: it replaces the creature, then
 * registers that creature's player afresh.
 */
#include "game/player/GM_PlayerManager.h"

#include "game/flow/executor/GM_CallRecord.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"

#include <list>
#include <vector>

// The list's end stands for the sentinel: the cursor rests there after a walk.
struct gmPlayerManager::Data {
  std::list<gmPlayer*> players;
  // Declared after the list because its initialiser calls players.end(). The iterator belongs to
  // this very list, so a copied Data would hold a cursor into the original's list.
  std::list<gmPlayer*>::iterator cursor = players.end();
};

gmPlayerManager::Data* gmPlayerManager::s_data = nullptr;
std::unique_ptr<gmMorphonCreature> gmPlayerManager::s_player;

void gmPlayerManager::Startup() {
  // A second call keeps the existing list, which lets RegisterPlayer call this each time.
  if (s_data == nullptr) s_data = new Data();
}

void gmPlayerManager::Shutdown() {
  delete s_data;
  s_data = nullptr;
}

void gmPlayerManager::GetNextRegistration(gmPlayerRegistration& registration) {
  int next = 0;
  if (s_data != nullptr) {
    for (const gmPlayer* player : s_data->players) {
      // One past the highest index, so gaps are not filled: with 0 and 2 registered the next is 3.
      // An empty list, or no data, gives 0.
      if (player->GetViewIndex() >= next) next = player->GetViewIndex() + 1;
    }
  }
  registration.playerId = next;
  registration.viewIndex = next;
}

void gmPlayerManager::RegisterPlayer(gmPlayer* player, gmPlayerRegistration& registration) {
  Startup();
  // The number is worked out before the player joins the list. The other way round, a player still
  // carrying an old view index would count itself and get a number one too high.
  GetNextRegistration(registration);
  s_data->players.push_back(player);
}

void gmPlayerManager::DeregisterPlayer(gmPlayer* player) {
  if (s_data == nullptr) return;
  for (auto it = s_data->players.begin(); it != s_data->players.end(); ++it) {
    if (*it != player) continue;
    // Erasing a list node invalidates the iterators to it, so a cursor on this node is parked at
    // the end first. With A, B, C and the cursor on B, removing B makes the next GetNextPlayer
    // return A.
    if (s_data->cursor == it) s_data->cursor = s_data->players.end();
    s_data->players.erase(it);
    return;
  }
}

gmPlayer* gmPlayerManager::GetFirstPlayer() {
  if (s_data == nullptr) return nullptr;
  s_data->cursor = s_data->players.begin();
  return s_data->cursor != s_data->players.end() ? *s_data->cursor : nullptr;
}

gmPlayer* gmPlayerManager::GetNextPlayer() {
  if (s_data == nullptr) return nullptr;
  // From the sentinel the walk goes round to the first node.
  if (s_data->cursor == s_data->players.end()) {
    s_data->cursor = s_data->players.begin();
  } else {
    ++s_data->cursor;
  }
  return s_data->cursor != s_data->players.end() ? *s_data->cursor : nullptr;
}

gmPlayer* gmPlayerManager::GetPlayer(int playerId) {
  if (s_data == nullptr) return nullptr;
  // The search moves the shared cursor and leaves it on the match, so a following GetNextPlayer
  // goes on from the player found.
  for (s_data->cursor = s_data->players.begin(); s_data->cursor != s_data->players.end(); ++s_data->cursor) {
    if ((*s_data->cursor)->GetPlayerID() == playerId) return *s_data->cursor;
  }
  return nullptr;
}

int gmPlayerManager::GetPlayerCount() { return s_data != nullptr ? static_cast<int>(s_data->players.size()) : 0; }

namespace gmPlayerManagerImpl {
// The creatures of the players as they stand now, so that the walk is not moved by what the creatures call.
std::vector<gmMorphonCreature*> Creatures(const std::list<gmPlayer*>& players) {
  // These are plain pointers, so the creatures must stay alive until the caller's loop is over.
  // Players without a creature are left out, which spares the callers a null test.
  std::vector<gmMorphonCreature*> creatures;
  for (const gmPlayer* player : players) {
    if (player->GetCreature() != nullptr) creatures.push_back(player->GetCreature());
  }
  return creatures;
}
}  // namespace gmPlayerManagerImpl

void gmPlayerManager::ClearContextMessages() {
  gmCallRecord::Note("gmPlayerManager::ClearContextMessages");
  if (s_data == nullptr) return;
  for (gmMorphonCreature* creature : gmPlayerManagerImpl::Creatures(s_data->players)) creature->ClearContextMessage();
}

void gmPlayerManager::UpdateContextMessages() {
  gmCallRecord::Note("gmPlayerManager::UpdateContextMessages");
  if (s_data == nullptr) return;
  for (gmMorphonCreature* creature : gmPlayerManagerImpl::Creatures(s_data->players)) {
    creature->ProcessContextMessageInput();
  }
}

void gmPlayerManager::SetPlayer(std::unique_ptr<gmMorphonCreature> creature) {
  // The assignment destroys the creature held before, so whatever its destruction does to the
  // registry is done before the new player is numbered below.
  s_player = std::move(creature);
  gmPlayer* player = s_player != nullptr ? s_player->GetPlayer() : nullptr;
  if (player != nullptr) {
    // The player may already be in the list, for instance with index 1 from a time when the old
    // player held 0. Taking it out and registering it again avoids a double entry and gives it 0
    // if the list is then empty.
    DeregisterPlayer(player);
    RegisterPlayer(player, player->GetRegistration());
  }
}

gmMorphonCreature* gmPlayerManager::GetPlayerCreature(int player) { return player == 0 ? s_player.get() : nullptr; }

void gmPlayerManager::Update(float dt) {
  if (s_player) s_player->Update(dt);
}

void gmPlayerManager::Clear() {
  // The creature is destroyed while the registry still exists, so its destruction can still reach
  // the list.
  s_player.reset();
  Shutdown();
}
