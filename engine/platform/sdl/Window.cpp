#include "engine/platform/sdl/Window.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/detail/GpuDevice.h"

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__, while Clang answers through __has_feature. That test is nested
// because a compiler without __has_feature could not parse it in the same condition.
#define DIDOZI_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DIDOZI_LEAK_CHECKED 1
#endif
#endif

// The leak checker runs after the GL driver library has been unloaded, and a library that is
// gone has no name to match a suppression against. Under the checker the driver stays mapped
// to the end, so tools/lsan.supp can name it.
void KeepGlDriverMapped() {
#ifdef DIDOZI_LEAK_CHECKED
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        // RTLD_NOLOAD only finds a library that is already mapped, and RTLD_NODELETE marks it to
        // stay so. The main program has an empty name and matches neither pattern.
        if (name.find("_dri.so") != std::string::npos || name.find("libgallium") != std::string::npos)
          dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        // Zero lets the walk go on to the next library.
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<detail::GpuDevice> device;
  int samples = 0;
  bool keepLastFrame = false;
  // What the options asked for; the window's own vsync_ tells whether the driver granted it.
  bool vsync = false;
  // Also set while the window is hidden or the app is in the background.
  bool minimised = false;
  bool focused = true;
  bool pointerDown = false;
  // Meaningful only while fingerDown is true.
  SDL_FingerID finger = 0;
  bool fingerDown = false;
};

namespace {

// The three ranges need KeyCode to keep its letters, digits and function keys consecutive, as SDL
// does: SDLK_c lies 2 after SDLK_a and becomes KeyCode::A + 2. Keys without a counterpart give
// None, which PumpEvents drops.
KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_AC_BACK: return KeyCode::Escape;  // Android's back button
    default: return KeyCode::None;
  }
}

// SDL counts left, middle, right from 1; the engine uses 0 for left, 1 for right and 2 for middle.
// Other buttons give -1 and are dropped by the caller.
int MouseButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

Window::Window() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
#if defined(__GLIBC__)
  // Software GL allocates and frees megabytes of vertex data every frame; by default glibc
  // hands that back to the kernel each time and faults it in again, which costs more than the
  // drawing. Keep it in the heap.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
