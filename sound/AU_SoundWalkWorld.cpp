#include "sound/AU_SoundWalkWorld.h"

#include "sound/game/GM_EngineSound.h"
#include "sound/game/GM_EngineSoundDatabase.h"
#include "sound/game/GM_EngineSoundImpl.h"
#include "sound/game/GM_SoundSystem3.h"

#include <algorithm>
#include <cmath>

namespace auSoundWalkWorldImpl {

// Brisko's tuning drives the car.
constexpr int kCharacter = 0;
// Each gear takes this long to rev from idle to the top; then the next, up to the fourth, and back down.
constexpr float kGearTime = 2.5f;
constexpr int kTopGear = 4;
float s_time = 0.0f;

void Weather(gmSoundWeather& weather) {
  weather.rainParticleCount = auSoundWalkWorld::RainAt(s_time);
  weather.windSpeed = auSoundWalkWorld::WindAt(s_time);
  weather.windVariationPeriod = 3.0f;
  weather.windVariationAmplitude = 1.0f;
}

}  // namespace auSoundWalkWorldImpl

auSoundWalkWorld::auSoundWalkWorld() = default;

auSoundWalkWorld::~auSoundWalkWorld() = default;

int auSoundWalkWorld::RainAt(float time) {
  // Dry at first, a downpour in the middle of the walk, then easing off.
  return static_cast<int>(std::lround(10.0f + 30.0f * std::sin(std::clamp(time / 28.0f, 0.0f, 1.0f) * 3.14159265f)));
}

float auSoundWalkWorld::WindAt(float time) {
  return 8.0f + 20.0f * std::fabs(std::sin(time * 0.2f));
}

void auSoundWalkWorld::Start() {
  auSoundWalkWorldImpl::s_time = 0.0f;
  gmSoundSystem3::Hooks().getWeather = &auSoundWalkWorldImpl::Weather;
  if (gmEngineSoundDatabase* database = gmEngineSoundDatabase::GetInstance()) {
    database->LoadAllEngineSoundStaticData();
    m_engine = std::make_unique<gmEngineSound>();
    gmEngineSoundImpl* impl = m_engine->GetImpl();
    impl->SetEngineSoundData(database->GetEngineSoundData(auSoundWalkWorldImpl::kCharacter));
    m_engine->SetMinEngineVelocity(kIdleSpeed);
    m_engine->SetEngineVelocityRange(kMaximumSpeed - kIdleSpeed);
  }
}

void auSoundWalkWorld::Frame(float time, float dt) {
  using namespace auSoundWalkWorldImpl;
  s_time = time;
  if (!m_engine) return;
  if (!m_running && time >= kEngineStart && time < kEngineStop) {
    m_engine->Play();
    m_running = true;
  } else if (m_running && time >= kEngineStop) {
    m_engine->Stop();
    m_running = false;
  }
  if (!m_running) return;
  // Up through the gears, then down again: within each gear the revs climb from idle to the top.
  const float driving = time - kEngineStart;
  const int step = static_cast<int>(driving / kGearTime) % (2 * kTopGear);
  const int gear = step < kTopGear ? step + 1 : 2 * kTopGear - step;
  const float withinGear = std::fmod(driving, kGearTime) / kGearTime;
  const float climb = step < kTopGear ? withinGear : 1.0f - withinGear;
  m_engine->SetGear(gear);
  m_engine->SetAccelerator(step < kTopGear ? 1.0f : 0.2f);
  m_engine->SetEngineVelocity(kIdleSpeed + climb * (kMaximumSpeed - kIdleSpeed));
  m_engine->SetFwdVelocity(20.0f * static_cast<float>(gear) * climb);
  m_engine->Tick(dt);
}

void auSoundWalkWorld::End() {
  if (m_engine && m_running) m_engine->Stop();
  m_running = false;
  m_engine.reset();
  gmSoundSystem3::Hooks().getWeather = nullptr;
}
