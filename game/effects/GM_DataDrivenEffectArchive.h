// The archive of data-driven effects by name. Least form: an effect is a named record made on first request
// under a parameter description; the archive keeps them until shutdown.
#pragma once
#include <memory>
#include <string>
#include <vector>

class gmDataDrivenEffectArchive {
 public:
  struct Effect {
    std::string name;
    const char* description;
  };

  // Made on first use; Shutdown frees it with its effects.
  static gmDataDrivenEffectArchive* GetInstance();
  static void Shutdown();

  // The effect of that name under the parameter description; the same record on every request.
  const Effect* GetEffect(const std::string& name, const char* description);

 private:
  std::vector<std::unique_ptr<Effect>> m_effects;
  static gmDataDrivenEffectArchive* s_instance;
};

// The parameter description of the motion-trail effects.
extern const char* const s_MotionTrailParametersDescription;
// The layouts of the car's wheel kick-up chunks (position, velocity, power, surface type) and of the
// effects that take a position and a power (kick-up clouds, exhaust flames).
extern const char* const s_KickupChunkParametersDescription;
extern const char* const s_PositionPowerParametersDescription;
// Set while permanent effects are made, so that their buffers are taken for good.
extern bool g_DDE_allocPermanentBuffers;
