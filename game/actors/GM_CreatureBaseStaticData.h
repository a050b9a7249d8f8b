// What a creature class shares: the sounds its creatures play for each goal and for each message sent and
// received. Every id is 0 (no sound) until the class's static start-up fills them.
#pragma once
#include <cstdint>
#include <memory>

class gmCreatureBaseStaticData {
 public:
  static constexpr int c_goalCount = 23;
  static constexpr int c_messageCount = 22;
  static constexpr int c_soundCount = c_goalCount + 2 * c_messageCount;

  gmCreatureBaseStaticData();
  ~gmCreatureBaseStaticData();
  gmCreatureBaseStaticData(const gmCreatureBaseStaticData&) = delete;
  gmCreatureBaseStaticData& operator=(const gmCreatureBaseStaticData&) = delete;

  std::int32_t GetGoalSoundID(int goal) const { return m_sounds[goal]; }
  std::int32_t GetCreatureMessageSentSoundID(int type) const { return m_sounds[c_goalCount + type]; }
  std::int32_t GetCreatureMessageReceivedSoundID(int type) const {
    return m_sounds[c_goalCount + c_messageCount + type];
  }
  std::int32_t* GetSoundIDs() { return m_sounds.get(); }

 private:
  std::unique_ptr<std::int32_t[]> m_sounds;
};
