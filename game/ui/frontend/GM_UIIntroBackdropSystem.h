// The intro's flat background behind the title and start screens: layers of full-screen textures that
// scroll slowly, each tinted by a vertex colour that fades in or out when the layer is switched.
#pragma once
#include "graphics/device/GX_RenderDeviceTypes.h"

#include <cstdint>

class gxTexture;

class gmUIIntroBackdropSystem {
 public:
  enum Backdrops { Backdrop_0 = 0, Backdrop_1 = 1, Backdrop_2 = 2, Backdrop_3 = 3, Backdrop_Count = 4 };
  static constexpr int c_maxLayers = 8;
  // The tint of the layers that add their picture: alpha 255, red 65, green 87, blue 175.
  static constexpr std::uint32_t c_tint = 0xFF4157AFu;
  static constexpr std::uint32_t c_black = 0xFF000000u;
  // Fade progress per update: a fade takes 34 updates.
  static constexpr float c_fadeStep = 0.03f;
  // The drawn rectangles' coordinates: the screen is 512 by 512 units.
  static constexpr float c_units = 512.0f;
  enum Texture { Texture_bg7, Texture_bg9, Texture_bg5, Texture_Title, Texture_VertGrad, Texture_Held, Texture_Count };
  static const char* const c_textureNames[Texture_Count];

  struct Layer {
    float m_ScrollU = 0.0f;
    float m_ScrollV = 0.0f;
    int m_BlendMode = 1;
    gxTexture* m_Texture = nullptr;
    gxScreenVertex m_TopLeft{0.0f, 0.0f, 0u, 0.0f, 0.0f};
    gxScreenVertex m_BottomRight{0.0f, 0.0f, 0u, 0.0f, 0.0f};
    bool m_On = true;
    std::uint32_t m_Color = 0;
    std::uint32_t m_TargetColor = 0;
    std::uint32_t m_StartColor = 0;
    float m_FadeProgress = 1.0f;
  };
  struct Backdrop {
    int m_LayerCount = 0;
    Layer m_Layers[c_maxLayers];
  };

  // Becomes the single instance.
  gmUIIntroBackdropSystem();
  ~gmUIIntroBackdropSystem();
  gmUIIntroBackdropSystem(const gmUIIntroBackdropSystem&) = delete;
  gmUIIntroBackdropSystem& operator=(const gmUIIntroBackdropSystem&) = delete;
  static gmUIIntroBackdropSystem* GetInstance() { return m_instance; }

  // Backdrop 1 chosen and visible, the textures fetched from the texture archive, the layers filled.
  void StartUp();
  // The textures deleted from the texture archive by name.
  void Shutdown();
  // Scroll, wrap and fade of the current backdrop's layers, per update (dt is not used); nothing while
  // invisible.
  void Update(float dt);
  void Render();
  // Starts the layer's fade in or out; a layer already in that state only keeps it.
  void SetLayerOn(Backdrops backdrop, int layer, bool on);

  const Backdrop& GetBackdrop(Backdrops backdrop) const { return m_Backdrops[backdrop]; }
  int GetCurrentBackdrop() const { return m_CurrentBackdrop; }

  // The intro's movie item hides the backdrop while a movie plays.
  bool m_Visible = true;

  // Each byte channel of a packed colour: (start * (128 - t) + target * t) / 128.
  static std::uint32_t Blend(std::uint32_t start, std::uint32_t target, int t);

 private:
  Backdrop m_Backdrops[Backdrop_Count];
  int m_CurrentBackdrop = 1;

  static gmUIIntroBackdropSystem* m_instance;
};
