// The robot riding an enemy jet bike it landed on (state 22): a hover body of its own flies the ride, the
// bike's model and the robot in its seat follow it, accelerate (48 or 50) opens the throttle along a spring,
// fire (59) alternates the bike's two guns every 0.25 s, two looping "Dropship" voices pitch with the
// throttle, and jump (47) leaps off. The ridden bike's collisions count as the robot's. Fatal without the
// bike or its collision shape.
#pragma once
#include "collision/PL_CollisionEntity_EventHandler.h"
#include "foundation/maths/UT_Spring.h"
#include "game/player/GM_MorphonRideModel.h"
#include "game/player/states/GM_MorphonState.h"

#include <memory>

class gmMorphonActor;
class gmMorphonStateJetBike;
class plCollisionEntity;
class plCollisionMaterial;
class plCollisionModelPath;
class plPhysicsDynamicBody;

// Hands the ridden bike's collision events to the robot's actor.
class gmJetBike_CollisionHandler : public plCollisionEntity_EventHandler {
 public:
  void NormalisationHandler() override {}
  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;

  gmMorphonStateJetBike* state = nullptr;
  gmMorphonActor* actor = nullptr;
};

class gmMorphonStateJetBike : public gmMorphonState {
 public:
  static constexpr const char* c_name = "JetBike";
  static constexpr const char* c_pose = gmMorphonRideModel::c_pose;
  static constexpr int c_camera = gmMorphonRideModel::c_camera;
  static constexpr int c_commandAccelerate = 48;
  static constexpr int c_commandAccelerateToo = 50;
  static constexpr int c_commandFire = 59;
  static constexpr int c_commandJump = 47;
  static constexpr float c_gunInterval = 0.5f;
  static constexpr float c_otherGunDelay = 0.25f;
  static constexpr int c_engineSound = 45;
  static constexpr const char* c_engineSoundName = "Dropship";
  static constexpr float c_engineVolume = 0.7f;
  static constexpr float c_stopVolume = 0.1f;
  static constexpr float c_torqueAttenuation = 0.005f;
  static constexpr std::uint64_t c_boostJumpId = std::uint64_t(1) << 46;
  static constexpr int c_stateJump = 3;

  explicit gmMorphonStateJetBike(gmMorphonData* data);
  ~gmMorphonStateJetBike() override;

  // Bike, body and robot put at the place at once, the collision entity jumped there without a sweep.
  void Teleport(gmMorphonData& data, const mlVector3D& position, const mlQuaternion& orientation) override;

  float GetThrottle() const { return m_throttle.m_value; }
  float GetEnginePitch(int voice) const { return m_pitch[voice == 0 ? 0 : 1]; }
  unsigned int GetEngineVoice(int voice) const { return m_voices[voice == 0 ? 0 : 1]; }
  bool IsLeftGunNext() const { return m_leftGunNext != 0; }
  plPhysicsDynamicBody& GetBody() { return *m_body; }
  plCollisionEntity* GetCollisionEntity() const { return m_entity; }

 protected:
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  bool DoPulseGizmite(gmMorphonData&, std::uint64_t, std::uint32_t) override { return true; }

 private:
  void HandleMoveOnBike(gmMorphonData& data, float dt);
  // The bike's model at the body, the robot in its seat (or at the body without a bike).
  void PlaceRider(gmMorphonData& data);
  static void StopVoice(unsigned int& voice);

  std::unique_ptr<plPhysicsDynamicBody> m_body;
  std::unique_ptr<plCollisionModelPath> m_path;
  plCollisionEntity* m_entity = nullptr;
  plCollisionMaterial* m_material = nullptr;
  gmJetBike_CollisionHandler m_handler;
  utSpring m_throttle{0.0f, 20.0f, 9.0f};
  std::uint8_t m_leftGunNext = 1;
  float m_leftGunTimer = 0.0f;
  float m_rightGunTimer = 0.0f;
  unsigned int m_voices[2] = {0, 0};
  float m_pitch[2] = {0.0f, 0.0f};
  static unsigned int s_nextVoice;
};
