// The robot's thirty movement states and five motion shaders, built once and kept for the robot's life: one
// state current at a time (−1 none), shaders 1-4 running by default and restarted at every change of state.
#pragma once
#include "game/player/states/GM_MorphonState.h"

#include <array>
#include <memory>

class gmMorphonStateMachine {
 public:
  static constexpr int c_stateCount = 30;
  static constexpr int c_shaderCount = 5;
  static constexpr int c_noState = -1;

  // Builds the tables over `data` (which must outlive them) and starts shaders 1-4; no state is current.
  explicit gmMorphonStateMachine(gmMorphonData& data);
  ~gmMorphonStateMachine();
  gmMorphonStateMachine(const gmMorphonStateMachine&) = delete;
  gmMorphonStateMachine& operator=(const gmMorphonStateMachine&) = delete;

  // Nothing when `state` is current; else the current one stops, the shaders restart (0 stays stopped), and
  // the new one starts with previousState already naming the one left.
  void SetState(int state);
  int GetCurrentState() const { return m_currentState; }
  int GetPreviousState() const { return m_previousState; }
  gmMorphonState* GetState(int index) const;
  gmMorphonState* GetMotionShader(int index) const;
  // Replaces the object of a state (not current) with one built for it.
  void ReplaceState(int index, std::unique_ptr<gmMorphonState> state);

  void StartMotionShader(int index);
  void StopMotionShader(int index);
  void StartDefaultMotionShaders();
  void StopAllMotionShaders();

  // The frame: the state's and shaders' updates, `animate` (the animation's advance), then their post-updates
  // and post-post-updates, the shaders first.
  template <typename Animate>
  void Run(float dt, Animate animate) {
    if (gmMorphonState* state = Current()) state->Update(m_data, dt);
    for (auto& shader : m_shaders) shader->Update(m_data, dt);
    animate();
    for (auto& shader : m_shaders) shader->PostUpdate(m_data, dt);
    if (gmMorphonState* state = Current()) state->PostUpdate(m_data, dt);
    for (auto& shader : m_shaders) shader->PostPostUpdate(m_data, dt);
    if (gmMorphonState* state = Current()) state->PostPostUpdate(m_data, dt);
  }

 private:
  gmMorphonState* Current() const { return GetState(m_currentState); }

  gmMorphonData& m_data;
  std::array<std::unique_ptr<gmMorphonState>, c_stateCount> m_states;
  std::array<std::unique_ptr<gmMorphonState>, c_shaderCount> m_shaders;
  int m_currentState = c_noState;
  int m_previousState = c_noState;
};
