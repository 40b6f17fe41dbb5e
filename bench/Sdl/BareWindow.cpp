// The least an SDL program does to show a frame: open the window the game opens (same size,
// same renderer choice), clear it, present it. Prints the wall-clock time of the present, so a
// script can set it against the moment the process was started; the game prints the same line
// for its first frame (VESPERTOP_REPORT_FIRST_FRAME=1).

#include <SDL.h>

#include <cstdio>
#include <ctime>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  std::printf("first frame %ld.%09ld\n", static_cast<long>(t.tv_sec), static_cast<long>(t.tv_nsec));
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
