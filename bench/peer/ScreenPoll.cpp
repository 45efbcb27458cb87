// screen-poll: starts a program on the X display and reports, from outside, when its
// picture first looks like the one it settles on, so two programs' starts can be
// compared by the same measure without knowing anything of their insides.
//
//   screen-poll [--seconds S] [--tolerance F] -- program [args]
//
// Samples the root window every 10 ms for S seconds (default 6; every 8th pixel each
// way), then takes the last sample as the settled picture and prints the first time
// after exec from which every sample differs from it in at most F (default 0.03) of
// the sampled pixels: "first-frame <s> settled <s>". The program is then killed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<unsigned> sample(Display* d, Window root, int w, int h)
{
    constexpr int kStep = 8;
    std::vector<unsigned> out;
    XImage* img = XGetImage(d, root, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!img) return out;
    out.reserve(std::size_t(w / kStep + 1) * std::size_t(h / kStep + 1));
    for (int y = 0; y < h; y += kStep)
        for (int x = 0; x < w; x += kStep) out.push_back(unsigned(XGetPixel(img, x, y)) & 0xFFFFFFu);
    XDestroyImage(img);
    return out;
}

double differing(const std::vector<unsigned>& a, const std::vector<unsigned>& b)
{
    if (a.size() != b.size() || a.empty()) return 1.0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int worst = 0;
        for (int s = 0; s < 24; s += 8) {
            const int da = int((a[i] >> s) & 0xFF) - int((b[i] >> s) & 0xFF);
            worst = std::max(worst, std::abs(da));
        }
        n += worst > 24;
    }
    return double(n) / double(a.size());
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 6, tolerance = 0.03;
    int i = 1;
    for (; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--tolerance") && i + 1 < argc) tolerance = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--")) {
            ++i;
            break;
        } else {
            std::fprintf(stderr, "usage: screen-poll [--seconds S] [--tolerance F] -- program [args]\n");
            return 2;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "screen-poll: no program given\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "screen-poll: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(d);
    XWindowAttributes attr{};
    XGetWindowAttributes(d, root, &attr);
    const std::vector<unsigned> empty = sample(d, root, attr.width, attr.height);

    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's own output would mix with the figures.
        if (FILE* null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        execvp(argv[i], argv + i);
        _exit(127);
    }
    struct Shot {
        double t;
        std::vector<unsigned> px;
    };
    std::vector<Shot> shots;
    for (;;) {
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        if (t > seconds) break;
        shots.push_back({t, sample(d, root, attr.width, attr.height)});
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (shots.empty()) return 1;
    const std::vector<unsigned>& last = shots.back().px;
    double first = -1, settled = shots.back().t;
    for (const Shot& s : shots)
        if (first < 0 && differing(s.px, empty) > 0.01) first = s.t;
    for (std::size_t k = shots.size(); k-- > 0;) {
        if (differing(shots[k].px, last) > tolerance) break;
        settled = shots[k].t;
    }
    std::printf("first-frame %.3f settled %.3f\n", first, settled);
    XCloseDisplay(d);
    return 0;
}
