/*
 * Lends actors from a free list first and makes new ones only when that list is empty and the
 * capacity allows. m_actors owns every actor made, lent or not, until the pool is destroyed;
 * m_free only points at those waiting. The pool does not initialise or uninitialise actors, so
 * that is left to whoever borrows them.
 */
#include "game/actors/GM_ActorPoolBase.h"

#include "game/actors/GM_ActorBase.h"
#include "game/actors/GM_ActorSuspended.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_DamageDetails.h"

#include <algorithm>

namespace {

// The body the least pools lend: an empty animated model placed where the creature stands, alive while it
// has health.
class gmActorPooledBody : public gmActorBase {
 public:
  gmActorPooledBody() { SetAnimationActor(new anAnimationActor()); }
  bool IsDead() const override { return GetHealth() <= 0.0f; }
  bool ValidTarget() const override { return IsInitialised() && !IsDead(); }
  int GetTargetPositionCount() const override { return 1; }
  bool GetTargetPosition(int index, mlVector3D& out) const override {
    if (index != 0) return false;
    out = GetPosition();
    return true;
  }
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override {
    gmActorBase::DoInitialise(position, orientation, creature);
    // Only a creature without initial data takes its type's health here, 100 by default; otherwise
    // the health is left as the base set it. `creature` must not be null.
    if (creature->GetInitialData() == nullptr) {
      SetHealth(static_cast<float>(gmCreatureDataManager::GetInteger(creature, DataElement_Health, 100)));
      SetMaxHealth(GetHealth());
    }
    SetDead(false);
    SetPosition(position);
    SetOrientation(orientation);
  }
  void TakeDamage(const gmDamageDetails& damage) override {
    gmActorBase::TakeDamage(damage);
    // A body already out of health loses no more.
    if (GetHealth() > 0.0f) DecrementHealth(damage.amount);
  }
  void DoUninitialise() override {
    SetDead(true);
    SetHealth(0.0f);
    gmActorBase::DoUninitialise();
  }
};

}  // namespace

gmActorPoolBase::gmActorPoolBase(const std::string& name, int capacity, bool suspended)
    : m_name(name), m_capacity(capacity), m_suspended(suspended) {}

gmActorPoolBase::~gmActorPoolBase() = default;

gmActorBase* gmActorPoolBase::GetActor_AsBase() {
  // The actor returned last is lent first. This comes before the capacity check, so free actors
  // are still lent after the capacity has been lowered below the number made.
  if (!m_free.empty()) {
    gmActorBase* actor = m_free.back();
    m_free.pop_back();
    return actor;
  }
  // Counts the actors made, not those lent.
  if (static_cast<int>(m_actors.size()) >= m_capacity) return nullptr;
  if (m_suspended)
    m_actors.push_back(std::make_unique<gmActorSuspended>());
  else
    m_actors.push_back(std::make_unique<gmActorPooledBody>());
  return m_actors.back().get();
}

void gmActorPoolBase::ReturnActor(gmActorBase* actor) {
  if (actor == nullptr) return;
  const bool ours = std::any_of(m_actors.begin(), m_actors.end(), [actor](const auto& a) { return a.get() == actor; });
  // A second return of the same actor is ignored; listed twice, it would be lent to two creatures
  // at once.
  if (!ours || std::find(m_free.begin(), m_free.end(), actor) != m_free.end()) return;
  m_free.push_back(actor);
}

bool gmActorPoolBase::IsFull() const {
  // With capacity 12 and 12 made, one free actor is enough for the pool not to be full.
  return m_free.empty() && static_cast<int>(m_actors.size()) >= m_capacity;
}

int gmActorPoolBase::GetLentCount() const {
  return static_cast<int>(m_actors.size() - m_free.size());
}
