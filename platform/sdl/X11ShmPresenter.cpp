#include "platform/sdl/X11ShmPresenter.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef FIZZ_X11_SHM
#include <X11/Xlib.h>
#include <X11/Xlibint.h> // (XESetWireToEvent)
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#undef min
#undef max
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace platform {

#ifdef FIZZ_X11_SHM

namespace {

// An error of the attach (a server that cannot map our memory, as a remote one) is noted
// here instead of ending the program in Xlib's default handler.
int attachError = 0;
int noteError(Display*, XErrorEvent* e)
{
    attachError = e->error_code ? e->error_code : 1;
    return 0;
}

} // namespace

struct X11ShmPresenter::Impl {
    Display* dpy = nullptr; // SDL's
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    int completionType = 0;
    using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
    WireToEvent xextWireToEvent = nullptr;
    XShmSegmentInfo shm{};
    XImage* image = nullptr;
    bool pending = false;   // a put whose completion had not come when last looked
    bool completed = false; // its completion came
    std::vector<SDL_Rect> puts;
    SDL_Window* sdlWindow = nullptr;
    SDL_Surface* adopted = nullptr; // the surface drawing into the image
    void* ownPixels = nullptr;      // its pixels before

    ~Impl()
    {
        wait();
        if (adopted && image && SDL_GetWindowSurface(sdlWindow) == adopted &&
            adopted->pixels == image->data) {
            copyRows(ownPixels, adopted->pitch, image->data, adopted->pitch, adopted->w, adopted->h);
            adopted->pixels = ownPixels;
        }
        dropImage();
        if (gc) XFreeGC(dpy, gc);
        if (xextWireToEvent) XESetWireToEvent(dpy, completionType, xextWireToEvent);
        if (live == this) live = nullptr;
    }

    // The completion is read with the window's other events, by SDL's event loop, and taken
    // out there (SDL never sees it): no read of our own each frame.
    static inline Impl* live = nullptr;
    static Bool onCompletion(Display* d, XEvent* out, xEvent* wire)
    {
        Impl* m = live && live->dpy == d ? live : nullptr;
        if (!m) return False;
        const Bool queue = m->xextWireToEvent(d, out, wire);
        if (queue && reinterpret_cast<XShmCompletionEvent*>(out)->shmseg == m->shm.shmseg) {
            m->completed = true;
            return False;
        }
        return queue;
    }

    void wait()
    {
        if (!pending) return;
        // By the next frame it has come (and been read): otherwise a round trip reads it,
        // the server having done the puts before it answers.
        if (!completed) XSync(dpy, False);
        pending = false;
    }

    void dropImage()
    {
        if (!image) return;
        XShmDetach(dpy, &shm);
        XFlush(dpy);
        image->data = nullptr; // (the memory is the segment's, not Xlib's to free)
        XDestroyImage(image);
        image = nullptr;
        shmdt(shm.shmaddr);
        shm = {};
    }

    bool makeImage(int w, int h)
    {
        image =
            XShmCreateImage(dpy, visual, unsigned(depth), ZPixmap, nullptr, &shm, unsigned(w), unsigned(h));
        if (!image) return false;
        shm.shmid =
            shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * std::size_t(h), IPC_CREAT | 0600);
        if (shm.shmid < 0) {
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        shm.shmaddr = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
        if (shm.shmaddr == reinterpret_cast<char*>(-1)) {
            shmctl(shm.shmid, IPC_RMID, nullptr);
            XDestroyImage(image);
            image = nullptr;
            shm = {};
            return false;
        }
        image->data = shm.shmaddr;
        shm.readOnly = True; // the server only reads it
        XSync(dpy, False);
        attachError = 0;
        XErrorHandler old = XSetErrorHandler(noteError);
        const Bool asked = XShmAttach(dpy, &shm);
        XSync(dpy, False);
        XSetErrorHandler(old);
        // Both sides hold it now: it goes when both let go.
        shmctl(shm.shmid, IPC_RMID, nullptr);
        if (!asked || attachError) {
            image->data = nullptr;
            XDestroyImage(image);
            image = nullptr;
            shmdt(shm.shmaddr);
            shm = {};
            return false;
        }
        return true;
    }

    bool fits(const SDL_Surface* s) const
    {
        const SDL_PixelFormat* f = s->format;
        return f->BytesPerPixel == 4 && image->bits_per_pixel == 32 && image->bytes_per_line == s->pitch &&
               image->byte_order == (SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst) &&
               image->red_mask == f->Rmask && image->green_mask == f->Gmask && image->blue_mask == f->Bmask;
    }

    static void copyRows(void* to, int pitch, const void* from, int fromPitch, int w, int h)
    {
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<char*>(to) + std::size_t(y) * std::size_t(pitch),
                        static_cast<const char*>(from) + std::size_t(y) * std::size_t(fromPitch),
                        std::size_t(w) * 4);
    }
};

