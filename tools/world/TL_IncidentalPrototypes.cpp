/*
 * Builds a level's set of incidental prototypes in two stages. The parser turns a line-based
 * description into plain source records, fetching model texts through the caller's reader. The
 * writer then makes scene nodes and collision models from each record, adds them to a temporary
 * incidental scene and lets that scene serialise the set. The records are the only link between
 * the stages, and the writer relies on the value counts the parser has checked. Either stage
 * reports the first problem through `error` and returns an empty result.
 */
#include "tools/world/TL_IncidentalPrototypes.h"

#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelSphere.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"
#include "tools/TL_SceneDescription.h"
#include "tools/TL_SceneStreamBinary.h"
#include "tools/animation/TL_WalkerScene.h"

#include <algorithm>
#include <memory>
#include <sstream>

namespace tl {

namespace {

// Geometry sets from the vertex and face sets (recursively).
constexpr unsigned int kBuildGeometry = 0x3;

// Parses the description, writes it out as serialised scene text and reads that back through the
// scene node factory, so the node is made as one from a file would be. Returns null with `error`
// set on failure. `error` must be empty on entry, because any text in it after parsing counts as a
// failure.
gxSceneNode* ReadModel(const std::string& description, std::string& error) {
  std::vector<SceneDescriptionNode> nodes = ParseSceneDescription(description, error);
  if (!error.empty()) return nullptr;
  if (nodes.empty()) {
    error = "a model description holds no node";
    return nullptr;
  }
  // A model with an animation prototype is a figure: its source sets' clips are written from its "Clip" lines.
  const bool figure = std::any_of(nodes.begin(), nodes.end(), [](const SceneDescriptionNode& n) {
    return n.className == "anAnimationPrototype" || n.className == "Clip";
  });
  std::string text;
  if (figure) {
    WalkerScene scene(nodes);
    if (!scene.Error().empty()) {
      error = scene.Error();
      return nullptr;
    }
    text = scene.Write(false);
  } else {
    text = SceneWriter(nodes, false).Write();
  }
  ts::SerialiserReader reader(text, false);
  gxSceneNode* node = gxInternal_CreateSceneNodeFromSerialiser(*reader);
  // A node can come back even though the stream went bad part way, so it is deleted here; deleting
  // null does nothing.
  if (node == nullptr || !reader->Good()) {
    delete node;
    error = "a model description does not read as a scene node";
    return nullptr;
  }
  // The geometry the game draws, built here: the prototype file keeps geometry sets, not vertex and face sets.
  if (gxRenderDeviceBase::GetInstance() != nullptr) gxSceneOptimiser::OptimiseTree(node, kBuildGeometry);
  return node;
}

}  // namespace

// A "Prototype" line opens a record, and the lines after it fill that record until the next one. A
// prototype may leave out any of the other lines, which keeps the defaults: no model, no
// collision, zero mass and zero bounds.
std::vector<IncidentalPrototypeSource> ParseIncidentalPrototypes(const std::string& text,
                                                                  const IncidentalFileReader& read,
                                                                  std::string& error) {
  std::vector<IncidentalPrototypeSource> prototypes;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Returns an empty list for the caller to pass on, so prototypes parsed before the bad line are
  // dropped too.
  const auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return std::vector<IncidentalPrototypeSource>{};
  };
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream fields(line);
    std::string word;
    // Skipped lines have already been counted, so the numbers in errors match the description.
    if (!(fields >> word) || word[0] == '#') continue;
    if (word == "Prototype") {
      prototypes.emplace_back();
      if (!(fields >> prototypes.back().name)) return fail("a prototype without a name");
      continue;
    }
    if (prototypes.empty()) return fail("\"" + word + "\" before any \"Prototype\"");
    IncidentalPrototypeSource& p = prototypes.back();
    if (word == "Model" || word == "Alternative") {
      std::string file, model;
      if (!(fields >> file) || !read(file, model)) return fail("cannot read the model \"" + file + "\"");
      if (word == "Model") {
        p.model = model;
      } else {
        p.alternatives.push_back(model);
        // Each alternative gets an empty box at once, keeping the two lists the same length; the
        // writer uses one index for both.
        p.alternativeBoxes.emplace_back();
      }
    } else if (word == "AlternativeCollision") {
      std::string shape;
      std::vector<float> values;
      float value = 0.0f;
      fields >> shape;
      while (fields >> value) values.push_back(value);
      if (p.alternatives.empty()) return fail("\"AlternativeCollision\" before any \"Alternative\"");
      if (shape != "box" || values.size() != 6) return fail("an alternative's collision is \"box\" with 6 values");
      // Applies to the latest "Alternative" only, and a second such line for it replaces the first
      // box.
      p.alternativeBoxes.back() = values;
    } else if (word == "Collision") {
      if (!(fields >> p.collision)) return fail("a collision without a shape");
      if (p.collision == "none") p.collision.clear();
      float value = 0.0f;
      while (fields >> value) p.collisionValues.push_back(value);
      // A shape such as "cone" also wants 0 values, so the test below refuses any remaining name
      // with that count. "none" has been cleared to an empty name and passes, provided no values
      // follow it.
      const std::size_t wanted = p.collision == "box" ? 6 : p.collision == "sphere" ? 4 : 0;
      if (p.collisionValues.size() != wanted || (!p.collision.empty() && wanted == 0))
        return fail("a collision shape is \"box\" with 6 values, \"sphere\" with 4 or \"none\"");
    } else if (word == "Mass") {
      if (!(fields >> p.mass)) return fail("a mass without a value");
    } else if (word == "Bounds") {
      // The first three values are the lower corner and the last three the upper.
      for (float& value : p.bounds)
        if (!(fields >> value)) return fail("bounds take 6 values");
    } else {
      return fail("unknown line \"" + word + "\"");
    }
  }
  return prototypes;
}

