// An AI creature's stealth suit: the on/off cloaking state a creature may carry. Its creature's decision
// logic switches it; the creature's actor shows the cloak while it is on.
#pragma once
#include <cstdint>

class gmCreatureBase;

class gmStealthSuit {
 public:
  explicit gmStealthSuit(gmCreatureBase* owner);
  ~gmStealthSuit();
  gmStealthSuit(const gmStealthSuit&) = delete;
  gmStealthSuit& operator=(const gmStealthSuit&) = delete;

  bool IsActive() const { return m_active != 0; }
  void SetActive(bool active) { m_active = active ? 1 : 0; }
  gmCreatureBase* GetOwner() const { return m_owner; }
  std::uint32_t GetWord() const { return m_word; }

 private:
  gmCreatureBase* m_owner;
  std::uint8_t m_active = 0;
  // Kept at 0; nothing reads it yet.
  std::uint32_t m_word = 0;
};
