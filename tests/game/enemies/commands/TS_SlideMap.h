// A navigation map of one walkable box around the origin, loaded by the level's pathfinder while the object
// lives: a body sliding from the origin along +x meets the box's edge at `edgeX`. Header-only.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <memory>

namespace tsSlide {

class SlideMap {
 public:
  explicit SlideMap(float edgeX) {
    gmPathfinderMap map;
    auto sector = std::make_unique<gmPathfindSector>();
    sector->Setup(0, mlVector3D(-50.0f, -50.0f, -10.0f), mlVector3D(edgeX, 50.0f, 4.0f), 0);
    map.AddSector(std::move(sector));
    map.Finish();
    tsWritingSerialiser writer(true);
    map.Serialise(writer);
    m_root.Write("Levels/Slide/pathfinder.gbin", writer.Bytes());
    gmPathfinderManager::Startup("Levels/Slide/");
  }
  ~SlideMap() { gmPathfinderManager::Shutdown(); }
  SlideMap(const SlideMap&) = delete;
  SlideMap& operator=(const SlideMap&) = delete;

 private:
  tsTempDataRoot m_root;
};

}  // namespace tsSlide
