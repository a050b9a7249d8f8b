/*
 * Builds all state and shader objects up front over one shared data object, then switches between
 * them by index. The lookups turn a bad index into null, which is how "no state" passes through
 * Current() without a case of its own. A change of state is a fixed sequence: old state stopped,
 * shaders reset, indices updated, new state started.
 */
#include "game/player/states/GM_MorphonStateMachine.h"

#include "game/player/effects/GM_MorphonMotionShaderAimTorso.h"
#include "game/player/effects/GM_MorphonMotionShaderFootslip.h"
#include "game/player/effects/GM_MorphonMotionShaderGlidePack.h"
#include "game/player/effects/GM_MorphonMotionShaderJetpack.h"
#include "game/player/effects/GM_MorphonMotionShaderPain.h"
#include "game/player/states/GM_MorphonStateFactory.h"

namespace gmMorphonStateMachineImpl {
// The order in which the states are built.
constexpr int kBuildOrder[gmMorphonStateMachine::c_stateCount] = {0,  1,  2,  3,  4,  5,  18, 6,  7,  8,
                                                                  9,  10, 11, 13, 12, 15, 14, 16, 17, 19,
                                                                  20, 21, 22, 24, 23, 25, 26, 27, 28, 29};
}  // namespace gmMorphonStateMachineImpl

gmMorphonStateMachine::gmMorphonStateMachine(gmMorphonData& data) : m_data(data) {
  m_shaders[0] = std::make_unique<gmMorphonMotionShaderFootslip>(&data);
  m_shaders[1] = std::make_unique<gmMorphonMotionShaderAimTorso>(&data);
  m_shaders[2] = std::make_unique<gmMorphonMotionShaderPain>(&data);
  m_shaders[3] = std::make_unique<gmMorphonMotionShaderGlidePack>(&data);
  m_shaders[4] = std::make_unique<gmMorphonMotionShaderJetpack>(&data);
  // Shader 0 is left out and waits for an explicit start. No state object exists yet, so a state
  // lookup made during these starts would give null.
  for (int i = 1; i < c_shaderCount; ++i) m_shaders[i]->Start(data);
  for (int index : gmMorphonStateMachineImpl::kBuildOrder) m_states[index] = gmMorphonStateFactory::Make(index, data);
}

gmMorphonStateMachine::~gmMorphonStateMachine() = default;

gmMorphonState* gmMorphonStateMachine::GetState(int index) const {
  return index >= 0 && index < c_stateCount ? m_states[index].get() : nullptr;
}

gmMorphonState* gmMorphonStateMachine::GetMotionShader(int index) const {
  return index >= 0 && index < c_shaderCount ? m_shaders[index].get() : nullptr;
}

void gmMorphonStateMachine::ReplaceState(int index, std::unique_ptr<gmMorphonState> state) {
  // Replacing the current state would destroy an object that is running, perhaps inside its own
  // update.
  if (index < 0 || index >= c_stateCount || index == m_currentState || state == nullptr) return;
  m_states[index] = std::move(state);
}

void gmMorphonStateMachine::SetState(int state) {
  if (state == m_currentState) return;
  // An unknown index leaves the current state running, while c_noState passes and ends with
  // nothing current.
  if (state != c_noState && GetState(state) == nullptr) return;
  if (gmMorphonState* current = Current()) current->Stop(m_data);
  // The reset comes before the new state's start; the other way round it would undo any shader
  // choice made there.
  StopAllMotionShaders();
  StartDefaultMotionShaders();
  m_previousState = m_currentState;
  // Written between the two calls: the old state stops while still current, and the new one starts
  // as current.
  m_currentState = state;
  if (gmMorphonState* next = Current()) next->Start(m_data);
}

void gmMorphonStateMachine::StartMotionShader(int index) {
  if (gmMorphonState* shader = GetMotionShader(index)) shader->Start(m_data);
}

void gmMorphonStateMachine::StopMotionShader(int index) {
  if (gmMorphonState* shader = GetMotionShader(index)) shader->Stop(m_data);
}

void gmMorphonStateMachine::StartDefaultMotionShaders() {
  for (int i = 1; i < c_shaderCount; ++i) m_shaders[i]->Start(m_data);
}

void gmMorphonStateMachine::StopAllMotionShaders() {
  for (auto& shader : m_shaders) shader->Stop(m_data);
}
