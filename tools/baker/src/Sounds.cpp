/*
 * Builds every sound from code: oscillator tones and filtered noise are added into a buffer of
 * mono float samples, which is then scaled and encoded. Each effect function creates a Sound of
 * fixed length, layers tone, noise and chime calls at start times in seconds, may run echo over
 * the mix, and calls finish last, since the peak can be measured only once all layers are in.
 * bakeSounds holds the table from file name to effect function and passes each result to write.
 * The random numbers start from fixed or computed seeds, never from a clock, so a rebuild
 * synthesizes the same samples.
 */
#include "Sounds.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace baker {
namespace {

// Samples per second; all times in seconds are multiplied by this to get buffer indexes.
constexpr int kRate = 44100;

// A linear congruential generator that relies on unsigned wrap-around. The default seed makes an
// unseeded Rng yield the same sequence each time.
struct Rng {
    unsigned s = 12345;
    float next()
    { // -1 .. 1
        s = s * 1664525u + 1013904223u;
        // Takes 16 bits from above the lowest byte, as the low bits of such a generator repeat
        // soonest. 0 maps to -1 and 65535 to just under 1.
        return float((s >> 8) & 0xffff) / 32768.0f - 1.0f;
    }
};

enum class Wave { Sine, Triangle, Square, Saw, Bell };

// One mono clip at kRate. The length is fixed at construction, so a layer never makes it longer.
struct Sound {
    std::vector<float> data;
    bool wrap = false; // a loop: tails wrap round to the start
    explicit Sound(double seconds, bool loop = false)
        : data(size_t(seconds * kRate), 0.0f)
        , wrap(loop)
    {}
    // Mixes one sample in. Past the end it is dropped, or folded back to the start in a loop, so
    // callers may start a note whose tail overruns the clip.
    void add(size_t i, float v)
    {
        if (i < data.size()) data[i] += v;
        else if (wrap) data[i % data.size()] += v;
    }
};

// Phase counts cycles, not radians; just its fraction matters. 2.25 and 0.25 both give the sine's
// crest.
double osc(Wave w, double phase)
{
    double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine: return std::sin(2 * M_PI * p);
    case Wave::Triangle: return 4 * std::fabs(p - 0.5) - 1;
    // Square is held to 0.6 because its flat tops sound louder than a sine of equal peak.
    case Wave::Square: return p < 0.5 ? 0.6 : -0.6;
    case Wave::Saw: return 2 * p - 1;
    case Wave::Bell:
        // The weights 0.7, 0.2 and 0.1 add up to 1, so the mix stays within -1 .. 1.
        return std::sin(2 * M_PI * p) * 0.7 + std::sin(2 * M_PI * p * 2.0) * 0.2 +
               std::sin(2 * M_PI * p * 3.01) * 0.1;
    }
    return 0;
}

// A note: pitch glides from f0 to f1, an attack, then an exponential decay.
void tone(Sound& s, double start, double dur, double f0, double f1, double amp, Wave w, double attack = 0.005,
          double decay = 6.0)
{
    size_t i0 = size_t(start * kRate), n = size_t(dur * kRate);
    // Phase is summed step by step because the pitch moves; computing f * t directly would bend a
    // glide to the wrong frequency.
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double f = f0 + (f1 - f0) * (t / dur);
        phase += f / kRate;
        // Linear rise, exponential fall, and a final factor that brings the last 5 ms (1/200 s)
        // down to zero so the note does not click. With decay 6 the level half a second after the
        // attack is exp(-3), about 0.05.
        double env =
            (t < attack ? t / attack : std::exp(-(t - attack) * decay)) * std::min(1.0, (dur - t) * 200);
        s.add(i0 + i, float(amp * env * osc(w, phase)));
    }
}

// Filtered noise: lowpass coefficient lp (0..1, lower is darker), optional highpass.
void noise(Sound& s, double start, double dur, double amp, double lp0, double lp1, double decay,
           bool highpass = false, double attack = 0.002)
{
    Rng r;
    // The seed depends on start and length, so layers at different times get different noise while
    // a rebuild repeats it. Start 0.25 with length 0.12 gives 250 + 9.24 + 5, cut to 264.
    r.s = unsigned(start * 1000 + dur * 77 + 5);
    size_t i0 = size_t(start * kRate), n = size_t(dur * kRate);
    double y = 0, prev = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double lp = lp0 + (lp1 - lp0) * (t / dur);
        // One-pole lowpass: y moves by the fraction lp towards the new random value. At 1 the
        // noise passes unchanged; near 0 it barely moves and the hiss turns to rumble.
        y += lp * (r.next() - y);
        // The difference between neighbouring samples removes the slow part; the factor 4 makes up
        // for the level this costs.
        double v = highpass ? (y - prev) * 4 : y;
        prev = y;
        double env =
            (t < attack ? t / attack : std::exp(-(t - attack) * decay)) * std::min(1.0, (dur - t) * 200);
        s.add(i0 + i, float(amp * env * v));
    }
}

