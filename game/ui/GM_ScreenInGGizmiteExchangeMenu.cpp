/*
 * Asks whether the newly unlocked companion replaces the one on the chosen shoulder button. The
 * slot is the pick-up menu's shared selection, so that menu must have set it first. Swapping
 * fuses, asks for an autosave and moves this screen out; keeping returns to the pick-up menu with
 * nothing changed.
 */
#include "game/ui/GM_ScreenInGGizmiteExchangeMenu.h"

#include "game/flow/GM_Game.h"
#include "game/flow/GM_MetaGame.h"
#include "game/flow/GM_MetaGameEpisodeData.h"
#include "game/flow/GM_MetaGameHeliantData.h"
#include "game/flow/GM_MetaGameProgressData.h"
#include "game/ui/GM_ScreenInGGizmitePickupMenu.h"
#include "game/ui/GM_ScreenInGPause.h"
#include "game/ui/framework/FE_System.h"
#include "game/ui/system/GM_TextFormat.h"

namespace {

// Answers 0 without progress data, the same value the old companion's lookup gives for a missing
// episode or a bad slot.
std::uint64_t ExchangeNewGizmite() {
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  return progress != nullptr ? progress->GetLastGizmiteUnlocked() : 0;
}

std::uint64_t ExchangeOldGizmite() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  const int slot = gmScreenInGGizmitePickupMenu::m_Selection;
  // The selection belongs to another screen, so its range is checked before it is used as a slot.
  if (episode == nullptr || slot < 0 || slot >= gmMetaGameHeliantData::c_slotCount) return 0;
  return episode->GetHeliantData()->GetAttachedGizmite(slot);
}

}  // namespace

void gmScreenInGGizmiteExchangeMenu::ExecTransition_MoveIn() {
  const std::string newName = gmScreenInGGizmitePickupMenu::GizmiteName(ExchangeNewGizmite());
  const std::string oldName = gmScreenInGGizmitePickupMenu::GizmiteName(ExchangeOldGizmite());
  ShowTitleBar(true);
  ShowSubtitleBar(false);
  SetRowCount(Row_Count);
  SetRowSkipped(Row_Swap, false);
  SetRowSkipped(Row_Keep, false);
  // A translation whose conversions do not match the one name is shown as it stands.
  SetTitle(gmTextFormat::FormatKey(c_headKey, {newName}));
  SetRowLabel(Row_Swap, gmTextFormat::FormatKey(c_selectKey, {newName}));
  SetRowLabel(Row_Keep, gmTextFormat::FormatKey(c_keepKey, {oldName}));
  SetCurrentRow(Row_Swap);
  gmScreenInGMenu::ExecTransition_MoveIn();
  SetRowDrop(gmScreenInGGizmitePickupMenu::c_rowDrop);
  SetBarPositions();
  // The "ExtraInfo1" and "ExtraInfo2" panels show the two companions once the information panels are in the game.
}

const char* gmScreenInGGizmiteExchangeMenu::ProcessInput(feInput input, fePlayer player) {
  if (input == feInput_Select) {
    if (GetCurrentRow() == Row_Swap) {
      gmScreenInGGizmitePickupMenu::Fuse(gmScreenInGGizmitePickupMenu::m_Selection, ExchangeNewGizmite());
      // Requested after the fuse, so that the new companion is already in its slot when the save
      // is asked for.
      if (gmGame* game = gmGame::GetInstance()) game->RequestAutosave();
      SetTransition(feTransition_MoveOut);
    } else if (GetCurrentRow() == Row_Keep) {
      if (feSystem* system = GetParentSystem()) system->GoToScreen(c_pickupScreen, true);
    }
    gmScreenInGPause::PlaySelect();
  }
  // The base menu gets the input too, even a Select already acted on above.
  return gmScreenInGMenu::ProcessInput(input, player);
}
