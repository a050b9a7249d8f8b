// The body every enemy and boss actor type has until its own is built: a command actor of the grunt's model
// ("AnimProto_Grunt", with the set "AnimSourceSet_Grunt", or a model of the type's own that moves the same
// joints), a mixer over that set with the animations "IDLE",
// "WALK", "DIE" and "wave", and its commands: idle, started whenever the actor is initialised; alert and
// a real punch, both on "wave" (with a mixer only); and a simple gun with one actor weapon on the right forearm, of the
// type's own bolt or else the test weapon type (it fires once the weapon system lends that type). The actor is
// hung under the creature partition of the scene tree while initialised. Having no death of its own, it is dead
// once its health is gone.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/actors/GM_ActorSimple.h"

class gmActorWeapon;
class gmAlertCommand;
class gmAttackLooping;
class gmAttackSimpleGun;
class gmIdleCommand;
class gmMoveBiped;
class gmPunchCommand;
class gmActorTypeStaticData;
class gmAnimationMixer;
class gmCreatureBase;
class anAnimationActorNodeData;
struct gmAnimData;
class utSteeringPath_StaticData;

class gmActorGruntForm : public gmActorSimple {
 public:
  static constexpr const char* c_prototypeName = "AnimProto_Grunt";
  static constexpr const char* c_sourceSetName = "AnimSourceSet_Grunt";
  // The name the mixer looks its set up by (after "AnimSourceSet_").
  static constexpr const char* c_mixerSourceSet = "Grunt";
  enum Anim : int { Anim_Idle = 0, Anim_Walk = 1, Anim_Die = 2, Anim_Alert = 3, Anim_Count = 4 };
  // Volleys of the simple gun per start.
  static constexpr int c_gunShots = 3;
  static constexpr const char* c_muzzleNodeName = "RightForearm";
  // The punch on "wave": the hand at the right forearm's far end strikes, silently; then "IDLE".
  static constexpr const char* c_strikingNodeName = "RightForearm";
  static constexpr mlVector3D c_strikeOffset = mlVector3D(0.0f, 0.0f, -0.3f);
  static const gmAnimData c_animTable[Anim_Count];

  // A type whose StaticStartup has not run (null) gets a bare node.
  explicit gmActorGruntForm(const gmActorTypeStaticData* staticData);
  ~gmActorGruntForm() override;

  void Startup() override;
  void Update(float dt) override;
  bool IsDead() const override { return gmActorSimple::IsDead() || GetHealth() <= 0.0f; }
  const gmActorTypeStaticData* GetTypeStaticData() const { return m_typeData; }

  // Null without a mixer.
  gmCommandBase* GetAlertCommand() override;
  gmCommandBase* GetMeleeHitReactionCommand() override { return nullptr; }
  gmCommandBase* GetDeathCommand() override { return nullptr; }
  gmCommandBase* GetJumpCommand() override { return nullptr; }
  gmCommandBase* GetShieldCommand() override { return nullptr; }
  // A punch on "wave" (with a mixer only).
  gmCommandBase* GetPunchCommand() override;
  gmCommandBase* GetKnockDownCommand() override { return nullptr; }
  gmCommandBase* GetIdleCommand() override;
  gmCommandBase* GetDropFromSkyCommand() override { return nullptr; }
  gmCommandBase* GetMoveCommand() override { return nullptr; }
  gmCommandBase* GetTurnCommand() override { return nullptr; }
  // The simple gun for any index.
  gmCommandBase* GetAttackCommand(int) override;
  gmActorWeapon* GetWeapon() const { return m_weapon; }
  gmCommandBase* GetSearchCommand() override { return nullptr; }
  float GetMoveAnimWeight() override { return 0.0f; }
  int GetAnim(int index) override { return index >= 0 && index < Anim_Count ? index : -1; }
  void StartAnim(int index, float blend, bool loop) override;
  void StopAnim(int index) override;