// MIDI note number to Hz: 69 is 440 Hz and 12 steps double it, so 81 is 880 Hz. Fractions are
// allowed.
double midi(double m) { return 440.0 * std::pow(2.0, (m - 69) / 12.0); }

// A bell note plus a faint sine two octaves up (four times the frequency) that lasts half as long
// and decays faster, for the sparkle of the strike.
void chime(Sound& s, double start, double note, double amp, double len = 0.6)
{
    tone(s, start, len, midi(note), midi(note), amp, Wave::Bell, 0.003, 5.5);
    tone(s, start, len * 0.5, midi(note + 24), midi(note + 24), amp * 0.15, Wave::Sine, 0.002, 12);
}

// Works in place and forwards, so each sample reads one that already holds its own echo: feedback
// 0.3 gives repeats at 0.3, 0.09, 0.027. It does not wrap, which is why music builds its own echo.
void echo(Sound& s, double delay, double feedback)
{
    size_t d = size_t(delay * kRate);
    for (size_t i = d; i < s.data.size(); ++i) s.data[i] += float(feedback * s.data[i - d]);
}

// Scales the loudest sample to peak, so amplitudes inside an effect matter as ratios between
// layers. Call it last: anything added afterwards could exceed the peak.
void finish(Sound& s, double peak = 0.85)
{
    float m = 0;
    for (float v : s.data) m = std::max(m, std::fabs(v));
    // A silent clip is left alone, as scaling it would divide by zero.
    if (m > 0)
        for (float& v : s.data) v = float(v * peak / m);
    // no click at the very end
    size_t fade = std::min<size_t>(s.data.size(), 220);
    // The last 220 samples, about 5 ms, ramp down to exactly zero. A loop skips this because the
    // fade would be heard as a gap at the seam.
    if (!s.wrap)
        for (size_t i = 0; i < fade; ++i) s.data[s.data.size() - 1 - i] *= float(i) / fade;
}

void write(const fs::path& file, const Sound& s)
{
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!f) throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));
    double quality = 0.5;
    // libsndfile takes the quality setting (0 .. 1) only before the first samples are written.
    sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    // With one channel the item count equals the number of samples.
    sf_write_float(f, s.data.data(), sf_count_t(s.data.size()));
    sf_close(f);
}

// ---------------------------------------------------------------- the effects
Sound praise(std::initializer_list<double> notes, double step, double len)
{
    // len cuts the tails: the two notes of sound_good start at 0 and 0.08 s and ring 0.6 s, but
    // the clip stops at 0.5 s, where finish fades it.
    Sound s(len);
    double t = 0;
    for (double n : notes) {
        chime(s, t, n, 0.5);
        chime(s, t, n + 12, 0.15, 0.3);
        t += step;
    }
    noise(s, 0, len * 0.8, 0.08, 0.9, 0.9, 3, true);
    echo(s, 0.11, 0.3);
    finish(s);
    return s;
}

Sound fanfare(bool win)
{
    // The lengths follow the last layers: the winning chord ends at 0.84 + 1.5 = 2.34 s, the
    // losing slide at 0.9 + 0.9 = 1.8 s.
    Sound s(win ? 2.4 : 1.8);
    if (win) {
        const double mel[][2] = {{72, 0.0}, {76, 0.14}, {79, 0.28}, {84, 0.42}, {79, 0.7}, {84, 0.84}};
        for (auto& m : mel) {
            tone(s, m[1], 0.5, midi(m[0]), midi(m[0]), 0.35, Wave::Square, 0.01, 4);
            chime(s, m[1], m[0], 0.3);
        }
        for (double n : {60.0, 64.0, 67.0, 72.0})
            tone(s, 0.84, 1.5, midi(n), midi(n), 0.18, Wave::Triangle, 0.02, 1.8);
        // Notes cycle through 84, 87, 90, 93 while the chord rings.
        for (int i = 0; i < 10; ++i) chime(s, 1.0 + i * 0.08, 84 + (i % 4) * 3, 0.08, 0.3);
    } else {
        const double mel[][2] = {{67, 0.0}, {66, 0.3}, {65, 0.6}};
        for (auto& m : mel)
            tone(s, m[1], 0.35, midi(m[0]), midi(m[0]) * 0.99, 0.4, Wave::Triangle, 0.01, 2.5);
        tone(s, 0.9, 0.9, midi(64), midi(62), 0.45, Wave::Triangle, 0.01, 1.8);
        tone(s, 0.9, 0.9, midi(52), midi(50), 0.3, Wave::Sine, 0.01, 1.8);
    }
    echo(s, 0.13, 0.25);
    finish(s);
    return s;
}

