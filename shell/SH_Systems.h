// The systems object: the engine services that live as long as the program (input, options, graphics, the
// render device, render states, data dictionaries, the sound system), and the per-frame input update every
// executor calls. One instance, made by its platform's subclass.
#pragma once

class gmInputManager;
class gmRenderStateManager;
class gxRenderDeviceBase;

class shSystems {
 public:
  // Per frame, from every executor's update.
  virtual void Update() = 0;
  // The host asked the program to end: the window closed, "--frames N" shown, or a headless run done.
  virtual bool DidWindowManagerRequestQuit();
  virtual ~shSystems();
  // The sound system at the target frame rate, with listener 0; and its end.
  virtual void StartupSoundSystem();
  virtual void ShutdownSoundSystem();

  shSystems(const shSystems&) = delete;
  shSystems& operator=(const shSystems&) = delete;

  // Around every executor run: the widescreen option applied, the message dialogs' options from
  // "timeoutErrors" (0 and 3 wait, 1 continue at once, 2 continue after 3 seconds, any other waits), the VSync
  // wait on; after it, the device flushed and the VSync wait on.
  void PerRunStartup();
  void PerRunShutdown();
  // The device's display mode for the broadcast standard in force; another standard is fatal.
  void SetVideoMode(int ntscMode, int palMode);

  gxRenderDeviceBase* GetRenderDevice() const { return m_renderDevice; }
  gmInputManager* GetInputManager() const { return m_inputManager; }
  gmRenderStateManager* GetRenderStateManager() const { return m_renderStateManager; }

 protected:
  shSystems() = default;

  gxRenderDeviceBase* m_renderDevice = nullptr;
  gmInputManager* m_inputManager = nullptr;
  gmRenderStateManager* m_renderStateManager = nullptr;
};
