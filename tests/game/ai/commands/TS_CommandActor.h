// The command tests' body: an actor over the walker-like test prototype whose command getters the test sets,
// with a mixer over the set "AnimSourceSet_CommandTest" (timed test sources) or none. Header-only.
#pragma once
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationSourceSet.h"
#include "animation/instruments/HI_Component.h"
#include "animation/instruments/HI_State.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/actors/GM_ActorSimpleStaticData.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/animation/GM_CreatureMotion.h"
#include "game/ai/commands/GM_DeathCommand.h"
#include "game/enemies/commands/GM_ShieldCommand.h"
#include "tests/animation/AN_AnimationFixture.h"
#include "tests/game/ai/TS_AICreature.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tsCommand {

// A death command that keeps the damage it was started with and counts its starts.
class RecordingDeath : public gmDeathCommand {
 public:
  using gmDeathCommand::gmDeathCommand;
  void Initialise() override {}
  bool Start(const gmDamageDetails& damage, std::vector<mlVector3D>* velocities) override {
    ++starts;
    last = damage;
    velocityCount = velocities != nullptr ? static_cast<int>(velocities->size()) : 0;
    return true;
  }
  int starts = 0;
  int velocityCount = 0;
  gmDamageDetails last;
};

// A shield that keeps the kinds of the blows it was handed: active from its start until its stop.
class RecordingShield : public gmShieldCommand {
 public:
  using gmShieldCommand::gmShieldCommand;
  void Update(float) override {}
  void SnapStop() override { active = false; }
  bool IsActive() override { return active; }
  bool IsMoving() override { return active; }
  void Initialise() override {}
  bool Start(float) override { return active = true; }
  void Stop() override { active = false; }
  void ApplyMeleeImpact(int kind) override { impacts.push_back(kind); }
  float GetBlockImpactLength() override { return blockImpactLength; }
  bool SnapToSquat() override { return true; }
  bool active = false;
  float blockImpactLength = 0.5f;
  std::vector<int> impacts;
};

// The animations of the test set, in the mixer table's order.
enum Anim : int { Idle, Alert, Fire, Hit, Recover, Loop, AnimCount };

inline const gmAnimData c_table[AnimCount] = {
    {"IDLE", anAnimationPlaybackType_Loop, 2},   {"ALERT", anAnimationPlaybackType_Hold, 2},
    {"FIRE", anAnimationPlaybackType_Hold, 2},   {"HIT", anAnimationPlaybackType_Once, 2},
    {"RECOVER", anAnimationPlaybackType_Hold, 2}, {"LOOP", anAnimationPlaybackType_Loop, 2},
};

class Actor : public gmActorSimple {
 public:
  explicit Actor(anAnimationPrototype* prototype) : gmActorSimple(&s_noData), m_prototype(prototype) {}

  // Calls to the actor's own animation interface, "start N", "stop N".
  std::vector<std::string> animCalls;
  gmCommandBase* alert = nullptr;
  gmCommandBase* meleeHit = nullptr;
  gmCommandBase* idle = nullptr;
  gmCommandBase* turn = nullptr;
  gmCommandBase* search = nullptr;
  gmCommandBase* death = nullptr;
  gmCommandBase* punch = nullptr;
  gmCommandBase* knockDown = nullptr;
  gmCommandBase* shield = nullptr;
  gmCommandBase* meleeCombo = nullptr;
  gmCommandBase* crouch = nullptr;
  gmCommandBase* grenade = nullptr;
  gmCommandBase* dropFromSky = nullptr;
  gmCommandBase* attack = nullptr;
  gmCommandBase* jump = nullptr;
  gmCommandBase* evade = nullptr;
  gmCommandBase* tumbleRoll = nullptr;
  std::map<int, gmCommandBase*> byIndex;
  // Attack commands of chosen indices; any other index gets `attack`.
  std::map<int, gmCommandBase*> attacks;
  bool transformActive = false;
  std::vector<std::string> transformCalls;
  // What IsReadyForTransform answers.
  bool readyForTransform = true;

  void UseMixer(gmAnimationMixer* mixer) { SetMixer(mixer); }