// Builds every prototype before writing anything, so a model that does not read yields an empty
// string and not a partial set.
std::string WriteIncidentalPrototypes(const std::vector<IncidentalPrototypeSource>& prototypes, bool binary,
                                      std::string& error) {
  // Textures come from the archive that exists; without one, from placeholders named as asked.
  std::unique_ptr<NamedTextureArchive> textures;
  // Declared before the scene, so a placeholder archive made here is destroyed after it and is
  // there for both reading and writing.
  if (gxTextureArchive::GetInstance() == nullptr) textures = std::make_unique<NamedTextureArchive>();
  gmIncidentalScene scene(true);
  for (const IncidentalPrototypeSource& source : prototypes) {
    gmIncidentalPrototype p;
    p.name = source.name;
    if (!source.model.empty()) {
      p.scene = ReadModel(source.model, error);
      if (p.scene == nullptr) return {};
    }
    const int alternatives = static_cast<int>(source.alternatives.size());
    // Alternatives beyond the fixed array size of the prototype are left out without an error.
    p.alternativeSceneCount = alternatives < gmIncidentalPrototype::c_maxAlternatives
                                  ? alternatives
                                  : gmIncidentalPrototype::c_maxAlternatives;
    for (int i = 0; i < p.alternativeSceneCount; ++i) {
      p.alternativeScenes[i] = ReadModel(source.alternatives[static_cast<std::size_t>(i)], error);
      if (p.alternativeScenes[i] == nullptr) {
        // The main model and the alternatives read so far are already in `p`, so it is handed to
        // the scene before leaving.
        scene.AddPrototype(p);
        return {};
      }
    }
    for (int i = 0; i < p.alternativeSceneCount; ++i) {
      const std::vector<float>& box = source.alternativeBoxes[static_cast<std::size_t>(i)];
      if (box.size() == 6)
        p.alternativeCollisionModels[i] =
            new plCollisionModelBox(mlVector3D(box[0], box[1], box[2]), mlVector3D(box[3], box[4], box[5]));
    }
    // The count covers alternatives without a box as well, so a collision model and its scene
    // share the same index.
    p.alternativeCollisionModelCount = p.alternativeSceneCount;
    // The indexing below needs six values for a box and four for a sphere. Parsed records meet
    // this; a record filled in by hand must do so too.
    const std::vector<float>& v = source.collisionValues;
    if (source.collision == "box") {
      p.collisionModel = new plCollisionModelBox(mlVector3D(v[0], v[1], v[2]), mlVector3D(v[3], v[4], v[5]));
    } else if (source.collision == "sphere") {
      p.collisionModel = new plCollisionModelSphere(mlVector3D(v[0], v[1], v[2]), v[3]);
    }
    p.mass = source.mass;
    p.bounds.lower = mlVector3D(source.bounds[0], source.bounds[1], source.bounds[2]);
    p.bounds.upper = mlVector3D(source.bounds[3], source.bounds[4], source.bounds[5]);
    scene.AddPrototype(p);
  }
  tsWritingSerialiser writer(binary);
  scene.SerialisePrototypeSet(writer, false);
  return writer.Bytes();
}

}  // namespace tl
