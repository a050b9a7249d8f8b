// One view of a scene: a camera, a viewport, a background colour and 32 display lists. Render culls the
// camera's scene into the lists and draws them through the render device, with the scene's fog and light,
// and restores the view of any display whose render it interrupted.
#pragma once

class mlMatrix3x4;
class mlMatrix4x4;
class mlVector2D;
class mlVector3D;
class gxCamera;
class gxCameraMotionInterpolator;
class gxColor;
class gxDisplayList;
class gxScene;
class gxViewport;

// Entries of the shared default display list, taken when the first display is constructed.
extern int g_defaultDisplayListSize;

class gxSceneDisplay {
 public:
  static constexpr int kDisplayListCount = 32;
  static constexpr int kNoMotionContext = -1;

  // The first display creates the shared default list, which becomes list 0 of every display.
  gxSceneDisplay();
  // The last display deletes the shared default list.
  virtual ~gxSceneDisplay();
  gxSceneDisplay(const gxSceneDisplay&) = delete;
  gxSceneDisplay& operator=(const gxSceneDisplay&) = delete;

  // Culls and draws the view. Without a camera or viewport (or with the "SceneDisplayRender" switch off)
  // nothing is cleared or drawn and no frame is counted.
  virtual void Render();
  virtual void SetViewport(gxViewport* viewport);
  // The display looks from the camera into the camera's scene; a camera in no scene leaves it with none.
  virtual void SetCamera(gxCamera* camera);
  // Index 0..31.
  virtual void SetDisplayList(int index, gxDisplayList* list);
  virtual gxDisplayList* GetDisplayList(int index) const;
  // Sets up the view and walks the scene into the display lists.
  virtual void Cull();
  virtual void TraverseScene();

  gxCamera* GetCamera() const;
  gxViewport* GetViewport() const;
  gxScene* GetScene() const;
  static gxDisplayList* GetDefaultDisplayList();
  void SetBackgroundColor(const gxColor& colour);
  void SetDepthClearMode(bool clearDepthAtBegin, bool clearDepthAtEnd);
  int GetCurrentFrame() const;
  // -1 outside drawing, i while list i draws.
  int GetCurrentDisplayListIndex() const;
  int GetMotionContext() const;
  void SetMotionContext(int context);
  gxCameraMotionInterpolator* GetCameraMotionInterpolator() const;
  // This view's camera-to-projection and world-to-camera matrices as its last set-up left them.
  const mlMatrix4x4& GetProjection() const;
  const mlMatrix3x4& GetWorldToCamera() const;

  // The device's viewport from the display's rectangle and background colour.
  void SetDeviceViewport();
  // Colour to the background unless depthOnly; depth to 1.0 with clearDepth, or to 0.0 when depthOnly.
  void ClearViewport(bool clearDepth, bool depthOnly);
  // The world point in screen pixels. False, with `screen` untouched, for a point nearer than the near
  // distance, behind the camera or off screen.
  bool TransformPointToScreen(const mlVector3D& worldPoint, mlVector2D& screen) const;
  // Makes this display current again after a display rendered inside its render.
  void RestoreThisContext();

  // On the current display: its viewport, the field registers, the latched dual-field switch and the shader
  // blocks of the track formats.
  static void SetDualContext();
  // Programs the register set-ups the device sends before the first and the second field's pass.
  static void SetDualTransformRenderMode(bool dual, bool useScanMask, bool firstFieldVisible, bool secondFieldVisible);

 protected:
  // False when nothing may be drawn; otherwise the lists are cleared and filled.
  bool RenderCull();
  void SetupTraversalMatrixContext();
  void BeginRenders();
  void DisplayListRender(int index);
  void EndRenders();

 private:
  struct Data;
  Data* m_data;
};
