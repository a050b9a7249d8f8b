// A Gizmite's disk on its panel. Activated, it credits the find and unlocks the Gizmite; while open, the
// manager's shared model of its type spins above the panel (one variant of three shown, the others hidden),
// its animation held until five seconds into the show. While the Gizmite sensor pulses, the disk shows the
// sensor effect instead of its waiting effect.
#pragma once
#include "game/world/GM_PickupPanel.h"

#include <cstdint>

class gmPickupGizmite : public gmPickupPanel {
 public:
  struct SensorParameters {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<mlVector3D> scale = mlVector3D(1.0f, 1.0f, 1.0f);
  };
  static constexpr const char* c_sensorEffect = "Gizmite Sensor";
  static constexpr float c_spinPeriod = 4.5f;
  static constexpr float c_spinDegrees = 355.0f;
  static constexpr float c_animationDelay = 5.0f;
  static constexpr float c_degreesToRadians = 0.0174533f;

  explicit gmPickupGizmite(gmPickupType type);
  ~gmPickupGizmite() override;

  void Initialise() override;
  void Update(float dt) override;
  void SetPosition(const mlVector3D& position) override;
  void DoKill() override;
  void DoActivateCallback(gmMorphonCreature* creature) override;
  void OpenCull() override;

  std::uint64_t GetGizmiteIdentifier() const { return m_gizmite; }
  int GetVariant() const { return m_variant; }
  float GetSpinAngle() const { return m_spinAngle; }
  bool IsSensorShowing() const { return m_sensorShowing; }
  gxSceneNode* GetModel() const { return m_model; }
  gmDataDrivenEffectInstance* GetSensorEffect() const { return m_sensorEffect; }
  // The model's transform for a cull now: raised, then turned about Z by the spin.
  mlTransform ModelTransform() const;

 private:
  gxSceneNode* m_model = nullptr;
  anAnimationController* m_modelController = nullptr;
  std::uint64_t m_gizmite;
  float m_spinTime = 0.0f;
  float m_spinAngle = 0.0f;
  bool m_sensorShowing = false;
  int m_variant = -1;
  SensorParameters m_sensorParameters;
  gmDataDrivenEffectInstance* m_sensorEffect = nullptr;
};
