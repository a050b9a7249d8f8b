// A group of shaders the device loads together, with the shader block it uses for each vertex format. The
// scene display switches the blocks of the track formats between single-field and dual-field drawing.
#pragma once

class gxShader;

// Vertex formats by their attributes: 1 positions, 2 with normals, 3 with colours, plus 4 with texture
// coordinates (6 position-normal-texture, 7 position-colour-texture), 4 more for a second texture set.
enum gxVertexFormat : int {
  gxVertexFormat_PNT = 6,
  gxVertexFormat_PCT = 7,
};

class gxShaderGroup {
 public:
  static constexpr int kMaximumShaders = 64;
  static constexpr int kVertexFormatCount = 32;

  gxShaderGroup();

  // The new count. Adding past kMaximumShaders is fatal.
  int AddShader(gxShader* shader);
  int GetShaderCount() const { return m_shaderCount; }
  gxShader* GetShader(int index) const { return m_shaders[index]; }
  // Index of the shader in the group, or the shader count when absent.
  int FindShader(const gxShader* shader) const;
  // A format outside 0..31 is fatal.
  void SetVertexFormatShaderBlock(gxVertexFormat format, unsigned int block);
  unsigned int GetVertexFormatShaderBlock(gxVertexFormat format) const;

 private:
  gxShader* m_shaders[kMaximumShaders];
  int m_shaderCount = 0;
  unsigned int m_formatBlocks[kVertexFormatCount];
};

// The group whose track formats follow dual-field drawing (null when none), and the four blocks it switches
// between; the device makes them as it starts.
extern gxShaderGroup* g_shaderGroupForDualTransform;
extern unsigned int g_shadersForTrackPCT;
extern unsigned int g_shadersForTrackPNT;
extern unsigned int g_shadersForTrackDualPCT;
extern unsigned int g_shadersForTrackDualPNT;