std::unique_ptr<X11ShmPresenter> X11ShmPresenter::create(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    if (Impl::live) return nullptr; // (one window's at a time)
    auto impl = std::make_unique<Impl>();
    impl->sdlWindow = window;
    impl->dpy = info.info.x11.display;
    if (!XShmQueryExtension(impl->dpy)) return nullptr;
    impl->window = info.info.x11.window;
    XWindowAttributes attr;
    if (!XGetWindowAttributes(impl->dpy, impl->window, &attr)) return nullptr;
    impl->visual = attr.visual;
    impl->depth = attr.depth;
    impl->completionType = XShmGetEventBase(impl->dpy) + ShmCompletion;
    impl->xextWireToEvent = XESetWireToEvent(impl->dpy, impl->completionType, Impl::onCompletion);
    if (!impl->xextWireToEvent) {
        XESetWireToEvent(impl->dpy, impl->completionType, nullptr);
        return nullptr;
    }
    Impl::live = impl.get();
    XGCValues values{};
    values.graphics_exposures = False;
    impl->gc = XCreateGC(impl->dpy, impl->window, GCGraphicsExposures, &values);
    // Whether the server shares memory with us shows in a first image of the window's size.
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    if (!impl->gc || !impl->makeImage(std::max(1, w), std::max(1, h))) return nullptr;
    return std::unique_ptr<X11ShmPresenter>(new X11ShmPresenter(std::move(impl)));
}

bool X11ShmPresenter::adopt(SDL_Surface* surface, bool keepPixels)
{
    Impl& m = *impl_;
    if (!surface || !surface->pixels) return false;
    if (m.image && surface == m.adopted && surface->pixels == m.image->data) return true;
    if (!m.image || m.image->width != surface->w || m.image->height != surface->h) {
        m.wait();
        m.adopted = nullptr;
        m.dropImage();
        if (!m.makeImage(surface->w, surface->h)) return false;
    }
    if (!m.fits(surface)) return false;
    m.wait();
    // The screen keeps its pixels from frame to frame: they come along.
    if (keepPixels)
        Impl::copyRows(m.image->data, m.image->bytes_per_line, surface->pixels, surface->pitch, surface->w,
                       surface->h);
    m.ownPixels = surface->pixels;
    surface->pixels = m.image->data;
    m.adopted = surface;
    return true;
}

void X11ShmPresenter::present(std::span<const SDL_Rect> rects)
{
    Impl& m = *impl_;
    if (!m.adopted) return;
    m.puts.clear();
    const int w = m.image->width, h = m.image->height;
    for (const SDL_Rect& r : rects) {
        const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
        const int x1 = std::min(w, r.x + r.w), y1 = std::min(h, r.y + r.h);
        if (x0 < x1 && y0 < y1) m.puts.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    if (m.puts.empty()) return;
    m.pending = true;
    m.completed = false; // (before the flush, which may read the answer already)
    for (std::size_t i = 0; i < m.puts.size(); ++i) {
        const SDL_Rect& r = m.puts[i];
        // The server reads the requests in order: the last one's completion stands for all.
        XShmPutImage(m.dpy, m.window, m.gc, m.image, r.x, r.y, r.x, r.y, unsigned(r.w), unsigned(r.h),
                     i + 1 == m.puts.size() ? True : False);
    }
    XFlush(m.dpy);
}

void X11ShmPresenter::finish() { impl_->wait(); }

#else

struct X11ShmPresenter::Impl {};

std::unique_ptr<X11ShmPresenter> X11ShmPresenter::create(SDL_Window*) { return nullptr; }

bool X11ShmPresenter::adopt(SDL_Surface*, bool) { return false; }

void X11ShmPresenter::present(std::span<const SDL_Rect>) {}

void X11ShmPresenter::finish() {}

#endif

X11ShmPresenter::X11ShmPresenter(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl))
{}

X11ShmPresenter::~X11ShmPresenter() = default;

} // namespace platform
