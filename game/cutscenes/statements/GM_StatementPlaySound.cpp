/*
 * Resolves a sound name to an ID when the statement is loaded, then starts that sound on the first
 * Update. The sound's stem flags choose the looping player, the music manager's sting or the
 * one-shot player. Only a looping sound keeps the statement running, with its voice held so that
 * it can be stopped when the countdown passes zero. The name is kept as written, and the hero's
 * prefix is used only for the lookup.
 */
#include "game/cutscenes/statements/GM_StatementPlaySound.h"

#include "files/PK_Serialiser.h"
#include "game/cutscenes/GM_CutSceneRoutines.h"
#include "game/cutscenes/GM_CutSceneToken.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"

namespace gmStatementPlaySoundImpl {

constexpr const char* c_hqPrefix = "HQ_";
constexpr const char* c_sidekickIntro = "HQ_IntroSidekick";
constexpr int c_priority = 5;

// Hero 0 stands in when the metagame has not started or has no episode data, so names can still be
// resolved then.
int CurrentHero() {
  if (!gmMetaGame::GetStarted() || gmMetaGame::GetEpisodeData() == nullptr) return 0;
  return gmMetaGame::GetEpisodeData()->GetHeliantData()->GetHeliant();
}

}  // namespace gmStatementPlaySoundImpl

using namespace gmStatementPlaySoundImpl;

std::string gmStatementPlaySound::LookupName(const std::string& name, int hero) {
  // Searching backwards from position 0 can only match at the very start, so a name with "HQ_"
  // further in is returned unchanged.
  if (name.rfind(c_hqPrefix, 0) != 0) return name;
  const bool sidekick = name == c_sidekickIntro;
  const char* prefix = nullptr;
  switch (hero) {
    case 0:
      prefix = sidekick ? "VC_" : "MX_";
      break;
    case 1:
      prefix = sidekick ? "VC_" : "BK_";
      break;
    case 2:
      prefix = sidekick ? "VC_" : "MX_";
      break;
    default:
      return name;
  }
  // The prefix goes in front of the whole name: "HQ_Intro" for hero 1 becomes "BK_HQ_Intro".
  return std::string(prefix) + name;
}

void gmStatementPlaySound::SetSoundIDFromString(const std::string& name) {
  m_soundName = name;
  // The hero is read here and not at playback, so a later change of hero has no effect until the
  // name is set again.
  m_soundID = gmSoundList::GetSoundIDFromStringNoFatalError(qorString(LookupName(name, CurrentHero()).c_str()));
}

float gmStatementPlaySound::Update(float timeStep) {
  if (m_finished) return timeStep;
  const gmSoundID id = static_cast<gmSoundID>(m_soundID);
  // A name of no sound, or one the sound list does not define, plays nothing.
  if (id == gmSoundID_None || gmSoundList::GetPlaybackParameters(id) == nullptr) {
    m_finished = true;
    return 0.0f;
  }
  if (!m_started) {
    m_remaining = m_duration;
    const int stem = gmSoundList::GetSoundStem(id);
    const mlVector3D nowhere(0.0f, 0.0f, 0.0f);
    // The stem is tested as bit flags and looping comes first, so a sound with both flags is
    // played as a loop.
    if (stem & gmSoundList::Stem_Looping) {
      if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance())
        m_voice = player->PlayVoice(id, nowhere, true, c_priority, false, false);
      m_looping = true;
    } else if (stem & gmSoundList::Stem_Sting) {
      if (gmMusicManager* music = gmMusicManager::Instance()) {
        music->StopSting(false);
        music->PlaySting(id, true);
      }
      // The statement is finished at once, but the countdown below still runs and decides the time
      // returned: with a step of 0.5, a duration of 0 returns 0.5 and a duration of 2 returns 0.
      m_finished = true;
    } else {
      if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
        player->PlayVoice(id, nowhere, true, c_priority, false, false);
      m_finished = true;
    }
    m_started = true;
  }
  m_remaining -= timeStep;
  // The overshoot is returned as unused time. A loop of 2.0 seconds with steps of 1.5 has 0.5 left
  // after the first update, then -1.0, so the second stops the voice and returns 1.0.
  if (m_remaining < 0.0f) {
    m_finished = true;
    if (m_looping) {
      if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance()) player->StopVoice(m_voice, false);
      m_looping = false;
    }
    return -m_remaining;
  }
  return 0.0f;
}

void gmStatementPlaySound::Reset() {
  m_finished = false;
  m_started = false;
  m_remaining = 0.0f;
}

void gmStatementPlaySound::Serialise(pkSerialiser& serialiser) {
  // Reading goes through a copy so that SetSoundIDFromString sets the name and its ID together;
  // the ID itself is never stored.
  std::string name = m_soundName;
  gmCutSceneRoutines::SerialiseCharP(serialiser, name, nullptr);
  if (serialiser.Input()) SetSoundIDFromString(name);
  gmCutSceneRoutines::SerialiseFloat(serialiser, m_duration, nullptr);
}

bool gmStatementPlaySound::LoadSource(const std::vector<std::string>& words) {
  if (words.size() < 2) return TooFewWords(words);
  SetSoundIDFromString(words[1]);
  if (words.size() > 2) gmCutSceneRoutines::SetFloat(words[2], m_duration);
  return true;
}

void gmStatementPlaySound::SaveSource(pkSerialiser& serialiser) {
  SaveWord(serialiser, gmCutSceneToken::c_tokenPlaySound);
  SaveWord(serialiser, m_soundName);
  SaveWord(serialiser, std::to_string(m_duration));
  serialiser.TextNewLine();
}