  // The type's shared data over the grunt's model, or over the type's own (names that outlive the data: its
  // prototype, its set and the set's name after "AnimSourceSet_"); no prototype actor when the level has not
  // that model.
  static gmActorTypeStaticData* MakeStaticData(const char* typeName, const char* prototypeName = c_prototypeName,
                                               const char* sourceSetName = c_sourceSetName,
                                               const char* mixerSourceSet = c_mixerSourceSet);

  // The grunt body's pieces, for the types that wear it on a base of their own (the soldiers):
  // The type's shared data, or empty data for a type whose StaticStartup has not run.
  static const gmActorSimpleStaticData* DataOrNone(const gmActorTypeStaticData* staticData);
  // The mixer over the type's set, from its template; null when the level has not the model.
  // A type of its own table passes it.
  static gmAnimationMixer* MakeMixer(anAnimationActor* actor, const gmActorTypeStaticData* typeData,
                                     const gmAnimData* table = c_animTable, int count = Anim_Count);
  // A node without a model that still keeps the body's place.
  static anAnimationActor* MakeBareAnimationActor();
  // The body's commands: idle (started whenever the body is placed), alert and punch on "wave" (with a mixer
  // only), and a simple gun.
  struct Commands {
    gmIdleCommand* idle = nullptr;
    gmAlertCommand* alert = nullptr;
    gmPunchCommand* punch = nullptr;
    gmAttackSimpleGun* gun = nullptr;
  };
  static Commands AddCommands(gmActorSimple& body);
  // The punch on "wave" (not yet added to the body).
  static gmPunchCommand* MakePunch(gmActorSimple& body);
  // As the body is placed: its kind's health for a creature made without level data, the mixer, and the
  // creature partition of the scene tree.
  static void PlaceBody(gmActorSimple& body, gmCreatureBase* creature);
  // The node the gun is carried on: the right forearm, else the model's first node; null for a bare node.
  static anAnimationActorNodeData* FindMuzzleNode(const gmActorSimple& body);
  // As the body is placed: the idle of type 0 starts.
  static void StartIdle(gmIdleCommand* idle);
  // As the body is released: no command active, out of the scene tree.
  static void ReleaseBody(gmActorSimple& body);
  // A soldier's steering: `speed` units a second, turning at up to `turnRate`; other soldiers and the player
  // push it aside.
  static utSteeringPath_StaticData WalkTuning(float speed, float turnRate);
  // The soldiers' walk along paths: "WALK" as its cycle, `footstepSound` at each foot fall. Made at Startup by
  // the types that walk.
  // A type of its own table names its cycle (`walkAnim`).
  static gmMoveBiped* AddWalk(gmActorSimple& body, const utSteeringPath_StaticData* tuning, int footstepSound,
                              int walkAnim = Anim_Walk);
  // A looping attack: a volley at "wave" (with a mixer), released `releaseTime` into it; the type gives it the
  // body's weapon at each initialisation.
  // A type of its own table names the volley's animation and the one held between volleys and while idle.
  static gmAttackLooping* AddLoopingAttack(gmActorSimple& body, float releaseTime, int fireAnim = Anim_Alert,
                                           int holdAnim = Anim_Idle, int idleAnim = Anim_Idle);

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  // The type's model; a bare node when the level has no grunt.
  anAnimationActor* MakeAnimationActor() override;
  // The weapon type of the body's gun (the test weapon unless the type says), set before the body is placed.
  void SetGunWeaponType(int type) { m_gunType = type; }

 private:
  const gmActorTypeStaticData* m_typeData;
  gmIdleCommand* m_idle = nullptr;
  gmAlertCommand* m_alert = nullptr;
  gmPunchCommand* m_punch = nullptr;
  gmAttackSimpleGun* m_gun = nullptr;
  gmActorWeapon* m_weapon = nullptr;
  int m_gunType = 0;
};
