// The calls the game sound system makes into its sub-systems and into the game above it: filled in at
// start-up by the sub-systems (sound list, players, zones, music, level sound, engine sound, ambience) and by
// the game layer (options, meta game, players' cameras). A hook left empty is skipped.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"

#include <cstdint>

class gmSoundNode;
class gmSoundSystem3;

// One active creature as the one-shot player's sound alert sees it (filled by the creature system's hook).
struct gmSoundHearer {
  void* creature = nullptr;
  std::uint64_t creatureType = 0;
  unsigned int status = 0;
  std::uint64_t aiStateFlags = 0;
  mlVector3D position = mlVector3DZero;
  // Its knowledge model: null when it has none.
  void* knowledgeModel = nullptr;
  unsigned int knowledgeStateFlags = 0;
  float opponentDistanceSquared = 0.0f;
  float hearingRangeSquared = 0.0f;
  // Whether its knowledge model says it can see the player.
  bool seesPlayer = false;

  // Creatures that hear sounds at all: the creature types that do, none of the status bits 8 and 16 nor
  // the AI state bit 0x2000 that keep one out, and a knowledge model without the flag (4) that ignores them.
  bool Listens() const {
    return (creatureType & 0x79D0FFC00ull) != 0 && (status & (8u | 16u)) == 0 && (aiStateFlags & 0x2000u) == 0 &&
           knowledgeModel != nullptr && (knowledgeStateFlags & 4u) == 0;
  }
};

// The weather as the ambience hears it; the defaults stand for a level without weather.
struct gmSoundWeather {
  // The current rain type's "ParticleCount".
  int rainParticleCount = 0;
  float windSpeed = 0.0f;
  // The wind-direction noise's period (seconds) and amplitude (radians).
  float windVariationPeriod = 3.4e37f;
  float windVariationAmplitude = 0.0f;
};

// What the sound system calls for one sub-system bit.
struct gmSoundSubSystemCalls {
  void (*startup)() = nullptr;
  void (*shutdown)() = nullptr;
  void (*suspend)() = nullptr;
  void (*resume)() = nullptr;
  void (*update)(float dt) = nullptr;
};

struct gmSoundSystemHooks {
  // The sound mode option (0 off, 1 mono, 2 stereo, 3 surround); without it the mode is left as it is.
  int (*getSoundMode)() = nullptr;
  // The meta game's current state (1: an episode is being played); 0 without it.
  int (*getMetaGameState)() = nullptr;
  // The current episode's mission status (2: lost); -1 without it.
  int (*getMissionStatus)() = nullptr;
  // The current episode's data directory, for reloading its sound level after the hub.
  qorString (*getEpisodeDirectoryName)() = nullptr;
  // Puts each player's listener at its camera (PositionMicrophone with the player's id).
  void (*placeListeners)(gmSoundSystem3& system) = nullptr;

  // Pauses (true) or unpauses every 3-D and immediate voice in use.
  void (*pauseAllVoices)(bool pause) = nullptr;
  void (*loadSoundLevel)(const qorString& directory, bool reload) = nullptr;
  void (*loadBatch)(int batch, bool characters, bool asynchronous) = nullptr;

  void (*zonesStopUpdating)(bool stop) = nullptr;
  void (*loopingMuteSounds)(bool mute, int frames) = nullptr;
  void (*oneShotMuteSounds)(bool mute) = nullptr;

  void (*musicSetHoldOff)(int frames) = nullptr;
  void (*musicCloseForEEAccess)() = nullptr;
  void (*musicRestoreAfterFMV)() = nullptr;
  void (*musicRestoreTemporaryVolumeChanges)() = nullptr;
  void (*musicPause)(bool pause, int fade, int direction) = nullptr;
  void (*musicUninitialise)() = nullptr;

  // The game's shared random generator (the shell's, which registers this while it lives): its state word,
  // stepped in place by every draw of the sound layer (tones, pitches, one-shots, ambience). Without it, or
  // when it answers null, the sound layer steps a word of its own (seeded 1234).
  std::uint32_t* (*randomSeed)() = nullptr;
  // The volume options 0 dialogue, 1 effects, 2 music; 1.0 without it.
  float (*getVolumeOption)(int option) = nullptr;
  // The meta game: the current episode (-1 none; -1 without it), whether an episode has been completed,
  // the current character's tone library, and the tone library of the companion robot attached at slot 0..3
  // in the current episode (false when none is attached there).
  int (*getCurrentEpisode)() = nullptr;
  bool (*isEpisodeCompleted)(int episode) = nullptr;
  qorString (*getCharacterToneLibrary)() = nullptr;
  bool (*getAttachedGizmiteToneLibrary)(int slot, qorString& toneLibrary) = nullptr;

  // The sound zones: set the node's effects mix and volume for its zone and start it. Without it the node
  // plays with the mix (0, 1) at its emitter volume (0 while effects are muted).
  void (*calculateEffectAndPlay)(gmSoundNode& node, int zone, bool play, const mlVector3D& offset) = nullptr;
  // The sound zones: the occlusion factor between the listener's zone and the zone of `position`; 1.0
  // without it.
  float (*occlusionFromListener)(const mlVector3D& position) = nullptr;
  // The creature system: the active creatures one by one (cursor null at the start; false at the end), and
  // a knowledge model's AlertToSound.
  bool (*nextSoundHearer)(void*& cursor, gmSoundHearer& hearer) = nullptr;
  void (*alertToSound)(void* knowledgeModel, const mlVector3D& position, bool flag, float loudness,
                       float squaredDistance) = nullptr;

  // The meta game's playable character as the engine sound numbers it (0 Brisko, 1 Valcor, 2 Medrix); -1
  // without it.
  int (*getEngineCharacter)() = nullptr;
  // The player robot: true when the companion ability linked at `slot` (0..3) has the 64-bit ability type
  // `type` and is activated; false without it.
  bool (*isGizmiteAbilityActive)(int slot, std::uint64_t type) = nullptr;
  // The weather manager's wind and rain; the defaults of gmSoundWeather without it.
  void (*getWeather)(gmSoundWeather& weather) = nullptr;
  // The ecosystem's collision system: false when the level has none; else its count of active tree
  // instances and its promotion radius.
  bool (*getEcosystemTrees)(int& activeTrees, float& promotionRadius) = nullptr;

  // The music's threat scan: the first player's creature (its position; the car's speed while it drives in
  // vehicle form and neither jumps nor double-jumps, else 0; the range scale it holds); false without one.
  bool (*getMusicPlayer)(mlVector3D& position, float& vehicleSpeed, float& rangeScale) = nullptr;
  // View 0's camera: the first row of its matrix and its field of view in degrees; false without a camera.
  bool (*getViewCamera)(mlVector3D& firstRow, float& fieldOfView) = nullptr;
  // Where a creature the creature system handed out is now; false when it is gone.
  bool (*getCreaturePosition)(void* creature, mlVector3D& position) = nullptr;
  // A clear physical line between two points.
  bool (*lineOfSight)(const mlVector3D& from, const mlVector3D& to) = nullptr;
  // The meta game: whether an episode uses its alternative directory, the music track of the last warp gate
  // used in the current episode (0 without it), and setting a volume option (0 dialogue, 1 effects, 2 music).
  bool (*usesAlternativeDirectory)(int episode) = nullptr;
  int (*getWarpGateMusicTrack)() = nullptr;
  void (*setVolumeOption)(int option, float value) = nullptr;

  // The ambience: the target of its master volume, set when the listener crosses into or out of a zone.
  void (*ambienceSetMasterTarget)(float target) = nullptr;
};
