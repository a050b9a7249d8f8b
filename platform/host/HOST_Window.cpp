/*
 * Shows pictures in a single SDL window whose state is one global. Open creates the window and
 * renderer and registers WindowEvent, which turns SDL's quit event into RequestQuit. Each Show
 * pumps events first, then uploads the picture to a streaming texture and presents it. Close
 * undoes this and may be followed by another Open.
 */
#include "platform/host/HOST_Window.h"

#include "platform/gs/GS_Synthesiser.h"
#include "platform/host/HOST_Events.h"
#include "platform/host/HOST_Quit.h"

#include <SDL.h>

#include <cstdio>

namespace platform::host {
namespace {

// The picture's shape on a television: 4:3, or 16:9 for a widescreen game.
constexpr int kAspectHeight = 480;
constexpr int kAspectWidth4x3 = 640;
// 480 * 16 / 9 is 853.3, taken up to 854.
constexpr int kAspectWidth16x9 = 854;

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  bool widescreen = false;
};
WindowState g_window;

void WindowEvent(void*, const SDL_Event& event) {
  if (event.type == SDL_QUIT) RequestQuit();
}

// SDL fits the logical size into the real window and keeps its shape, so a resize needs no
// handling here. Without a renderer the flag just waits for Open to apply it.
void WindowApplyAspect() {
  if (g_window.renderer)
    SDL_RenderSetLogicalSize(g_window.renderer, g_window.widescreen ? kAspectWidth16x9 : kAspectWidth4x3,
                             kAspectHeight);
}

}  // namespace

bool Window::Open() {
  if (g_window.window) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  g_window.window = SDL_CreateWindow("Game", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kAspectWidth4x3,
                                     kAspectHeight, SDL_WINDOW_RESIZABLE);
  if (g_window.window) g_window.renderer = SDL_CreateRenderer(g_window.window, -1, 0);
  // A failed window leaves the renderer null too, so one test covers both failures.
  if (!g_window.renderer) {
    std::fprintf(stderr, "platform: no window: %s\n", SDL_GetError());
    Close();
    return false;
  }
  WindowApplyAspect();
  Events::AddHandler(WindowEvent, nullptr);
  return true;
}

bool Window::IsOpen() {
  return g_window.window != nullptr;
}

void Window::SetWidescreen(bool widescreen) {
  g_window.widescreen = widescreen;
  WindowApplyAspect();
}

void Window::Show(const platform::gs::Picture& picture) {
  if (!g_window.renderer) return;
  Events::Pump();
  if (!g_window.renderer) return;  // closed by an event
  // A texture's size is fixed, so a picture of another size needs a new one.
  if (!g_window.texture || g_window.textureWidth != picture.width || g_window.textureHeight != picture.height) {
    if (g_window.texture) SDL_DestroyTexture(g_window.texture);
    // 0xAABBGGRR words are SDL's ABGR8888.
    g_window.texture = SDL_CreateTexture(g_window.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                         picture.width, picture.height);
    g_window.textureWidth = picture.width;
    g_window.textureHeight = picture.height;
    // The null texture makes the next Show try again, although the size is already recorded.
    if (!g_window.texture) return;
  }
  // The pitch is in bytes: a 640-pixel row takes 2560.
  SDL_UpdateTexture(g_window.texture, nullptr, picture.pixels.data(), picture.width * 4);
  SDL_SetRenderDrawColor(g_window.renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_window.renderer);
  // Null rectangles stretch the whole picture over the logical area, so a 512 by 448 picture also
  // fills the 4:3 shape.
  SDL_RenderCopy(g_window.renderer, g_window.texture, nullptr, nullptr);
  SDL_RenderPresent(g_window.renderer);
}

void Window::Close() {
  if (g_window.texture) SDL_DestroyTexture(g_window.texture);
  if (g_window.renderer) SDL_DestroyRenderer(g_window.renderer);
  if (g_window.window) {
    SDL_DestroyWindow(g_window.window);
    Events::RemoveHandler(WindowEvent, nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // The game's choice of shape outlives the window, so a later Open applies it again.
  const bool widescreen = g_window.widescreen;
  g_window = WindowState{};
  g_window.widescreen = widescreen;
}

}  // namespace platform::host
