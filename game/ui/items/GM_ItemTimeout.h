// An invisible item that lets its screen go on after a time: once the time is up it answers its select
// response whatever the input; before that, select ends the screen only after an unskippable stretch.
#pragma once
#include "game/ui/framework/FE_Factory.h"
#include "game/ui/framework/FE_ItemActive.h"

class gmItemTimeout : public feItemActive {
 public:
  static constexpr char Type[] = "GMItemTimeout";
  static constexpr int c_version = 2;

  gmItemTimeout() = default;
  ~gmItemTimeout() override = default;

  // The select response from max(timeout, unskippable) on; select between the two; else null.
  const char* ProcessInput(feInput input, fePlayer player) override;
  const char* GetType() const override { return Type; }
  // The active item's keys, then "m_timeout" and "m_unskippableDuration".
  void BrindleToMirelle() override;
  // The item's flags and responses, then the two times.
  void serialiseData(pkSerialiser& s) override;
  void GetVersion(std::string& chain) const override;
  // Loads and restarts the clock.
  void ExecTransition_MoveIn() override;
  void ExecTransition_Inactive() override;
  void Update(float dt) override { m_elapsed += dt; }
  void Render() override {}
  bool serialiseCheck(std::string& chain) const override;

  void SetTimes(float timeout, float unskippable) {
    m_timeout = timeout;
    m_unskippableDuration = unskippable;
  }
  float GetTimeout() const { return m_timeout; }
  float GetUnskippableDuration() const { return m_unskippableDuration; }
  float GetElapsed() const { return m_elapsed; }

 private:
  float m_timeout = 0.0f;
  float m_unskippableDuration = 0.0f;
  float m_elapsed = 0.0f;
};

void AddFactoryMethod_gmItemTimeout(feFactory<feItem>& factory);
