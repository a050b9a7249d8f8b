// A level's incidental prototype set ("IncidentalPrototypes.bin"), written by the incidental scene's own
// writer from a short description (data/Levels/Village/Incidentals/prototypes.txt): the disc builder, the tests
// and the fuzz seeds share it. The graphics library (node factory) must be started.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace tl {

struct IncidentalPrototypeSource {
  std::string name;
  // Scene descriptions (data/Scenes/Sample.scene's lines) of the main model and of the pre-broken ones.
  std::string model;
  std::vector<std::string> alternatives;
  // "box" (corners), "sphere" (centre, radius) or empty for none.
  std::string collision;
  std::vector<float> collisionValues;
  // Per alternative model, its collision box's corners (empty for none): "AlternativeCollision box ..." after
  // its "Alternative" line.
  std::vector<std::vector<float>> alternativeBoxes;
  float mass = 0.0f;
  float bounds[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};

// Reads a file named in the description, relative to it; false when it cannot.
using IncidentalFileReader = std::function<bool(const std::string& name, std::string& text)>;

// The prototypes of a description; empty with `error` set when a line does not parse or a file is missing.
std::vector<IncidentalPrototypeSource> ParseIncidentalPrototypes(const std::string& text,
                                                                  const IncidentalFileReader& read,
                                                                  std::string& error);
// The "IncidentalPrototypeSet" block in the binary or the text form; "" with `error` set when a model does
// not read.
std::string WriteIncidentalPrototypes(const std::vector<IncidentalPrototypeSource>& prototypes, bool binary,
                                      std::string& error);

}  // namespace tl
