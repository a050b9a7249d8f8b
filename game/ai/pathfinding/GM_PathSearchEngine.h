// The base of the path search engines: the state of the current search, its steps and the time it took,
// and a run against a budget of milliseconds.
#pragma once
#include <cstdint>

enum gmPathfindEnginePriority : int {
  gmPathfindEnginePriority_Low = 0,
  gmPathfindEnginePriority_Normal = 1,
  gmPathfindEnginePriority_High = 2,
};

class gmPathSearchEngine {
 public:
  enum : std::uint32_t {
    SEARCH_IDLE = 0x01,
    SEARCH_SEARCHING = 0x02,
    SEARCH_SUCCEEDED = 0x04,
    SEARCH_FAILED = 0x08,
    SEARCH_OUT_OF_NODES = 0x10,
  };

  gmPathSearchEngine() = default;
  virtual ~gmPathSearchEngine();
  gmPathSearchEngine(const gmPathSearchEngine&) = delete;
  gmPathSearchEngine& operator=(const gmPathSearchEngine&) = delete;

  virtual void Reset() = 0;
  virtual std::uint32_t SearchStep() = 0;

  bool IsState(std::uint32_t mask) const { return (m_state & mask) != 0; }
  std::uint32_t GetState() const { return m_state; }
  // Whole steps while the time since the call stays below the budget; none for a budget of 0 or less.
  std::uint32_t Run(float budgetMilliseconds);

  int GetSteps() const { return m_steps; }
  int GetRuns() const { return m_runs; }
  std::uint32_t GetTimeSpent() const { return m_timeSpent; }
  gmPathfindEnginePriority GetPriority() const { return m_priority; }
  // The budget the last Run was given (milliseconds), for the debug display and tests.
  float GetLastBudget() const { return m_lastBudget; }

 protected:
  int m_steps = 0;
  int m_runs = 0;
  std::uint32_t m_state = SEARCH_IDLE;
  std::uint32_t m_timeSpent = 0;
  gmPathfindEnginePriority m_priority = gmPathfindEnginePriority_Normal;
  float m_lastBudget = 0.0f;
};