#endif
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  // Without a display SDL falls back to a driver that shows nothing: a window nobody can see
  // would run until killed. Those drivers serve only when asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    Log::Error("no display to open a window on (run with --headless, or SDL_VIDEODRIVER=offscreen to render without one)");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The renderer draws into the window's framebuffer unless the last frame is to stay readable
  // (then into its own target, with its own depth).
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.keepLastFrame ? 0 : 24);
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
  if (!w->impl_->window) {
    Log::Error(std::string("cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
  if (!w->impl_->context) {
    Log::Error(std::string("cannot create a GL ES 3.0 context: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
  if (options.keepDriverMappedForLeakCheck) KeepGlDriverMapped();
  if (detail::GlVersion() < 30) {
    Log::Error("the GL context is older than GL ES 3.0");
    return nullptr;
  }
  Log::Info("GL: " + detail::GlString(GL_VERSION) + " on " + detail::GlString(GL_RENDERER));

  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(w->impl_->window);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    w->refreshRate_ = mode.refresh_rate;
  w->pacedByHost_ = options.pacedByHost;
  w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  float ddpi = 0;
  if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);

  int samples = options.msaaSamples;
  if (samples < 0) {
    const std::string renderer = detail::GlString(GL_RENDERER);
    bool software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                    renderer.find("SwiftShader") != std::string::npos;
    samples = software ? 0 : 4;
  }
  w->impl_->samples = samples;
  w->impl_->keepLastFrame = options.keepLastFrame;
  w->impl_->vsync = options.vsync;
  if (!w->MakeDevice()) return nullptr;
  Screen::SetSize(w->drawableWidth(), w->drawableHeight());
  if (Runtime::CurrentOrNull()) RenderPipeline::Current();
  w->lastPresent_ = Seconds();
  return w;
}

bool Window::MakeDevice() {
  impl_->device = std::make_unique<detail::GpuDevice>(impl_->samples, impl_->keepLastFrame);
  if (!impl_->device->ok()) {
    Log::Error("the renderer's shaders do not build on this GL");
    return false;
  }
  RenderDevice::SetCurrent(impl_->device.get());
  return true;
}

bool Window::RecreateContext() {
  if (impl_->device) {
    if (RenderDevice::Current() == impl_->device.get()) RenderDevice::SetCurrent(nullptr);
    impl_->device->Abandon();
    impl_->device.reset();
  }
  // On Android SDL makes a new context itself when the app returns and its own is gone, makes it
  // current and keeps it as the window's: the renderer moves into that one. Making another here
  // would leave two contexts, one of them leaked at every loss.
  SDL_GLContext current = SDL_GL_GetCurrentContext();
  if (current && current != impl_->context) {
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);  // the lost one; SDL keeps no hold of it
    impl_->context = current;
  } else {
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
      Log::Error(std::string("cannot make the GL context again: ") + SDL_GetError());
      return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
  }
  SDL_GL_SetSwapInterval(impl_->vsync ? 1 : 0);
  if (!MakeDevice()) return false;
  Log::Info("GL context made again; the renderer's objects follow");
  return true;
}

Window::~Window() {
  if (impl_->device) {
    if (impl_->context) SDL_GL_MakeCurrent(impl_->window, impl_->context);
    if (RenderDevice::Current() == impl_->device.get()) RenderDevice::SetCurrent(nullptr);
    impl_->device.reset();
  }
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

// The size is in window points. The next PumpEvents reads back the drawable size that results and
// passes it to Screen.
void Window::SetSize(int width, int height) { SDL_SetWindowSize(impl_->window, width, height); }

// The counter's zero point is arbitrary; use differences only.
double Window::Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool Window::PumpEvents() {
  // The renderer joins the runtime that is current when the loop runs.
  if (Runtime::CurrentOrNull()) RenderPipeline::Current();
  const int showCursor = Cursor::visible() ? SDL_ENABLE : SDL_DISABLE;
  if (SDL_ShowCursor(SDL_QUERY) != showCursor) SDL_ShowCursor(showCursor);
  int winW = 0, winH = 0;
  SDL_GetWindowSize(impl_->window, &winW, &winH);
  const int dw = drawableWidth(), dh = drawableHeight();
  // Window points to drawable pixels, Y flipped to the engine's bottom-left origin.
  auto toEngine = [&](int x, int y) {
    float sx = winW > 0 ? static_cast<float>(dw) / winW : 1.0f;
    float sy = winH > 0 ? static_cast<float>(dh) / winH : 1.0f;
    return Vector2(x * sx, static_cast<float>(dh) - y * sy);
  };
  auto updatePause = [&]() {
    bool paused = impl_->minimised || !impl_->focused;
    if (paused != Application::isPaused()) Application::SetPaused(paused);
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN: {
        int b = MouseButton(e.button.button);
        if (b >= 0) Input::QueuePointerDown(toEngine(e.button.x, e.button.y), b);
        break;
      }
      case SDL_MOUSEBUTTONUP: {
        int b = MouseButton(e.button.button);
        if (b >= 0) Input::QueuePointerUp(toEngine(e.button.x, e.button.y), b);
        break;
      }
      case SDL_MOUSEMOTION:
        Input::QueuePointerMove(toEngine(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
        // The first finger is the pointer; others are ignored, as a tap game needs one.
        if (!impl_->fingerDown) {
          impl_->fingerDown = true;
          impl_->finger = e.tfinger.fingerId;
          Input::QueuePointerDown({e.tfinger.x * dw, (1.0f - e.tfinger.y) * dh}, 0);
        }
        break;
      case SDL_FINGERMOTION:
        if (impl_->fingerDown && e.tfinger.fingerId == impl_->finger)
          Input::QueuePointerMove({e.tfinger.x * dw, (1.0f - e.tfinger.y) * dh});
        break;
      case SDL_FINGERUP:
        if (impl_->fingerDown && e.tfinger.fingerId == impl_->finger) {
          impl_->fingerDown = false;
          Input::QueuePointerUp({e.tfinger.x * dw, (1.0f - e.tfinger.y) * dh}, 0);
        }
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat)
          if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) Input::QueueKeyDown(k);
        break;
      case SDL_KEYUP:
        if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) Input::QueueKeyUp(k);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            impl_->focused = true;
            Application::SetFocused(true);
            updatePause();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            impl_->focused = false;
            Application::SetFocused(false);
            updatePause();
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            impl_->minimised = true;
            updatePause();
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
            impl_->minimised = false;
            updatePause();
            break;
          case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            break;
          default:
            break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        impl_->minimised = true;
        updatePause();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        impl_->minimised = false;
        // SDL keeps the context over a pause when it can; when the system took it, SDL has made
        // a new one current (Android) or nothing is current, and everything on the GPU has to be
        // made again.
        if (SDL_GL_GetCurrentContext() != impl_->context || !impl_->device || !impl_->device->ContextHoldsObjects())
          RecreateContext();
        updatePause();
        break;
      case SDL_APP_TERMINATING:
        closed_ = true;
        break;
      default:
        break;
    }
  }
  // Sizes are read back rather than taken from events: some drivers report only one of the
  // window and drawable sizes.
  int nw = drawableWidth(), nh = drawableHeight();
  if (nw > 0 && nh > 0 && (nw != Screen::width() || nh != Screen::height())) Screen::SetSize(nw, nh);
  return !closed_ && !Application::IsQuitRequested();
}

void Window::Present() {
  SDL_GL_SwapWindow(impl_->window);
  // Without vertical sync, keep to the display's rate (or the game's target) rather than spin.
  int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : refreshRate_;
  if (!pacedByHost_ && (!vsync_ || Application::targetFrameRate() > 0)) {
    double frame = 1.0 / std::max(1, fps);
    double wait = lastPresent_ + frame - Seconds();
    if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
  }
  lastPresent_ = Seconds();
}

void Window::Finish() const { detail::GpuDevice::Finish(); }

bool Window::SaveScreenshot(const std::string& path) const {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!impl_->device || !impl_->device->ReadFrame(rgba, w, h)) {
    Log::Error("no frame has been drawn yet; nothing to save to " + path);
    return false;
  }
  // The PNG has no alpha: three of every four bytes are copied, so the second pixel moves from
  // rgba[4..6] to rgb[3..5]. Rows are packed without padding, hence the stride of w * 3 below.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
    Log::Error("cannot write the screenshot " + path);
    return false;
  }
  return true;
}

}  // namespace engine
