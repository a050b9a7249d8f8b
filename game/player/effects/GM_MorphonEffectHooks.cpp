/*
 * Turns the robot's movement events into named sounds, ground impacts and pad strengths, and works
 * out its body look for the frame. An event method applies its own silence and surface rules,
 * joins a family prefix to a kind of sound, and hands the name to the virtual play calls at the
 * end, which look it up and return a voice handle, or 0 when nothing plays. The handles of the
 * wheel, vehicle and glide voices stay in members, so that later calls can test, retune or stop
 * them. StartGlide has to run before UpdateGlide and StopGlide have any voice to act on.
 */
#include "game/player/effects/GM_MorphonEffectHooks.h"

#include "collision/PL_CollisionMaterial.h"
#include "foundation/maths/ML_Vector4D.h"
#include "game/effects/decals/GM_FootstepAttachment.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/effects/decals/GM_SnowFootstepAttachment.h"
#include "game/environment/eco/ECO_PromotionList.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonGizmiteSlots.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"
#include "vehicle/RE_CarCollisionInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gmMorphonEffectHooksImpl {
// One bit of the ability's 64-bit type mask. The cast comes before the shift because shifting a
// 32-bit 1 by 41 places is undefined.
constexpr std::uint64_t c_stealthId = std::uint64_t(1) << 41;
constexpr int c_stealthSlot = 3;
// Impact type numbers, cast to the manager's enum when an impact is spawned: 4 for landings and
// skids, 2 for knocks of the vehicle form.
constexpr int c_landingImpact = 4;
constexpr int c_defaultImpact = 2;
// Both are masks over a contact material's type attributes. The first is tested before the second,
// so the rumble mask only counts for a material with no surface bit.
constexpr unsigned int c_surfaceMaterials = 0xD011000u;
constexpr unsigned int c_rumbleMaterials = 0x18u;
// Indexed by the result of LiquidFamily, so the order here has to match its 0, 1 and 2.
constexpr const char* c_families[3] = {"Jungle_", "Snow_", "Rock_"};

// With no episode data this gives 0, which LiquidFamily maps to the jungle sounds.
int Episode() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return episode != nullptr ? episode->GetEpisode() : 0;
}

// The family of a surface row without the liquid rule: dirt and rock rock, grass and sand jungle, snow snow.
const char* SurfaceFamily(unsigned int flags) {
  using H = gmMorphonEffectHooks;
  // The first match wins, so the order decides ground with several bits: grass with snow gives
  // Jungle_, snow with sand gives Snow_. Ground with none of these bits falls through to Rock_.
  if ((flags & (H::c_dirt | H::c_rock)) != 0) return "Rock_";
  if ((flags & H::c_grass) != 0) return "Jungle_";
  if ((flags & H::c_snow) != 0) return "Snow_";
  if ((flags & H::c_sand) != 0) return "Jungle_";
  return "Rock_";
}

std::string Named(const char* family, const char* kind) { return std::string(family) + kind; }

// Spawns a landing impact with the ground's own normal and surface bits but a fixed straight-down
// direction, whatever way the robot was moving. Without an impact manager it does nothing.
void GroundImpact(const gmMorphonData& data, const mlVector3D& position) {
  gmSurfaceImpactManager::ImpactEvent event{};
  event.position = position;
  event.normal = data.groundNormal;
  event.direction = mlVector3D(0.0f, 0.0f, -1.0f);
  event.hitCode = 1;
  event.surfaceFlags = data.groundFlags;
  if (gmSurfaceImpactManager* impacts = gmSurfaceImpactManager::s_instance)
    impacts->SpawnImpact(event, static_cast<gmSurfaceImpactManager::gmImpactType>(c_landingImpact), 0);
}

// A zero vector comes back unchanged, which avoids dividing by its length.
mlVector3D Normalised(const mlVector3D& v) {
  const float length = v.Magnitude();
  return length > 0.0f ? v * (1.0f / length) : v;
}
}  // namespace gmMorphonEffectHooksImpl

