/*
 * Fills the row table each time the menu moves in, loads the two yes/no rows from the options, and
 * writes them back as the player moves through the menu. Quitting takes two visits: selecting the
 * quit row sets m_quitReturn and hands over to the confirmation screen, and the next move-in reads
 * that screen's answer. Leaving the menu copies the look spring choice to the first player's
 * creature.
 */
#include "game/ui/ingame/GM_ScreenInGPause.h"

#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_PlayerManager.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/ingame/GM_ScreenInGConfirm.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "game/ui/framework/FE_System.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

namespace {

// Before the options are started this reads as false, which the move-in shows as choice 1, KEY_NO.
bool OptionBool(gmOptions::NameBool name) {
  return gmOptions::IsStarted() && gmOptions::GetOptionBool(name);
}

void StopSting() {
  if (gmMusicManager* music = gmMusicManager::Instance()) music->StopSting(true);
}

}  // namespace

void gmScreenInGPause::FlushAudioFrame() {
  gmUIFrontEnd::FlushSoundFrame();
}

void gmScreenInGPause::PlaySelect() {
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance()) {
    player->PlayVoiceImmediate(static_cast<gmSoundID>(c_selectSound), 0.0f, true);
  }
}

void gmScreenInGPause::setRows() {
  SetTitle("KEY_PAUSE");
  SetRowCount(Row_Count);
  SetRowLabel(Row_Resume, "KEY_RESUME");
  SetRowLabel(Row_LastHQComm, "KEY_PAUSEMENU_PLAYLASTHQCOM");
  SetRowLabel(Row_AudioSettings, "KEY_AUDIOSETTINGS");
  SetChoiceRow(Row_InvertY, "KEY_INVERTYAXIS", {"KEY_YES", "KEY_NO"});
  SetChoiceRow(Row_LookSpring, "KEY_LOOKSPRING", {"KEY_YES", "KEY_NO"});
  SetRowLabel(Row_Quit, "KEY_QUITGAME");
  // The flags are cleared before one is set again, so a message row hidden on an earlier visit can
  // come back. A skipped row keeps its place in the table, and the Row values stay valid as
  // indices.
  for (int row = 0; row < Row_Count; ++row) SetRowSkipped(row, false);
  SetRowSkipped(Row_LastHQComm, !gmCutSceneSystem::AllowHQCommPlayback());
}

void gmScreenInGPause::ExecTransition_MoveIn() {
  setRows();
  SetCurrentRow(Row_Resume);
  // Choice 0 is KEY_YES and choice 1 is KEY_NO, so an option that is on maps to 0. ProcessInput
  // and the move-out use the same mapping in reverse.
  SetCurrentChoice(Row_InvertY, OptionBool(gmOptions::NameBool_InvertYAxis) ? 0 : 1);
  SetCurrentChoice(Row_LookSpring, OptionBool(gmOptions::NameBool_LookSpring) ? 0 : 1);
  gmScreenInGMenu::ExecTransition_MoveIn();
  if (m_quitReturn) {
    // The confirmed flag is static and outlives the confirmation screen, so it is cleared here
    // once used; otherwise a later return from the question would act on the old answer. When the
    // answer was no, the menu stays open with the quit row selected.
    if (gmScreenInGConfirm::m_confirmed) {
      StopSting();
      gmScreenInGConfirm::m_confirmed = false;
      gmMetaGame::ExitEpisode();
      gmUIPreGame::s_RunIntro = true;
      SetTransition(feTransition_MoveOut);
    }
    SetCurrentRow(Row_Quit);
  }
  m_quitReturn = false;
  FlushAudioFrame();
}

void gmScreenInGPause::ExecTransition_MoveOut() {
  gmPlayer* player = gmPlayerManager::GetFirstPlayer();
  gmMorphonCreature* creature = player != nullptr ? player->GetCreature() : nullptr;
  if (creature != nullptr) {
    // Takes the amount from the row's choice and not from the stored option: choice 0 gives 0.75,
    // choice 1 gives 0.
    creature->GetMorphonData().lookSpringAmount = GetCurrentChoice(Row_LookSpring) == 0 ? c_LookSpringAmount : 0.0f;
  }
}

void gmScreenInGPause::Update(float dt) {
  gmScreenInGMenu::Update(dt);
  const gmInputManager* input = gmInputManager::GetInstance();
  if (GetTransitionState() == feTransition_Active && input != nullptr && input->WasPressed(-1, c_pauseCommand)) {
    SetTransition(feTransition_MoveOut);
  }
}

const char* gmScreenInGPause::ProcessInput(feInput input, fePlayer player) {
  // The row is read before the base class handles the input at the end, so every test below refers
  // to the row being left, not the one being entered.
  const int row = GetCurrentRow();
  if (input == feInput_Select) {
    switch (row) {
      case Row_Resume:
        PlaySelect();
        FlushAudioFrame();
        SetTransition(feTransition_MoveOut);
        break;
      case Row_LastHQComm:
        PlaySelect();
        StopSting();
        gmCutSceneSystem::PlaybackHQComm();
        SetTransition(feTransition_MoveOut);
        break;
      case Row_AudioSettings:
        PlaySelect();
        // The current UI state is pushed before the response is returned, while this menu is still
        // the current screen. Without a parent system the push is left out but the response is
        // still returned.
        if (feSystem* system = GetParentSystem()) system->PushCurrentUIState();
        return c_audioSettingsResponse;
      case Row_Quit:
        PlaySelect();
        m_quitReturn = true;
        if (feSystem* system = GetParentSystem()) system->PushCurrentUIState();
        return c_confirmQuitResponse;
      default:
        break;
    }
  }
  // A choice changed on the last pass is stored on this one.
  if (row == Row_InvertY && gmOptions::IsStarted()) {
    gmOptions::SetOptionBool(gmOptions::NameBool_InvertYAxis, GetCurrentChoice(Row_InvertY) == 0);
  }
  if (row == Row_LookSpring && gmOptions::IsStarted()) {
    gmOptions::SetOptionBool(gmOptions::NameBool_LookSpring, GetCurrentChoice(Row_LookSpring) == 0);
  }
  auto* help = dynamic_cast<gmItemHelpText*>(GetItem(c_helpTextItem));
  if (help != nullptr) {
    // The help changes only on crossing the edge of the two option rows. For example, Down on
    // Row_AudioSettings (2) heads for Row_InvertY (3) and fades to the invert text, and Down on
    // Row_LookSpring (4) heads for Row_Quit (5) and fades back. Moving between rows 3 and 4 leaves
    // the text alone.
    if ((input == feInput_Up && row == Row_InvertY) || (input == feInput_Down && row == Row_LookSpring)) {
      help->FadeToNewHelpText(c_pauseHelpKey, "");
    } else if ((input == feInput_Up && row == Row_Quit) || (input == feInput_Down && row == Row_AudioSettings)) {
      help->FadeToNewHelpText(c_invertHelpKey, "");
    }
  }
  return gmScreenInGMenu::ProcessInput(input, player);
}
