/*
 * Opens the window, chooses a renderer and connects SDL's events, timer, sound and rumble to the
 * engine. Open comes first; Attach then creates the drawing and audio objects, and until it has
 * run Render and the sound calls do nothing. HandleEvent sends pointer events through the filter
 * and follows changes of size and visibility. Render compares a signature of the draw list with
 * the one last shown and skips equal frames unless mustDraw_ is set. In the background the game
 * clock stops, sound is paused and nothing is drawn.
 */
#include "Platform/Sdl/SdlPlatform.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "Engine/DrawList.h"
#include "Engine/Input.h"
#include "Engine/Log.h"
#include "Engine/Material.h"
#include "Engine/Mesh.h"
#include "Platform/Sdl/SdlAudio.h"
#include "Platform/Sdl/SdlRenderer.h"

namespace vt {
namespace {

// Folds bytes into h one at a time, so both their values and their order matter, and every Add
// continues from the one before.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <typename T>
  void Add(const T& v) {
    // Takes the value's own bytes: a pointer would count by its address, not by what it points to.
    Bytes(&v, sizeof v);
  }
  void Add(const std::string& s) {
    // The length goes in first, so "ab" then "c" does not hash like "a" then "bc".
    Add(s.size());
    Bytes(s.data(), s.size());
  }
};

// True when the machine has a graphics processor the GL drivers can use (a DRM render node).
bool HasGpu() {
  // With the error code given, a missing /dev/dri yields an empty listing instead of an exception,
  // and the answer is false.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

// True for a GL renderer that draws on the processor (Mesa's llvmpipe under a virtual X server):
// it costs more time and memory than SDL's own software renderer for the same pictures.
bool IsSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 ||
      std::string_view(info.name).rfind("opengl", 0) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  // The function is looked up through SDL at run time, so no GL header or library is needed here.
  // It can only answer once a GL renderer exists, which is why Open creates one before asking.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!name) return false;
  const std::string_view n(reinterpret_cast<const char*>(name));
  return n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos ||
         n.find("Software") != n.npos;
}

}  // namespace

// Covers what Render needs to tell whether a frame would look different.
uint64_t DrawListSignature(const DrawList& list) {
  Hasher h;
  h.Add(list.screenW);
  h.Add(list.screenH);
  for (const DrawCamera& c : list.cameras) {
    h.Add(c.view);
    h.Add(c.projection);
    h.Add(c.x), h.Add(c.y), h.Add(c.w), h.Add(c.h);
    h.Add(c.clearFlags);
    h.Add(c.background);
    h.Add(c.fog.fog), h.Add(c.fog.fogColor), h.Add(c.fog.fogStartDistance),
        h.Add(c.fog.fogEndDistance);
  }
  for (const DrawMesh& m : list.meshes) {
    h.Add(m.camera);
    // Meshes and materials enter by version() alone; an edit that leaves the version as it was
    // does not cause a redraw.
    h.Add(m.mesh->version());
    h.Add(m.material->version());
    h.Add(m.model);
  }
  for (const DrawText3D& t : list.texts) {
    h.Add(t.camera);
    h.Add(t.text);
    h.Add(t.model);
    h.Add(t.characterSize), h.Add(t.fontSize), h.Add(t.color), h.Add(t.anchor), h.Add(t.alignment);
  }
  for (const DrawUI& u : list.ui) {
    h.Add(u.kind);
    h.Add(u.x), h.Add(u.y), h.Add(u.w), h.Add(u.h);
    h.Add(u.texture);
    h.Add(u.color);
    h.Add(u.text);
    h.Add(u.fontSize), h.Add(u.alignment);
  }
  return h.h;
}

