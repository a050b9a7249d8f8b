// Hit-location files for the weapons tests: one object per volume in the disc's text form, and the disc's own
// data files read from data/; a body of any actor class on a figure of a prototype. Header-only.
#pragma once
#include "animation/AN_AnimationActor.h"
#include "game/weapons/hitlocations/GM_HitLocationManager.h"
#include "graphics/scene/GX_SceneNode.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tsHitLocation {

inline std::string ReadDataFile(const std::string& name) {
  std::ifstream in(std::string(ROBOTS_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One object of a hit-location file, its fields in the text form ("" leaves the field at its default).
struct Volume {
  std::string name;
  std::string model = "Sphere";
  std::string node = "Actor";
  std::string centre = "0 0 0";
  std::string radii = "0.5 0 0";
  std::string material = "";
};

inline std::string HitLocationFile(const std::vector<Volume>& volumes) {
  std::string text =
      "3507\n~IncludedFiles\n{\n\t\"hitlocation.tmd\"\n}\n~FileDictionary\n{\n\t~HitLocation\n\t{\n"
      "\t\t\"Name\"\n\t\t\"Centre\"\n\t\t\"Radii\"\n\t\t\"ModelType\"\n\t\t\"AttachNodeName\"\n\t\t\"MaterialType\"\n"
      "\t}\n}\n~Instances\n{\n";
  int id = 1;
  for (const Volume& v : volumes) {
    text += "\t~HitLocation\n\t{\n\t\tObjectId: " + std::to_string(id++) + "\n";
    text += "\t\tNotDefault \"" + v.name + "\"\n";
    text += "\t\tNotDefault " + v.centre + "\n";
    text += "\t\tNotDefault " + v.radii + "\n";
    text += "\t\tNotDefault \"" + v.model + "\"\n";
    text += "\t\tNotDefault \"" + v.node + "\"\n";
    text += v.material.empty() ? "\t\tDefault\n" : "\t\tNotDefault \"" + v.material + "\"\n";
    text += "\t}\n";
  }
  return text + "}\n";
}

// An actor of class `Actor` on a model of the prototype, placed in a world of its own at the origin; its hit
// locations are built from the file the actor's name (or the key given) finds, and released with it.
template <typename Actor>
class Body : public Actor {
 public:
  Body(anAnimationPrototype* prototype, const char* name) {
    auto* model = new anAnimationActor(prototype, false);
    model->SetName(name);
    model->SetParent(&m_world, gxSceneNode::kLastChild);
    this->SetAnimationActor(model);
  }
  ~Body() override {
    gmHitLocationManager::ReleaseHitLocation(this->HitLocationCollisionSlot());
    anAnimationActor* model = this->GetAnimationActor();
    model->SetParent(nullptr, 0);
    delete model;
    this->SetAnimationActor(nullptr);
  }
  gmHitLocationCollisionHelper* Build(const char* key = "") {
    gmHitLocationDatabaseInfo* info = gmHitLocationManager::FindDatabaseInfo(this->GetAnimationActor(), key);
    this->SetHitLocationCollision(gmHitLocationManager::CreateHitLocation(this, info));
    return this->GetHitLocationCollision();
  }

 private:
  gxSceneNode m_world;
};

}  // namespace tsHitLocation
