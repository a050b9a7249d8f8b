// The robot's sound hooks and body look: the moments its states, shaders and update report (a foot down, a
// stride, a jump, a landing, a skid, a wheel bouncing, a knock of the vehicle form, a change of form, a dash,
// the Fusebond link, a glide, a melee blow) turned into the sounds of the surface under it (or of the liquid
// it is in, by episode), pad rumbles and ground impacts; and the body's look of the frame: the creature effect,
// the dash glow's alpha and the warp's clip side.
// Each sound goes through PlayAt / PlayImmediate, noted in the game's call record as "Sound NAME" (with
// " x F" for a volume factor, " = V" for an absolute volume).
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class gmCreatureBase;
class gmFootstepAttachment;
class gmMorphonGizmiteSlots;
class reCarCollisionInfo;
struct gmMorphonData;

class gmMorphonEffectHooks {
 public:
  // Surface bits of the ground under the robot.
  static constexpr unsigned int c_dirt = 0x1;
  static constexpr unsigned int c_grass = 0x4;
  static constexpr unsigned int c_metal = 0x800;
  static constexpr unsigned int c_rock = 0x8000;
  static constexpr unsigned int c_sand = 0x10000;
  static constexpr unsigned int c_snow = 0x20000;
  // Body looks (creature effect ids).
  enum Look : int {
    Look_None = 0,
    Look_Stealth = 1,
    Look_Destroyed = 2,
    Look_Shock = 4,
    Look_DashGlow = 5,
    Look_ElectroField = 14,
    Look_WaterDamage = 20,
  };

  gmMorphonEffectHooks() = default;
  virtual ~gmMorphonEffectHooks() = default;
  gmMorphonEffectHooks(const gmMorphonEffectHooks&) = delete;
  gmMorphonEffectHooks& operator=(const gmMorphonEffectHooks&) = delete;

  // Silence: slot 3 holds the stealth companion and it is activated.
  static bool StealthSilence(const gmMorphonGizmiteSlots* slots);
  // The sound family of the liquid rule by episode: 0 jungle, 1 snow, 2 rock.
  static int LiquidFamily(int episode);

  // Footprints in snow: sizes while the creature holds its input and otherwise, and the lift off the ground.
  static constexpr float c_heldFootprintSize = 0.55f;
  static constexpr float c_footprintSize = 0.75f;
  static constexpr float c_footprintLift = 0.05f;
  // How far ahead of the foot the ground is probed.
  static constexpr float c_footprintProbe = 0.3f;
  // A footprint on the attachment when the ground's surface bits hold snow (false otherwise): at the ground
  // point lifted along its normal, facing `forward`, white.
  static bool LayFootprint(gmFootstepAttachment& attachment, const mlVector3D& ground, const mlVector3D& normal,
                           unsigned int surfaceBits, const mlVector3D& forward, bool inputHeld);

  // The hooks. `stealth` is StealthSilence of the robot's slots; the episode is the meta game's. A foot down
  // places its footprint (along `forward`, the robot's facing) even when stealth silences it.
  void FootDown(const gmMorphonData& data, const mlVector3D& position, bool hard, bool stealth,
                const mlVector3D& forward = mlVector3D(1.0f, 0.0f, 0.0f));
  void Stride(float previousStride, float stride, const mlVector3D& position, bool stealth);
  void JumpLiftOff(const gmMorphonData& data, const mlVector3D& position, bool stealth);
  // The landing's sounds and impact; the rumble and shake of a player-controlled robot are the caller's.
  void JumpLand(const gmMorphonData& data, const mlVector3D& position, bool playerControlled, bool stealth);
  void StartSkid(const gmMorphonData& data, const mlVector3D& position, const mlVector3D& actorPosition,
                 bool stealth);
  void Skidding(const gmMorphonData& data, const mlVector3D& position);
  void WheelDown(const mlVector3D& position, bool stealth);
  // One contact of the vehicle form; returns the pad strength for player 0 (0: none) and sets `rumble` when
  // the material asks for the pad's action 3.
  float CarCollision(const reCarCollisionInfo& contact, bool& rumble);
  void TransformToVehicle();
  void TransformToRobot();
  void Dash();
  void BeginFusebond();
  void FusebondBulletTime();
  void EndFusebond();
  // The glide's wind: two looping voices unless the jet pack rides in slot 2.
  void StartGlide(bool jetPackInSlot2);
  void UpdateGlide(const mlVector3D& velocity, bool jetPackInSlot2);
  void StopGlide(bool jetPackInSlot2);
  void MeleeImpact(const gmMorphonData& data, const mlVector3D& position);

  // The body look of the frame, first match: shock, water damage, stealth, electro field, dash glow,
  // destroyed (mission status 1 or 2), none. Takes the two requests it uses.
  static int ChooseLook(bool& shockRequest, bool& waterDamageRequest, bool stealthActivated,
                        bool electroFieldActivated, float countdown, int missionStatus);
  // The dash glow's alpha: full until the timer falls to its limit (0.4 s gliding or in the vehicle form, 1.5 s
  // elsewhere), then fading with it.
  static float DashGlowAlpha(float countdown, int state);
  // The side of the warp gate the robot is clipped on: true when robot and camera are on the same side.
  static bool ClipSide(const mlVector3D& gate, const mlVector3D& robot, const mlVector3D& camera);
  // The vegetation's fade distances for the frame: with the camera within 7 (across the ground) of the robot,
  // the plants fade from 2 inside that distance (squared 4 less, back in at 2 less), so none stands between
  // them; farther, the usual 49 and 81.
  static void FadeVegetation(const mlVector3D& robot, const mlVector3D& camera);

  unsigned int GetWheelVoice(int slot) const { return m_wheelVoices[slot & 1]; }
  unsigned int GetGlideVoice(int voice) const { return voice == 0 ? m_glideVoiceA : m_glideVoiceB; }

 protected:
  // Positional one-shot; a volume factor (of the list volume) or an absolute volume when not negative.
  virtual unsigned int PlayAt(const char* name, const mlVector3D& position, float factor = -1.0f,
                              float volume = -1.0f);
  virtual unsigned int PlayImmediate(const char* name, bool unbent);
  virtual bool VoicePlaying(unsigned int voice) const;
  virtual void StopVoice(unsigned int voice);
  virtual unsigned int PlayLooping(const char* name, float angle);
  virtual void SetLoopingVoice(unsigned int voice, float volume, float pitch);
  virtual void StopLooping(unsigned int voice);
  virtual void SoundBendy(bool on);

 private:
  // The ground family row: footsteps, jumps and landings by surface.
  void SurfaceSound(const gmMorphonData& data, const mlVector3D& position, const char* kind, bool episode4Rock,
                    float dirtRock, float dirtJungle, float rock4Rock, float rock4Snow);

  unsigned int m_wheelVoices[2] = {0, 0};
  unsigned int m_vehicleImpactVoice = 0;
  unsigned int m_vehicleSuspensionVoice = 0;
  unsigned int m_glideVoiceA = 0;
  unsigned int m_glideVoiceB = 0;
};

// A footprint where the foot came down, when the level has snow footprints and the ground ahead of the foot is
// snow; the level's attachment is begun on first use. The small one when `creature` is the player's and holds
// its input. Noted in the game's call record.
void gmPlaceFootprintDecal(const mlVector3D& position, const mlVector3D& forward, const gmCreatureBase* creature);