// A null slots pointer, an empty slot, another kind of ability or a stealth ability that is
// switched off all count as not silent.
bool gmMorphonEffectHooks::StealthSilence(const gmMorphonGizmiteSlots* slots) {
  using namespace gmMorphonEffectHooksImpl;
  const gmGizmiteAbility* ability = slots != nullptr ? slots->Get(c_stealthSlot) : nullptr;
  return ability != nullptr && (ability->GetMetaGameType() & c_stealthId) != 0 && ability->GetActivated();
}

// Any episode not listed, 5 for example, falls to rock.
int gmMorphonEffectHooks::LiquidFamily(int episode) {
  switch (episode) {
    case 0:
    case 2:
    case 3:
    case 6:
      return 0;
    case 1:
    case 4:
      return 1;
    default:
      return 2;
  }
}

// Liquid wins over ground: in water or lava one sound of the episode's family plays and the
// surface bits are not read. Otherwise dirt, and rock in episode 4 when the caller allows it, play
// two families together, each at a fraction of its list volume. The remaining surfaces play a
// single sound with no volume override.
void gmMorphonEffectHooks::SurfaceSound(const gmMorphonData& data, const mlVector3D& position, const char* kind,
                                        bool episode4Rock, float dirtRock, float dirtJungle, float rock4Rock,
                                        float rock4Snow) {
  using namespace gmMorphonEffectHooksImpl;
  if (data.inWater || data.inLava) {
    PlayAt(Named(c_families[LiquidFamily(Episode())], kind).c_str(), position);
    return;
  }
  const unsigned int flags = data.groundFlags;
  // Dirt is tested before rock, so ground with both bits takes the dirt blend even in episode 4.
  if ((flags & c_dirt) != 0) {
    PlayAt(Named("Rock_", kind).c_str(), position, dirtRock);
    PlayAt(Named("Jungle_", kind).c_str(), position, dirtJungle);
  } else if ((flags & c_rock) != 0 && episode4Rock && Episode() == 4) {
    PlayAt(Named("Rock_", kind).c_str(), position, rock4Rock);
    PlayAt(Named("Snow_", kind).c_str(), position, rock4Snow);
  } else {
    PlayAt(Named(SurfaceFamily(flags), kind).c_str(), position);
  }
}

bool gmMorphonEffectHooks::LayFootprint(gmFootstepAttachment& attachment, const mlVector3D& ground,
                                        const mlVector3D& normal, unsigned int surfaceBits, const mlVector3D& forward,
                                        bool inputHeld) {
  if ((surfaceBits & c_snow) == 0) return false;
  // The lift is 0.05 only if the normal has unit length, as it is not normalised here.
  attachment.AddFootstep(ground + normal * c_footprintLift, forward, normal,
                         inputHeld ? c_heldFootprintSize : c_footprintSize, 0xFFFFFFFFu);
  return true;
}

void gmPlaceFootprintDecal(const mlVector3D& position, const mlVector3D& forward, const gmCreatureBase* creature) {
  gmSnowFootstepAttachment* prints = gmScheduledObjectArchive_GetSingletonObject<gmSnowFootstepAttachment>();
  if (prints == nullptr) return;
  mlVector3D ground;
  // The x, y and z of the ground plane serve as the normal of the print.
  mlVector4D plane;
  // Starts at 0 so that a probe which writes no surface bits lays no print, since LayFootprint
  // needs the snow bit.
  unsigned int bits = 0;
  gmCollisionManager::CalculateGroundPlaneAndPosition(position + forward * gmMorphonEffectHooks::c_footprintProbe,
                                                      ground, plane, nullptr, &bits);
  // The cast gives null for a null creature or one that is not the player's kind, and both then
  // take the larger print.
  const auto* player = dynamic_cast<const gmMorphonCreature*>(creature);
  const bool inputHeld = player != nullptr && player->GetInputHold() != 0;
  gmMorphonEffectHooks::LayFootprint(*prints, ground,
                                     mlVector3D(plane.x, plane.y, plane.z), bits, forward, inputHeld);
}

