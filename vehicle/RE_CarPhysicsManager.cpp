/*
 * Owns the cars and the shared physics data, and brackets the collision pass. Startup builds
 * everything and CreateCar hands out cars from a fixed array. In each step Update simulates the
 * cars and puts their bodies into the form the collision pass uses, and PostCollisionUpdate turns
 * them back. The two must run in pairs with the same time warp in between, or velocities stay
 * scaled.
 */
#include "vehicle/RE_CarPhysicsManager.h"

#include "foundation/support/QOR_FatalError.h"
#include "sound/game/GM_EngineSoundDatabase.h"
#include "vehicle/RE_Car.h"
#include "vehicle/RE_CarPhysics.h"
#include "vehicle/RE_CarPhysicsWorkshopData.h"
#include "vehicle/RE_CarPhysicsWorkshopManager.h"
#include "vehicle/RE_CarStaticData.h"
#include "vehicle/RE_CarStaticPhysicsDatabase.h"
#include "vehicle/RE_GlobalSettings.h"
#include "vehicle/RE_TrackPhysicsData.h"
#include "vehicle/RE_VersionManager.h"

#include <list>
#include <string>

reCarPhysicsManager* reCarPhysicsManager::s_instance = nullptr;

namespace {

[[noreturn]] void FatalIndex(const char* what, int index) {
  qorFatalError((std::string(what) + " " + std::to_string(index) + " does not exist").c_str());
  qorFatalErrorMinimal();
}

}  // namespace

reCarPhysicsManager::reCarPhysicsManager()
    : trackWetness(0.0f),
      m_carCount(0),
      m_carCapacity(0),
      m_cars(nullptr),
      m_database(nullptr),
      m_workshopData(nullptr),
      m_trackData(nullptr),
      m_workshopManager(nullptr),
      m_versionManager(nullptr) {
  s_instance = this;
}

reCarPhysicsManager::~reCarPhysicsManager() {
  // Cleared only if it still points here, so destroying an older manager leaves a newer one
  // registered.
  if (s_instance == this) s_instance = nullptr;
}

void reCarPhysicsManager::Startup(int carCapacity, bool allocateAllMembers) {
  m_versionManager = new reVersionManager();
  m_carCount = 0;
  m_carCapacity = carCapacity;
  // Set before the array is allocated, so the flag is already in force while the cars are
  // constructed.
  reCar::s_allocateAllMembersAtConstruction = allocateAllMembers;
  // A negative capacity gives an empty array; CreateCar and GetCar then end in a fatal error.
  m_cars = new reCar[static_cast<std::size_t>(carCapacity > 0 ? carCapacity : 0)];
  PreloadPhysicsData();
  gmEngineSoundDatabase::Startup();
  gmEngineSoundDatabase::GetInstance()->LoadAllEngineSoundStaticData();
}

void reCarPhysicsManager::PreloadPhysicsData() {
  std::list<reCarPhysicsInfo> infos;
  for (int i = 0; i < kPlayableCharacters; ++i) {
    infos.push_back({GetFileNameForCarHandling(i), reGlobalSettings::GetInstance()->GetPhysicsDirectory()});
  }
  m_database = new reCarStaticPhysicsDatabase();
  m_database->SetLoadingMode(reCarStaticPhysicsDatabase::Mode_Direct);
  m_database->LoadAllCarStaticData(&infos);
  m_workshopData = new reCarPhysicsWorkshopData();
  m_workshopData->Load("workshopData.txt");
  m_trackData = new reTrackPhysicsData();
  m_trackData->Load("trackPhysicsData.txt");
  m_workshopManager = new reCarPhysicsWorkshopManager(kPlayerWorkshops, 0);
  infos.clear();
}

// Frees in the reverse order of creation. Every pointer is nulled, so a second call does nothing,
// and car pointers handed out earlier are invalid afterwards.
void reCarPhysicsManager::Shutdown() {
  delete m_workshopManager;
  m_workshopManager = nullptr;
  delete m_trackData;
  m_trackData = nullptr;
  delete m_workshopData;
  m_workshopData = nullptr;
  delete m_database;
  m_database = nullptr;
  delete[] m_cars;
  m_cars = nullptr;
  delete m_versionManager;
  m_versionManager = nullptr;
  m_carCount = m_carCapacity = 0;
}

