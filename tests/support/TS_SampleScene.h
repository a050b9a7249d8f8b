// The sample disc's scene description (data/Scenes/Sample.scene) and its other sources, read from the checkout
// the tests run in. Header-only.
#pragma once
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/support/TS_SampleDataFile.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace ts {

inline std::string SampleSceneDescription() {
  return SampleDataFile("Scenes/Sample.scene");
}

// A prototype archive holding the crate the sample's instance names, as a bare node.
class SampleSceneArchive {
 public:
  SampleSceneArchive() {
    auto* crate = new gxSceneNode;
    crate->SetName("Props/Crate");
    m_archive.CreatePrototype(crate);
  }

 private:
  gxPrototypeArchive m_archive;
};

}  // namespace ts
