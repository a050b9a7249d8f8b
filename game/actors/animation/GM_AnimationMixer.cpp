/*
 * Turns an actor type's animation table into instrument states and drives them by table index. Two
 * parallel arrays carry this: m_ownStates keeps the state made for each entry, while
 * m_currentStates is what GetState answers and what a change of animation set redirects. Startup
 * must run before SetupAnimations, which needs the instrument actor, and before
 * SetupProceduralAnimations, which fills the slots. The first mixer of a type builds its states by
 * name and CreateTemplate records their positions; mixers given that template look the states up
 * by position instead. Procedural animations bypass the states and switch the model's controllers
 * directly.
 */
#include "game/actors/animation/GM_AnimationMixer.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationSourceSet.h"
#include "animation/instruments/HI_Actor.h"
#include "animation/instruments/HI_Instrument.h"
#include "animation/instruments/HI_State.h"
#include "animation/instruments/HI_Templates.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/animation/GM_AnimationMixer_Template.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"

#include <string>

// Only the pointer arrays and the instrument actor are freed; the animation actor stays with
// whoever passed it in.
gmAnimationMixer::~gmAnimationMixer() {
  delete[] m_currentStates;
  delete[] m_ownStates;
  delete[] m_proceduralSlots;
  delete m_instrumentActor;
}

void gmAnimationMixer::Startup(anAnimationActor* animationActor, const char* sourceSetName,
                               const gmAnimationMixer_Template* t) {
  m_animationActor = animationActor;
  m_equivalents.reserve(12);
  // The trailing parentheses null the slots, which the getters rely on to recognise an empty one.
  m_proceduralSlots = new anAnimationController*[c_proceduralSlots]();
  if (t != nullptr) {
    // The template replaces both the source set lookup and FinaliseSplits, so sourceSetName is not
    // read on this path.
    m_instrumentActor = new hiActor(animationActor, t->GetActorTemplate());
    return;
  }
  std::vector<anAnimationSourceSet*> sets;
  const std::string name = std::string("AnimSourceSet_") + (sourceSetName != nullptr ? sourceSetName : "");
  // A set that is not found leaves the list empty, which is accepted and not reported.
  if (anAnimationSourceSet* set = anAnimationManager::FindSourceSet(qorString(name.c_str()))) sets.push_back(set);
  m_instrumentActor = new hiActor(animationActor, sets);
  m_instrumentActor->GetRootInstrument()->FinaliseSplits();
}

// Both arrays get at least one element, so an empty or negative count still leaves valid pointers.
// Entries with the same name share one state, and the later entry's playback and mix types win.
void gmAnimationMixer::SetupAnimations(const gmAnimData* table, int count, const gmAnimationMixer_Template* t) {
  m_animCount = count > 0 ? count : 0;
  m_currentStates = new hiState*[static_cast<std::size_t>(m_animCount > 0 ? m_animCount : 1)]();
  m_ownStates = new hiState*[static_cast<std::size_t>(m_animCount > 0 ? m_animCount : 1)]();
  for (int i = 0; i < m_animCount; ++i) {
    hiState* state = nullptr;
    if (t != nullptr) {
      const int index = t->GetStateIndex(i);
      // GetStateIndex answers 0xFFFF for an entry outside the template's table; the comparison
      // with the state count turns such an index into a null state.
      if (index < m_instrumentActor->GetStateCount()) state = m_instrumentActor->GetState(index);
    } else {
      state = m_instrumentActor->GetState(qorString(table[i].name));
      // A name the source set gave no state for gets one made here, with a single component naming
      // the animation itself.
      if (state == nullptr) {
        state = m_instrumentActor->AddState(qorString(table[i].name));
        state->AddComponent(qorString("GOD"), qorString(table[i].name));
      }
    }
    m_ownStates[i] = state;
    if (state != nullptr) {
      // The state stands still until StartAnim or SetPlaybackSpeed gives it a speed.
      state->SetPlaybackSpeed(0.0f);
      state->SetPlaybackType(table[i].playbackType);
      state->SetMixType(table[i].mixType);
    }
    m_currentStates[i] = state;
  }
  // The controller check runs only while building without a template, so mixers made from one skip
  // a lookup by name per entry.
  if (t != nullptr) return;
  for (int i = 0; i < m_animCount; ++i) {
    if (m_animationActor == nullptr || m_animationActor->GetController(qorString(table[i].name)) == nullptr) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "[gmAnimationMixer] the animation actor has no controller \"%s\"\n", table[i].name));
      qorFatalErrorMinimal();
    }
  }
}

