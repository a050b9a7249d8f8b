/*
 * Offers the last unlocked companion a place on the hero or a trip to the headquarters. The
 * move-in turns the companion's static data into two or three rows and records which slot a row
 * offers and, for a blocked one, the two keys its blank label blinks between. Select on a slot row
 * places the companion through Fuse or, if the slot is taken, leaves the slot in m_Selection and
 * opens the exchange menu, which calls Fuse itself. Once a choice has started the move-out, the
 * totals of found companions decide on a cinema and a mission status.
 */
#include "game/ui/ingame/GM_ScreenInGGizmitePickupMenu.h"

#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/ui/items/GM_ItemExtraInfo.h"
#include "game/ui/ingame/GM_ScreenInGPause.h"
#include "game/ui/framework/FE_System.h"
#include "game/ui/system/GM_StringTable.h"
#include "sound/game/GM_MusicManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

const gxColor gmScreenInGGizmitePickupMenu::c_blinkColour(0.12890625f, 0.1796875f, 0.30078125f, 1.0f);
int gmScreenInGGizmitePickupMenu::m_Selection = 0;

namespace {

constexpr float kPickupTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr char kGizmiteNamePrefix[] = "KEY_GIZMITE_NAME_";

const gmMetaGameGizmiteStaticData* GizmiteData(std::uint64_t id) {
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  return data != nullptr && id != 0 ? data->GetGizmiteStaticData(id) : nullptr;
}

gmMetaGameHeliantData* Hero() {
  gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return episode != nullptr ? episode->GetHeliantData() : nullptr;
}

// An empty slot or a companion without data costs 0, so IsOverloaded can add up the slots without
// testing them first.
int PowerCost(std::uint64_t id) {
  const gmMetaGameGizmiteStaticData* data = GizmiteData(id);
  return data != nullptr ? data->m_powerCost : 0;
}

std::uint64_t NewGizmite() {
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  return progress != nullptr ? progress->GetLastGizmiteUnlocked() : 0;
}

void RequestAutosave() {
  if (gmGame* game = gmGame::GetInstance()) game->RequestAutosave();
}

}  // namespace

// The present occupant of `slot` is left out of the sum because the new companion would replace
// it. With a capacity of 10, a cost of 4 and other slots of 3, 2 and 0, the load is 9 and fits; 10
// still fits, 11 does not. Missing hero or static data counts as not overloaded.
bool gmScreenInGGizmitePickupMenu::IsOverloaded(std::uint64_t id, int slot) {
  const gmMetaGameHeliantData* hero = Hero();
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  if (hero == nullptr || data == nullptr) return false;
  const gmMetaGameHeliantStaticData* heroData = data->GetHeliantStaticData(hero->GetHeliant());
  if (heroData == nullptr) return false;
  int load = PowerCost(id);
  for (int other = 0; other < gmMetaGameHeliantData::c_slotCount; ++other) {
    if (other != slot) load += PowerCost(hero->GetAttachedGizmite(other));
  }
  return heroData->m_powerCapacity < load;
}

std::string gmScreenInGGizmitePickupMenu::GizmiteName(std::uint64_t id) {
  const gmMetaGameGizmiteStaticData* data = GizmiteData(id);
  return gmStringTable::Translate(std::string(kGizmiteNamePrefix) + (data != nullptr ? data->GetNameKey().c_str() : ""));
}

// Past the guard the steps do not depend on one another: a missing hero, progress record or music
// manager skips just its own step.
void gmScreenInGGizmitePickupMenu::Fuse(int slot, std::uint64_t id) {
  if (id == 0 || GizmiteData(id) == nullptr) return;
  if (gmMetaGameHeliantData* hero = Hero()) hero->AttachGizmite(slot, id);
  if (gmMetaGameProgressData* progress = gmMetaGame::GetProgressData()) progress->RemoveNewlyUnlockedGizmite(id);
  if (gmMusicManager* music = gmMusicManager::Instance()) music->PauseMusic(true, c_musicPauseType, -1);
  gmScreenInGPause::FlushAudioFrame();
}

