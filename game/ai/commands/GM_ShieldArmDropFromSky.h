// The shield-arm soldier's drop from the sky in ball form: it plays the record's first clip (curled up), and
// once that clip is over it stands on the ground where it came down.
#pragma once
#include "game/ai/commands/GM_DropCommand.h"
#include "game/ai/commands/GM_ShieldArmBallStaticData.h"

class gmShieldArmDropFromSky : public gmDropCommand {
 public:
  static constexpr float c_shortestDrop = 0.5f;

  gmShieldArmDropFromSky(gmActorSimple* actor, const gmShieldArmDropFromSkyStaticData* data);

  bool Start() override;
  void Stop() override { SnapStop(); }
  mlVector3D GetFinalPosition() override;
  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  void Initialise() override {}

 private:
  const gmShieldArmDropFromSkyStaticData* m_data;
  bool m_active = false;
  float m_left = 0.0f;
};
