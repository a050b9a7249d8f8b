// A generated home-world planet of towers: a tower manager with `towers` towers spread evenly over the planet's
// surface (radius 10500) and `models` shared tower models (each with its intact, destroyed, pieces and
// depth-mask nodes among the manager's children and `pieces` pieces), towers taking the models in turn. The
// fuzz seeds, the horizon cull's benchmark and the tests share it. Its block is written in either form through
// the writing serialiser; the graphics library (node factory) must be started to write it.
#pragma once
#include <string>

class gmFerronisTowerManager;

namespace tl {

// Fills an empty manager.
void BuildTowerPlanet(gmFerronisTowerManager& manager, int towers, int models, int pieces);
// The "gmFerronisTowerManager" block of such a planet.
std::string WriteTowerPlanet(int towers, int models, int pieces, bool binary);

}  // namespace tl
