#pragma once
// What a window is drawn with. With a graphics card: SDL's accelerated
// renderer, the whole frame drawn and presented whenever something changed.
// Without one, OpenGL is only a software rasteriser (Mesa's llvmpipe: a
// dozen threads, tens of megabytes, and the whole frame rasterised every
// time); then SDL's software renderer draws straight into the window's own
// surface, and only the parts of the screen that changed are drawn and sent
// to the display. The picture is the same either way.
//
// SDL_RENDER_DRIVER, when set, chooses instead ("software" draws into the
// surface).
//
// A web page has its own form (window_target_web.cpp): WebGL when the
// browser offers it, else software on a picture of the canvas's size.

#include <SDL.h>

namespace engine {

struct WindowTarget {
  SDL_Renderer* renderer = nullptr;
  bool onSurface = false;  // software, into the window's surface: draw and send only the changed parts
};

WindowTarget createWindowTarget(SDL_Window* window);

// After the window changed size its surface is a new one: a renderer on it,
// for a target that is on the surface.
SDL_Renderer* recreateSurfaceRenderer(SDL_Window* window, SDL_Renderer* old);

// The surface a target on the surface draws on (the window's own; in a web
// page, the picture of the canvas's size), for code that writes its pixels
// straight there, such as the triangle filler.
SDL_Surface* targetSurface(SDL_Window* window);

// Sends the parts of the surface drawn (its pixels, y down) to the display;
// no parts: all of it.
void showSurface(SDL_Window* window, const SDL_Rect* parts, int count);

// A web page's software target only: the pixels a CSS pixel it draws (its
// density, at most the device's), whether the page pins it (?density=N), the
// most it may draw at, for the next time its renderer is made, and the
// frames it has shown.
double softwareDensity();
bool softwareDensityPinned();
void setSoftwareDensity(double ratio);
// How many frames have put their changed parts on the canvas so far.
int softwareFramesShown();

}  // namespace engine
