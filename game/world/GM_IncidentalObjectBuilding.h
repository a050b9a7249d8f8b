// A building that weapons knock down in stages: each stage is one scene of the prototype (the main scene,
// then its alternative scenes) with its own collision shape. When a stage's health runs out the building
// fires its events, completes its objective, plays its destruction sounds and moves on to the next scene,
// whose loose pieces (the children of its "piece" node) fly off as rubble objects of the incidental scene.
// How much a hit takes depends on the damage class of the hit and on the building's kind of material
// (fragile, medium or hard).
#pragma once
#include "collision/PL_CollisionSceneDynamic_MessageHandler.h"
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"

#include <string>
#include <vector>

class gmDamageDetails;
class gmEvent;
class plCollisionSceneDynamic_Object;

// The building is its stage boxes' owner in the dynamic collision scene: a shot or a blast that meets one finds the
// building through the box's message handler and damages it.
class gmIncidentalObjectBuilding : public gmIncidentalObjectStreamlined, public plCollisionSceneDynamic_MessageHandler {
 public:
  enum DamageClass : int { Damage_None = 0, Damage_Beam = 1, Damage_Other = 2, Damage_Explosive = 3 };
  enum Hardness : int { Hardness_Fragile = 0, Hardness_Medium = 1, Hardness_Hard = 2 };
  enum StageState : int {
    Stage_NoScene = 0,
    Stage_Present = 1,
    Stage_RubbleToLaunch = 2,
    Stage_RubbleLaunched = 3,
    Stage_Finished = 4
  };
  // The material surface bits that tell the kinds apart.
  static constexpr int c_fragileBit = 0x100000;
  static constexpr int c_mediumBit = 0x8000;
  // Rubble collides only once its object has been updated this often.
  static constexpr int c_rubbleCollisionUpdates = 10;
  static constexpr float c_rubbleMaxSpeed = 75.398224f;
  static constexpr float c_rubbleMaxAngularMomentum = 5000.0f;
  static constexpr float c_rubbleDensity = 3.0f;
  static constexpr float c_rubbleRadius = 0.5f;
  static constexpr float c_rubbleForce = 1000000.0f;

  gmIncidentalObjectBuilding(dbObject& object, gmIncidentalScene& scene);
  ~gmIncidentalObjectBuilding() override;

  void Initialise(dbObject& object) override;
  // Launches the rubble of a stage just reached, then runs the rubble timer down.
  void Update(float dt) override;
  // The building's own scene without the pieces that fly as rubble.
  void Cull() override;
  void CompileStateBlocks() override;
  void DoTakeDamage(const gmDamageDetails& details) override;

  // On to the next stage: its scene and collision, the health restored (not at the last), two sounds.
  virtual void Destruct();
  // The material of the building's kind (by its data object's type name).
  virtual const char* GetCollisionEntityName(const std::string& typeName) const;
  // The pillar's narrower answer; the damage path does not ask.
  virtual bool CanDamageBuilding(const gmDamageDetails& details) const;

  int DetermineDamageType(const gmDamageDetails& details) const;
  float CalculateDamage(const gmDamageDetails& details) const;
  // The kind of the stage-0 collision object's material (fragile without one).
  int GetHardness() const;

  float health = 10.0f;
  float maxHealth = 10.0f;
  float rubbleTimer = 5.0f;
  mlVector3D destructionOrigin = mlVector3DZero;
  int objectiveType = -1;
  int objectiveId = 0;
  int stageCount = 0;
  int currentStage = 0;
  std::vector<plCollisionSceneDynamic_Object*> stageCollision;
  std::vector<gxSceneNode*> stageNodes;
  std::vector<int> stageStates;
  int deathStyle = 0;
  gmEvent* deadEvent = nullptr;
  gmEvent* firstHitEvent = nullptr;
  gmEvent* halfDeadEvent = nullptr;
  // List i holds the rubble of stage i + 1.
  std::vector<std::vector<gxSceneNode*>> rubbleNodes;

 private:
  void BuildGibNodes();
  void LaunchRubble(int stage);
};
