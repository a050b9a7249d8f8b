/*
 * Builds one array of tokens and threads two lists through it by their next pointers. The instance
 * owns the array, so pointers to tokens die with Startup or Shutdown. UpdateTokens goes by each
 * token's state and ignores the lists.
 */
#include "game/ai/goals/GM_AITokenSystem.h"

#include "game/actors/GM_CreatureBase.h"

gmAITokenSystem* gmAITokenSystem::s_instance = nullptr;

void gmAITokenSystem::Startup(int total, int first) {
  delete s_instance;
  s_instance = new gmAITokenSystem(total, first);
}

void gmAITokenSystem::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}

gmAITokenSystem::gmAITokenSystem(int total, int first)
    : m_total(total > 0 ? total : 0),
      m_tokens(std::make_unique<gmAIToken[]>(m_total > 0 ? m_total : 1)),
      m_first(first) {
  // With total 8 and first 12 the first list takes all 8 tokens and the second has a null head.
  if (m_first > m_total) m_first = m_total;
  if (m_first < 0) m_first = 0;
  for (int i = 0; i < m_first; ++i) {
    m_tokens[i].state = c_stateFirstList;
    m_tokens[i].next = i + 1 < m_first ? &m_tokens[i + 1] : nullptr;
  }
  m_firstHead = m_first > 0 ? &m_tokens[0] : nullptr;
  m_firstCount = m_first;
  for (int i = m_first; i < m_total; ++i) {
    m_tokens[i].state = c_stateSecondList;
    m_tokens[i].next = i + 1 < m_total ? &m_tokens[i + 1] : nullptr;
  }
  m_secondHead = m_total > m_first ? &m_tokens[m_first] : nullptr;
  m_secondCount = m_total - m_first;
}

void gmAITokenSystem::UpdateTokens(float dt) {
  for (int i = 0; i < m_total; ++i) {
    gmAIToken& token = m_tokens[i];
    if (token.state != 2 && token.state != 3) continue;
    // A dead holder freezes the time; without a holder it still runs, and on below zero.
    if (token.holder != nullptr && token.holder->GetStatus() == gmCreatureBase::Status_Dead) continue;
    token.time -= dt;
  }
}
