// The game's render-state manager: the render-state regulations and switchers and the device's transform
// state, set up once on the device and bracketing each game frame's drawing.
// Stand-in: holds no regulation or switcher yet; the device keeps the states it sets itself.
#pragma once

class gmRenderStateManager {
 public:
  // Becomes the single instance.
  gmRenderStateManager();
  virtual ~gmRenderStateManager();
  gmRenderStateManager(const gmRenderStateManager&) = delete;
  gmRenderStateManager& operator=(const gmRenderStateManager&) = delete;

  static gmRenderStateManager* GetInstance() { return s_instance; }

  // The pixel blend mode of a state block (0: opaque).
  virtual int RenderStateBlock_GetPixelBlend(void* block);
  virtual void InitialiseDevice();
  virtual void BeginFrame();
  virtual void ApplyBaseState();
  virtual void EndFrame();

  bool IsDeviceInitialised() const { return m_deviceInitialised; }

 private:
  static gmRenderStateManager* s_instance;
  bool m_deviceInitialised = false;
};
