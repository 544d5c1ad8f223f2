// Preloaded into the game and the bare program by bench/run.sh: after every presented frame it writes
// the wall-clock time (seconds) to the file named by PRESENT_CLOCK_FILE, so the last line is the moment
// the last frame reached the window, whatever the program does while it quits.
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static void Stamp(void) {
    const char* file = getenv("PRESENT_CLOCK_FILE");
    if (!file) return;
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    FILE* out = fopen(file, "a");
    if (!out) return;
    fprintf(out, "%lld.%09ld\n", (long long)t.tv_sec, t.tv_nsec);
    fclose(out);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*);
    if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    Stamp();
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static int (*real)(SDL_Window*, const SDL_Rect*, int);
    if (!real) real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    int rc = real(window, rects, count);
    Stamp();
    return rc;
}
