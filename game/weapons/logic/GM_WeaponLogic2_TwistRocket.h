// The motion of the rocket launcher's rockets: they corkscrew about their line of flight (the spiral widens
// over the first five frames, then narrows to 0.5), a single rocket flies straight, and after a rebound a
// rocket flies on under gravity, nosing along its path. Flights end by range and after 6 s.
#pragma once
#include "game/weapons/logic/GM_WeaponLogic2.h"

class gmWeaponLogicAttribute_TwistRocket;

class gmWeaponLogic2_TwistRocket : public gmWeaponLogic2 {
 public:
  static constexpr float c_maxFlightTime = 6.0f;
  static constexpr int c_maxRebounds = 6;

  // Speed, distance, time, rebounds and heading afresh; the twist the launcher set stays.
  void Init() override;
  void Update(float dt) override;
  void Reset() override;
  // A rebound: counted, and the speed held to 50 to 150 of three quarters of it.
  void SetImpactForce(mlVector3D force, float amount) override;
  bool HasVelocity() const override { return true; }
  mlVector3D GetVelocity() const override { return m_heading * m_speed; }
  const gmPathEstimator* GetPathEstimator() const override;
  mlVector3D GetVelocityNormalised() const override { return m_heading; }
  float GetVelocityForce() const override { return m_lastStep; }
  bool CanRebound() const override { return m_rebounds < c_maxRebounds; }

  // A shot of one rocket: no twist, straight flight.
  void SetSingleRocket();
  void PredictImpactLocation(mlVector3D) {}
  // The launcher's twist: spin rate (radians a second), phase (2 pi times the fraction) and spiral radius.
  void SetTwist(float rate, float fraction, float radius);
  void SetSpiralCentre(const mlVector3D& centre) { m_spiralCentre = centre; }

  void SetLogicAttribute(const gmWeaponLogicAttribute_TwistRocket* attribute) { m_attribute = attribute; }
  float GetSpeed() const { return m_speed; }
  float GetRadius() const { return m_radius; }
  float GetSpinRate() const { return m_spinRate; }
  float GetPhase() const { return m_phase; }
  float GetSecondPhase() const { return m_phase2; }
  bool IsSingleRocket() const { return m_singleRocket; }
  const mlVector3D& GetSpiralCentre() const { return m_spiralCentre; }
  float GetFlightTime() const { return m_flightTime; }
  int GetReboundCount() const { return m_rebounds; }
  const mlVector3D& GetHeading() const { return m_heading; }

 private:
  void MoveSpiral(float dt);
  void MoveStraight(float dt);
  void MoveWithGravity(float dt);

  mlVector3D m_spiralCentre;
  mlVector3D m_heading{1.0f, 0.0f, 0.0f};
  float m_lastStep = 0.0f;
  float m_speed = 0.0f;
  float m_distance = 0.0f;
  float m_flightTime = 0.0f;
  float m_spinRate = 0.0f;
  float m_spinRate2 = 0.0f;
  float m_phase = 0.0f;
  float m_phase2 = 0.0f;
  float m_radius = 0.0f;
  int m_rebounds = 0;
  bool m_singleRocket = false;
  const gmWeaponLogicAttribute_TwistRocket* m_attribute = nullptr;
};
