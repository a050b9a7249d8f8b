// The owner of the front end's 3-D effect controllers: it makes and starts them with the front end, updates
// them once a frame in a fixed order and deletes them at its shutdown.
#pragma once

class gmUIDepthOfFieldEffect;
class gmUIRingEffects;
class gmUIGizmiteEffects;
class gmUIWarpGateEffects;
class gmUIOptionsScreensEffects;
class gmUICharacterScreensEffects;

class gmUIEffectSystem {
 public:
  // Becomes the single instance.
  gmUIEffectSystem();
  ~gmUIEffectSystem();
  gmUIEffectSystem(const gmUIEffectSystem&) = delete;
  gmUIEffectSystem& operator=(const gmUIEffectSystem&) = delete;
  static gmUIEffectSystem* GetInstance() { return m_instance; }

  void StartUp();
  void Update(float dt);
  void Render();
  void Shutdown();

  gmUIDepthOfFieldEffect* m_DepthOfField = nullptr;
  gmUIRingEffects* m_RingEffects = nullptr;
  gmUIGizmiteEffects* m_GizmiteEffects = nullptr;
  gmUIWarpGateEffects* m_WarpGateEffects = nullptr;
  gmUIOptionsScreensEffects* m_OptionsScreensEffects = nullptr;
  gmUICharacterScreensEffects* m_CharacterScreensEffects = nullptr;

 private:
  static gmUIEffectSystem* m_instance;
};