reCar* reCarPhysicsManager::CreateCar() {
  ++m_carCount;
  // With a capacity of 2 the third call is fatal. The array never grows, so the returned pointers
  // stay valid until Shutdown.
  if (m_carCount > m_carCapacity) qorFatalErrorMinimal();
  return &m_cars[m_carCount - 1];
}

reCar* reCarPhysicsManager::GetCar(int slot) const {
  // Checked against the capacity, not the count, so a slot that CreateCar has not handed out yet
  // can also be fetched.
  if (slot < 0 || slot >= m_carCapacity) FatalIndex("car slot", slot);
  return &m_cars[slot];
}

// Searches only the cars handed out so far and gives -1 when none of them has this physics.
int reCarPhysicsManager::GetCarNumber(const reCarPhysics* physics) const {
  for (int i = 0; i < m_carCount; ++i) {
    if (m_cars[i].GetPhysics() == physics) return i;
  }
  return -1;
}

reCarPhysicsWorkshop* reCarPhysicsManager::GetPlayerWorkshop(int player) const {
  if (m_workshopManager == nullptr || player < 0 || player >= kPlayerWorkshops) FatalIndex("player workshop", player);
  return m_workshopManager->GetPlayerWorkshop(player);
}

const qorString& reCarPhysicsManager::GetFileNameForCarHandling(int characterIndex) const {
  static const qorString names[kPlayableCharacters] = {"valcor", "brisko", "medrix"};
  // An index out of range falls back to the first name. The names are static, so the returned
  // reference stays valid.
  return characterIndex >= 0 && characterIndex < kPlayableCharacters ? names[characterIndex] : names[0];
}

void reCarPhysicsManager::Update(float dt) {
  for (int i = 0; i < m_carCount; ++i) {
    reCar& car = m_cars[i];
    car.Update(dt);
    reCarPhysics* physics = car.GetPhysics();
    if (physics == nullptr || physics->staticData == nullptr) continue;
    const reCarStaticData& data = *physics->staticData;
    reCarBody& body = physics->Body();
    // For the collision pass the centre of mass sits halfway up the collision box in z: a box from
    // -0.2 to 1.0 gives 0.4. The x and y values stay those of the handling data.
    body.SetCenterOfMassOffset(mlVector3D(data.centreOfMass.x, data.centreOfMass.y,
                                          0.5f * (data.collisionBoxMin.z + data.collisionBoxMax.z)));
    // Scaled after the car's own update, so the pass moves the body at warped speed: with a warp
    // of 0.5, a velocity of 40 becomes 20 and PostCollisionUpdate makes it 40 again.
    body.SetVelocity(body.GetVelocity() * physics->timeWarp);
    body.SetAngularMomentum(body.GetAngularMomentum() * physics->timeWarp);
  }
}

void reCarPhysicsManager::PostCollisionUpdate() {
  for (int i = 0; i < m_carCount; ++i) {
    reCar& car = m_cars[i];
    reCarPhysics* physics = car.GetPhysics();
    if (physics != nullptr && physics->staticData != nullptr) {
      reCarBody& body = physics->Body();
      body.SetCenterOfMassOffset(physics->staticData->centreOfMass);
      // A warp of 0 has already wiped out the velocities, so they are left as the pass leaves them
      // rather than divided by zero.
      const float warp = physics->timeWarp != 0.0f ? physics->timeWarp : 1.0f;
      body.SetVelocity(body.GetVelocity() * (1.0f / warp));
      body.SetAngularMomentum(body.GetAngularMomentum() * (1.0f / warp));
    }
    // Runs last, so the car sees the restored centre of mass and unscaled velocities; cars without
    // handling data get the call too.
    car.PostCollisionUpdate();
  }
}
