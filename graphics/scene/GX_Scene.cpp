/*
 * Ties a scene's environment and its place in the scene manager's registry to the life of its root
 * node, and adds a root check and one stored colour to the node's validation and serialisation.
 */
#include "graphics/scene/GX_Scene.h"

#include "files/PK_Serialiser.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneValidationInfo.h"
#include "graphics/scene/GX_Serialise.h"
#include "graphics/scene/GX_ValidationManager.h"

namespace {

// Scene files carry a fog colour that is never used: the fog lives in the environment.
constexpr float kStoredFogRed = 0.2f;
constexpr float kStoredFogGreen = 0.3f;
constexpr float kStoredFogBlue = 0.4f;
constexpr float kStoredFogAlpha = 1.0f;
constexpr unsigned int kValidateSceneAtRoot = 0x8;

}  // namespace

struct gxScene::EnvironmentHolder {
  gxSceneEnvironment* environment;
};

gxScene::gxScene() : m_environment(new EnvironmentHolder{new gxSceneEnvironment}) {
  SetFlags(GetFlags() | kNodeIsScene);
  gxSceneManager::RegisterScene(this);
}

gxScene::~gxScene() {
  // Unregistering comes first, so the registry does not list a scene whose environment is already
  // gone.
  gxSceneManager::UnregisterScene(this);
  delete m_environment->environment;
  delete m_environment;
}

void gxScene::Update() {
  gxSceneNode::Update();
}

void gxScene::Validate(gxSceneValidationInfo& info) {
  if ((info.checks & kValidateSceneAtRoot) && GetParent() != nullptr) {
    gxValidationManager::ThrowError("gxScene instance is not at root level\n");
  }
  gxSceneNode::Validate(info);
}

void gxScene::SerialiseData(pkSerialiser& s) {
  // A local takes the value when reading, so the environment stays untouched. The field must stay,
  // and stay ahead of the node data, to keep the order of existing scene files.
  gxColor fogColor(kStoredFogRed, kStoredFogGreen, kStoredFogBlue, kStoredFogAlpha);
  gxSerialise(s, fogColor, "fogColor");
  gxSceneNode::SerialiseData(s);
}

gxSceneEnvironment* gxScene::GetEnvironment() const {
  return m_environment->environment;
}
