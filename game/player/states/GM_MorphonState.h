// The base of the player robot's movement states and motion shaders: started and stopped by the actor, updated
// in the frame's three passes while active, and asked whether the companions may be used in it.
#pragma once
#include <cstdint>
#include <string>

struct gmMorphonData;
class gmCreatureBase;
class mlQuaternion;
class mlVector3D;

class gmMorphonState {
 public:
  static constexpr std::uint32_t c_flagActive = 0x1;
  static constexpr std::uint32_t c_flagFirstFrame = 0x2;
  // Every companion but the glide pack (bit 24), the jet pack (25), the boost jump (46) and bits 48 up.
  static constexpr std::uint64_t c_defaultAllowedGizmites = 0x0000BFFFFCFFFFFFull;

  gmMorphonState(const char* name, gmMorphonData* data);
  virtual ~gmMorphonState() = default;
  gmMorphonState(const gmMorphonState&) = delete;
  gmMorphonState& operator=(const gmMorphonState&) = delete;

  // Starting an active state, or stopping an inactive one, does nothing.
  void Start(gmMorphonData& data);
  void Stop(gmMorphonData& data);
  void Update(gmMorphonData& data, float dt);
  // The first frame ends here, whether the state is active or not.
  void PostUpdate(gmMorphonData& data, float dt);
  void PostPostUpdate(gmMorphonData& data, float dt);
  // False, without the pulse, when the state does not allow the companion.
  bool PulseGizmite(gmMorphonData& data, std::uint64_t id, std::uint32_t flags);

  virtual void Teleport(gmMorphonData&, const mlVector3D&, const mlQuaternion&) {}
  virtual void HandleObjectCollision(gmMorphonData&, float) {}
  virtual bool AllowGizmite(gmMorphonData& data, std::uint64_t id);
  virtual bool RechargeGizmite(gmMorphonData&, std::uint64_t) { return true; }
  virtual void PrepareToFire(gmMorphonData&) {}
  virtual bool AllowWarpGateAndGizmiteContext() const { return true; }
  virtual void DoMelee(gmMorphonData&, gmCreatureBase*) {}

  const std::string& GetName() const { return m_name; }
  bool IsActive() const { return (m_flags & c_flagActive) != 0; }
  bool IsFirstFrame() const { return (m_flags & c_flagFirstFrame) != 0; }
  std::uint64_t GetAllowedGizmites() const { return m_allowedGizmites; }

 protected:
  virtual void DoUpdate(gmMorphonData& data, float dt) = 0;
  virtual void DoPostUpdate(gmMorphonData&, float) {}
  virtual void DoPostPostUpdate(gmMorphonData&, float) {}
  virtual void DoStart(gmMorphonData&) {}
  virtual void DoStop(gmMorphonData&) {}
  virtual bool DoPulseGizmite(gmMorphonData&, std::uint64_t, std::uint32_t) { return true; }
  virtual bool DoAllowGizmite(gmMorphonData&, std::uint64_t) { return true; }

  std::string m_name;
  std::uint32_t m_flags = 0;
  std::uint64_t m_allowedGizmites = c_defaultAllowedGizmites;
};