// The first entry decides for the whole table: if it is unresolved, every name is looked up and
// the index written back into the caller's table, so a later call with that table can go straight
// to the indexes. If the first controller is missing, the mark stays and the next call resolves
// all names again.
void gmAnimationMixer::SetupProceduralAnimations(gmProceduralAnimData* table, int count) {
  if (count <= 0 || m_animationActor == nullptr) return;
  const auto checkSlot = [](const gmProceduralAnimData& entry) {
    if (entry.slot < 0 || entry.slot >= c_proceduralSlots) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "[gmAnimationMixer] procedural controller \"%s\" has slot %d, outside 0 to 15\n", entry.controllerName,
          entry.slot));
      qorFatalErrorMinimal();
    }
  };
  const bool resolve = table[0].controllerIndex == gmProceduralAnimData::c_unresolved;
  for (int i = 0; i < count; ++i) {
    gmProceduralAnimData& entry = table[i];
    anAnimationController* controller = nullptr;
    if (resolve) {
      const short index = m_animationActor->GetControllerIndex(qorString(entry.controllerName));
      controller = index >= 0 ? m_animationActor->GetController(index) : nullptr;
      entry.controllerIndex = index >= 0 ? static_cast<std::uint16_t>(index) : gmProceduralAnimData::c_unresolved;
    } else if (entry.controllerIndex != gmProceduralAnimData::c_unresolved &&
               entry.controllerIndex < m_animationActor->GetControllerCount()) {
      controller = m_animationActor->GetController(entry.controllerIndex);
    }
    // A missing controller is skipped before its slot is checked, so a bad slot is fatal only for
    // a controller that exists. When two entries name one slot, the later one takes it.
    if (controller == nullptr) continue;
    checkSlot(entry);
    m_proceduralSlots[entry.slot] = controller;
  }
}

// Positions come from m_ownStates, not m_currentStates, so the active animation set does not alter
// the template. The index array and the instrument actor's template pass to the new object, which
// deletes them.
gmAnimationMixer_Template* gmAnimationMixer::CreateTemplate() const {
  auto* indexes = new std::uint16_t[static_cast<std::size_t>(m_animCount > 0 ? m_animCount : 1)];
  for (int i = 0; i < m_animCount; ++i) {
    const int index = m_ownStates[i] != nullptr ? m_instrumentActor->GetStateIndex(m_ownStates[i]) : hiActor::kNotFound;
    indexes[i] = static_cast<std::uint16_t>(index);
  }
  return new gmAnimationMixer_Template(m_instrumentActor->CreateTemplate(), indexes, m_animCount);
}

// The set count must be set first: it fixes how many integers are read from `indexes`. With a
// count of 0 the group is empty and SetActiveAnimSet passes over it.
void gmAnimationMixer::AddEquivalentAnimData(const int* indexes) {
  gmEquivalentAnimData group;
  group.count = m_animSetCount;
  group.indexes.assign(indexes, indexes + (m_animSetCount > 0 ? m_animSetCount : 0));
  m_equivalents.push_back(std::move(group));
}

// Answers the redirected state, so a group's first index follows the active set in every method
// that goes through here.
hiState* gmAnimationMixer::GetState(int i) const {
  if (i < 0 || i >= m_animCount) return nullptr;
  return m_currentStates[i];
}

