// The vehicle files: the first byte picks the loader ('0' + n % 4: handling, workshop, track, physics name),
// the rest is the file. A handling file is also converted, precalculated and looked up as a car would.
#include "fuzz/FZ_DatabaseHarness.h"
#include "vehicle/RE_CarPhysicsWorkshop.h"
#include "vehicle/RE_CarPhysicsWorkshopData.h"
#include "vehicle/RE_CarStaticData.h"
#include "vehicle/RE_CarStaticPhysicsDatabase.h"
#include "vehicle/RE_TrackPhysicsData.h"

#include <cstddef>
#include <cstdint>

namespace {

// A handling file that does not load ends the run here, so the conversion and the look-ups see
// only data that loaded.
void LoadHandling() {
  reCarStaticData data;
  if (!data.LoadFromDisk("physics\\fuzz.txt")) return;
  data.ConvertToInternalPhysicsFormat();
  data.DoPrecalculations();
  // The arguments lie below 0, inside 0 to 1 and above 1, so the look-ups also meet values past
  // either end.
  for (float x : {-0.5f, 0.0f, 0.3f, 1.0f, 2.0f}) {
    data.GetMaxSteerAngle(x, true);
    data.GetMaxSteerAngle(x, false);
    data.GetPotentialBrakeForceNormalised(x);
    data.engine.GetPotentialTorque(x);
    data.ComputeColdGrip(x);
    data.ComputeWornGrip(x);
  }
  reCarPhysicsWorkshopData limits;
  reCarPhysicsWorkshop workshop;
  workshop.SetReferenceData(&data, nullptr);
  workshop.tyreWearEnabled = true;
  for (int tyre = 0; tyre < reCarStaticData::Tyre_Count; ++tyre) {
    // Neither call below takes a tyre, so the field has to be set before them on each pass.
    workshop.tyreType = tyre;
    workshop.GetGripMultiplier(0.5f);
    workshop.GetWornTyreDistance();
  }
}

void LoadWorkshop() {
  reCarPhysicsWorkshopData data;
  data.Load("fuzz.txt");
  reCarPhysicsWorkshop workshop;
  for (int h = 0; h < 4; ++h) workshop.SetToDefaultCarHandling(h);
  workshop.SetFuelRemaining(3.0f);
}

void LoadTrack() {
  reTrackPhysicsData track;
  track.Load("fuzz.txt");
  const mlVector3D at(1.5f, -2.25f, 0.0f);
  // 0x10004 and 0x4004 are 4 with bit 16 or bit 14 added, 0xC0000 has only bits 18 and 19, and the
  // last has every bit set.
  for (gmSurfaceType surface : {0u, 1u, 4u, 0x10004u, 0x4004u, 0xC0000u, 0xFFFFFFFFu}) {
    track.SurfaceTypeGrip(surface);
    track.SurfaceTypeViscosity(surface);
    track.SurfaceTypeHeightTrue(surface);
    track.SurfaceTypeBump(surface, at);
  }
}

void LoadPhysicsName() {
  reCarStaticPhysicsDatabase database;
  qorString name;
  database.GetPhysicsFileName("physics\\fuzz.txt", name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without a byte there is no loader to pick, and size - 1 below would wrap round to a huge
  // length.
  if (size == 0) return 0;
  // '0' is 48, a multiple of 4, so '0' to '3' give 0 to 3 and '4' gives 0 again; every byte picks
  // a loader.
  const int kind = data[0] % 4;
  fz::RunWithInput({"physics/fuzz.txt"}, data + 1, size - 1, [kind] {
    switch (kind) {
      case 0:
        LoadHandling();
        break;
      case 1:
        LoadWorkshop();
        break;
      case 2:
        LoadTrack();
        break;
      default:
        LoadPhysicsName();
        break;
    }
  });
  return 0;
}
