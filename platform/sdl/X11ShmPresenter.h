#pragma once

// Sends a window's changed rectangles to its X server through a shared-memory image,
// without a round trip each frame.
//
// SDL's own update of a window's surface puts each rectangle and then waits for the server
// (XSync), so every frame the program sleeps on the socket and is woken again. Here the
// window's surface draws straight into an image the server reads in place (MIT-SHM: its
// pixels are moved there, which SDL allows), the rectangles are put and flushed, and the
// server's word that it has read them comes with the window's other events, read by SDL's
// event loop anyway. The next frame, before it draws, only looks whether that came (it has,
// a frame later), so nothing is drawn while the server copies. The server copies exactly
// the rectangles given, as before.
//
// Only where the window is on a local X server that takes shared memory, with 32-bit pixels
// in the surface's channel order; create() gives null elsewhere (Wayland, a remote display)
// and adopt() false for a surface it cannot hold: the caller keeps SDL's update then.

#include <SDL.h>

#include <memory>
#include <span>

namespace platform {

class X11ShmPresenter {
public:
    // Null when the window is not on X or the server cannot share an image with us.
    static std::unique_ptr<X11ShmPresenter> create(SDL_Window* window);
    // Gives the window's surface back its own pixels when it is still the window's.
    ~X11ShmPresenter();
    X11ShmPresenter(const X11ShmPresenter&) = delete;
    X11ShmPresenter& operator=(const X11ShmPresenter&) = delete;

    // Makes `surface` (the window's) draw into the shared image, its pixels kept unless the
    // next frame draws all of them anyway (reading them would bring SDL's untouched memory
    // in); true when it does (already, or now). False for a layout the image cannot take:
    // the surface is left as it was. Call finish() first.
    bool adopt(SDL_Surface* surface, bool keepPixels = true);
    // Puts these rectangles of the adopted surface on the window and returns at once.
    void present(std::span<const SDL_Rect> rects);
    // Returns once the server has read all that was put: before the surface is drawn on
    // again, or something else draws on the window.
    void finish();

    struct Impl;

private:
    explicit X11ShmPresenter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
