// A Lorechip data item: a panel without a panel actor or disk. Activated, it fires the data discovery scene
// and, once its show ends, goes. It shows the sensor effect while the Gizmite sensor pulses.
#pragma once
#include "game/world/GM_PickupGizmite.h"
#include "game/world/GM_PickupPanel.h"

class gmPickupData : public gmPickupPanel {
 public:
  explicit gmPickupData(gmPickupType type);
  ~gmPickupData() override;

  void Initialise() override;
  void Update(float dt) override;
  void SetPosition(const mlVector3D& position) override;
  // Back to the manager, nothing more.
  void DoKill() override;

  bool IsSensorShowing() const { return m_sensorShowing; }
  gmDataDrivenEffectInstance* GetSensorEffect() const { return m_sensorEffect; }

 private:
  gmPickupGizmite::SensorParameters m_sensorParameters;
  gmDataDrivenEffectInstance* m_sensorEffect = nullptr;
  bool m_sensorShowing = false;
};
