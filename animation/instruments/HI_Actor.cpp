/*
 * Runs a character's states and instrument tree in step with its animation actor. An actor is
 * built either from source sets, with states added one by one, or as a copy of a template's source
 * actor, with all its states in one block; the destructor tells the two apart by that block.
 * Template copies pair up instruments, states and controllers by index, so the instrument walk and
 * the state order must give the same numbers in source and copy.
 */
#include "animation/instruments/HI_Actor.h"

#include "animation/AN_AnimationActor.h"
#include "animation/instruments/HI_Instrument.h"
#include "animation/instruments/HI_State.h"
#include "animation/instruments/HI_Templates.h"

#include <algorithm>

namespace {

const qorString kRootInstrumentName = "GOD";

// The walk's position of `wanted` (or the instrument at `index` when wanted is null), counting in `at`.
hiInstrument* hiActor_Walk(hiInstrument* instrument, const hiInstrument* wanted, int index, int& at) {
  for (; instrument != nullptr; instrument = instrument->GetNextSibling()) {
    if (wanted != nullptr ? instrument == wanted : at == index) return instrument;
    // Counted before descending, so a parent takes its number ahead of its children. A root with
    // children A and C, where A has child B, numbers root 0, A 1, B 2, C 3.
    ++at;
    if (hiInstrument* found = hiActor_Walk(instrument->GetFirstChild(), wanted, index, at)) return found;
  }
  return nullptr;
}

}  // namespace

hiActor::hiActor(anAnimationActor* actor, std::vector<anAnimationSourceSet*>& sets)
    : m_actor(actor), m_root(new hiInstrument(actor, sets, kRootInstrumentName)) {
  m_actor->SetUpdateSuspended(true);
}

hiActor::hiActor(anAnimationActor* actor, hiActor_Template* actorTemplate)
    : m_actor(actor), m_root(new hiInstrument(actor, nullptr, actorTemplate->sourceActor->m_root)) {
  m_actor->SetUpdateSuspended(true);
  // State i of the copy is set up from state i of the source and record i of the template, the
  // order CreateTemplate wrote them in.
  const int count = actorTemplate->stateCount;
  m_stateBlock = new hiState[static_cast<std::size_t>(count)];
  m_states.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    m_stateBlock[i].FastSetup(this, actorTemplate->sourceActor->GetState(i),
                              &actorTemplate->states[static_cast<std::size_t>(i)]);
    m_states.push_back(&m_stateBlock[i]);
  }
}

hiActor::~hiActor() {
  if (m_stateBlock != nullptr) {
    // These states are elements of one array, so they must go with delete[] and never reach the
    // single deletes below.
    m_states.clear();
    delete[] m_stateBlock;
  }
  // Each state leaves the list before it goes, so that it keeps only the components no other state holds.
  while (!m_states.empty()) {
    hiState* state = m_states.back();
    m_states.pop_back();
    delete state;
  }
  delete m_root;
}

void hiActor::UpdateAnimation(float dt) {
  // Components set their controllers' weight and time here, so the animation actor has to come
  // last to use this frame's values.
  for (hiState* state : m_states) state->Update(dt);
  for (hiState* state : m_states) state->PostUpdate();
  m_root->UpdateAnimation(dt);
  m_actor->UpdateAnimation(dt);
}

void hiActor::FadeOutAll(float time) {
  for (hiState* state : m_states) state->SetDoesntWantToBeActive();
  for (hiState* state : m_states) state->FadeOut(time);
}

void hiActor::Suspend(bool suspend) {
  m_root->Suspend(suspend);
}

hiState* hiActor::AddState(const qorString& name) {
  m_states.push_back(new hiState(name, this));
  return m_states.back();
}

hiState* hiActor::GetState(const qorString& name) const {
  for (hiState* state : m_states) {
    if (state->GetName() == name) return state;
  }
  return nullptr;
}

int hiActor::GetStateIndex(const hiState* state) const {
  const auto at = std::find(m_states.begin(), m_states.end(), state);
  // A miss is 65535, not a negative number, so callers must compare with kNotFound.
  return at == m_states.end() ? kNotFound : static_cast<int>(at - m_states.begin());
}

hiInstrument* hiActor::GetInstrument(const qorString& name) const {
  return m_root->FindInstrument(name);
}

hiInstrument* hiActor::GetInstrument(int index) const {
  int at = 0;
  return index < 0 ? nullptr : hiActor_Walk(m_root, nullptr, index, at);
}

int hiActor::GetInstrumentIndex(const hiInstrument* instrument) const {
  int at = 0;
  // On a match the walk returns without counting further, which leaves the instrument's own
  // position in `at`.
  return instrument != nullptr && hiActor_Walk(m_root, instrument, 0, at) != nullptr ? at : kNotFound;
}

bool hiActor::IsHeldByOtherState(const hiComponent* component, const hiState* except) const {
  for (const hiState* state : m_states) {
    if (state != except && state->Holds(component)) return true;
  }
  return false;
}

hiActor_Template* hiActor::CreateTemplate() const {
  auto* t = new hiActor_Template;
  t->stateCount = static_cast<int>(m_states.size());
  t->states.resize(m_states.size());
  for (std::size_t i = 0; i < m_states.size(); ++i) m_states[i]->CreateTemplate(&t->states[i]);
  // The template refers back to this actor and copies read its tree and states, so it must stay
  // alive while copies are still being made.
  t->sourceActor = const_cast<hiActor*>(this);
  return t;
}
