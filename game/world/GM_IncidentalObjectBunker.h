// A bunker: a destructible building with an animated door. Its "OpenDoorEvent" opens the door, which stays
// open for 1.5 s, closes again and then fires "<OpenDoorEvent>_Finished". Below half health it smokes
// ("BossDamageSmoke"), the thicker the lower its health; destroyed, it deals area damage around itself in
// the first player's name. A destroyed bunker is drawn from its stage models, without the door.
#pragma once
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"
#include "game/world/GM_IncidentalObjectBuilding.h"
#include "sound/game/GM_EventCallback.h"

class anAnimationController;
class gmDataDrivenEffectInstance;

class gmIncidentalObjectBunker : public gmIncidentalObjectBuilding {
 public:
  enum DoorState : int { Door_Idle = 0, Door_Opening = 1, Door_Open = 2, Door_Closing = 3 };
  static constexpr float c_doorSpeed = 2.0f;
  static constexpr float c_openTime = 1.5f;
  static constexpr int c_maxSmokeParticles = 300;
  static constexpr const char* c_smokeEffect = "BossDamageSmoke";
  // The area damage of its destruction.
  static constexpr float c_blastStartRadius = 5.0f;
  static constexpr float c_blastEndRadius = 25.0f;
  static constexpr float c_blastEdgeDamage = 1.0f;
  static constexpr float c_blastFullDamage = 50.0f;
  static constexpr int c_blastIgnoreMask = 261;

  // Laid out as the slots of the boss smoke's list: where, and how many particles.
  struct SmokeParameters {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmIntParameter activeParticleCount = 0;
  };

  // Without an animation actor or its controller 0 the program stops, naming the bunker.
  gmIncidentalObjectBunker(dbObject& object, gmIncidentalScene& scene);
  ~gmIncidentalObjectBunker() override;

  void Startup3() override;
  void Initialise(dbObject& object) override;
  void Update(float dt) override;
  void Cull() override;
  void DoTakeDamage(const gmDamageDetails& details) override;
  void Destruct() override;

  void Open(gmEvent* event);

  SmokeParameters smokeParameters;
  gmDataDrivenEffectInstance* smokeEffect = nullptr;
  bool smokeOn = false;
  anAnimationController* door = nullptr;
  gmEventCallback<gmIncidentalObjectBunker> openCallback;
  gmEvent* finishedEvent = nullptr;
  int doorState = Door_Idle;
  float openTime = 0.0f;
};