void gmMorphonEffectHooks::FootDown(const gmMorphonData& data, const mlVector3D& position, bool hard, bool stealth,
                                    const mlVector3D& forward) {
  // Has to stay above the stealth test, which is meant to cut the sound alone.
  gmPlaceFootprintDecal(position, forward, data.creature);
  if (stealth) return;
  SurfaceSound(data, position, hard ? "Footstep_Heavy" : "Footstep_Light", true, 0.4f, 0.7f, 0.45f, 0.6f);
}

void gmMorphonEffectHooks::Stride(float s0, float s1, const mlVector3D& position, bool stealth) {
  if (stealth || std::fabs(s0 - s1) >= 0.5f) return;
  for (const float mark : {0.3f, 0.8f})
    if ((s0 < mark && s1 > mark) || (s0 > mark && s1 < mark)) PlayAt("LegMove", position);
}

// Goes straight to SurfaceFamily, so a lift-off has neither the liquid rule nor the dirt blend:
// from dirt it plays the Rock_ sound alone.
void gmMorphonEffectHooks::JumpLiftOff(const gmMorphonData& data, const mlVector3D& position, bool stealth) {
  using namespace gmMorphonEffectHooksImpl;
  if (stealth) return;
  PlayAt(Named(SurfaceFamily(data.groundFlags), "Jump_LiftOff").c_str(), position);
  PlayAt("LegMove", position);
}

void gmMorphonEffectHooks::JumpLand(const gmMorphonData& data, const mlVector3D& position, bool playerControlled,
                                    bool stealth) {
  if (playerControlled) {
    // Returns before the impact at the end as well, so a silenced landing of the player leaves
    // neither sound nor ground impact. The other branch does not look at stealth.
    if (stealth) return;
    SurfaceSound(data, position, "Jump_Land", true, 0.4f, 0.7f, 0.3f, 0.7f);
    PlayAt("LegMove", position);
  } else {
    PlayAt("LegMove", position);
    // The factor of -1 means unused; 0.4 is an absolute volume, not a share of the list volume.
    PlayAt("Gizmite_Jump_Land", position, -1.0f, 0.4f);
  }
  if (!data.inWater && !data.inLava) gmMorphonEffectHooksImpl::GroundImpact(data, position);
}

// In liquid the sound sits at `position`, on ground at `actorPosition`; only one of the two is
// used in a call.
void gmMorphonEffectHooks::StartSkid(const gmMorphonData& data, const mlVector3D& position,
                                     const mlVector3D& actorPosition, bool stealth) {
  using namespace gmMorphonEffectHooksImpl;
  if (stealth) return;
  if (data.inWater || data.inLava) {
    PlayAt(Named(c_families[LiquidFamily(Episode())], "Skid").c_str(), position);
    return;
  }
  PlayAt(Named(SurfaceFamily(data.groundFlags), "Skid").c_str(), actorPosition);
}

// Spawns an impact on each call, so the caller sets the rate.
void gmMorphonEffectHooks::Skidding(const gmMorphonData& data, const mlVector3D& position) {
  gmMorphonEffectHooksImpl::GroundImpact(data, position);
}

// Keeps the bounce to two voices at a time. A slot is free when its handle is 0 or its voice has
// ended; with 12 and 15 both still playing, 12 is stopped and slot 0 takes the new voice. If the
// new sound cannot play, the slot gets 0 and counts as free next time.
void gmMorphonEffectHooks::WheelDown(const mlVector3D& position, bool stealth) {
  if (stealth) return;
  int slot = -1;
  for (int i = 0; i < 2 && slot < 0; ++i)
    if (m_wheelVoices[i] == 0 || !VoicePlaying(m_wheelVoices[i])) slot = i;
  if (slot < 0) {
    // Both still ring: the older (smaller handle) gives way.
    slot = m_wheelVoices[0] < m_wheelVoices[1] ? 0 : 1;
    StopVoice(m_wheelVoices[slot]);
  }
  m_wheelVoices[slot] = PlayAt("Player_Vehicle_Suspension_Bounce", position);
}