std::unique_ptr<SdlPlatform> SdlPlatform::Open(Storage& storage, const WindowOptions& options,
                                               std::string& error) {
  // The hint switches a "disabled" setting off, so high density stays on and the drawable may have
  // more pixels than the window has points.
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // The game takes touches itself; the mouse events SDL makes from them are ignored anyway.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  [[maybe_unused]] const char* asked = SDL_getenv("SDL_VIDEODRIVER");
#ifdef __EMSCRIPTEN__
  // The browser's page is the only display there is, and SDL's browser driver draws on it.
  const bool chooseDrivers = false;
#else
  // A driver named in the environment is respected: neither the list below nor the refusal of
  // invisible drivers then applies.
  const bool chooseDrivers = !asked || !*asked;
#endif
  if (chooseDrivers) {
    // Only the drivers that can show a window where there is a display to show it on (a Wayland
    // driver tried with no Wayland display prints its own complaints).
    std::string drivers;
    // SDL tries the names in order. With only DISPLAY set the list is "x11,kmsdrm"; with neither
    // variable it is just "kmsdrm".
    if (const char* x = SDL_getenv("DISPLAY"); x && *x) drivers += "x11,";
    if (const char* w = SDL_getenv("WAYLAND_DISPLAY"); w && *w) drivers += "wayland,";
    drivers += "kmsdrm";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("there is no display to open a window on (") + SDL_GetError() + ")";
    return nullptr;
  }
  // With no display SDL falls back to drivers that draw nowhere: the game would run unseen for
  // ever. They are taken only when SDL_VIDEODRIVER asks for one.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && chooseDrivers &&
      (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
    error = std::string("there is no display to open a window on (SDL offers only its \"") +
            driver + "\" driver; set SDL_VIDEODRIVER to use it)";
    // No platform object exists yet, so the subsystems are shut down by hand. From the next step
    // on, an early return leaves that to the destructor.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  std::unique_ptr<SdlPlatform> p(new SdlPlatform());
  p->storage_ = &storage;
  p->sound_ = options.sound;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  p->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(options.width, 1), std::max(options.height, 1), flags);
  if (!p->window_) {
    error = std::string("the window does not open (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_SetWindowMinimumSize(p->window_, 90, 160);
  // A graphics processor draws with vsync; without one, SDL's software renderer straight into
  // the window (not through a GL emulation) is the cheapest. SDL_RENDER_DRIVER still decides.
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  // A renderer named by the hint is tried even without a graphics processor, and is kept even if
  // it turns out to draw on the processor.
  if (chosen || HasGpu()) {
    p->renderer_ =
        SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (p->renderer_ && !chosen && IsSoftwareGl(p->renderer_)) {
      // A window can have only one renderer, so this one must go before the software renderer is
      // created.
      SDL_DestroyRenderer(p->renderer_);
      p->renderer_ = nullptr;
    }
  }
  if (!p->renderer_) {
    // Has to be set before the renderer is created, as that is when SDL sets up the window's
    // surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!p->renderer_) {
    error = std::string("the window cannot be drawn in (") + SDL_GetError() + ")";
    return nullptr;
  }
  // Needs both the window and the renderer, whose output size it reads.
  p->UpdateMetrics();
  p->clock_.Read(p->Wall());
  // The first PaceFrame measures its period from here.
  p->frameStart_ = SDL_GetPerformanceCounter();
  return p;
}

// Runs for a half-opened platform too, hence the null checks. The drawing and audio objects go
// first because they use the renderer and the mixer, which must still be there when they clean up;
// the renderer goes before its window.
SdlPlatform::~SdlPlatform() {
  draw_.reset();
  audio_.reset();
  if (haptic_) SDL_HapticClose(haptic_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  SDL_Quit();
}

void SdlPlatform::Attach(Resources& resources, Log& log, const FontChoice& font) {
  log_ = &log;
  draw_ = std::make_unique<SdlRenderer>(renderer_, resources, log, font.file, font.face);
  if (sound_) audio_ = std::make_unique<SdlAudio>(log);
  // Rumble: the first device that has it, if any.
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    // The search ends at the first device that both supports rumble and starts it; the rest are
    // closed again. With none, haptic_ stays null and Vibrate does nothing.
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
      SDL_Haptic* h = SDL_HapticOpen(i);
      if (!h) continue;
      if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
        haptic_ = h;
      else
        SDL_HapticClose(h);
    }
  }
}

// Seconds from an arbitrary starting point, so only differences between two readings mean
// anything.
double SdlPlatform::Wall() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// Passes through clock_, which SetBackground stops, so this is game time and not wall time.
double SdlPlatform::Now() {
  return clock_.Read(Wall());
}

// Window size is in points, for mapping the pointer; drawable size is in pixels, for placing the
// picture. On a high-density display 400 points may be 800 pixels, so the two must not be mixed.
void SdlPlatform::UpdateMetrics() {
  SDL_GetWindowSize(window_, &metrics_.windowW, &metrics_.windowH);
  if (SDL_GetRendererOutputSize(renderer_, &metrics_.drawableW, &metrics_.drawableH) != 0)
    SDL_GL_GetDrawableSize(window_, &metrics_.drawableW, &metrics_.drawableH);
  const GameArea area = FitGameArea(metrics_.drawableW, metrics_.drawableH);
  // Only a changed area asks for a redraw here; callers that need one regardless set mustDraw_
  // themselves.
  if (!(area == area_)) mustDraw_ = true;
  area_ = area;
}

void SdlPlatform::SetBackground(bool background) {
  // Several events can report the same change, such as minimized and hidden, and only the first
  // may act.
  if (background == inBackground_) return;
  inBackground_ = background;
  // The game's clock does not see the time away.
  clock_.SetStopped(background, Wall());
  if (audio_) audio_->SetPaused(gamePausedAudio_, inBackground_);
  // The window's contents may be gone by now, so an unchanged list has to be drawn again.
  if (!background) mustDraw_ = true;
}

void SdlPlatform::QueuePointer(const WindowPointer& event, Input* input) {
  // Returns before the filter, so its pressed state does not change either.
  if (!input) return;  // (in the background: of no use to the game)
  if (const std::optional<PointerEvent> e = pointer_.Take(event, metrics_)) input->Queue(*e);
}

void SdlPlatform::HandleEvent(const SDL_Event& e, Input* input) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      SetBackground(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetBackground(false);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          SetBackground(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          SetBackground(false);
          // The size may have changed while the window was away.
          UpdateMetrics();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          UpdateMetrics();
          mustDraw_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          mustDraw_ = true;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      // Ignoring repeats makes a held key switch once instead of flickering between the two modes.
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        // The desktop flag is made of several bits, one shared with plain fullscreen, so all of
        // them are compared.
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                          SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        UpdateMetrics();
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      QueuePointer(
          {e.button.which == SDL_TOUCH_MOUSEID ? WindowPointer::Source::MouseFromTouch
                                               : WindowPointer::Source::Mouse,
           e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
           e.button.button == SDL_BUTTON_LEFT,
           0,
           {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}},
          input);
      break;
    case SDL_MOUSEMOTION:
      // The button field is false for every move; the filter looks at it only for presses and
      // releases.
      QueuePointer({e.motion.which == SDL_TOUCH_MOUSEID ? WindowPointer::Source::MouseFromTouch
                                                        : WindowPointer::Source::Mouse,
                    PointerEvent::Kind::Move,
                    false,
                    0,
                    {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}},
                   input);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // SDL gives finger positions as fractions of the window, and they are passed on unscaled
      // because the filter multiplies them by the window size.
      QueuePointer({WindowPointer::Source::Finger,
                    e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                    : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                             : PointerEvent::Kind::Move,
                    false,
                    static_cast<int64_t>(e.tfinger.fingerId),
                    {e.tfinger.x, e.tfinger.y}},
                   input);
      break;
    default:
      break;
  }
}

void SdlPlatform::PollEvents(Input& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, &input);
}

