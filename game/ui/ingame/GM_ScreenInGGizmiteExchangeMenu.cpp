/*
 * Asks whether the last unlocked companion should replace the one in the slot that the pick-up
 * menu left in its static m_Selection. The move-in looks up both companions, names them in the
 * title and rows and fills two info panels. Select hides the panels, then either fuses the new
 * companion, requests an autosave and moves out, or returns to the pick-up menu with the hero
 * unchanged. The screen stores neither identifier: both are looked up again when needed.
 */
#include "game/ui/ingame/GM_ScreenInGGizmiteExchangeMenu.h"

#include "game/flow/executor/GM_Game.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/ui/items/GM_ItemExtraInfoGizmiteSmall.h"
#include "game/ui/ingame/GM_ScreenInGGizmitePickupMenu.h"
#include "game/ui/ingame/GM_ScreenInGPause.h"
#include "game/ui/framework/FE_System.h"
#include "game/ui/system/GM_TextFormat.h"

namespace {

std::uint64_t ExchangeNewGizmite() {
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  return progress != nullptr ? progress->GetLastGizmiteUnlocked() : 0;
}

// m_Selection is a public static, so its range is checked before it reaches the hero's data. A bad
// slot and missing episode data both give 0, the value for no companion.
std::uint64_t ExchangeOldGizmite() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  const int slot = gmScreenInGGizmitePickupMenu::m_Selection;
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
  // The base move-in has already laid out the bars with the earlier drop, so they are laid out
  // again once it changes.
  SetRowDrop(gmScreenInGGizmitePickupMenu::c_rowDrop);
  SetBarPositions();
  // Both panels carry the new companion's identifier; the right one shows the companion in the slot.
  const std::uint64_t newId = ExchangeNewGizmite();
  ShowCompanion(c_newPanelItem, newId, newId, true);
  ShowCompanion(c_oldPanelItem, ExchangeOldGizmite(), newId, false);
}

// `shown` picks the name, icon and team, while `newId` is passed on as it is. Without static data,
// as for 0, the panel gets the unknown icon and team.
void gmScreenInGGizmiteExchangeMenu::ShowCompanion(const char* item, std::uint64_t shown, std::uint64_t newId,
                                                   bool left) {
  auto* panel = dynamic_cast<gmItemExtraInfoGizmiteSmall*>(GetItem(item));
  if (panel == nullptr) return;
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  const gmMetaGameGizmiteStaticData* gizmite =
      data != nullptr && shown != 0 ? data->GetGizmiteStaticData(shown) : nullptr;
  if (gizmite != nullptr) {
    panel->SetTheInfo(gizmite->GetNameKey().c_str(), gizmite->m_icon, gizmite->m_team, true, newId, left);
  } else {
    panel->SetTheInfo(gmScreenInGGizmitePickupMenu::c_nullKey, gmScreenInGGizmitePickupMenu::c_unknownIcon,
                      gmScreenInGGizmitePickupMenu::c_unknownTeam, true, newId, left);
  }
  panel->SetState(true);
}

void gmScreenInGGizmiteExchangeMenu::HidePanels() {
  for (const char* item : {c_newPanelItem, c_oldPanelItem}) {
    if (auto* panel = dynamic_cast<gmItemExtraInfo*>(GetItem(item))) panel->SetState(false);
  }
}

const char* gmScreenInGGizmiteExchangeMenu::ProcessInput(feInput input, fePlayer player) {
  if (input == feInput_Select) {
    HidePanels();
    if (GetCurrentRow() == Row_Swap) {
      // Fuse does nothing for 0 or for a companion without data, but the autosave request and the
      // move-out still follow.
      gmScreenInGGizmitePickupMenu::Fuse(gmScreenInGGizmitePickupMenu::m_Selection, ExchangeNewGizmite());
      if (gmGame* game = gmGame::GetInstance()) game->RequestAutosave();
      SetTransition(feTransition_MoveOut);
    } else if (GetCurrentRow() == Row_Keep) {
      if (feSystem* system = GetParentSystem()) system->GoToScreen(c_pickupScreen, true);
    }
    gmScreenInGPause::PlaySelect();
  }
  // Select goes on to the base handler too, unlike in the pick-up menu, which returns before it.
  return gmScreenInGMenu::ProcessInput(input, player);
}