// Works in stages that may end early: a hard knock first spawns the vehicle's own metal impact,
// whatever was hit; then the material decides whether there is a surface impact, a pad strength
// and a voice.
float gmMorphonEffectHooks::CarCollision(const reCarCollisionInfo& contact, bool& rumble) {
  using namespace gmMorphonEffectHooksImpl;
  const float j = contact.impulse;
  const mlVector3D& n = contact.normal;
  const bool hard = j > 3000.0f;
  if (hard) {
    // Points mostly downward: the sideways parts shrink to 0.3 of the normal while the z part is
    // -0.5 or lower. A wall normal of (1, 0, 0) gives (-0.3, 0, -0.5), and since z cannot be 0 the
    // vector always has a length to normalise by.
    const mlVector3D d(-0.3f * n.x, -0.3f * n.y, -std::max(0.5f, n.z));
    gmSurfaceImpactManager::ImpactEvent event{};
    event.position = contact.position;
    event.normal = Normalised(d);
    event.direction = d;
    event.hitCode = 1;
    event.surfaceFlags = c_metal;
    if (gmSurfaceImpactManager* impacts = gmSurfaceImpactManager::s_instance)
      impacts->SpawnImpact(event, static_cast<gmSurfaceImpactManager::gmImpactType>(c_defaultImpact), 0);
  }
  const plCollisionMaterial* material = contact.material;
  if (material == nullptr) return 0.0f;
  const unsigned int type = static_cast<unsigned int>(material->typeAttributes);
  if ((type & c_surfaceMaterials) == 0) {
    // The flag is only ever set, so the caller has to clear it before the first contact.
    if ((type & c_rumbleMaterials) != 0) rumble = true;
    return 0.0f;
  }
  // The second impact of a hard knock carries the struck material's surface bits and the plain
  // contact normal, in addition to the metal one above.
  if (hard) {
    gmSurfaceImpactManager::ImpactEvent event{};
    event.position = contact.position;
    event.normal = Normalised(n);
    event.direction = n;
    event.hitCode = 1;
    event.surfaceFlags = static_cast<unsigned int>(material->surfaceType);
    if (gmSurfaceImpactManager* impacts = gmSurfaceImpactManager::s_instance)
      impacts->SpawnImpact(event, static_cast<gmSurfaceImpactManager::gmImpactType>(c_defaultImpact), 0);
  }
  float strength = 0.0f;
  // Nothing up to 600, then a step to 0.04 that grows to 0.09 at an impulse of 9000 and stays
  // there. An impulse of 4800 is halfway and gives 0.065.
  if (j > 600.0f) strength = 0.04f + 0.05f * std::clamp((j - 600.0f) / 8400.0f, 0.0f, 1.0f);
  if (j > 4000.0f) {
    // A steep upward normal with a small angle factor counts as coming down on the wheels; any
    // other strong contact is a body impact.
    const bool onWheels = n.z > 0.7f && contact.angleFactor < 0.4f;
    // A reference, so the new handle is stored in the member picked. Each kind starts again only
    // once its last voice has ended, which keeps a run of contacts from stacking sounds.
    unsigned int& voice = onWheels ? m_vehicleSuspensionVoice : m_vehicleImpactVoice;
    if (voice == 0 || !VoicePlaying(voice))
      voice = PlayAt(onWheels ? "Player_Vehicle_Suspension" : "Player_Vehicle_Impact", contact.position);
  }
  return strength;
}

void gmMorphonEffectHooks::TransformToVehicle() { PlayImmediate("TransformCar_Crap", true); }

void gmMorphonEffectHooks::TransformToRobot() { PlayImmediate("TransformBot_Crap", true); }

void gmMorphonEffectHooks::Dash() { PlayImmediate("Dash", false); }

// Has to be matched by EndFusebond, the only event here that switches the bend off again.
void gmMorphonEffectHooks::BeginFusebond() {
  SoundBendy(true);
  PlayImmediate("Fusebond", true);
}

void gmMorphonEffectHooks::FusebondBulletTime() { SoundBendy(true); }

void gmMorphonEffectHooks::EndFusebond() { SoundBendy(false); }