Sound bombSound()
{
    Sound s(0.9);
    tone(s, 0, 0.5, 120, 40, 0.9, Wave::Sine, 0.002, 6);
    noise(s, 0, 0.85, 0.8, 0.5, 0.05, 5);
    noise(s, 0, 0.2, 0.4, 0.9, 0.6, 18, true);
    finish(s, 0.9);
    return s;
}

// Fills the buffer directly instead of through noise, because its envelope is shaped by the
// fraction of the length, not by seconds. lp1 above lp0 makes the hiss brighten as it passes.
Sound whoosh(double len, double lp0, double lp1, double amp = 0.8)
{
    Sound s(len);
    size_t n = s.data.size();
    Rng r;
    double y = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / n;
        double lp = lp0 + (lp1 - lp0) * t;
        y += lp * (r.next() - y);
        // quick rise (effects must start at once), long soft tail
        double env = t < 0.12 ? t / 0.12 : std::pow((1 - t) / 0.88, 1.5);
        s.data[i] = float(amp * env * y);
    }
    finish(s, 0.7);
    return s;
}

// The pitch falls from 1.6 f to 0.7 f over the clip: f = 520 drops from 832 to 364 Hz.
Sound pop(double f, double len)
{
    Sound s(len);
    tone(s, 0, len, f * 1.6, f * 0.7, 0.8, Wave::Sine, 0.001, 30);
    noise(s, 0, 0.03, 0.3, 0.8, 0.8, 60, true);
    finish(s, 0.8);
    return s;
}

Sound lightning()
{
    Sound s(0.8);
    Rng r;
    for (int i = 0; i < 9; ++i) {
        // The jitter of 0 to 20 ms is smaller than the 50 ms spacing, so the crackles stay in
        // order but not evenly timed. It also changes the seed that noise derives from the start.
        double t = i * 0.05 + (r.next() + 1) * 0.01;
        noise(s, t, 0.1, 0.6, 0.95, 0.6, 25, true);
    }
    tone(s, 0, 0.6, 1800, 120, 0.35, Wave::Saw, 0.002, 5);
    noise(s, 0.05, 0.7, 0.4, 0.3, 0.05, 4);
    finish(s);
    return s;
}

Sound readyGo()
{
    Sound s(1.3);
    tone(s, 0.0, 0.22, midi(72), midi(72), 0.5, Wave::Square, 0.005, 8);
    tone(s, 0.35, 0.22, midi(72), midi(72), 0.5, Wave::Square, 0.005, 8);
    // The last note is a fifth higher and decays more slowly than the two before it.
    tone(s, 0.7, 0.55, midi(79), midi(79), 0.5, Wave::Square, 0.005, 3);
    chime(s, 0.7, 84, 0.4, 0.6);
    echo(s, 0.12, 0.25);
    finish(s);
    return s;
}

Sound shimmer(double len, double f0, double f1)
{
    Sound s(len);
    int steps = 14;
    for (int i = 0; i < steps; ++i) {
        double t = i * len * 0.6 / steps;
        // Equal ratios between steps sound like an even climb. From 500 to 2500 the last step,
        // 13/14 of the way, reaches about 2230 Hz.
        double f = f0 * std::pow(f1 / f0, double(i) / steps);
        tone(s, t, 0.3, f, f, 0.3, Wave::Bell, 0.002, 9);
    }
    noise(s, 0, len, 0.15, 0.9, 0.9, 3, true, 0.1);
    echo(s, 0.09, 0.3);
    finish(s);
    return s;
}

