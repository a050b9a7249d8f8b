// The one-shot sound player and the music manager with every sound of the game listed (no sound library:
// voices and streams keep what they were told), so that a screen's clicks are read back from the player's
// voices and its stings from the music manager. Nothing updates the player, so its ten non-positional voices
// hold the ten latest sounds; each read collects those started since the one before, so a test reads at
// least once every ten sounds. With the driver, the whole sound system runs over the fake driver instead (a
// fresh platform and data root: made before anything else of the test), and its frames can be counted. Each listed sound's stem carries its ID above the stems' own bits, so that the
// sting stream's stem names the sound it was opened for. Header-only.
#pragma once
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundNodeImmediate.h"
#include "sound/game/GM_Stream.h"
#include "tests/sound/TS_SoundDataWriter.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_SerialiserReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class tsUISoundsHeard {
 public:
  explicit tsUISoundsHeard(bool withDriver = false) {
    std::vector<tsSoundDefinition> sounds;
    for (int id = 1; id < gmSoundID_Max; ++id) {
      const char* name = gmSoundList::GetSoundIDName(static_cast<gmSoundID>(id));
      if (name == nullptr || *name == '\0') continue;
      const int stem = gmSoundList::Stem_Effects | (id << c_idShift);
      sounds.emplace_back(name, 1.0f, 0.5f, 1.0f, 1.0f, stem, std::vector<std::string>{name});
    }
    if (withDriver) {
      m_game = std::make_unique<tsSoundGame>();
      m_game->Start(tsSoundListFile(sounds));
      m_game->Frame();
    } else {
      gmSoundList::SetAllSoundProperties();
      ts::SerialiserReader list(tsSoundListFile(sounds), false);
      gmSoundList::LoadSoundList(*list, gmSoundList::c_soundListFileName);
    }
    m_ownPlayer = gmOneShotSoundPlayer::Instance() == nullptr;
    if (m_ownPlayer) gmOneShotSoundPlayer::Startup();
    m_ownMusic = gmMusicManager::Instance() == nullptr;
    if (m_ownMusic) gmMusicManager::Startup();
    m_next = gmOneShotSoundPlayer::GetNextUniqueID();
    m_firstPositional = m_next;
  }
  ~tsUISoundsHeard() {
    if (m_ownMusic) gmMusicManager::Shutdown();
    if (m_ownPlayer) gmOneShotSoundPlayer::Shutdown();
    if (m_game == nullptr) gmSoundList::DestroyAllSoundProperties();
  }
  tsUISoundsHeard(const tsUISoundsHeard&) = delete;
  tsUISoundsHeard& operator=(const tsUISoundsHeard&) = delete;

  // Every sound played since the start or the last Clear, oldest first.
  const std::vector<std::string>& Heard() {
    Collect();
    return m_heard;
  }
  int Count(const std::string& name) {
    Collect();
    return static_cast<int>(std::count(m_heard.begin(), m_heard.end(), name));
  }
  void Clear() {
    Collect();
    m_heard.clear();
  }

  // How many of the positional voices hold the sound, started since the fixture was made (the player keeps
  // the latest kPositionalNodeCount positional sounds).
  int Positional(gmSoundID id) const {
    int count = 0;
    for (int i = 0; i < gmOneShotSoundPlayer::kPositionalNodeCount; ++i) {
      const gmSoundNode& node = gmOneShotSoundPlayer::GetNode(i);
      if (node.GetSoundID() == id && node.GetUniqueID() >= m_firstPositional) ++count;
    }
    return count;
  }

  // The sting the music manager plays, or "".
  static std::string Sting() {
    const gmMusicManager* music = gmMusicManager::Instance();
    if (music == nullptr || !music->IsStingPlaying()) return "";
    return gmSoundList::GetSoundIDName(static_cast<gmSoundID>(music->GetStingStream().GetStem() >> c_idShift));
  }
  // The frames the sound system has sent the driver (with the driver only).
  std::size_t FramesSent() const { return m_game->driver.packets.size(); }
  static bool MusicClosed() { return gmMusicManager::Instance()->IsSuspended(); }

 private:
  static constexpr int c_idShift = 12;

  void Collect() {
    const unsigned int next = gmOneShotSoundPlayer::GetNextUniqueID();
    const unsigned int held = static_cast<unsigned int>(gmOneShotSoundPlayer::kImmediateNodeCount);
    if (next - m_next > held) {
      ADD_FAILURE() << next - m_next << " sounds since the last read: only the latest " << held
                    << " can be read back";
    }
    std::vector<std::pair<unsigned int, std::string>> fresh;
    for (int i = 0; i < gmOneShotSoundPlayer::kImmediateNodeCount; ++i) {
      const gmSoundNodeImmediate& node = gmOneShotSoundPlayer::GetImmediateNode(i);
      if (node.GetSoundNodeState() == 0 || node.GetUniqueID() < m_next || node.GetUniqueID() >= next) continue;
      fresh.emplace_back(node.GetUniqueID(), gmSoundList::GetSoundIDName(node.GetSoundToPlay()));
    }
    std::sort(fresh.begin(), fresh.end());
    for (const auto& played : fresh) m_heard.push_back(played.second);
    m_next = next;
  }

  std::unique_ptr<tsSoundGame> m_game;
  bool m_ownPlayer = false;
  bool m_ownMusic = false;
  unsigned int m_next = 1;
  unsigned int m_firstPositional = 1;
  std::vector<std::string> m_heard;
};