// Runs the same loop twice, at two angles and with the second at pitch 1.001, so the two slowly
// drift against each other. A voice already held is kept, so repeated calls do not stack loops;
// one that failed to start is tried again.
void gmMorphonEffectHooks::StartGlide(bool jetPackInSlot2) {
  if (jetPackInSlot2) return;
  if (m_glideVoiceA == 0) m_glideVoiceA = PlayLooping("Glide", 4.5029f);
  if (m_glideVoiceB == 0) {
    m_glideVoiceB = PlayLooping("Glide", 1.7802f);
    SetLoopingVoice(m_glideVoiceB, -1.0f, 1.001f);
  }
}

// Volume and pitch follow speed: at 30, s is 0.75, giving volume 0.75 and pitch 1.5. Volume stays
// at 0.2 below a speed of 8, pitch at 1 below 20, and both reach their top at 40.
void gmMorphonEffectHooks::UpdateGlide(const mlVector3D& velocity, bool jetPackInSlot2) {
  if (jetPackInSlot2) return;
  const float s = 0.025f * velocity.Magnitude();
  const float volume = std::clamp(s, 0.2f, 1.0f);
  const float pitch = std::clamp(2.0f * s, 1.0f, 2.0f);
  SetLoopingVoice(m_glideVoiceA, volume, pitch);
  SetLoopingVoice(m_glideVoiceB, volume, pitch + 0.001f);
}

// The flag must be the same as at StartGlide: when it is true, the voices and their handles are
// left as they are. Clearing the handles lets the next glide start new voices.
void gmMorphonEffectHooks::StopGlide(bool jetPackInSlot2) {
  if (jetPackInSlot2) return;
  if (m_glideVoiceA != 0) StopLooping(m_glideVoiceA);
  if (m_glideVoiceB != 0) StopLooping(m_glideVoiceB);
  m_glideVoiceA = m_glideVoiceB = 0;
}

// Sand is tested before snow here, the other way round from SurfaceFamily. Ground with no known
// bit keeps the rock sound, and liquid is not considered.
void gmMorphonEffectHooks::MeleeImpact(const gmMorphonData& data, const mlVector3D& position) {
  const unsigned int flags = data.groundFlags;
  const char* name = "Rock_Melee";
  if ((flags & (c_dirt | c_rock)) != 0) {
    name = "Rock_Melee";
  } else if ((flags & (c_grass | c_sand)) != 0) {
    name = "Jungle_Melee";
  } else if ((flags & c_snow) != 0) {
    name = "Snow_Brisko_Melee_1";
  }
  PlayAt(name, position);
  PlayAt("MeleeSwipe", position);
}

// A request is cleared only by the call that returns its look, so water damage raised together
// with a shock waits and shows on the next call.
int gmMorphonEffectHooks::ChooseLook(bool& shockRequest, bool& waterDamageRequest, bool stealthActivated,
                                     bool electroFieldActivated, float countdown, int missionStatus) {
  if (shockRequest) {
    shockRequest = false;
    return Look_Shock;
  }
  if (waterDamageRequest) {
    waterDamageRequest = false;
    return Look_WaterDamage;
  }
  if (stealthActivated) return Look_Stealth;
  if (electroFieldActivated) return Look_ElectroField;
  if (countdown > 0.0f) return Look_DashGlow;
  if (missionStatus == 1 || missionStatus == 2) return Look_Destroyed;
  return Look_None;
}

// With state 17 a countdown of 0.1 gives 0.25; in a state with the longer limit, 0.75 gives 0.5.
// Values below zero are not clamped, but ChooseLook picks the glow only above zero.
float gmMorphonEffectHooks::DashGlowAlpha(float countdown, int state) {
  const float limit = (state == 17 || state == 8) ? 0.4f : 1.5f;
  return countdown <= limit ? countdown / limit : 1.0f;
}

// The sign of a dot product tells the side: with the gate at 0 and the robot at 2 on a line, a
// camera at 5 gives 10, so true, and one at -5 gives -10, so false. A robot exactly at the gate
// gives 0, which is false.
bool gmMorphonEffectHooks::ClipSide(const mlVector3D& gate, const mlVector3D& robot, const mlVector3D& camera) {
  return (gate - robot) * (gate - camera) > 0.0f;
}

