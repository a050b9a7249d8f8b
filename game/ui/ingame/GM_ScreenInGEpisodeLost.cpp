/*
 * Offers three ways on from a lost episode: restore the last save and play on, return to
 * headquarters, or quit. Quitting takes two visits to this screen: ProcessInput sets m_quitReturn,
 * saves the UI state and opens the question, and ExecTransition_MoveIn acts on the answer when the
 * screen comes back.
 */
#include "game/ui/ingame/GM_ScreenInGEpisodeLost.h"

#include "game/actors/GM_CreatureSystem.h"
#include "game/effects/GM_ScreenFader.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/ui/ingame/GM_ScreenInGConfirm.h"
#include "game/ui/ingame/GM_ScreenInGPause.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "game/ui/framework/FE_System.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

void gmScreenInGEpisodeLost::ExecTransition_MoveIn() {
  SetTitle("KEY_STASISLOCK");
  ShowSubtitleBar(true);
  SetSubtitle("KEY_VITRIONDEPLETED");
  SetRowCount(Row_Count);
  SetRowLabel(Row_Continue, "KEY_CONTINUE");
  SetRowLabel(Row_ReturnToHQ, "KEY_RETURNTOHQ");
  SetRowLabel(Row_Quit, "KEY_QUITGAME");
  gmScreenInGMenu::ExecTransition_MoveIn();
  SetCurrentRow(Row_Continue);
  // Set when this move-in is a return from the quit question. The answer is cleared as it is used,
  // so it cannot count again; after a No the cursor goes back to the Quit row.
  if (m_quitReturn) {
    if (gmScreenInGConfirm::m_confirmed) {
      gmScreenInGConfirm::m_confirmed = false;
      gmMetaGame::ExitEpisode();
      gmUIPreGame::s_RunIntro = true;
      SetTransition(feTransition_MoveOut);
    }
    SetCurrentRow(Row_Quit);
  }
  m_quitReturn = false;
  gmScreenInGPause::FlushAudioFrame();
}

const char* gmScreenInGEpisodeLost::ProcessInput(feInput input, fePlayer player) {
  if (input == feInput_Select) {
    switch (GetCurrentRow()) {
      case Row_Continue: {
        gmScreenInGPause::PlaySelect();
        gmScreenInGPause::FlushAudioFrame();
        gmMetaGame::RestoreLastSave();
        gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
        // Read after RestoreLastSave, so the checks below apply to the restored state and not to
        // the lost one.
        const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
        if (progress != nullptr && episode != nullptr && episode->GetEpisode() == c_gateEpisode) {
          int gateEpisode = 0;
          int gate = 0;
          bool used = false;
          progress->GetLastWarpGateUsed(gateEpisode, gate, used);
          // If the last warp gate is reported as not used, the gate episode goes back to its
          // normal directory.
          if (!used) progress->SetUseAlternativeEpisodeDirectory(c_gateEpisode, false);
        }
        g_hackStartWarpGateOpen = true;
        if (gmScreenFader* fader = gmScreenFader::GetInstance()) {
          fader->SetFadeLevel(c_continueFade);
          fader->m_colour = gxColorBlack;
        }
        gmCreatureSystem::Reset(true);
        gmMetaGame::SetCurrentState(c_continueState);
        SetTransition(feTransition_MoveOut);
        break;
      }
      case Row_ReturnToHQ:
        gmScreenInGPause::PlaySelect();
        gmMetaGame::ExitEpisode();
        gmUIPreGame::SetNextScreen(c_headquartersScreen);
        SetTransition(feTransition_MoveOut);
        break;
      case Row_Quit:
        gmScreenInGPause::PlaySelect();
        m_quitReturn = true;
        if (feSystem* system = GetParentSystem()) system->PushCurrentUIState();
        // Returns at once, so the base menu does not see this select; the other two choices still
        // pass it on below.
        return c_confirmQuitResponse;
      default:
        break;
    }
  }
  // In the lost state the base does not click.
  if (input == feInput_Up || input == feInput_Down) {
    if (gmOneShotSoundPlayer* sound = gmOneShotSoundPlayer::Instance()) {
      sound->PlayVoiceImmediate(static_cast<gmSoundID>(c_scrollSound), 0.0f, true);
    }
  }
  return gmScreenInGMenu::ProcessInput(input, player);
}
