// The regulated render-state environment: a stack of regulations through which node behaviours, reduced
// render-state blocks, decals, ribbons and effects change depth test and depth write. A regulated entry
// forces each option it does not leave free on entry, puts a forced value back when code resets the option,
// and skips device calls that would change nothing.
#pragma once

// The options the environment regulates.
enum gmRegulatedRenderOption : int {
  gmRegulatedRenderOption_DepthTest = 0,
  gmRegulatedRenderOption_DepthWrite = 1,
  gmRegulatedRenderOption_Count = 2,
};

struct gmRenderStateRegulations {
  // Settings of an option.
  static constexpr int kOff = 0;
  static constexpr int kOn = 1;
  static constexpr int kUnregulated = 2;

  int regulated = 0;  // 1: regulated
  int settings[gmRegulatedRenderOption_Count] = {kOn, kOn};

  bool IsRegulated() const { return regulated == 1; }
};

class gmRegulatedRenderStateEnvironment {
 public:
  static constexpr int kStackSize = 8;
  // A device value not yet given.
  static constexpr int kDeviceValueUnknown = 2;

  // Becomes the instance, with the base regulations {not regulated, depth test on, depth write on} pushed.
  gmRegulatedRenderStateEnvironment();
  ~gmRegulatedRenderStateEnvironment();
  gmRegulatedRenderStateEnvironment(const gmRegulatedRenderStateEnvironment&) = delete;
  gmRegulatedRenderStateEnvironment& operator=(const gmRegulatedRenderStateEnvironment&) = delete;

  static gmRegulatedRenderStateEnvironment* GetInstance() { return s_instance; }

  // A push past the stack's 8 entries, or a pop of the base entry, is fatal.
  void PushRegulations(const gmRenderStateRegulations& regulations);
  void PopRegulations();
  void SetRenderOption(gmRegulatedRenderOption option, bool value);
  void ResetRenderOption(gmRegulatedRenderOption option);

  int GetDepth() const { return m_depth; }
  const gmRenderStateRegulations& GetCurrent() const { return m_current; }
  int GetDeviceValue(gmRegulatedRenderOption option) const { return m_deviceValue[option]; }

 private:
  void ApplyCurrent();
  void SetDevice(gmRegulatedRenderOption option, bool value);
  static void CheckOption(gmRegulatedRenderOption option);

  static gmRegulatedRenderStateEnvironment* s_instance;

  gmRenderStateRegulations m_stack[kStackSize];
  int m_depth = 0;
  gmRenderStateRegulations m_current;
  int m_deviceValue[gmRegulatedRenderOption_Count] = {kDeviceValueUnknown, kDeviceValueUnknown};
  int m_deviceOption[gmRegulatedRenderOption_Count] = {6, 7};
};
