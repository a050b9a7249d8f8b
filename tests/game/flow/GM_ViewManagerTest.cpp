// View 0 finds the scene's camera "View" once views are active, carries it along with player 0 at the offset
// it started at, and hands the sound its camera for listener 0; without the camera it hands none.
#include "game/flow/GM_ViewManager.h"

#include "foundation/maths/ML_Transform.h"
#include "game/flow/GM_MorphonCreature.h"
#include "game/flow/GM_PlayerManager.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "sound/game/GM_SoundSystem3.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ViewManager, View0FollowsPlayer0AndGivesTheSoundItsCamera) {
  for (const bool withCamera : {true, false}) {
    SCOPED_TRACE(withCamera);
    gxScene scene;
    if (withCamera) {
      auto* camera = new gxCamera;
      camera->SetName("View");
      camera->SetPosition(-12.0f, 0.0f, 4.0f);
      camera->SetFieldOfView(60.0f);
      camera->SetParent(&scene, gxSceneNode::kLastChild);
    }
    gmPlayerManager::SetPlayer(std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3D(-2.0f, 1.0f, 0.0f), 0.0f, 1.0f));
    {
      gmViewManager views;
      views.CreateView("numPlayers", &scene);
      EXPECT_EQ(views.GetViewCount(), 1) << "one view without a configuration";
      gmViewManager::Update(0.1f);
      EXPECT_EQ(views.GetCamera(0), nullptr) << "views not active yet";
      views.ActivateAllViews();
      gmViewManager::Update(0.1f);
      auto getViewCamera = gmSoundSystem3::Hooks().getViewCamera;
      ASSERT_NE(getViewCamera, nullptr);
      ASSERT_NE(gmSoundSystem3::Hooks().placeListeners, nullptr);
      mlVector3D firstRow;
      float fieldOfView = 0.0f;
      EXPECT_EQ(getViewCamera(firstRow, fieldOfView), withCamera);
      if (withCamera) {
        EXPECT_FLOAT_EQ(fieldOfView, 60.0f);
        EXPECT_FLOAT_EQ(firstRow.x, 1.0f) << "it looks along +X";
        const mlVector3D at = views.GetCamera(0)->GetLocalToParentTransform()->GetTranslation();
        EXPECT_FLOAT_EQ(at.x, -12.0f);
        EXPECT_FLOAT_EQ(at.z, 4.0f);
      }
    }
    EXPECT_EQ(gmSoundSystem3::Hooks().getViewCamera, nullptr) << "the hooks go with the views";
    EXPECT_EQ(gmSoundSystem3::Hooks().placeListeners, nullptr);
    gmPlayerManager::Clear();
  }
}

}  // namespace
