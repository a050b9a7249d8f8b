// A small front-end room made in memory for the room's effect controllers: the world model "RingWorld"
// holding a one-triangle mesh for every node name the controllers look up, each at its own off-centre place
// and tilted, the three warp tunnel models and the twelve companion models beside it under one scene node,
// and the UI model look-ups registered while it lives. Names can be left out to show what a missing node
// does. Header-only.
#pragma once
#include "foundation/maths/ML_Axis.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/ui/room/GM_UICharacterScreensEffects.h"
#include "game/ui/room/GM_UIGizmiteEffects.h"
#include "game/ui/room/GM_UIOptionsScreensEffects.h"
#include "game/ui/room/GM_UIRingEffects.h"
#include "game/ui/room/GM_UIRoomModelAccess.h"
#include "game/ui/room/GM_UIWarpGateEffects.h"
#include "graphics/device/GX_Material.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_SmallMesh.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class anAnimationController;

namespace ts {

// One front-end update, and what the room tests read of a node: its place under its parent, its material's
// diffuse colour.
constexpr float kFrontEndFrame = 1.0f / 30.0f;

inline mlVector3D Place(const gxSceneNode* node) {
  const mlTransform* transform = node->GetLocalToParentTransform();
  return transform != nullptr ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
}

inline const gxColor& Diffuse(const gxSceneNode* node) {
  return static_cast<const gxMeshSurface*>(node)->GetElement(0).GetSurfaceProperties()->GetMaterial().diffuse;
}


class FrontEndRoom {
 public:
  // The room's own names besides the controllers' tables.
  static std::vector<std::string> ExtraRoomNames() {
    return {"S_Floor_01", "S_Floor_02", "S_Floor_03", "S_Floor_04",   "S_Room_01",
            "S_Room_02",  "S_Room_3",   "S_Room_4",   "Lectric_Ring", "S_Hub",
            "A_CHAR_BSK", "A_CHAR_VLC", "A_CHAR_MDX", "A_Gizm_Out",   "GIZMITE_GOHERE"};
  }
  static std::vector<std::string> BarNames() {
    std::vector<std::string> names;
    for (const char* bar : {"A", "D", "S", "P"}) {
      for (const char* segment : {"20", "T", "40", "60", "80", "100"}) {
        names.push_back(std::string("A_CH_") + bar + "_" + segment);
      }
    }
    return names;
  }

  // `leaveOut`: names the room does not have (rings, pieces or models).
  FrontEndRoom(gxRenderDeviceBase& device, std::set<std::string> leaveOut = {})
      : m_device(device), m_leaveOut(std::move(leaveOut)) {
    m_scene = new gxSceneNode;
    m_scene->SetName("FrontEndScene");
    m_world = Add(m_scene, "RingWorld", true);
    for (int i = 0; i < gmUIRingEffects::c_ringCount; ++i) Add(m_world, gmUIRingEffects::GetRingName(i));
    for (const std::string& name : ExtraRoomNames()) Add(m_world, name);
    for (const std::string& name : BarNames()) Add(m_world, name);
    for (int i = 0; i < gmUIOptionsScreensEffects::c_nodeCount; ++i) {
      Add(m_world, gmUIOptionsScreensEffects::GetNodeName(i));
    }
    for (int i = 0; i < gmUIWarpGateEffects::c_nodeCount; ++i) Add(m_world, gmUIWarpGateEffects::GetNodeName(i));
    gxSceneNode* console = Add(m_world, "Gizmites");
    for (int i = 0; i < gmUIGizmiteEffects::c_pieceCount; ++i) Add(console, gmUIGizmiteEffects::GetPieceName(i));
    for (int n = 1; n <= 2 * gmUIGizmiteEffects::c_slotCount; ++n) {
      gxSceneNode* root = Add(console, Format("Gizm_%d", n));
      if (root == nullptr) continue;
      for (const char* format : {"A_Gizm_T_%d", "A_Gizm_%d", "A_Gizm_G_%d", "A_Gizm_N_%d"}) {
        Add(root, Format(format, n));
      }
    }
    for (const char* tunnel : {"WarpTunnel", "WarpTunnel2", "WarpTunnel3"}) {
      if (gxSceneNode* model = Add(m_scene, tunnel, true)) m_models[tunnel] = model;
    }
    for (int g = 0; g < gmUIGizmiteEffects::c_modelCount; ++g) {
      const std::string name = gmUIGizmiteEffects::GetModelName(g);
      gxSceneNode* model = Add(m_scene, name, true);
      if (model == nullptr) continue;
      m_models[name] = model;
      for (const char* sub : {"1_Body", "2_Body", "3_Body"}) Add(model, sub);
    }
    if (m_world != nullptr) m_models["RingWorld"] = m_world;
    s_current = this;
    gmUIRoomModelAccess::Hooks hooks;
    hooks.getDisplayModel = &DisplayModel;
    hooks.applyTextureToMeshSurface = &ApplyTexture;
    hooks.getModelAnimController = &AnimController;
    gmUIRoomModelAccess::SetHooks(hooks);
  }
  ~FrontEndRoom() {
    gmUIRoomModelAccess::ClearHooks();
    s_current = nullptr;
    delete m_scene;
  }
  FrontEndRoom(const FrontEndRoom&) = delete;
  FrontEndRoom& operator=(const FrontEndRoom&) = delete;

