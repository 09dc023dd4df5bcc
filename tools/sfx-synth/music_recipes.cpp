// music_recipes.cpp -- the looping music: match, boss and menu. Each loop is a handful of bars
// rendered by a tiny step sequencer; the tail past the loop end is folded onto the start so the
// loop point is seamless.
#include <array>
#include <vector>

#include "tools/sfx-synth/recipes.h"

namespace sfx {
namespace {

float M(float midi) {
    return MidiToHz(midi);
}

void Kick(Buffer& b, float t, float amp = 0.9f) {
    b.Add(Tone(t, 0.12f, 150, 45, amp, Wave::Sine, Env(0.001f, 0.16f, 0, 0.03f)));
}

void Snare(Buffer& b, float t, float amp = 0.4f) {
    b.Add(Noise(t, 0.1f, amp, Env(0.001f, 0.12f, 0, 0.04f), 6000, 900));
    b.Add(Tone(t, 0.05f, 240, 180, amp * 0.6f, Wave::Triangle, Env(0.001f, 0.06f, 0, 0.02f)));
}

// len is both the length and the decay, so a longer hat also dies away more slowly.
void Hat(Buffer& b, float t, float amp = 0.12f, float len = 0.02f) {
    b.Add(Noise(t, len, amp, Env(0.001f, len, 0, 0.01f), 11000, 6000));
}

// A sine at half the level doubles the triangle at the same pitch and fills out the low end. Both
// decays follow len, so short sixteenths and long menu notes keep a similar shape.
void Bass(Buffer& b, float t, float len, float midi, float amp = 0.45f) {
    b.Add(Tone(t, len, M(midi), 0, amp, Wave::Triangle, Env(0.004f, len * 1.2f, 0.5f, 0.04f)));
    b.Add(Tone(t, len, M(midi), 0, amp * 0.5f, Wave::Sine, Env(0.004f, len, 0.6f, 0.04f)));
}

void Pluck(Buffer& b, float t, float len, float midi, float amp) {
    b.Add(Bell(t, len, M(midi), amp, 1.0f, 1.4f, 0.35f));
    b.Add(Tone(t, len, M(midi), 0, amp * 0.4f, Wave::Triangle, Env(0.003f, 0.3f, 0.3f, 0.06f)));
}

void Stab(Buffer& b, float t, float len, const std::array<float, 3>& chord, float amp) {
    for (float n : chord) {
        b.Add(Tone(t, len, M(n), 0, amp, Wave::Square, Env(0.004f, len, 0.3f, 0.03f)));
    }
}

// Attack and release are fractions of len, so the swell fits a bar at any tempo; vibrato is set on
// the note afterwards because Tone takes no argument for it.
void Pad(Buffer& b, float t, float len, const std::array<float, 3>& chord, float amp, Wave w) {
    for (float n : chord) {
        Note p = Tone(t, len, M(n), 0, amp, w, Env(len * 0.25f, len, 0.7f, len * 0.3f));
        p.vibratoHz = 4.5f;
        p.vibratoDepth = 0.003f;
        b.Add(p);
    }
}

// One bar's lead line in eighths: a MIDI note, 0 for a rest.
using Line8 = std::array<int, 8>;

void Lead(Buffer& b, float barStart, float eighth, const Line8& line, float amp,
          int transpose = 0) {
    for (int i = 0; i < 8; ++i) {
        if (line[i] > 0) {
            // A note followed by a rest is played for 1.8 eighths, otherwise 0.9; further rests
            // add nothing. In 72, 0, 76, 0, 79, 76 the 72 is held and the 79 is not. The bound is
            // tested first so that step 7 does not read past the line, which leaves a note there
            // short.
            const bool held = i + 1 < 8 && line[i + 1] == 0;
            Pluck(b, barStart + i * eighth, eighth * (held ? 1.8f : 0.9f),
                  static_cast<float>(line[i] + transpose), amp);
        }
    }
}

// At 120 bpm a beat is 0.5 s and a bar 2 s, so the 16 bars last 32 s. That must equal the loop
// length given in MusicRecipes, or the fold would fall in the wrong place.
void Match(Buffer& b) {
    const float beat = 60.0f / 120.0f;
    const float bar = 4 * beat;
    const float e = beat / 2;
    const std::array<std::array<float, 3>, 4> chords = {
        {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
    const std::array<float, 4> roots = {36, 33, 29, 31};
    const std::array<Line8, 4> a = {{{72, 0, 76, 0, 79, 76, 72, 0},
                                     {76, 0, 72, 0, 69, 72, 76, 0},
                                     {77, 0, 76, 0, 72, 0, 69, 72},
                                     {74, 0, 71, 0, 67, 71, 74, 0}}};
    const std::array<Line8, 4> bLine = {{{84, 0, 79, 0, 76, 79, 84, 0},
                                         {81, 0, 79, 76, 72, 0, 76, 0},
                                         {77, 79, 81, 0, 77, 0, 72, 0},
                                         {79, 0, 74, 0, 71, 0, 67, 0}}};
    for (int barIndex = 0; barIndex < 16; ++barIndex) {
        const float t0 = barIndex * bar;
        // The four chords repeat in each section of four bars: bar 6 is section 1 with chord index
        // 2.
        const int c = barIndex % 4;
        const int section = barIndex / 4;
        // drums
        for (int q = 0; q < 4; ++q) {
            if (q % 2 == 0) {
                Kick(b, t0 + q * beat);
            } else {
                Snare(b, t0 + q * beat);
            }
        }
        if (section >= 1) {
            Kick(b, t0 + 3.5f * beat, 0.6f);
        }
        for (int i = 0; i < 8; ++i) {
            Hat(b, t0 + i * e, i % 2 ? 0.1f : 0.06f);
        }
        // bass in eighths: root, root, octave, root ...
        const std::array<int, 8> bassSteps = {0, 0, 12, 0, 0, 12, 7, 12};
        for (int i = 0; i < 8; ++i) {
            Bass(b, t0 + i * e, e * 0.8f, roots[c] + bassSteps[i]);
        }
        // off-beat stabs
        for (int q = 0; q < 4; ++q) {
            Stab(b, t0 + q * beat + e, e * 0.5f, chords[c], 0.045f);
        }
        // The lead waits two bars, then alternates tunes by section: a in bars 2-3 and 8-11, bLine
        // in 4-7 and 12-15, counting from 0.
        if (section != 0 || barIndex >= 2) {
            Lead(b, t0, e, section % 2 == 0 ? a[c] : bLine[c], 0.2f);
        }
    }
    // The filter and echo work on the whole mix, so they follow the last note; the echo time is
    // three quarters of a beat, 0.375 s, which keeps the repeats in rhythm.
    b.Lowpass(7000);
    b.Echo(beat * 0.75f, 0.25f, 0.18f);
}

// A beat is 60/140 s, so the 16 bars last about 27.43 s, the length MusicRecipes passes for this
// loop.
void Boss(Buffer& b) {
    const float beat = 60.0f / 140.0f;
    const float bar = 4 * beat;
    const float e = beat / 2;
    const float s16 = beat / 4;
    const std::array<std::array<float, 3>, 4> chords = {
        {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}}};
    const std::array<float, 4> roots = {33, 29, 31, 28};
    const std::array<Line8, 4> lead = {{{69, 0, 72, 0, 76, 0, 74, 72},
                                        {72, 0, 69, 0, 65, 0, 69, 0},
                                        {71, 0, 74, 0, 79, 0, 77, 74},
                                        {76, 0, 68, 0, 71, 0, 74, 0}}};
    for (int barIndex = 0; barIndex < 16; ++barIndex) {
        const float t0 = barIndex * bar;
        const int c = barIndex % 4;
        for (int q = 0; q < 4; ++q) {
            Kick(b, t0 + q * beat, 0.9f);
            if (q % 2 == 1) {
                Snare(b, t0 + q * beat, 0.45f);
            }
        }
        for (int i = 0; i < 16; ++i) {
            Hat(b, t0 + i * s16, i % 4 == 2 ? 0.12f : 0.06f);
        }
        for (int i = 0; i < 16; ++i) {
            // Steps 6 and 14 jump an octave: over root 33 they play 45.
            const float n = roots[c] + ((i % 8 == 6) ? 12.0f : 0.0f);
            Bass(b, t0 + i * s16, s16 * 0.7f, n, 0.4f);
        }
        Pad(b, t0, bar * 0.95f, chords[c], 0.05f, Wave::Saw);
        if (barIndex >= 4) {
            // Enters after four bars and moves up an octave for the last four, so 69 becomes 81
            // there.
            Lead(b, t0, e, lead[c], 0.2f, barIndex >= 12 ? 12 : 0);
        }
    }
    b.Lowpass(5000);
    b.Echo(beat * 0.5f, 0.25f, 0.15f);
}

void Menu(Buffer& b) {
    const float beat = 60.0f / 96.0f;
    const float bar = 4 * beat;
    const float e = beat / 2;
    // seventh chords: Cmaj7, Am7, Dm7, G7 (four notes as two three-note layers)
    const std::array<std::array<float, 3>, 4> lower = {
        {{60, 64, 67}, {57, 60, 64}, {62, 65, 69}, {55, 59, 62}}};
    const std::array<float, 4> sevenths = {71, 67, 72, 65};
    const std::array<float, 4> roots = {36, 33, 38, 31};
    const std::array<Line8, 4> bells = {{{79, 0, 0, 76, 0, 0, 74, 0},
                                         {76, 0, 0, 72, 0, 0, 0, 0},
                                         {77, 0, 0, 74, 0, 0, 72, 0},
                                         {74, 0, 71, 0, 67, 0, 0, 0}}};
    for (int barIndex = 0; barIndex < 8; ++barIndex) {
        const float t0 = barIndex * bar;
        const int c = barIndex % 4;
        for (float t : {0.0f, 1.5f * beat, 3.0f * beat}) {
            for (float n : lower[c]) {
                b.Add(Bell(t0 + t, beat, M(n), 0.07f, 1.0f, 0.8f, 0.9f));
            }
            // The fourth chord note, kept apart because the chord arrays hold three: 71 on top of
            // 60, 64, 67.
            b.Add(Bell(t0 + t, beat, M(sevenths[c]), 0.06f, 1.0f, 0.8f, 0.9f));
        }
        Bass(b, t0, beat * 1.8f, roots[c], 0.35f);
        Bass(b, t0 + 2.5f * beat, beat * 1.3f, roots[c] + 7, 0.3f);
        for (int i = 0; i < 8; ++i) {
            Hat(b, t0 + i * e, i % 2 ? 0.05f : 0.03f, 0.03f);
        }
        Kick(b, t0, 0.5f);
        Kick(b, t0 + 2.5f * beat, 0.35f);
        for (int q : {1, 3}) {
            b.Add(Noise(t0 + q * beat, 0.015f, 0.2f, Env(0.001f, 0.02f, 0, 0.01f), 5000, 1800));
        }
        if (barIndex >= 4) {
            Lead(b, t0, e, bells[c], 0.14f, 12);
        }
    }
    b.Lowpass(6000);
    b.Echo(beat * 0.75f, 0.35f, 0.25f);
}

Recipe Loop(std::string name, std::string use, float loopSeconds, void (*render)(Buffer&)) {
    Recipe r;
    r.name = std::move(name);
    r.use = std::move(use);
    // The buffer must be longer than the loop, or FoldLoop would have no tail to bring back.
    r.seconds = loopSeconds + kLoopTail;
    r.targetRms = 0.13f;
    r.peak = 0.8f;
    r.loop = true;
    // Both captures are by value, as the recipe outlives this call; folding comes after render so
    // that the tail already holds its echoes.
    r.build = [loopSeconds, render](Buffer& b) {
        render(b);
        b.FoldLoop(loopSeconds);
    };
    return r;
}

}  // namespace

// Each length repeats the tempo and bar count of its renderer, so change them together: 8 * 4 * 60
// / 96 is the menu's 20 s.
std::vector<Recipe> MusicRecipes() {
    return {Loop("music_match", "match music, loops (120 bpm, 16 bars)", 16 * 4 * 60.0f / 120.0f,
                 Match),
            Loop("music_boss", "boss-row music, loops (140 bpm, 16 bars)", 16 * 4 * 60.0f / 140.0f,
                 Boss),
            Loop("music_menu", "menus and screens, loops (96 bpm, 8 bars)", 8 * 4 * 60.0f / 96.0f,
                 Menu)};
}

}  // namespace sfx
