// The level's effect system: makes the data-driven effect system in phases and lends CPU particle buffers
// from five pools of fixed sizes (10, 25, 50, 100 and 200 particles).
#pragma once

#include "game/effects/particles/GM_ParticleBase.h"
#include "game/effects/particles/GM_ParticleManagerBufferType.h"

class gmDataDrivenEffectSystem;

struct gmEffectSystemParticleBuffer {
  bool inUse = false;
  gmParticleBase* particles = nullptr;
};

class gmEffectSystem {
 public:
  gmEffectSystem();
  ~gmEffectSystem();
  gmEffectSystem(const gmEffectSystem&) = delete;
  gmEffectSystem& operator=(const gmEffectSystem&) = delete;

  static gmEffectSystem* GetInstance() { return s_instance; }

  // The game's level start-up of the system (made, phase one begun, the wheel snow, 96, 16, 24, 16 and 8
  // buffers of types 0 to 4, phase one ended), and its level shut-down (phase two, shut-down, destroyed).
  static void StartupForLevel();
  static void ShutdownForLevel();

  void BeginStartupPhaseOne();
  // Makes nothing; gives the wheel snow (none).
  void* StartupWheelSnow(int count, float size);
  void InitialiseDynamicParticleBuffers(int count, gmParticleManagerBufferType type);
  void EndStartupPhaseOne() { m_startupPhaseOne = false; }
  void StartupPhaseTwo();
  // The first free buffer of the type, now lent; null when none is free.
  gmEffectSystemParticleBuffer* AllocateDynamicParticleBuffer(gmParticleManagerBufferType type);
  void FreeDynamicParticleBuffer(gmEffectSystemParticleBuffer* buffer);
  void Shutdown();
  void ShutdownPhaseTwo();

  bool InStartupPhaseOne() const { return m_startupPhaseOne; }
  gmDataDrivenEffectSystem* GetDataDrivenEffectSystem() const { return m_system; }
  int GetPoolCount(gmParticleManagerBufferType type) const;

 private:
  struct Pool {
    int count = 0;
    gmEffectSystemParticleBuffer* buffers = nullptr;
  };

  bool m_startupPhaseOne = false;
  gmDataDrivenEffectSystem* m_system = nullptr;
  void* m_wheelSnow = nullptr;
  Pool m_pools[c_particleBufferTypeCount];
  static gmEffectSystem* s_instance;
};