// A KEY_NULL label is also the mark by which Render finds the rows that need a blinking message.
// An overloaded slot 2, for example, gets the hint KEY_ATTACHL1 and the warning
// KEY_OVERLOAD_CANNOT, while slot -1 gets KEY_NULL for both.
void gmScreenInGGizmitePickupMenu::offerSlot(int row, int slot, std::uint64_t id) {
  m_rowSlot[row] = slot;
  const std::string slotKey = slot >= 0 && slot < gmMetaGameHeliantData::c_slotCount ? c_slotKeys[slot] : c_nullKey;
  // A companion without data names no slot it could go on.
  const bool blocked = slot < 0 || slot >= gmMetaGameHeliantData::c_slotCount || IsOverloaded(id, slot);
  if (blocked) {
    SetRowLabel(row, c_nullKey);
    SetRowSkipped(row, true);
    m_hintKey[row] = slotKey;
    m_warningKey[row] = slot < 0 ? c_nullKey : c_overloadKey;
  } else {
    SetRowLabel(row, slotKey);
    m_hintKey[row] = m_warningKey[row] = c_nullKey;
  }
}

// Row 1 is a slot in the three-row layout and the headquarters in the two-row one, so keys left
// from the other layout are cleared here.
void gmScreenInGGizmitePickupMenu::offerHQ(int row) {
  m_rowSlot[row] = -1;
  SetRowLabel(row, c_sendToHQKey);
  m_hintKey[row] = m_warningKey[row] = c_nullKey;
}

void gmScreenInGGizmitePickupMenu::ExecTransition_MoveIn() {
  const std::uint64_t id = NewGizmite();
  const gmMetaGameGizmiteStaticData* data = GizmiteData(id);
  ShowTitleBar(false);
  ShowSubtitleBar(false);
  // offerSlot sets the skip flag but does not clear it, so a row blocked at an earlier opening
  // would stay skipped without this reset.
  for (int row = 0; row < c_maxRows; ++row) {
    SetRowSkipped(row, false);
    m_rowSlot[row] = -1;
  }
  // ProcessInput reads this flag to know what a row number means, so the layouts below and its
  // branches must change together.
  m_dualSlotCase = data != nullptr && data->m_slot == c_dualSlot && data->m_restrictToButton != c_restrictedToOne;
  if (m_dualSlotCase) {
    SetRowCount(3);
    offerSlot(0, c_dualSlot, id);
    offerSlot(1, c_dualAlternative, id);
    offerHQ(2);
    // The selection starts on the first row that can be used. With both slots blocked that is row
    // 2, the headquarters, which is not skipped here.
    SetCurrentRow(!IsRowSkipped(0) ? 0 : (IsRowSkipped(1) ? 2 : 1));
  } else {
    SetRowCount(2);
    offerSlot(0, data != nullptr ? data->m_slot : -1, id);
    offerHQ(1);
    SetCurrentRow(IsRowSkipped(0) ? 1 : 0);
  }
  gmScreenInGMenu::ExecTransition_MoveIn();
  // RowTop subtracts this drop, so the first row's top lies at 360 - 220 = 140 and the second at
  // 100. The bars are then laid out anew, as the base move-in used the earlier drop.
  SetRowDrop(c_rowDrop);
  SetBarPositions();
  if (auto* panel = dynamic_cast<gmItemExtraInfo*>(GetItem(c_extraInfoItem))) {
    if (data != nullptr) {
      panel->SetInfo(data->GetNameKey().c_str(), data->m_icon, data->m_team, true, id);
    } else {
      panel->SetInfo(c_nullKey, c_unknownIcon, c_unknownTeam, true, id);
    }
    panel->SetState(true);
  }
  // Phase 0 makes the blink start with the hint, faded up from black.
  m_blinkPhase = 0.0f;
}

void gmScreenInGGizmitePickupMenu::Update(float dt) {
  gmScreenInGMenu::Update(dt);
  // The phase is an angle: a full cycle takes 2π / 1.5, about 4.19 units of dt. One subtraction is
  // enough while a frame adds less than a full turn.
  m_blinkPhase += c_blinkSpeed * dt;
  if (m_blinkPhase > kPickupTwoPi) m_blinkPhase -= kPickupTwoPi;
}

// The hint shows while the sine is zero or positive, the warning while it is negative. BlinkColour
// is black at the sign change, so the words swap while the text is dark.
const std::string& gmScreenInGGizmitePickupMenu::BlinkKey(int row) const {
  return std::sin(m_blinkPhase) < 0.0f ? m_warningKey[row] : m_hintKey[row];
}

// A sine of 0.1 gives k = 5 × 0.1 = 0.5, and from 0.2 upwards k stays at 1. The text thus holds
// its full colour for most of a half cycle and fades just around the sign change.
gxColor gmScreenInGGizmitePickupMenu::BlinkColour() const {
  const float k = c_blinkGain * std::min(std::fabs(std::sin(m_blinkPhase)), c_blinkLimit);
  return gxColor(c_blinkColour.r * k, c_blinkColour.g * k, c_blinkColour.b * k, 1.0f);
}