void gmAnimationMixer::StartAnim(int i, const gmStartAnimDesc& desc) {
  hiState* state = GetState(i);
  if (state == nullptr) return;
  state->FadeIn(desc.fadeInTime);
  state->SetPlayReverse(desc.reverse);
  if (desc.durationScale > 0.0f) {
    // The scale stretches the duration: 2 gives speed 0.5 and twice the playing time, 0.5 gives
    // speed 2 and half of it.
    state->SetPlaybackSpeed(1.0f / desc.durationScale);
  } else {
    // A scale of 0 would give an infinite speed and a negative one a reversed play: the speed stays.
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "[gmAnimationMixer] animation %d started with duration scale %g: its speed stays %g\n", i,
        static_cast<double>(desc.durationScale), static_cast<double>(state->GetPlaybackSpeed())));
  }
  // A hold animation is put back to its beginning on each start; other playback types get no
  // explicit rewind here.
  if (state->GetPlaybackType() == anAnimationPlaybackType_Hold) state->SetPercent(0.0f);
}

void gmAnimationMixer::StopAnim(int i) {
  if (hiState* state = GetState(i)) state->SetDoesntWantToBeActive();
}

bool gmAnimationMixer::IsPlaying(int i) const {
  const hiState* state = GetState(i);
  return state != nullptr && state->IsActive();
}

// The time is scaled by the size of the speed to get animation time: 0.5 seconds at speed 2 or -2
// asks about 1.0. An index without a state answers true, so a caller waiting for the end is not
// held up.
bool gmAnimationMixer::FinishesWithinTime(int i, float t) const {
  const hiState* state = GetState(i);
  if (state == nullptr) return true;
  const float speed = state->GetPlaybackSpeed();
  return state->FinishesWithinTime(t * (speed < 0.0f ? -speed : speed));
}

float gmAnimationMixer::GetPlaybackSpeed(int i) const {
  const hiState* state = GetState(i);
  return state != nullptr ? state->GetPlaybackSpeed() : 1.0f;
}

void gmAnimationMixer::SetPlaybackSpeed(int i, float speed) {
  if (hiState* state = GetState(i)) state->SetPlaybackSpeed(speed);
}

// Returns an int because the answer for a missing state, c_noPlaybackType, has to fit beside the
// real types.
int gmAnimationMixer::GetPlaybackType(int i) const {
  const hiState* state = GetState(i);
  return state != nullptr ? static_cast<int>(state->GetPlaybackType()) : c_noPlaybackType;
}

void gmAnimationMixer::SetPlaybackType(int i, anAnimationPlaybackType type) {
  if (hiState* state = GetState(i)) state->SetPlaybackType(type);
}

bool gmAnimationMixer::GetPlayReverse(int i) const {
  const hiState* state = GetState(i);
  return state != nullptr && state->GetPlayReverse();
}

void gmAnimationMixer::SetPlayReverse(int i, bool reverse) {
  if (hiState* state = GetState(i)) state->SetPlayReverse(reverse);
}

float gmAnimationMixer::GetPercent(int i) const {
  const hiState* state = GetState(i);
  return state != nullptr ? state->GetPercent() : 0.0f;
}

void gmAnimationMixer::SetPercent(int i, float percent) {
  if (hiState* state = GetState(i)) state->SetPercent(percent);
}

float gmAnimationMixer::GetLength(int i) const {
  const hiState* state = GetState(i);
  return state != nullptr ? state->GetLength() : 0.0f;
}

float gmAnimationMixer::GetTime(int i) const {
  const hiState* state = GetState(i);
  return state != nullptr ? state->GetTime() : 0.0f;
}

float gmAnimationMixer::GetWeight(int i) const {
  const hiState* state = GetState(i);
  return state != nullptr ? state->GetWeight() : 0.0f;
}

void gmAnimationMixer::SetWeight(int i, float weight) {
  if (hiState* state = GetState(i)) state->SetWeight(weight);
}

float gmAnimationMixer::GetQuillonWeight(int i) const {
  const hiState* state = GetState(i);
  return state != nullptr ? state->GetQuillonWeight() : 0.0f;
}

