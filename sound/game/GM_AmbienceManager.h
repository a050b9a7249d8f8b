// Plays a level's background sound: makes one ambience object for each level sound database object that
// names an "Ambience" kind, starts, updates and stops them, ramps one master volume over all of them, and
// measures the vegetation around the listener for the beds that follow it.
#pragma once
#include <vector>

class dbObject;
class gmAmbience;

class gmAmbienceManager {
 public:
  // The master volume moves this much per update and lands on its target within one step.
  static constexpr float kMasterRampStep = 0.007f;
  static constexpr float kMasterRampThreshold = 0.0003f;
  // Vegetation densities (active trees over the squared promotion radius) and their loudness factors.
  static constexpr float kSparseDensity = 0.003f;
  static constexpr float kMediumDensity = 0.008f;
  static constexpr float kSparseFactor = 0.25f;
  static constexpr float kMediumFactor = 0.55f;
  static constexpr float kDenseFactor = 0.75f;

  // A second start-up, or a shut-down without one, stops the program.
  static void Startup();
  static void Shutdown();
  static gmAmbienceManager* Instance() { return s_instance; }

  // Makes the ambience of every sound point, box and spline of the level sound database that names a kind.
  void Initialise();
  void Update(float dt);
  void Suspend();
  void Resume() { m_suspended = false; }
  void SetMasterVolume(float volume) { m_targetMasterVolume = volume; }

  // The ambience of a kind, made from `object` and initialised; null for kinds -1, 1, and 14 and above.
  static gmAmbience* InitialiseAmbienceType(int kind, const dbObject* object);

  float GetMasterVolume() const { return m_currentMasterVolume; }
  float GetTargetMasterVolume() const { return m_targetMasterVolume; }
  bool HasEcosystem() const;
  int GetVegetationCount() const { return m_vegetationCount; }
  float GetVegetationDensity() const { return m_vegetationDensity; }
  float GetVegetationFactor() const;
  bool IsStarted() const { return m_started; }
  bool IsSuspended() const { return m_suspended; }
  const std::vector<gmAmbience*>& GetAmbiences() const { return m_ambiences; }

 private:
  gmAmbienceManager();
  ~gmAmbienceManager();
  void DeleteAmbiences();

  std::vector<gmAmbience*> m_ambiences;
  bool m_started;
  bool m_suspended;
  float m_currentMasterVolume;
  float m_targetMasterVolume;
  int m_vegetationCount;
  int m_previousVegetationCount;
  float m_vegetationDensity;
  float m_reciprocalPromotionRadiusSquared;

  static gmAmbienceManager* s_instance;
};