Sound waterBloop()
{
    Sound s(0.4);
    tone(s, 0, 0.12, 300, 900, 0.7, Wave::Sine, 0.002, 12);
    tone(s, 0.1, 0.14, 400, 1200, 0.5, Wave::Sine, 0.002, 14);
    tone(s, 0.2, 0.18, 700, 1600, 0.3, Wave::Sine, 0.002, 14);
    finish(s, 0.75);
    return s;
}

Sound alarm()
{
    Sound s(1.6);
    // Four pairs of 0.2 s high and 0.2 s low fill the 1.6 s exactly.
    for (int i = 0; i < 4; ++i) {
        tone(s, i * 0.4, 0.2, 880, 880, 0.4, Wave::Square, 0.005, 1);
        tone(s, i * 0.4 + 0.2, 0.2, 660, 660, 0.4, Wave::Square, 0.005, 1);
    }
    finish(s, 0.7);
    return s;
}

Sound clang(double f, double len)
{
    Sound s(len);
    // The partials are not whole multiples of f, which gives the metallic ring. Higher ones are
    // quieter (0.4 / m) and die sooner (6 + m).
    for (double m : {1.0, 2.76, 5.4, 8.9}) tone(s, 0, len, f * m, f * m, 0.4 / m, Wave::Sine, 0.001, 6 + m);
    noise(s, 0, 0.05, 0.5, 0.9, 0.7, 50, true);
    finish(s);
    return s;
}

Sound hammer()
{
    Sound s(0.5);
    tone(s, 0, 0.25, 160, 60, 0.9, Wave::Sine, 0.001, 14);
    noise(s, 0, 0.12, 0.6, 0.4, 0.2, 25);
    for (double m : {1.0, 2.4, 4.1}) tone(s, 0.02, 0.45, 520 * m, 520 * m, 0.25 / m, Wave::Sine, 0.001, 9);
    finish(s);
    return s;
}

Sound bossSpread()
{
    Sound s(0.7);
    Sound w = whoosh(0.5, 0.05, 0.4, 0.6);
    // Adds without a bounds check, so the whoosh (0.5 s) must stay shorter than s (0.7 s). It
    // comes back with peak 0.7, so the factor leaves 0.42.
    for (size_t i = 0; i < w.data.size(); ++i) s.data[i] += w.data[i] * 0.6f;
    tone(s, 0, 0.15, 180, 420, 0.6, Wave::Sine, 0.002, 14); // the throw itself
    for (int i = 0; i < 5; ++i)
        tone(s, 0.15 + i * 0.07, 0.12, 300 + i * 90, 800 + i * 120, 0.35, Wave::Sine, 0.002, 16);
    finish(s);
    return s;
}

Sound bossKill2()
{
    Sound s(1.6);
    Sound b = bombSound();
    // The same rule holds here: the bomb's 0.9 s must fit into the 1.6 s.
    for (size_t i = 0; i < b.data.size(); ++i) s.data[i] += b.data[i];
    for (int i = 0; i < 4; ++i) chime(s, 0.35 + i * 0.1, 76 + i * 4, 0.35);
    echo(s, 0.12, 0.25);
    finish(s);
    return s;
}

