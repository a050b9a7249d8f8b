// The device's texture binder for the GS's two drawing contexts: which texture each stage holds, with what
// texture function and filtering, and whether TEXA currently expands 24-bit textures to opaque.
#pragma once

class gxTexturePS2;

class gxTextureChange {
 public:
  // Alpha mode 0, no textures, function 0 (modulate), bilinear on.
  gxTextureChange();

  // TEX0 of the stage again from the register shadow.
  void ContextChange(int stage);
  // The TEX0 TFX field (0 modulate, 1 decal, 2 highlight, 3 highlight2), unless the register holds it already.
  void SetTextureBlend(int function, int stage);
  // TEX1 of the stage: MMAG 1 and MMIN 2 when on, both 0 when off.
  void SetBilinear(bool on, int stage);
  // Binds a resident texture to the stage: TEX0 with the stage's function, MIPTBP1 of its mip levels and,
  // when the texture's depth asks for the other alpha expansion, TEXA.
  void UseTexture(const gxTexturePS2* texture, int stage);
  // True when the stage's TEX0 binds `texture` where it lies now: the same texture re-placed since (evicted
  // and loaded again elsewhere, or its palette moved), or a TEX0 in the register shadow that names other places
  // (written by an upload or directly), needs UseTexture again.
  bool Binds(const gxTexturePS2* texture, int stage) const;
  // The stage's TEX0 was written behind the binder's back (a state block's register writes): the stage binds
  // its texture only while that TEX0 names the same places.
  void WrittenElsewhere(int stage, unsigned long long tex0);

  int GetAlphaMode() const { return m_alphaMode; }
  const gxTexturePS2* GetTexture(int stage) const { return m_textures[Checked(stage)]; }
  int GetTextureFunction(int stage) const { return m_functions[Checked(stage)]; }
  bool GetBilinear(int stage) const { return m_bilinear[Checked(stage)]; }

 protected:
  // A stage other than 0 or 1 is fatal.
  static int Checked(int stage);

  int m_alphaMode;
  const gxTexturePS2* m_textures[2];
  int m_functions[2];
  bool m_bilinear[2];
  // The GS addresses (TBP0 and CBP of TEX0) each stage's texture was bound with.
  unsigned long long m_addresses[2];
};

extern gxTextureChange g_textureChange;
