// One model of the front-end room, listed in the UI model database and loaded once when the front end
// starts: the room itself or a plain prop. It is not a scene node: it holds the tree the model archive loaded,
// parented to the front end's scene.
#pragma once
#include <string>

class anAnimationController;
class dbObject;
class gxSceneNode;
class gxTexture;

class gmUIModel {
 public:
  // The texture class of every texture the room's models bring, deleted together at the front end's end.
  static constexpr int c_textureClass = 4;
  // The stand-in texture that marks the parts of a model that show rendered text.
  static constexpr char c_textSurfaceTexture[] = "LITTLECRAPPY";
  static constexpr char c_gizmiteDirectory[] = "animation/Miscellaneous/Gizmites/";
  static constexpr int c_flagsGizmite = 0x18;
  static constexpr int c_flags = 0x98;
  static constexpr int c_managedNodeType = 6;
  static constexpr int c_fileType = 3;
  static constexpr int c_lightingDomain = 2;
  static constexpr int c_displayList = 4;
  // The flag bits the scene traversal tests.
  static constexpr unsigned int c_visibleBits = 0x3;

  gmUIModel() = default;
  // Gives the display model back to the model archive, which forgets it.
  virtual ~gmUIModel();
  gmUIModel(const gmUIModel&) = delete;
  gmUIModel& operator=(const gmUIModel&) = delete;

  virtual void Initialise(dbObject* object);
  virtual void SetVisible(bool visible);
  virtual void Update() {}
  virtual void PlayAnim(const std::string& name, bool loop);
  // In every node of that name: the text stand-in texture gives way to `texture`, drawn additively and
  // without depth writes.
  virtual void ApplyTextureToMeshSurface(gxTexture* texture, const std::string& nodeName);
  virtual anAnimationController* GetModelAnimController(const std::string& name);
  // What is shown: null when the archive could not load the model.
  virtual gxSceneNode* GetDisplayModel() const { return m_displayModel; }
  // Loads "ModelFilename" from "ModelDirectory" under the parent at "Position", hidden.
  virtual void LoadModel(dbObject* object);

  const std::string& GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  gxSceneNode* GetParent() const { return m_parent; }
  void SetParent(gxSceneNode* parent) { m_parent = parent; }
  bool IsVisibleAtStart() const { return m_visibleAtStart; }
  void SetFlags(bool visibleAtStart, bool second) {
    m_visibleAtStart = visibleAtStart;
    m_secondFlag = second;
  }

 protected:
  // Sets or clears the traversal's bits of `node`.
  static void SetNodeVisible(gxSceneNode* node, bool visible);
  // Gives a loaded tree back to the archive, which deletes it and drops its entry.
  static void Release(gxSceneNode*& node);

  std::string m_name;
  gxSceneNode* m_parent = nullptr;
  gxSceneNode* m_displayModel = nullptr;
  bool m_visibleAtStart = true;
  bool m_secondFlag = true;
};