// ---------------------------------------------------------------- the music loop
// 120 bpm, 16 bars of 4/4 = 32 s: C  Am  F  G, twice per half; celesta melody, plucked
// bass, soft chord bells, sleigh bells on the off-beats and a gentle kick.
Sound music()
{
    const double beat = 0.5, bar = 4 * beat;
    // Wrapping matters at the end: the last chord bell starts at 31.75 s and lasts 0.4 s, so its
    // final 0.15 s lands on the start of the loop.
    Sound s(16 * bar, true);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int roots[4] = {48, 45, 41, 43};
    // melody: MIDI notes per eighth (0 = rest), 4 bars per phrase
    const int phraseA[32] = {76, 0, 79, 76, 74, 72, 74, 0, 72, 0, 76, 72, 69, 0, 72, 0,
                             69, 0, 72, 69, 67, 69, 72, 0, 74, 0, 71, 74, 79, 0, 0,  0};
    const int phraseB[32] = {79, 81, 79, 76, 79, 0, 84, 0, 81, 0, 76, 79, 76, 0, 72, 0,
                             77, 76, 74, 72, 74, 0, 77, 0, 79, 0, 74, 71, 72, 0, 0,  0};
    for (int b = 0; b < 16; ++b) {
        int ch = b % 4;
        double t0 = b * bar;
        // bass: root on 1 and 3, fifth on 2 and 4
        for (int q = 0; q < 4; ++q) {
            // Seven semitones above the root is the fifth: 48 becomes 55.
            int note = roots[ch] + ((q % 2) ? 7 : 0);
            tone(s, t0 + q * beat, 0.45, midi(note), midi(note), 0.32, Wave::Triangle, 0.004, 5);
        }
        // chord bells on the off-beats
        for (int q = 0; q < 4; ++q)
            for (int v = 0; v < 3; ++v)
                tone(s, t0 + q * beat + beat / 2, 0.4, midi(chords[ch][v]), midi(chords[ch][v]), 0.07,
                     Wave::Bell, 0.004, 6);
        // kick on 1 and 3
        for (int q = 0; q < 4; q += 2) tone(s, t0 + q * beat, 0.18, 110, 45, 0.5, Wave::Sine, 0.001, 18);
        // sleigh bells on every eighth, accented off-beats
        for (int e = 0; e < 8; ++e)
            noise(s, t0 + e * beat / 2, 0.12, (e % 2) ? 0.16 : 0.07, 0.95, 0.95, 30, true);
        // melody
        const int* phrase = (b / 4) % 2 == 0 ? phraseA : phraseB;
        for (int e = 0; e < 8; ++e) {
            // Bar 5, eighth 3 has b / 4 = 1, so phraseB, index 1 * 8 + 3 = 11: note 79 at 10.75 s.
            int note = phrase[(b % 4) * 8 + e];
            if (note) {
                double len = 0.5;
                tone(s, t0 + e * beat / 2, len, midi(note), midi(note), 0.22, Wave::Bell, 0.003, 4);
                tone(s, t0 + e * beat / 2, len * 0.6, midi(note + 12), midi(note + 12), 0.04, Wave::Sine,
                     0.003, 7);
            }
        }
    }
    // a soft echo that wraps round, so the loop joins without a seam
    size_t d = size_t(0.375 * kRate);
    // Echoes gather in a separate buffer so that each pass reads the dry mix. The three passes add
    // 0.22, 0.11 and 0.073 at one, two and three delays.
    std::vector<float> wet(s.data.size(), 0.0f);
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i = 0; i < s.data.size(); ++i)
            wet[(i + d * (pass + 1)) % s.data.size()] += float(s.data[i] * 0.22 / (pass + 1));
    for (size_t i = 0; i < s.data.size(); ++i) s.data[i] += wet[i];
    finish(s, 0.8);
    return s;
}

} // namespace

void bakeSounds(const fs::path& root)
{
    fs::path dir = root / "sound";
    fs::create_directories(dir);
    // The names become file names as they stand, so their spelling must match what the game asks
    // for.
    const std::vector<std::pair<const char*, std::function<Sound()>>> effects = {
        {"sound_amazing",
         [] {
             return praise({72, 76, 79, 84}, 0.07, 0.9);
         }},
        {"sound_awecome",
         [] {
             return praise({72, 76, 79, 84, 88, 91}, 0.06, 1.1);
         }},
        {"sound_bomb_effect", bombSound},
        {"sound_brush_effect", [] { return whoosh(0.3, 0.2, 0.7); }},
        {"sound_click_button", [] { return pop(900, 0.07); }},
        {"sound_game_success", [] { return fanfare(true); }},
        {"sound_gameover", [] { return fanfare(false); }},
        {"sound_good",
         [] {
             return praise({76, 79}, 0.08, 0.5);
         }},
        {"sound_great",
         [] {
             return praise({74, 77, 81}, 0.07, 0.7);
         }},
        {"sound_lightning_effect", lightning},
        {"sound_ready_go", readyGo},
        {"sound_same_color_remove", [] { return shimmer(0.9, 500, 2500); }},
        {"sound_shoot", [] { return whoosh(0.18, 0.1, 0.5, 0.9); }},
        {"sound_two_ball_hit", [] { return pop(520, 0.12); }},
        {"sound_wall_reflect", [] { return pop(300, 0.09); }},
        {"sound_water_changecolour", waterBloop},
        {"sound_boss_alarm", alarm},
        {"sound_boss_kill", [] { return clang(330, 0.6); }},
        {"sound_boss_spread", bossSpread},
        {"sound_hammer", hammer},
        {"sound_boss_kill2", bossKill2},
    };
    // Each sound is made just before it is written. An exception from write ends the bake, leaving
    // the files already written.
    for (auto& [name, make] : effects) write(dir / (std::string(name) + ".ogg"), make());
    write(dir / "music_game.ogg", music());
}

} // namespace baker
