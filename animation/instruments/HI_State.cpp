/*
 * Sends each request to every component in m_components and takes most answers from the first. The
 * list is filled in one of two ways: AddComponent gathers components singly and may share them
 * with other states, while FastSetup builds them in one array from a source state and the indices
 * that CreateTemplate recorded. m_componentBlock tells the two apart, and the destructor depends
 * on it to free them correctly. PostUpdate feeds another state's percentage through SetPercent, so
 * it passes through this state's own mapping.
 */
#include "animation/instruments/HI_State.h"

#include "animation/AN_AnimationActor.h"
#include "animation/instruments/HI_Actor.h"
#include "animation/instruments/HI_Instrument.h"
#include "animation/instruments/HI_Templates.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringFunctions.h"

#include <algorithm>

namespace {

// A fade follows neutral links: one that leads back to where it starts would never end.
void hiState_CheckNeutralLink(const hiComponent* component, const hiComponent* neutral) {
  // The walk starts at the proposed neutral, so a component linked to itself is caught at the
  // first step. With A already fading to B, linking B to A visits A, then B, and stops there. It
  // relies on the existing chain having no loop, which checking before each new link preserves.
  for (const hiComponent* link = neutral; link != nullptr; link = link->GetNeutral()) {
    if (link != component) continue;
    qorPlatformOutputDebugString(
        qorFormatString("hiState: a neutral link of \"%s\" leads back to itself\n", component->GetName().c_str())
            .c_str());
    qorFatalErrorMinimal();
  }
}

}  // namespace

hiState::hiState(const qorString& name, hiActor* owner) : m_owner(owner), m_name(name) {}

hiState::~hiState() {
  // Components from FastSetup are elements of one array, so they must go together with delete[];
  // deleting them singly would be undefined. They belong to this state alone, so the owner is not
  // asked.
  if (m_componentBlock != nullptr) {
    delete[] m_componentBlock;
    return;
  }
  for (std::size_t i = 0; i < m_components.size(); ++i) {
    hiComponent* component = m_components[i];
    // AddComponent can list the same shared component twice, so it is deleted only at its first
    // position. In a list A, B, A the third entry finds A at index 0 and is skipped. Without an
    // owner there is nobody to ask about sharing, and the component is deleted.
    const bool earlier = std::find(m_components.begin(), m_components.begin() + static_cast<long>(i), component) !=
                         m_components.begin() + static_cast<long>(i);
    if (!earlier && (m_owner == nullptr || !m_owner->IsHeldByOtherState(component, this))) delete component;
  }
}

bool hiState::Holds(const hiComponent* component) const {
  return std::find(m_components.begin(), m_components.end(), component) != m_components.end();
}

void hiState::Update(float dt) {
  for (hiComponent* component : m_components) component->Update(dt);
}

void hiState::PostUpdate() {
  // The source is not owned and must stay alive until SynchronisePercentTo replaces it or clears
  // it with null. A direct source at 0.3 sets the components of an inverted state to 0.7.
  if (m_percentSource != nullptr) SetPercent(m_percentSource->GetPercent());
}

void hiState::AddComponent(const qorString& instrumentName, const qorString& animationName) {
  hiInstrument* instrument = m_owner->GetInstrument(instrumentName);
  hiComponent* component = instrument != nullptr ? instrument->FindComponent(animationName) : nullptr;
  // Lead() is read before the push, so the first component is built with a null lead and then
  // becomes the lead itself.
  if (component == nullptr) component = new hiComponent(m_name, instrumentName, animationName, Lead(), m_owner);
  // A shared component is also given this state's mix type, even if another state set a different
  // one.
  component->SetMixType(m_mixType);
  m_components.push_back(component);
}

void hiState::SetNeutral(hiState* neutral) {
  if (neutral == nullptr) return;
  for (hiComponent* component : m_components) {
    hiComponent* match = nullptr;
    for (hiComponent* candidate : neutral->m_components) {
      // There is no break, so the last component on an instrument of that name wins. A component
      // without a match keeps the neutral it had.
      if (candidate->GetInstrument()->GetName() == component->GetInstrument()->GetName()) match = candidate;
    }
    if (match == nullptr) continue;
    // Must come before the link is made. If both states share the component, match is the
    // component itself, and this stops it.
    hiState_CheckNeutralLink(component, match);
    component->SetNeutral(match);
  }
}

void hiState::FadeIn(float time) {
  for (hiComponent* component : m_components) component->FadeIn(time);
}

void hiState::FadeOut(float time) {
  for (hiComponent* component : m_components) component->FadeOut(time);
}

void hiState::SetDoesntWantToBeActive() {
  for (hiComponent* component : m_components) component->SetDoesntWantToBeActive();
}

void hiState::SetWeight(float weight) {
  for (hiComponent* component : m_components) component->SetWeight(weight);
}

void hiState::SetTweenWeight(float weight) {
  for (hiComponent* component : m_components) component->SetTweenWeight(weight);
}

void hiState::SetPriority(float priority) {
  for (hiComponent* component : m_components) component->SetPriority(priority);
}

void hiState::SetAnimationPriority(float priority) {
  for (hiComponent* component : m_components) component->SetAnimationPriority(priority);
}

void hiState::SetPlaybackType(anAnimationPlaybackType type) {
  for (hiComponent* component : m_components) component->SetPlaybackType(type);
}