// Sleeps until an event comes, but for at most a quarter of a second, so an idle game costs
// little. The limit matters for the check at the end, which has to run even when no event arrives.
void SdlPlatform::WaitInBackground() {
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, 250)) {
    // Pointer events that arrive while away are of no use to the game.
    HandleEvent(e, nullptr);
    while (SDL_PollEvent(&e)) HandleEvent(e, nullptr);
  }
  // A window restored without a restore event (some window managers) shows again.
  if (inBackground_ && !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)))
    SetBackground(false);
}

void SdlPlatform::Render(const DrawList& list) {
  // Returning before the signature is stored means a list skipped here is still seen as new later.
  if (inBackground_ || !draw_) return;
  const uint64_t signature = DrawListSignature(list);
  if (!mustDraw_ && signature == shownSignature_) return;
  draw_->Draw(list, area_);
  SDL_RenderPresent(renderer_);
  ++presented_;
  // Recorded only after presenting, so it describes what is on the screen.
  shownSignature_ = signature;
  mustDraw_ = false;
}

void SdlPlatform::PaceFrame() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const uint64_t period = static_cast<uint64_t>(freq / kFrameRate);
  const uint64_t now = SDL_GetPerformanceCounter();
  const uint64_t due = frameStart_ + period;
  // With 5.7 ms left it sleeps 5 ms, and with less than 1 ms not at all. Setting frameStart_ to
  // the due time rather than the present one keeps that rounding from adding up over the frames.
  if (now < due) {
    const double ms = static_cast<double>(due - now) * 1000.0 / freq;
    if (ms >= 1.0) SDL_Delay(static_cast<Uint32>(ms));
    frameStart_ = due;
  } else {
    // Late (a slow frame or a stall): start counting again from now, no catching up.
    frameStart_ = now;
  }
}

void SdlPlatform::Vibrate() {
  // Three quarters of full strength for 300 ms.
  if (haptic_) SDL_HapticRumblePlay(haptic_, 0.75f, 300);
}

void SdlPlatform::StartSound(uint64_t id, const AudioClip& clip, bool loop, float volume) {
  if (audio_) audio_->Start(id, clip, loop, volume);
}

void SdlPlatform::StopSound(uint64_t id) {
  if (audio_) audio_->Stop(id);
}

void SdlPlatform::PauseAudio(bool paused) {
  // Remembered apart from the background state, so coming back to the window does not restart
  // sound the game itself has paused.
  gamePausedAudio_ = paused;
  if (audio_) audio_->SetPaused(gamePausedAudio_, inBackground_);
}

}  // namespace vt
