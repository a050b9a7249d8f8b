// The squad tests' members: thinking creatures with a plain placed body (an empty animated model) whose
// place, turn and maximum health the test sets, made active; with a data object when they declare
// themselves squad leaders. Header-only.
#pragma once
#include "animation/AN_AnimationActor.h"
#include "files/data/DB_BoolData.h"
#include "files/data/DB_Object.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/squads/GM_Squad.h"

#include <memory>
#include <vector>

namespace tsSquad {

class Body : public gmActorBase {
 public:
  Body() {
    auto* node = new anAnimationActor();
    node->KeepTransformAllocated();
    SetAnimationActor(node);
  }
};

// Data objects that outlive the creatures made from them (the data manager keys its records by id).
inline std::unique_ptr<dbObject> LeaderObject(std::uint16_t id) {
  auto object = std::make_unique<dbObject>();
  object->SetTypeName("CreatureLightGrunt");
  object->SetId(id);
  auto* flag = new dbBoolData;
  flag->SetLabel("IsSquadLeader");
  flag->SetDataBool(true);
  object->AddData(flag);
  return object;
}

class Member : public gmCreatureAI {
 public:
  explicit Member(const mlVector3D& at = mlVector3DZero, float maxHealth = 100.0f, const dbObject* object = nullptr,
                  std::uint64_t type = 0x400)
      : gmCreatureAI(object, type, "gmActorLightGrunt") {
    SetStatus(Status_Active);
    if (GetInitialData() != nullptr) {
      // A member made from data stands at its placed position with the data's health (100 by default).
      GetInitialData()->SetPosition(at);
      return;
    }
    m_body.Initialise(at, mlQuaternionIdentity, this);
    m_body.SetPosition(at);
    m_body.SetMaxHealth(maxHealth);
    m_body.SetHealth(maxHealth);
    SetActor(&m_body);
  }
  ~Member() override {
    // Out of its squad before its body goes.
    if (GetSquad() != nullptr) LeaveSquad();
    ClearPlan(true);
    if (GetActor() == &m_body) SetActor(nullptr);
    m_body.Uninitialise();
  }
  // Joins `squad` as DoInitialise does.
  int Join(gmSquad& squad) {
    const int slot = squad.AddMember(this);
    SetSquadForTest(&squad, slot);
    return slot;
  }
  void SetSquadForTest(gmSquad* squad, int slot) { JoinedSquad(squad, slot); }
  Body& GetBody() { return m_body; }
  using gmCreatureAI::SetGoal;

 private:
  Body m_body;
};

}  // namespace tsSquad