void gmScreenInGGizmitePickupMenu::Render() {
  RenderAsInGame();
  // RenderAsInGame makes this test for its own drawing, but the loop below needs it as well.
  if (!IsDrawEnabled()) return;
  for (int row = 0; row < GetRowCount(); ++row) {
    if (GetRowLabel(row) != c_nullKey) continue;
    // The 8 equals the base menu's kTextDrop, which puts the message on the line where the row's
    // label would stand.
    DrawDisabledText(gmStringTable::Translate(BlinkKey(row)), PlainRowTextX(), RowTop(row) - 8.0f, BlinkColour());
  }
}

// `anyOccupant` also makes companion 1 ask first. A taken slot returns early without fusing or
// saving, since the exchange menu does both if the player swaps. `autosaveAlways` requests the
// save even when there is no new companion.
void gmScreenInGGizmitePickupMenu::chooseSlot(int slot, bool anyOccupant, bool autosaveAlways) {
  const std::uint64_t id = NewGizmite();
  const gmMetaGameHeliantData* hero = Hero();
  const std::uint64_t occupant = hero != nullptr ? hero->GetAttachedGizmite(slot) : 0;
  // Companion 1 is the hero's own default: it gives its slot up without asking.
  const bool occupied = anyOccupant ? occupant != 0 : (occupant != 0 && occupant != 1);
  if (occupied) {
    m_Selection = slot;
    if (feSystem* system = GetParentSystem()) system->GoToScreen(c_exchangeScreen, true);
    return;
  }
  Fuse(slot, id);
  if (id != 0 || autosaveAlways) RequestAutosave();
  SetTransition(feTransition_MoveOut);
}

// Unlike Fuse, this neither attaches the companion nor takes it off the newly unlocked list.
void gmScreenInGGizmitePickupMenu::sendToHQ() {
  SetTransition(feTransition_MoveOut);
  RequestAutosave();
}

void gmScreenInGGizmitePickupMenu::closingCinemas() const {
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  if (progress == nullptr || data == nullptr) return;
  const int found = progress->GetTotalNumberOfGizmitesFound();
  if (progress->IsEpisodeCompleted(c_questEpisode)) {
    const gmMetaGameEpisodeStaticData* home = data->GetEpisodeStaticData(c_homeEpisode);
    // Counts the companions still missing from the home episode's number. With 40 there and 38
    // found, `left` is 2 and HQ_GizmiteQuest02ToGo is triggered; 0 triggers the home cinema, and 4
    // or more triggers nothing.
    const int left = (home != nullptr ? home->m_gizmiteCount : 0) - found;
    if (left >= 1 && left <= c_maxQuestCinema) {
      char name[32];
      std::snprintf(name, sizeof name, c_questCinemaFormat, left);
      gmCutSceneSystem::TriggerCinema(name, c_cinemaType, c_cinemaDelay);
    } else if (left == 0) {
      gmCutSceneSystem::TriggerCinema(c_homeCinema, c_cinemaType, c_cinemaDelay);
    }
  }
  // This test stands apart from the one above: it compares with the total placed, not with the
  // home episode's count, and needs the home episode completed.
  if (progress->IsEpisodeCompleted(c_homeEpisode) && found == data->GetTotalNumberOfGizmitesPlaced()) {
    if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData()) episode->SetMissionStatus(c_allFoundStatus);
  }
}

const char* gmScreenInGGizmitePickupMenu::ProcessInput(feInput input, fePlayer player) {
  if (input != feInput_Select) return gmScreenInGMenu::ProcessInput(input, player);
  const int row = GetCurrentRow();
  // Blocked slots need no test here, because the move-in's first selection and the base menu's up
  // and down steps both pass over skipped rows.
  if (m_dualSlotCase) {
    if (row == 0 || row == 1) {
      chooseSlot(m_rowSlot[row], true, true);
    } else if (row == 2) {
      sendToHQ();
    }
  } else if (row == 0) {
    chooseSlot(m_rowSlot[0], false, false);
  } else if (row == 1) {
    sendToHQ();
  }
  gmScreenInGPause::PlaySelect();
  // Read after the choice, because chooseSlot and sendToHQ are what start the move-out.
  if (GetTransitionState() == feTransition_MoveOut) closingCinemas();
  return nullptr;
}
