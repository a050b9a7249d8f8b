/*
 * Reads a line-based mesh description into strips of corners and hands a mesh's strips on to be
 * turned into file bytes. A box line becomes six strips through CollisionBoxStrips, a quad line
 * one strip with its corners as given. The parser stops at the first fault, sets the error text
 * and returns an empty list, so a caller gets the whole description or nothing.
 */
#include "tools/collision/TL_CollisionMeshes.h"

#include "tests/support/TS_CollisionMeshFile.h"

#include <sstream>

namespace tl {

std::vector<std::vector<mlVector3D>> CollisionBoxStrips(const mlVector3D& centre, const mlVector3D& half) {
  std::vector<std::vector<mlVector3D>> strips;
  const float h[3] = {half.x, half.y, half.z};
  for (int axis = 0; axis < 3; ++axis) {
    // u and v follow the axis cyclically, so u x v points along +axis: axis 1 (y) gives u = 2 (z)
    // and v = 0 (x).
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (const float sign : {1.0f, -1.0f}) {
      auto corner = [&](float su, float sv) {
        float p[3] = {0.0f, 0.0f, 0.0f};
        p[axis] = sign * h[axis];
        p[u] = su * h[u];
        p[v] = sv * h[v];
        return centre + mlVector3D(p[0], p[1], p[2]);
      };
      // As the collision world's faces: the first three corners run clockwise seen from outside (v then u on
      // the + face, u then v on the - face), which is the side a strip is met from.
      if (sign > 0.0f)
        strips.push_back({corner(-1, -1), corner(-1, 1), corner(1, -1), corner(1, 1)});
      else
        strips.push_back({corner(-1, -1), corner(1, -1), corner(-1, 1), corner(1, 1)});
    }
  }
  return strips;
}

// On success `error` is left as it was, so the empty list is what marks a fault.
std::vector<CollisionMeshDescription> ParseCollisionMeshes(const std::string& text, std::string& error) {
  std::vector<CollisionMeshDescription> meshes;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // The number counts blank and comment lines too, as it goes up before they are skipped.
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(number) + ": " + what;
    meshes.clear();
  };
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream fields(line);
    std::string word;
    if (!(fields >> word) || word[0] == '#') continue;
    if (word == "mesh") {
      std::string path, extra;
      if (!(fields >> path) || (fields >> extra)) {
        fail("mesh needs one PATH");
        return meshes;
      }
      // path has at least one character here, since the read succeeded. Any ".." is refused, even
      // inside a name such as "a..b".
      if (path[0] == '/' || path.find("..") != std::string::npos) {
        fail("the path \"" + path + "\" leaves the output folder");
        return meshes;
      }
      for (const CollisionMeshDescription& m : meshes) {
        if (m.path == path) {
          fail("a second mesh \"" + path + "\"");
          return meshes;
        }
      }
      meshes.push_back({path, {}});
      continue;
    }
    if (word != "box" && word != "quad") {
      fail("unknown word \"" + word + "\" (mesh, box or quad)");
      return meshes;
    }
    if (meshes.empty()) {
      fail(word + " before the first mesh");
      return meshes;
    }
    const std::size_t wanted = word == "box" ? 6 : 12;
    std::vector<float> values;
    for (float value = 0.0f; fields >> value;) values.push_back(value);
    // The number loop ends by failing, so the state must be cleared before the read below can find
    // leftover text.
    fields.clear();
    std::string rest;
    if (values.size() != wanted || (fields >> rest)) {
      fail(word + " needs " + std::to_string(wanted) + " numbers");
      return meshes;
    }
    if (word == "box") {
      // Negated so that a value that is not a number fails too.
      if (!(values[3] > 0.0f && values[4] > 0.0f && values[5] > 0.0f)) {
        fail("a box's half sizes must be above 0");
        return meshes;
      }
      for (auto& strip : CollisionBoxStrips(mlVector3D(values[0], values[1], values[2]),
                                            mlVector3D(values[3], values[4], values[5])))
        meshes.back().strips.push_back(strip);
    } else {
      std::vector<mlVector3D> strip;
      for (std::size_t i = 0; i < 12; i += 3) strip.push_back(mlVector3D(values[i], values[i + 1], values[i + 2]));
      meshes.back().strips.push_back(strip);
    }
  }
  if (meshes.empty()) {
    error = "no mesh";
    return meshes;
  }
  // Checked after the last line, because a mesh can gain strips until the next mesh line or the
  // end of the text.
  for (const CollisionMeshDescription& m : meshes) {
    if (m.strips.empty()) {
      error = "the mesh \"" + m.path + "\" has no strip";
      meshes.clear();
      return meshes;
    }
  }
  return meshes;
}

std::string CollisionMeshFileBytes(const CollisionMeshDescription& mesh) { return tsCollisionMeshFile::Bytes(mesh.strips); }

}  // namespace tl
