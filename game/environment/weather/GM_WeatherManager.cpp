#include "game/environment/GM_WeatherManager.h"

#include "sound/game/GM_SoundSystem3.h"

gmWeatherManager* gmWeatherManager::s_instance = nullptr;

namespace {

void gmWeatherManager_SoundWeather(gmSoundWeather& weather) {
  const gmWeatherManager* manager = gmWeatherManager::GetInstance();
  if (manager == nullptr) return;
  weather.rainParticleCount = manager->GetRainParticleCount();
  weather.windSpeed = manager->GetWindSpeed();
  weather.windVariationPeriod = manager->GetWindVariationPeriod();
  weather.windVariationAmplitude = manager->GetWindVariationAmplitude();
}

}  // namespace

void gmWeatherManager::Startup() {
  if (s_instance == nullptr) s_instance = new gmWeatherManager;
  gmSoundSystem3::Hooks().getWeather = &gmWeatherManager_SoundWeather;
}

void gmWeatherManager::Shutdown() {
  if (gmSoundSystem3::Hooks().getWeather == &gmWeatherManager_SoundWeather)
    gmSoundSystem3::Hooks().getWeather = nullptr;
  delete s_instance;
  s_instance = nullptr;
}

void gmWeatherManager::Update(float) {}