// Writes two globals from the current positions, so it has to run again as the camera moves. With
// the two 5 apart, d2 is 25 and the thresholds become 21 and 23. Fading in keeps the larger value
// in both branches, which leaves a gap between the two.
void gmMorphonEffectHooks::FadeVegetation(const mlVector3D& robot, const mlVector3D& camera) {
  const float dx = robot.x - camera.x;
  const float dy = robot.y - camera.y;
  const float d2 = dx * dx + dy * dy;
  if (d2 < 49.0f) {
    g_ecoFadeOutTriggerDistanceSquared = d2 - 4.0f;
    g_ecoFadeInTriggerDistanceSquared = d2 - 2.0f;
  } else {
    g_ecoFadeOutTriggerDistanceSquared = 49.0f;
    g_ecoFadeInTriggerDistanceSquared = 81.0f;
  }
}

// Returns 0 for an unknown name, a missing player or a voice that was not granted. An absolute
// volume takes precedence over a factor, and with both negative the voice's volume is not touched.
unsigned int gmMorphonEffectHooks::PlayAt(const char* name, const mlVector3D& position, float factor, float volume) {
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  const gmSoundID id = gmSoundList::GetSoundIDFromStringNoFatalError(qorString(name));
  if (player == nullptr || id == gmSoundID_None) return 0;
  const unsigned int voice =
      player->PlayVoice(id, position, true, static_cast<gmSoundList::soundPriority>(5), false, false);
  if (voice == 0) return 0;
  if (volume >= 0.0f) {
    player->SetVoiceVolume(voice, volume, false);
  } else if (factor >= 0.0f) {
    // The factor scales the list volume: 0.4 of a list volume of 0.5 sets 0.2.
    if (const gmSoundList::playbackParameters* parameters = gmSoundList::GetPlaybackParameters(id))
      player->SetVoiceVolume(voice, factor * parameters->Volume, false);
  }
  return voice;
}

unsigned int gmMorphonEffectHooks::PlayImmediate(const char* name, bool unbent) {
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  const gmSoundID id = gmSoundList::GetSoundIDFromStringNoFatalError(qorString(name));
  if (player == nullptr || id == gmSoundID_None) return 0;
  return player->PlayVoiceImmediate(id, 0.0f, unbent);
}

// Handle 0 and a missing player both read as not playing, which lets WheelDown and CarCollision
// treat the slot as free.
bool gmMorphonEffectHooks::VoicePlaying(unsigned int voice) const {
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  return voice != 0 && player != nullptr && player->IsVoicePlaying(voice, false);
}

void gmMorphonEffectHooks::StopVoice(unsigned int voice) {
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  if (voice != 0 && player != nullptr) player->StopVoice(voice, false);
}

// The handle belongs to the looping player, so it may only go to SetLoopingVoice and StopLooping,
// not to the one-shot calls.
unsigned int gmMorphonEffectHooks::PlayLooping(const char* name, float angle) {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  const gmSoundID id = gmSoundList::GetSoundIDFromStringNoFatalError(qorString(name));
  if (player == nullptr || id == gmSoundID_None) return 0;
  return player->PlayVoiceImmediate(id, angle, false);
}

void gmMorphonEffectHooks::SetLoopingVoice(unsigned int voice, float volume, float pitch) {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  if (voice == 0 || player == nullptr) return;
  // A negative volume leaves the volume alone while the pitch is still set, as StartGlide needs
  // for its second voice.
  if (volume >= 0.0f) player->SetVoiceVolume(voice, volume, true, false);
  player->SetVoicePitch(voice, pitch, false);
}

void gmMorphonEffectHooks::StopLooping(unsigned int voice) {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  if (voice != 0 && player != nullptr) player->StopVoice(voice, false);
}

// Switches both players together; when one is missing the other is still switched.
void gmMorphonEffectHooks::SoundBendy(bool on) {
  gmOneShotSoundPlayer* oneShots = gmOneShotSoundPlayer::Instance();
  gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance();
  if (on) {
    if (oneShots != nullptr) oneShots->StartSoundBendy();
    if (loops != nullptr) loops->StartSoundBendy();
  } else {
    if (oneShots != nullptr) oneShots->StopSoundBendy();
    if (loops != nullptr) loops->StopSoundBendy();
  }
}