  // The first node of that name anywhere under the scene; null when none.
  gxSceneNode* Node(const std::string& name) const {
    auto it = m_nodes.find(name);
    return it != m_nodes.end() ? it->second : nullptr;
  }
  gxMeshSurface* Mesh(const std::string& name) const { return static_cast<gxMeshSurface*>(Node(name)); }
  gxSceneNode* Scene() const { return m_scene; }
  // The place each node was made at.
  mlVector3D Made(const std::string& name) const { return m_places.at(name); }
  // A model's animation controller of that name, as the model handler would give it (the room's models have
  // none until a test lends one; the test keeps it).
  void SetAnimController(const std::string& model, const std::string& anim, anAnimationController* controller) {
    m_controllers[{model, anim}] = controller;
  }
  // The node names that ApplyTextureToMeshSurface was asked for, in order.
  const std::vector<std::string>& TexturedNames() const { return m_textured; }

 private:
  static std::string Format(const char* format, int n) {
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
  }
  // A mesh named `name` under `parent`, placed off-centre and tilted by the count of nodes so far.
  gxSceneNode* Add(gxSceneNode* parent, const std::string& name, bool model = false) {
    if (parent == nullptr || m_leaveOut.count(name) != 0) return nullptr;
    auto* mesh = new gxMeshSurface;
    gxMaterial material;
    material.diffuse = gxColor(0.5f, 0.25f, 0.75f, 1.0f);
    BuildMesh(*mesh, m_device, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, kSmallMeshAttributes, &material);
    mesh->SetName(name.c_str());
    const float k = static_cast<float>(m_nodes.size());
    const mlVector3D place = model ? mlVector3D(0.0f, 0.0f, 0.0f)
                                   : mlVector3D(1.5f + 0.25f * k, -3.0f + 0.125f * k, 2.0f + 0.5f * (k - 40.0f));
    if (!model) {
      mesh->SetPosition(place);
      mesh->SetOrientation(mlQuaternion(mlAxis::X, 0.05f * k));
    }
    mesh->SetParent(parent, gxSceneNode::kLastChild);
    m_nodes.emplace(name, mesh);
    m_places.emplace(name, place);
    return mesh;
  }
  static gxSceneNode* DisplayModel(const std::string& name) {
    auto it = s_current->m_models.find(name);
    return it != s_current->m_models.end() ? it->second : nullptr;
  }
  static anAnimationController* AnimController(const std::string& model, const std::string& anim) {
    auto it = s_current->m_controllers.find({model, anim});
    return it != s_current->m_controllers.end() ? it->second : nullptr;
  }
  static void ApplyTexture(const std::string&, gxTexture*, const std::string& nodeName) {
    s_current->m_textured.push_back(nodeName);
  }

  static inline FrontEndRoom* s_current = nullptr;
  gxRenderDeviceBase& m_device;
  std::set<std::string> m_leaveOut;
  gxSceneNode* m_scene = nullptr;
  gxSceneNode* m_world = nullptr;
  std::map<std::string, gxSceneNode*> m_nodes;
  std::map<std::string, mlVector3D> m_places;
  std::map<std::string, gxSceneNode*> m_models;
  std::map<std::pair<std::string, std::string>, anAnimationController*> m_controllers;
  std::vector<std::string> m_textured;
};

}  // namespace ts
