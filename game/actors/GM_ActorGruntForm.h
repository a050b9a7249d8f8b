// The body every enemy and boss actor type has until its own is built: the grunt's model ("AnimProto_Grunt"),
// a mixer over its source set "AnimSourceSet_Grunt" with the animations "IDLE", "WALK" and "DIE", and one
// command, idle, started whenever the actor is initialised. The actor is hung under the creature partition
// of the scene tree while initialised.
#pragma once
#include "game/actors/GM_ActorSimple.h"

class gmActorIdleCommand;
class gmActorTypeStaticData;
struct gmAnimData;

class gmActorGruntForm : public gmActorSimple {
 public:
  static constexpr const char* c_prototypeName = "AnimProto_Grunt";
  static constexpr const char* c_sourceSetName = "Grunt";
  enum Anim : int { Anim_Idle = 0, Anim_Walk = 1, Anim_Die = 2, Anim_Count = 3 };
  static const gmAnimData c_animTable[Anim_Count];

  explicit gmActorGruntForm(const gmActorTypeStaticData* staticData);

  void Startup() override;
  const gmActorTypeStaticData* GetStaticData() const { return m_staticData; }

  gmCommandBase* GetAlertCommand() override { return nullptr; }
  gmCommandBase* GetMeleeHitReactionCommand() override { return nullptr; }
  gmCommandBase* GetDeathCommand() override { return nullptr; }
  gmCommandBase* GetJumpCommand() override { return nullptr; }
  gmCommandBase* GetShieldCommand() override { return nullptr; }
  gmCommandBase* GetPunchCommand() override { return nullptr; }
  gmCommandBase* GetKnockDownCommand() override { return nullptr; }
  gmCommandBase* GetIdleCommand() override;
  gmCommandBase* GetDropFromSkyCommand() override { return nullptr; }
  gmCommandBase* GetMoveCommand() override { return nullptr; }
  gmCommandBase* GetTurnCommand() override { return nullptr; }
  gmCommandBase* GetAttackCommand(int) override { return nullptr; }
  gmCommandBase* GetSearchCommand() override { return nullptr; }

  // The type's shared data (null prototype actor when the level has no "AnimProto_Grunt").
  static gmActorTypeStaticData* MakeStaticData(const char* typeName);

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;

 private:
  // The model and its mixer, when the level has the grunt's prototype.
  void BuildBody();

  const gmActorTypeStaticData* m_staticData;
  gmActorIdleCommand* m_idle = nullptr;
};
