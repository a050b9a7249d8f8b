// A creature's friends: the three nearest other AI creatures (at about its own height), nearest first, and
// how many AI creatures stand within 50 of it. Rebuilt by the knowledge model each frame.
#pragma once
#include <vector>

class gmCreatureAI;

class gmAIOpportunity_Backup {
 public:
  struct gmFriendData {
    gmCreatureAI* creature = nullptr;
    float distanceSquared = 0.0f;
  };
  static constexpr int c_maxFriends = 3;
  static constexpr float c_heightLimit = 15.0f;
  static constexpr float c_nearSquared = 2500.0f;
  // The one creature type that takes friends at any height.
  static constexpr unsigned long long c_anyHeightType = 0x80000000ull;

  gmAIOpportunity_Backup() { m_friends.reserve(c_maxFriends); }

  void Update(gmCreatureAI* creature);
  // Null without a friend.
  gmCreatureAI* GetClosestFriend() const { return m_friends.empty() ? nullptr : m_friends.front().creature; }
  static int GetMaxFriends() { return c_maxFriends; }
  static bool SortByDistance(const gmFriendData& a, const gmFriendData& b) { return a.distanceSquared < b.distanceSquared; }

  const std::vector<gmFriendData>& GetFriends() const { return m_friends; }
  int GetNearCount() const { return m_nearCount; }

 private:
  std::vector<gmFriendData> m_friends;
  int m_nearCount = 0;
};
