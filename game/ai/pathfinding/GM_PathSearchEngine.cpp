/*
 * Steps a search until it leaves the searching state or the budget runs out; the clock is read
 * only between steps, so one can overrun.
 */
#include "game/ai/pathfinding/GM_PathSearchEngine.h"

#include "foundation/support/QOR_TimeMark.h"

gmPathSearchEngine::~gmPathSearchEngine() = default;

std::uint32_t gmPathSearchEngine::Run(float budgetMilliseconds) {
  const qorTimeMark mark;
  ++m_runs;
  m_lastBudget = budgetMilliseconds;
  while (static_cast<float>(mark.MicrosPast()) * 0.001f < budgetMilliseconds) {
    ++m_steps;
    m_state = SearchStep();
    if (!IsState(SEARCH_SEARCHING)) break;
  }
  m_timeSpent += mark.MicrosPast();
  return m_state;
}
