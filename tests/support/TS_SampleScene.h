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

// A prototype archive holding the crate and the brazier the sample's instances name, as bare nodes.
class SampleSceneArchive {
 public:
  SampleSceneArchive() {
    for (const char* name : {"Props/Crate", "Props/Brazier"}) {
      auto* prop = new gxSceneNode;
      prop->SetName(name);
      m_archive.CreatePrototype(prop);
    }
  }

 private:
  gxPrototypeArchive m_archive;
};

}  // namespace ts