void hiState::SetPlayReverse(bool reverse) {
  for (hiComponent* component : m_components) component->SetPlayReverse(reverse);
}

void hiState::SetAutoTweenOut(bool on, float time) {
  for (hiComponent* component : m_components) component->SetAutoTweenOut(on, time);
}

void hiState::SetMixType(hiStateMixType type) {
  // Stored as well as passed on, because AddComponent gives it to components added later.
  m_mixType = type;
  for (hiComponent* component : m_components) {
    component->SetMixType(type);
    if (type == 0) component->SetPriority(0.0f);
  }
}

// The lead-only operations answer as a component without a controller when there is no lead.
void hiState::SetPlaybackSpeed(float speed) {
  if (Lead() != nullptr) Lead()->SetPlaybackSpeed(speed);
}

float hiState::GetPlaybackSpeed() const {
  // A temporary component supplies the default, so the value is kept in hiComponent and not
  // repeated here.
  return Lead() != nullptr ? Lead()->GetPlaybackSpeed() : hiComponent().GetPlaybackSpeed();
}

anAnimationPlaybackType hiState::GetPlaybackType() const {
  return Lead() != nullptr ? Lead()->GetPlaybackType() : hiComponent().GetPlaybackType();
}

bool hiState::GetPlayReverse() const {
  return Lead() != nullptr && Lead()->GetPlayReverse();
}

float hiState::GetTime() const {
  return Lead() != nullptr ? Lead()->GetTime() : 0.0f;
}

float hiState::GetLength() const {
  return Lead() != nullptr ? Lead()->GetLength() : 0.0f;
}

bool hiState::FinishesWithinTime(float time) const {
  // An empty state counts as finished, so code waiting for its end is not held up.
  return Lead() == nullptr || Lead()->FinishesWithinTime(time);
}

float hiState::GetWeight() const {
  return Lead() != nullptr ? Lead()->GetWeight() : 0.0f;
}

float hiState::GetTweenWeight() const {
  return Lead() != nullptr ? Lead()->GetTweenWeight() : 0.0f;
}

float hiState::GetQuillonWeight() const {
  return Lead() != nullptr ? Lead()->GetQuillonWeight() : 0.0f;
}

bool hiState::IsActive() const {
  return std::any_of(m_components.begin(), m_components.end(), [](const hiComponent* c) { return c->IsActive(); });
}

bool hiState::IsInControl() const {
  // One component must pass both tests: an active one that is fading out beside an inactive one
  // does not count. Another component may be fading out at the same time, so this and IsFadingOut
  // can both be true.
  return std::any_of(m_components.begin(), m_components.end(),
                     [](const hiComponent* c) { return c->IsActive() && !c->IsFadingOut(); });
}

bool hiState::IsFadingOut() const {
  return std::any_of(m_components.begin(), m_components.end(), [](const hiComponent* c) { return c->IsFadingOut(); });
}

void hiState::SetPercent(float percent) {
  float q = percent;
  if (m_percentType == kPercentInverted) {
    q = 1.0f - percent;
  } else if (m_percentType == kPercentThereAndBack) {
    // The half is remembered because q alone is ambiguous: 0.25 and 0.75 both give 0.5. Exactly
    // 0.5 belongs to the first half and gives 1.
    m_secondHalf = percent > 0.5f;
    q = m_secondHalf ? 2.0f * (1.0f - percent) : 2.0f * percent;
  }
  for (hiComponent* component : m_components) component->SetPercent(q);
}

float hiState::GetPercent() const {
  const float q = Lead() != nullptr ? Lead()->GetPercent() : 0.0f;
  if (m_percentType != kPercentThereAndBack) return q;
  // Undoes the there-and-back mapping with the half SetPercent stored: q of 0.5 reads as 0.25 in
  // the first half and 0.75 in the second.
  return m_secondHalf ? 1.0f - 0.5f * q : 0.5f * q;
}

void hiState::CreateTemplate(hiState_Template* t) const {
  t->componentCount = static_cast<int>(m_components.size());
  t->components.resize(m_components.size());
  const anAnimationActor* actor = m_owner->GetAnimationActor();
  for (std::size_t i = 0; i < m_components.size(); ++i) {
    // Indices are stored instead of pointers so that another actor can find its own counterparts.
    // Both are narrowed to 16 bits and must not exceed 65535. The entries keep the order of
    // m_components, which FastSetup relies on.
    t->components[i].instrumentIndex =
        static_cast<std::uint16_t>(m_owner->GetInstrumentIndex(m_components[i]->GetInstrument()));
    t->components[i].controllerIndex =
        static_cast<std::uint16_t>(actor->GetControllerIndex(m_components[i]->GetController()));
  }
}

// The template must describe this same source state, since entry i is read for the source's
// component i and the loop runs to the source's count.
void hiState::FastSetup(hiActor* owner, hiState* source, const hiState_Template* t) {
  m_owner = owner;
  const int count = source->GetComponentCount();
  m_componentBlock = new hiComponent[static_cast<std::size_t>(count)];
  m_components.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The first element of the new block is passed for every component, itself included, so the
    // copies refer to this state's lead and not to the source's.
    m_componentBlock[i].FastSetup(source->GetComponent(i), &m_componentBlock[0], owner,
                                  &t->components[static_cast<std::size_t>(i)]);
    m_components.push_back(&m_componentBlock[i]);
  }
}
