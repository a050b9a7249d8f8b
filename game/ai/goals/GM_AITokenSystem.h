// The general pool of AI tokens that the creature system starts with each level and ticks every frame: the
// first tokens form one free list, the rest a second. Tokens held (states 2 and 3) count their time down
// while their holder lives. Nothing in the game takes tokens from it yet.
#pragma once
#include "game/ai/goals/GM_AIToken.h"

#include <memory>

class gmAITokenSystem {
 public:
  static constexpr int c_stateFirstList = 1;
  static constexpr int c_stateSecondList = 0;

  // A new instance replaces the pointer (the old one is destroyed).
  static void Startup(int total, int first);
  static void Shutdown();
  static gmAITokenSystem* GetInstance() { return s_instance; }

  gmAITokenSystem(int total, int first);
  gmAITokenSystem(const gmAITokenSystem&) = delete;
  gmAITokenSystem& operator=(const gmAITokenSystem&) = delete;

  void UpdateTokens(float dt);

  int GetTotal() const { return m_total; }
  gmAIToken& GetToken(int i) { return m_tokens[i]; }
  gmAIToken* GetFirstListHead() const { return m_firstHead; }
  gmAIToken* GetSecondListHead() const { return m_secondHead; }
  int GetFirstListCount() const { return m_firstCount; }
  int GetSecondListCount() const { return m_secondCount; }

 private:
  static gmAITokenSystem* s_instance;

  int m_total;
  std::unique_ptr<gmAIToken[]> m_tokens;
  gmAIToken* m_firstHead = nullptr;
  gmAIToken* m_secondHead = nullptr;
  int m_firstCount = 0;
  int m_secondCount = 0;
  int m_first;
};