// The mixer keeps no pointer to the trigger, so its lifetime is up to the receiver. The trigger is
// given this mixer and the index, not the state.
gmAnimationTimeTrigger* gmAnimationMixer::CreateAnimationTimeTrigger(int i, float time) {
  if (GetState(i) == nullptr) return nullptr;
  return new gmAnimationTimeTrigger(this, i, time);
}

void gmAnimationMixer::UpdateAnimation(float dt) {
  if (m_instrumentActor != nullptr) m_instrumentActor->UpdateAnimation(dt);
}

void gmAnimationMixer::FadeOutAllAnims(float t) {
  if (m_instrumentActor != nullptr) m_instrumentActor->FadeOutAll(t);
}

void gmAnimationMixer::SuspendAllAnims(bool suspend) {
  if (m_instrumentActor != nullptr) m_instrumentActor->Suspend(suspend);
}

void gmAnimationMixer::DoInitialise() {
  if (m_animationActor != nullptr) m_animationActor->SetUpdateSuspended(true);
}

// Redirects each group's first index to the new set's state. For a group {3, 7}, going from set 0
// to 1 makes GetState(3) answer the state of animation 7; going back restores animation 3's own
// state.
void gmAnimationMixer::SetActiveAnimSet(int set) {
  if (set < 0 || set >= m_animSetCount) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "[gmAnimationMixer] animation set %d is outside the %d sets\n", set, m_animSetCount));
    qorFatalErrorMinimal();
  }
  for (const gmEquivalentAnimData& group : m_equivalents) {
    // A group too short for either set is left as it is, which also keeps the index reads below in
    // range.
    if (group.count <= set || group.count <= m_activeAnimSet) continue;
    const int first = group.indexes[0];
    const int newIndex = group.indexes[static_cast<std::size_t>(set)];
    const int oldIndex = group.indexes[static_cast<std::size_t>(m_activeAnimSet)];
    if (first < 0 || first >= m_animCount || newIndex < 0 || newIndex >= m_animCount || oldIndex < 0 ||
        oldIndex >= m_animCount)
      continue;
    hiState* newState = m_ownStates[newIndex];
    // Only first indexes are ever redirected, so the old set's index leads to the state now
    // playing for the group: in {3, 7} with set 1 active, entry 7 still holds its own state.
    hiState* oldState = m_currentStates[oldIndex];
    if (oldState != nullptr && oldState != newState) {
      // The new state fades in only if the old one was in control, so changing sets does not start
      // an idle animation. The old one fades out either way.
      if (oldState->IsInControl() && newState != nullptr) newState->FadeIn(c_setFadeTime);
      oldState->FadeOut(c_setFadeTime);
    }
    m_currentStates[first] = newState;
  }
  // Stored after the loop, because every group needs the previous set to find its old state.
  m_activeAnimSet = set;
}

anAnimationController* gmAnimationMixer::GetProceduralAnimationController(int i) const {
  if (i < 0 || i >= c_proceduralSlots || m_proceduralSlots == nullptr) return nullptr;
  return m_proceduralSlots[i];
}

// A controller already playing is left alone, so a weight changed since its start is not reset to
// 1.
void gmAnimationMixer::StartProceduralAnim(int i) {
  anAnimationController* controller = GetProceduralAnimationController(i);
  if (controller == nullptr || controller->IsPlaying()) return;
  controller->SetPlaying(true);
  controller->SetWeight(1.0f);
}

void gmAnimationMixer::StopProceduralAnim(int i) {
  anAnimationController* controller = GetProceduralAnimationController(i);
  if (controller != nullptr && controller->IsPlaying()) controller->SetPlaying(false);
}

// Going through the getter makes this harmless before Startup, when there is no slot array.
void gmAnimationMixer::StopAllProceduralAnims() {
  for (int i = 0; i < c_proceduralSlots; ++i)
    if (anAnimationController* controller = GetProceduralAnimationController(i)) controller->SetPlaying(false);
}