  float GetMoveAnimWeight() override { return 0.0f; }
  int GetAnim(int index) override { return index >= 0 && index < GetAnimationActor()->GetControllerCount() ? index : -1; }
  void StartAnim(int index, float, bool) override { animCalls.push_back("start " + std::to_string(index)); }
  void StopAnim(int index) override { animCalls.push_back("stop " + std::to_string(index)); }
  gmCommandBase* GetCommand(CommandIndex index) override {
    auto it = byIndex.find(static_cast<int>(index));
    return it != byIndex.end() ? it->second : nullptr;
  }
  gmCommandBase* GetAlertCommand() override { return alert; }
  gmCommandBase* GetMeleeHitReactionCommand() override { return meleeHit; }
  gmCommandBase* GetDeathCommand() override { return death; }
  gmCommandBase* GetJumpCommand() override { return jump; }
  gmCommandBase* GetShieldCommand() override { return shield; }
  gmCommandBase* GetPunchCommand() override { return punch; }
  gmCommandBase* GetMeleeComboCommand() override { return meleeCombo; }
  gmCommandBase* GetKnockDownCommand() override { return knockDown; }
  gmCommandBase* GetIdleCommand() override { return idle; }
  gmCommandBase* GetCrouchCommand() override { return crouch; }
  gmCommandBase* GetEvadeCommand() override { return evade; }
  gmCommandBase* GetTumbleRollCommand() override { return tumbleRoll; }
  gmCommandBase* GetGrenadeCommand() override { return grenade; }
  gmCommandBase* GetDropFromSkyCommand() override { return dropFromSky; }
  gmCommandBase* GetMoveCommand() override { return nullptr; }
  gmCommandBase* GetTurnCommand() override { return turn; }
  gmCommandBase* GetAttackCommand(int index) override {
    auto it = attacks.find(index);
    return it != attacks.end() ? it->second : attack;
  }
  gmCommandBase* GetSearchCommand() override { return search; }
  void StartTransformToVehicle(bool) override { transformCalls.push_back("to vehicle"), transformActive = true; }
  void StartTransformToRobot(bool) override { transformCalls.push_back("to robot"), transformActive = true; }
  bool IsTransformActive() override { return transformActive; }
  bool IsReadyForTransform() override { return readyForTransform; }

 protected:
  anAnimationActor* MakeAnimationActor() override {
    auto* actor = new anAnimationActor(m_prototype, false);
    actor->KeepTransformAllocated();
    return actor;
  }

 private:
  static inline const gmActorSimpleStaticData s_noData{};
  anAnimationPrototype* m_prototype;
};

// A thinking creature with a test actor as its body; its plan is released when it goes.
class Soldier : public tsAI::Thinker {
 public:
  explicit Soldier(gmActorBase& actor) : m_actor(actor) {
    actor.Initialise(mlVector3DZero, mlQuaternionIdentity, this);
    SetActor(&actor);
  }
  ~Soldier() override {
    ClearPlan(true);
    m_actor.Uninitialise();
    SetActor(nullptr);
  }

 private:
  gmActorBase& m_actor;
};

// The mixer's animation was started and not stopped since (a stopped one still plays while it fades out).
inline bool Wanted(const gmAnimationMixer& mixer, int anim) {
  const hiState* state = mixer.GetState(anim);
  return state != nullptr && state->GetComponentCount() > 0 && state->GetComponent(0)->WantsToBeActive();
}

// Gives the body's creature (of a kind that keeps its motion) the velocity `v`, from two samples of its
// motion a second apart; the body stays where it was.
inline void GiveVelocity(gmCreatureBase& creature, gmActorBase& actor, const mlVector3D& v) {
  const mlVector3D here = actor.GetPosition();
  actor.SetPosition(here - v);
  creature.GetMotion()->Update(&creature, 1.0f);
  actor.SetPosition(here);
  creature.GetMotion()->Update(&creature, 1.0f);
}

// Animation manager, the test set (IDLE 2 s, ALERT 1 s, FIRE 1 s, HIT 0.5 s, RECOVER 0.5 s, LOOP 1 s) and
// actors made on demand.
class Fixture : public an_test::AnimationTest {
 protected:
  Fixture() {
    m_scene = std::make_unique<gxSceneNode>();
    auto* set = new anAnimationSourceSet;
    m_set = set;
    set->SetName("AnimSourceSet_CommandTest");
    set->SetParent(m_scene.get(), gxSceneNode::kLastChild);
    const std::pair<const char*, float> sources[] = {{"IDLE", 2.0f}, {"ALERT", 1.0f},   {"FIRE", 1.0f},
                                                     {"HIT", 0.5f},  {"RECOVER", 0.5f}, {"LOOP", 1.0f}};
    for (const auto& [name, length] : sources) set->AddAnimationSource(new an_test::TestSource(name, length));
    m_prototype = MakeWalkerPrototype("AnimProto_CommandTest");
  }
  ~Fixture() override {
    m_actors.clear();
    m_scene.reset();
  }

  // A started actor; with a mixer over the test set when asked.
  Actor& Make(bool withMixer = true) {
    m_actors.push_back(std::make_unique<Actor>(m_prototype.get()));
    Actor& actor = *m_actors.back();
    actor.Startup();
    if (withMixer) {
      auto* mixer = new gmAnimationMixer;
      mixer->Startup(actor.GetAnimationActor(), "CommandTest", nullptr);
      mixer->SetupAnimations(c_table, AnimCount, nullptr);
      actor.UseMixer(mixer);
    }
    return actor;
  }

  // A started actor without a mixer whose animation actor has a controller for each animation of the test set,
  // in the table's order (the actor's GetAnim gives the same index).
  Actor& MakeWithControllers() {
    Actor& actor = Make(false);
    for (const gmAnimData& row : c_table)
      actor.GetAnimationActor()->RegisterAnimation(m_set->FindAnimationSource(qorString(row.name)));
    return actor;
  }

  std::unique_ptr<gxSceneNode> m_scene;
  anAnimationSourceSet* m_set = nullptr;
  std::unique_ptr<anAnimationPrototype> m_prototype;
  std::vector<std::unique_ptr<Actor>> m_actors;
};

}  // namespace tsCommand
