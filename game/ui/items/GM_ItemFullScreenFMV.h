// A movie played through the front-end executor over the whole screen, with its sound and not looped.
// Select or start skips it; once the movie has gone the item answers its select response.
#pragma once
#include "game/ui/framework/FE_Factory.h"
#include "game/ui/framework/FE_ItemActive.h"
#include "graphics/device/GX_RenderDeviceTypes.h"

#include <string>

class gmItemFullScreenFMV : public feItemActive {
 public:
  static constexpr char Type[] = "GMItemFullScreenFMV";
  static constexpr int c_version = 1;
  static constexpr int c_startCommand = 18;
  static constexpr int c_textureRegionBytes = 358400;
  static constexpr int c_ditherResend = 2;
  static constexpr int c_ditherStandard = 3;
  static constexpr float c_topV = 0.001f;

  gmItemFullScreenFMV() = default;
  ~gmItemFullScreenFMV() override = default;

  // Finished on select or start; null while the front end has a stream, then the select response.
  const char* ProcessInput(feInput input, fePlayer player) override;
  const char* GetType() const override { return Type; }
  // The active item's keys, then "m_movieFilename".
  void BrindleToMirelle() override;
  // The responses and the movie's name (no flags).
  void serialiseData(pkSerialiser& s) override;
  void GetVersion(std::string& chain) const override;
  // Loads, makes room for the movie and starts it; the quad is made again at the next drawing.
  void ExecTransition_MoveIn() override;
  void ExecTransition_Inactive() override;
  void ExecTransition_MoveOut() override;
  void Update(float dt) override;
  // The movie over the render target, offset by the UI's video-mode offset as it was at the first drawing.
  void Render() override;
  bool serialiseCheck(std::string& chain) const override;

  void SetMovieFilename(const std::string& name) { m_movieFilename = name; }
  const std::string& GetMovieFilename() const { return m_movieFilename; }
  bool IsFinished() const { return m_finished; }
  bool AreVerticesReady() const { return m_verticesReady; }
  const gxScreenVertex& GetTopLeft() const { return m_topLeft; }
  const gxScreenVertex& GetBottomRight() const { return m_bottomRight; }

 private:
  bool m_verticesReady = false;
  std::string m_movieFilename;
  gxScreenVertex m_topLeft{};
  gxScreenVertex m_bottomRight{};
  bool m_finished = false;
};

void AddFactoryMethod_gmItemFullScreenFMV(feFactory<feItem>& factory);
