// sound_recipes.cpp -- every sound effect and jingle, as a few notes and noise bursts each.
#include <cmath>

#include "tools/sfx-synth/recipes.h"

namespace sfx {

// Lets a recipe write an envelope inline. It sits outside the unnamed namespace, as Tone, Bell and
// Noise do, because music_recipes.cpp calls it too.
Envelope Env(float attack, float decay, float sustain, float release) {
    Envelope e;
    e.attack = attack;
    e.decay = decay;
    e.sustain = sustain;
    e.release = release;
    return e;
}

// Sets only what the arguments cover. FM and vibrato keep the defaults of Note, so a caller that
// wants them changes the returned copy before passing it to Add.
Note Tone(float start, float length, float freq, float freqEnd, float amp, Wave wave,
          Envelope env) {
    Note n;
    n.start = start;
    n.length = length;
    n.freq = freq;
    n.freqEnd = freqEnd;
    n.amp = amp;
    n.wave = wave;
    n.env = env;
    return n;
}

// Built on Tone with a fixed 2 ms attack and no sustain, so decay decides how the strike dies
// away. The end pitch is fixed at 0, which is why a gliding FM sound starts from Tone instead.
Note Bell(float start, float length, float freq, float amp, float ratio, float index, float decay) {
    Note n = Tone(start, length, freq, 0.0f, amp, Wave::Sine, Env(0.002f, decay, 0.0f, 0.05f));
    n.fmRatio = ratio;
    n.fmIndex = index;
    return n;
}

// The filter arguments are lowpass then highpass, the upper edge of the band before the lower.
// lowpassEnd defaults to 0 in the header; recipes that pass it move the upper edge during the
// burst, as Boom does from 2400 to 180.
NoiseBurst Noise(float start, float length, float amp, Envelope env, float lowpass, float highpass,
                 float lowpassEnd) {
    NoiseBurst b;
    b.start = start;
    b.length = length;
    b.amp = amp;
    b.env = env;
    b.lowpassHz = lowpass;
    b.highpassHz = highpass;
    b.lowpassEndHz = lowpassEnd;
    return b;
}

namespace {

// Takes a float because jingle_failure needs 63.5, a pitch between two keys.
float M(float midi) {
    return MidiToHz(midi);
}

// An upward arpeggio of plucked bells, the game's "something good happened" motif.
void Arpeggio(Buffer& b, float start, const std::vector<float>& notes, float step, float amp,
              float hold = 0.25f) {
    // Notes start step apart but each lasts hold, so they overlap when hold is longer: with 0.07
    // and 0.25 up to four sound together. An empty list adds nothing.
    for (size_t i = 0; i < notes.size(); ++i) {
        b.Add(Bell(start + i * step, hold, M(notes[i]), amp, 2.0f, 1.2f, 0.35f));
        b.Add(Tone(start + i * step, hold, M(notes[i]), 0, amp * 0.35f, Wave::Triangle,
                   Env(0.004f, 0.3f, 0.0f, 0.08f)));
    }
}

// size stretches lengths and decays but leaves pitch and level alone: 1.4 gives a tone of 0.49 s
// and noise of 0.7 s. The recipe's seconds must leave room for that.
void Boom(Buffer& b, float start, float size) {
    b.Add(Tone(start, 0.35f * size, 110, 38, 0.9f, Wave::Sine, Env(0.003f, 0.4f * size, 0, 0.1f)));
    b.Add(Noise(start, 0.5f * size, 0.7f, Env(0.002f, 0.5f * size, 0, 0.15f), 2400, 0, 180));
}

// The order here is the order of rendering, of --list and of the README table. Nothing is
// synthesised yet: each recipe stores a function that main calls later with a buffer.
std::vector<Recipe> Build() {
    std::vector<Recipe> r;
    // Leaves peak and loop at Recipe's defaults, so main fades the end of each sound added here.
    // The default rms applies to the piece hit and piece destroyed sounds, which pass none.
    auto add = [&](std::string name, std::string use, float seconds, std::function<void(Buffer&)> f,
                   float rms = 0.16f) {
        Recipe x;
        x.name = std::move(name);
        x.use = std::move(use);
        x.seconds = seconds;
        x.targetRms = rms;
        x.build = std::move(f);
        r.push_back(std::move(x));
    };

    // --- Shooting and bullets -------------------------------------------------------------
    // Clip names are the ones the designers' sound events list (assets/data/audio_events.json).
    add(
        "sfx_aim", "starting to aim (event sfx_aim)", 0.14f,
        [](Buffer& b) {
            b.Add(Tone(0, 0.08f, 520, 780, 0.5f, Wave::Sine, Env(0.005f, 0.08f, 0.2f, 0.04f)));
        },
        0.1f);
    for (int i = 0; i < 2; ++i) {
        // The second clip is the same shot 9 percent higher: 1100 to 360 Hz becomes 1199 to 392.4.
        // Only the tone scales, not the noise or the timing.
        const float k = i == 0 ? 1.0f : 1.09f;
        add(
            i == 0 ? std::string("sfx_shoot") : std::string("sfx_shoot_2"),
            "a quick gun shot (events sfx_shoot_*)", 0.16f,
            [k](Buffer& b) {
                b.Add(Tone(0, 0.07f, 1100 * k, 360 * k, 0.6f, Wave::Triangle,
                           Env(0.001f, 0.08f, 0, 0.03f)));
                b.Add(Noise(0, 0.02f, 0.35f, Env(0.001f, 0.03f, 0, 0.01f), 6000, 1500));
            },
            0.12f);
    }
    add(
        "sfx_shoot_shotgun", "a shotgun blast (for event sfx_shoot_shotgun)", 0.35f,
        [](Buffer& b) {
            // The blast's upper filter edge drops from 3500 to 700 Hz, so it starts sharp and ends
            // dull.
            b.Add(Noise(0, 0.12f, 0.7f, Env(0.001f, 0.15f, 0, 0.06f), 3500, 120, 700));
            b.Add(Tone(0, 0.1f, 180, 70, 0.7f, Wave::Sine, Env(0.001f, 0.12f, 0, 0.04f)));
            b.Add(Noise(0.16f, 0.03f, 0.2f, Env(0.001f, 0.03f, 0, 0.01f), 4000, 900));  // pump
        },
        0.14f);
    add(
        "sfx_shoot_sniper", "a sniper shot (for event sfx_shoot_sniper)", 0.5f,
        [](Buffer& b) {
            b.Add(Noise(0, 0.03f, 0.6f, Env(0.0005f, 0.04f, 0, 0.02f), 8000, 1200));
            b.Add(Tone(0, 0.25f, 1400, 180, 0.45f, Wave::Triangle, Env(0.001f, 0.25f, 0, 0.1f)));
            b.Echo(0.12f, 0.3f, 0.35f);
        },
        0.12f);
    for (int i = 0; i < 2; ++i) {
        const float k = i == 0 ? 1.0f : 0.9f;
        add(
            "sfx_shoot_energy_" + std::to_string(i + 1),
            "an energy-gun shot (for event sfx_shoot_energy)", 0.2f,
            [k](Buffer& b) {
                // Starts from Tone because the pitch falls, then gets its FM by hand. With k at
                // 0.9 the second clip falls from 1350 to 378 Hz.
                Note n = Tone(0, 0.12f, 1500 * k, 420 * k, 0.5f, Wave::Sine,
                              Env(0.001f, 0.12f, 0, 0.04f));
                n.fmRatio = 1.5f;
                n.fmIndex = 2.0f;
                b.Add(n);
            },
            0.12f);
    }
    const float bouncePitch[] = {560, 620, 500};
    for (int i = 0; i < 3; ++i) {
        // Copied into a local and captured by value: the pitch table belongs to Build and is gone
        // by the time main runs the recipe.
        const float f = bouncePitch[i];
        add(
            "sfx_bounce_wall_" + std::to_string(i + 1),
            "a bullet bouncing off a wall (events sfx_bounce_*)", 0.12f,
            [f](Buffer& b) {
                b.Add(Tone(0, 0.05f, f, f * 0.85f, 0.6f, Wave::Sine, Env(0.001f, 0.06f, 0, 0.02f)));
                b.Add(Tone(0, 0.03f, f * 2.01f, 0, 0.2f, Wave::Triangle,
                           Env(0.001f, 0.03f, 0, 0.01f)));
            },
            0.1f);
    }
    const float hitPitch[] = {240, 270, 215};
    for (int i = 0; i < 3; ++i) {
        const float f = hitPitch[i];
        add("sfx_hit_piece_" + std::to_string(i + 1),
            "a bullet hitting a piece (event sfx_enemy_hit)", 0.16f, [f](Buffer& b) {
                // Falls from 1.6 to 0.6 of the base pitch, 384 to 144 Hz for the first clip, while
                // the noise below is the same in the three.
                b.Add(Tone(0, 0.06f, f * 1.6f, f * 0.6f, 0.8f, Wave::Sine,
                           Env(0.001f, 0.08f, 0, 0.03f)));
                b.Add(Noise(0, 0.04f, 0.4f, Env(0.001f, 0.04f, 0, 0.02f), 3500, 300));
                b.Add(Bell(0.005f, 0.05f, f * 4, 0.12f, 1.5f, 1.0f, 0.05f));
            });
    }
    // Each pair is a bell note and one seven semitones above it; the second clip's pair sits two
    // semitones lower.
    const float deathNotes[2][2] = {{88, 95}, {86, 93}};
    for (int i = 0; i < 2; ++i) {
        const float a = deathNotes[i][0];
        const float c = deathNotes[i][1];
        add(i == 0 ? std::string("sfx_piece_destroyed") : std::string("sfx_piece_destroyed_2"),
            "a piece destroyed (event sfx_enemy_death)", 0.5f, [a, c](Buffer& b) {
                b.Add(Tone(0, 0.06f, 260, 900, 0.7f, Wave::Sine, Env(0.001f, 0.07f, 0, 0.03f)));
                b.Add(Noise(0, 0.25f, 0.35f, Env(0.002f, 0.2f, 0, 0.05f), 6000, 200, 600));
                b.Add(Bell(0.05f, 0.2f, M(a), 0.25f, 2.0f, 1.0f, 0.25f));
                b.Add(Bell(0.1f, 0.25f, M(c), 0.2f, 2.0f, 1.0f, 0.3f));
            });
    }
    add(
        "sfx_boss_death", "a boss destroyed (for event sfx_boss_death)", 1.6f,
        [](Buffer& b) {
            Boom(b, 0, 1.2f);
            b.Add(Tone(0, 0.1f, 200, 800, 0.5f, Wave::Sine, Env(0.001f, 0.1f, 0, 0.03f)));
            // Five bells from 0.2 s, the last starting at 0.48 and held to 0.88, which leaves the
            // rest of the 1.6 s for ringing and echo.
            Arpeggio(b, 0.2f, {76, 79, 84, 88, 91}, 0.07f, 0.3f, 0.4f);
            b.Echo(0.14f, 0.3f, 0.3f);
        },
        0.17f);
    add(
        "sfx_shield_bounce", "a bullet bouncing off a shield", 0.45f,
        [](Buffer& b) {
            // Ratios of 3.5 and 2.7 are not whole numbers, so the overtones miss the harmonic
            // series and the hit rings like struck metal; the second bell enters 10 ms later.
            b.Add(Bell(0, 0.3f, 1250, 0.55f, 3.5f, 2.5f, 0.3f));
            b.Add(Bell(0.01f, 0.3f, 1870, 0.25f, 2.7f, 1.5f, 0.25f));
        },
        0.12f);
    add(
        "sfx_laugh", "a piece laughing after a shield bounce (event sfx_enemy_laugh)", 0.5f,
        [](Buffer& b) {
            for (int i = 0; i < 3; ++i) {
                // Three syllables, each 30 Hz below the last: 520 to 470, then 490 to 440, then
                // 460 to 410. The fast vibrato adds the wobble.
                Note n = Tone(i * 0.12f, 0.07f, 520 - i * 30.0f, 470 - i * 30.0f, 0.45f,
                              Wave::Square, Env(0.005f, 0.08f, 0.3f, 0.04f));
                n.vibratoHz = 28;
                n.vibratoDepth = 0.04f;
                b.Add(n);
            }
            b.Lowpass(2500);
        },
        0.12f);
    for (int i = 0; i < 2; ++i) {
        // In semitones, so it is added before M converts: 83 and 88 become 85 and 90, the same
        // upward step of five.
        const float up = i == 0 ? 0.0f : 2.0f;
        add(
            i == 0 ? std::string("sfx_gold") : std::string("sfx_gold_2"),
            "coins popping out of a killed piece (event sfx_gold)", 0.3f,
            [up](Buffer& b) {
                b.Add(Tone(0, 0.05f, M(83 + up), 0, 0.35f, Wave::Square,
                           Env(0.002f, 0.05f, 0.4f, 0.02f)));
                b.Add(Tone(0.06f, 0.14f, M(88 + up), 0, 0.35f, Wave::Square,
                           Env(0.002f, 0.16f, 0.2f, 0.05f)));
                b.Lowpass(5000);
            },
            0.12f);
    }
    add(
        "sfx_target_hit", "a challenge target hit (for event sfx_target_hit)", 0.4f,
        [](Buffer& b) {
            b.Add(Tone(0, 0.05f, 330, 200, 0.7f, Wave::Sine, Env(0.001f, 0.06f, 0, 0.02f)));
            b.Add(Noise(0, 0.03f, 0.3f, Env(0.001f, 0.03f, 0, 0.01f), 2500, 200));
            b.Add(Bell(0.02f, 0.25f, M(91), 0.3f, 2.0f, 0.8f, 0.3f));
        },
        0.13f);
    add(
        "sfx_box_open", "a backup box broken open (for event sfx_box_open)", 0.9f,
        [](Buffer& b) {
            // Three cracks at 0, 0.04 and 0.08 s over a low thump; the arpeggio waits until 0.15
            // and so does not cover their start.
            for (int i = 0; i < 3; ++i) {
                b.Add(Noise(i * 0.04f, 0.03f, 0.5f, Env(0.001f, 0.04f, 0, 0.02f), 2200, 150));
            }
            b.Add(Tone(0, 0.08f, 160, 90, 0.5f, Wave::Sine, Env(0.001f, 0.1f, 0, 0.03f)));
            Arpeggio(b, 0.15f, {79, 84, 88, 91}, 0.06f, 0.28f, 0.3f);
        },
        0.14f);

    // --- Status effects and enemies -------------------------------------------------------
    add(
        "sfx_bomb_explosion", "a bomb carrier exploding, bomber bombs, mines", 1.0f,
        [](Buffer& b) {
            Boom(b, 0, 1.0f);
            b.Add(Noise(0.05f, 0.3f, 0.25f, Env(0.01f, 0.3f, 0, 0.2f), 900, 0));
            b.Echo(0.09f, 0.3f, 0.4f);
        },
        0.2f);
    add(
        "sfx_flyer_whoosh", "a flying enemy flying in or off (for event sfx_flyer_whoosh)", 0.8f,
        [](Buffer& b) {
            // air rushing past, rising then falling, with four wing beats on top
            b.Add(Noise(0, 0.75f, 0.45f, Env(0.25f, 0.3f, 0.4f, 0.2f), 700, 120, 2600));
            for (int i = 0; i < 4; ++i)
                b.Add(Tone(0.08f + i * 0.14f, 0.07f, 180, 120, 0.35f, Wave::Sine,
                           Env(0.005f, 0.06f, 0, 0.02f)));
        },
        0.13f);
    add(
        "sfx_freeze", "the freeze powerup icing pieces", 1.0f,
        [](Buffer& b) {
            b.Add(Noise(0, 0.7f, 0.3f, Env(0.15f, 0.6f, 0.3f, 0.2f), 9000, 3000));
            const float notes[] = {96, 100, 103, 107, 100, 108};
            // The count matches the six notes in the array and must change with it. Starts run
            // from 0.05 to 0.45 s, while the hiss is still sounding.
            for (int i = 0; i < 6; ++i) {
                b.Add(Bell(0.05f + i * 0.08f, 0.2f, M(notes[i]), 0.2f, 3.01f, 1.2f, 0.3f));
            }
            b.Echo(0.11f, 0.35f, 0.4f);
        },
        0.12f);
    add(
        "sfx_ice_shatter", "the ice on a frozen piece shattering", 0.4f,
        [](Buffer& b) {
            // The noise gives the crack; the two bells are pitched in Hz rather than as MIDI
            // notes, at the same uneven ratio, so the shards form no tune.
            b.Add(Noise(0, 0.12f, 0.5f, Env(0.001f, 0.12f, 0, 0.05f), 9000, 2500));
            b.Add(Bell(0, 0.15f, 2300, 0.3f, 2.4f, 2.0f, 0.15f));
            b.Add(Bell(0.03f, 0.15f, 3100, 0.2f, 2.4f, 2.0f, 0.12f));
        },
        0.12f);
    add(
        "sfx_poison_tick", "poison hurting a piece at the end of a turn", 0.3f,
        [](Buffer& b) {
            b.Add(Tone(0, 0.06f, 260, 620, 0.6f, Wave::Sine, Env(0.004f, 0.06f, 0, 0.02f)));
            b.Add(Tone(0.09f, 0.06f, 320, 740, 0.45f, Wave::Sine, Env(0.004f, 0.06f, 0, 0.02f)));
        },
        0.13f);
    add(
        "sfx_poison_splash", "a poison blob landing", 0.45f,
        [](Buffer& b) {
            b.Add(Noise(0, 0.2f, 0.5f, Env(0.002f, 0.2f, 0, 0.1f), 1800, 100));
            for (int i = 0; i < 4; ++i) {
                // Each droplet rises by 400 Hz and starts 60 Hz above the one before: 300 to 700
                // first, 480 to 880 last.
                b.Add(Tone(0.05f + i * 0.07f, 0.05f, 300.0f + i * 60, 700.0f + i * 60, 0.3f,
                           Wave::Sine, Env(0.003f, 0.05f, 0, 0.02f)));
            }
        },
        0.13f);
    add(
        "sfx_boss_arrival", "a boss row arriving", 2.2f,
        [](Buffer& b) {
            Boom(b, 0, 1.4f);
            // The smaller second boom falls just after the chord starts at 0.4; the chord's slow
            // 0.35 s attack lets it swell out of the blast.
            Boom(b, 0.45f, 1.0f);
            const float chord[] = {45, 52, 57, 60};
            for (float n : chord) {
                Note t = Tone(0.4f, 1.2f, M(n), 0, 0.22f, Wave::Saw, Env(0.35f, 0.8f, 0.6f, 0.5f));
                t.vibratoHz = 5;
                t.vibratoDepth = 0.004f;
                b.Add(t);
            }
            b.Add(Bell(0.4f, 1.5f, M(33), 0.5f, 1.41f, 3.0f, 1.6f));
            // Filtering before the echo dulls booms, chord and bell alike, and the repeats are
            // made from the filtered sound.
            b.Lowpass(2200);
            b.Echo(0.18f, 0.35f, 0.3f);
        },
        0.2f);
    add(
        "sfx_danger", "a piece one row from the wall", 0.9f,
        [](Buffer& b) {
            // A high-low pair twice over: the notes start at 0, 0.18, 0.4 and 0.58 s. Each is 0.16
            // long, so a pair is done by 0.34 and stays apart from the next.
            for (int i = 0; i < 2; ++i) {
                b.Add(Tone(i * 0.4f, 0.16f, 740, 0, 0.4f, Wave::Square,
                           Env(0.01f, 0.2f, 0.6f, 0.05f)));
                b.Add(Tone(i * 0.4f + 0.18f, 0.16f, 587, 0, 0.4f, Wave::Square,
                           Env(0.01f, 0.2f, 0.6f, 0.05f)));
            }
            b.Lowpass(3000);
        },
        0.13f);
    add(
        "sfx_speed_up", "bullets speeding up (speedx4, speedx16, forced advance)", 0.6f,
        [](Buffer& b) {
            b.Add(Tone(0, 0.4f, 220, 1200, 0.45f, Wave::Triangle, Env(0.02f, 0.4f, 0.5f, 0.1f)));
            // The filter opens from 1200 to 7000 Hz alongside the rising tone, so brightness
            // climbs with the pitch.
            b.Add(Noise(0, 0.45f, 0.25f, Env(0.05f, 0.4f, 0.3f, 0.1f), 1200, 300, 7000));
        },
        0.13f);
    add(
        "sfx_lines_cleared", "rows cleared message", 0.9f,
        [](Buffer& b) {
            Arpeggio(b, 0, {72, 76, 79, 84}, 0.07f, 0.4f);
            b.Echo(0.12f, 0.3f, 0.35f);
        },
        0.13f);

    // --- The wall and the shooter ---------------------------------------------------------
    add(
        "sfx_wall_damaged", "a piece hitting the player's wall (event sfx_wall_hit)", 0.6f,
        [](Buffer& b) {
            b.Add(Tone(0, 0.2f, 140, 55, 0.9f, Wave::Sine, Env(0.002f, 0.25f, 0, 0.05f)));
            b.Add(Noise(0, 0.25f, 0.5f, Env(0.002f, 0.25f, 0, 0.1f), 1200, 60));
            for (int i = 0; i < 4; ++i) {
                // Loose bits falling after the thud, at 0.12, 0.18, 0.24 and 0.3 s.
                b.Add(Noise(0.12f + i * 0.06f, 0.03f, 0.25f, Env(0.001f, 0.03f, 0, 0.01f), 3000,
                            400));
            }
        },
        0.18f);
    add(
        "sfx_wall_broken", "the wall falling: the match is lost (event sfx_wall_fall)", 1.4f,
        [](Buffer& b) {
            Boom(b, 0, 1.3f);
            for (int i = 0; i < 10; ++i) {
                // Each piece of rubble is 0.02 quieter, from 0.3 down to 0.12 at the tenth. A
                // sixteenth would reach zero and later ones turn negative, so a longer loop needs
                // a smaller step.
                b.Add(Noise(0.1f + i * 0.08f, 0.05f, 0.3f - i * 0.02f, Env(0.001f, 0.05f, 0, 0.02f),
                            2500, 300));
            }
            b.Add(Tone(0.2f, 0.9f, 330, 110, 0.25f, Wave::Triangle, Env(0.05f, 0.9f, 0.4f, 0.2f)));
        },
        0.18f);
    add(
        "sfx_move", "the shooter walking to its next position (event sfx_player_move)", 0.35f,
        [](Buffer& b) {
            b.Add(Noise(0, 0.03f, 0.5f, Env(0.002f, 0.04f, 0, 0.02f), 900, 80));
            // This second footstep is a little quieter and duller than the first, so the pair does
            // not sound like one step repeated.
            b.Add(Noise(0.16f, 0.03f, 0.45f, Env(0.002f, 0.04f, 0, 0.02f), 800, 80));
        },
        0.1f);

    // --- Powerups and backups -------------------------------------------------------------
    add(
        "sfx_powerup", "a character powerup starting", 0.8f,
        [](Buffer& b) {
            Note n = Tone(0, 0.5f, 300, 1200, 0.4f, Wave::Sine, Env(0.01f, 0.5f, 0.5f, 0.1f));
            n.fmRatio = 2;
            n.fmIndex = 2;
            b.Add(n);
            Arpeggio(b, 0.4f, {84, 88, 91}, 0.06f, 0.3f);
        },
        0.14f);
    add(
        "sfx_rocket_launch", "backup rockets launching", 1.0f,
        [](Buffer& b) {
            // The upper filter edge opens from 400 to 5000 Hz while the tone below rises an
            // octave, so the roar grows as the rockets leave.
            b.Add(Noise(0, 0.8f, 0.6f, Env(0.05f, 0.8f, 0.4f, 0.15f), 400, 60, 5000));
            b.Add(Tone(0, 0.7f, 80, 160, 0.4f, Wave::Sine, Env(0.05f, 0.7f, 0.5f, 0.2f)));
        },
        0.16f);
    add(
        "sfx_bomber", "the bomber flying over", 1.8f,
        [](Buffer& b) {
            // The pitch sinks from 130 to 95 Hz, as with something passing by; the 12 Hz vibrato
            // makes the engine throb, and the lowpass at the end takes the edge off the saw wave.
            Note n = Tone(0, 1.4f, 130, 95, 0.35f, Wave::Saw, Env(0.5f, 1.2f, 0.7f, 0.4f));
            n.vibratoHz = 12;
            n.vibratoDepth = 0.02f;
            b.Add(n);
            b.Add(Noise(0, 1.5f, 0.25f, Env(0.6f, 1.2f, 0.5f, 0.3f), 700, 100));
            b.Lowpass(1400);
        },
        0.14f);
    add(
        "sfx_lasers", "robot lasers firing", 1.0f,
        [](Buffer& b) {
            for (int i = 0; i < 4; ++i) {
                // Shots start 0.2 s apart and last 0.15, so they stay separate; the last starts at
                // 0.6, well inside the 1 s buffer.
                b.Add(Tone(i * 0.2f, 0.15f, 1600, 500, 0.35f, Wave::Square,
                           Env(0.003f, 0.15f, 0.3f, 0.05f)));
            }
            b.Lowpass(4000);
        },
        0.12f);
    add(
        "sfx_mine_beep", "a mine being laid", 0.2f,
        [](Buffer& b) {
            b.Add(Tone(0, 0.06f, 1320, 0, 0.4f, Wave::Triangle, Env(0.002f, 0.08f, 0.3f, 0.03f)));
        },
        0.1f);
    add(
        "sfx_revive", "the wall rebuilt after a revive", 1.4f,
        [](Buffer& b) {
            const float chord[] = {67, 71, 74, 79};
            for (int i = 0; i < 4; ++i) {
                // The chord builds from below, one voice each 0.1 s, and the 0.15 s attack softens
                // each entry.
                Note n = Tone(i * 0.1f, 0.8f, M(chord[i]), 0, 0.22f, Wave::Sine,
                              Env(0.15f, 0.9f, 0.6f, 0.4f));
                n.vibratoHz = 5;
                n.vibratoDepth = 0.006f;
                b.Add(n);
            }
            Arpeggio(b, 0.5f, {91, 95, 98}, 0.08f, 0.15f);
            b.Echo(0.15f, 0.35f, 0.35f);
        },
        0.13f);

    // --- Menus and rewards ----------------------------------------------------------------
    add(
        "sfx_button_click", "any button press (ButtonSFX)", 0.08f,
        [](Buffer& b) {
            // A 25 ms falling tone under 6 ms of noise: the noise marks the instant of the press,
            // the tone gives it weight.
            b.Add(Tone(0, 0.025f, 1300, 800, 0.6f, Wave::Sine, Env(0.001f, 0.03f, 0, 0.01f)));
            b.Add(Noise(0, 0.006f, 0.2f, Env(0.0005f, 0.006f, 0, 0.003f), 7000, 2000));
        },
        0.1f);
    add(
        "sfx_coins_credited", "coins credited", 0.35f,
        [](Buffer& b) {
            // The same two notes, 83 and 88, as the first sfx_gold clip and sfx_purchase, so money
            // sounds alike in the three. Change them together.
            b.Add(Tone(0, 0.06f, M(83), 0, 0.35f, Wave::Square, Env(0.002f, 0.06f, 0.5f, 0.02f)));
            b.Add(Tone(0.07f, 0.2f, M(88), 0, 0.35f, Wave::Square, Env(0.002f, 0.2f, 0.2f, 0.06f)));
            b.Lowpass(5000);
        },
        0.12f);
    add(
        "sfx_orbs_credited", "orbs credited", 0.6f,
        [](Buffer& b) {
            b.Add(Bell(0, 0.3f, M(84), 0.35f, 3.0f, 1.5f, 0.4f));
            b.Add(Bell(0.08f, 0.35f, M(91), 0.3f, 3.0f, 1.5f, 0.45f));
            b.Echo(0.1f, 0.3f, 0.3f);
        },
        0.12f);
    add(
        "sfx_purchase", "a purchase in the store or an orb exchange", 0.8f,
        [](Buffer& b) {
            b.Add(Noise(0, 0.05f, 0.3f, Env(0.001f, 0.05f, 0, 0.02f), 6000, 1500));
            b.Add(
                Tone(0.03f, 0.06f, M(83), 0, 0.3f, Wave::Square, Env(0.002f, 0.06f, 0.5f, 0.02f)));
            b.Add(Tone(0.1f, 0.2f, M(88), 0, 0.3f, Wave::Square, Env(0.002f, 0.2f, 0.2f, 0.06f)));
            const float chord[] = {76, 80, 83, 88};
            for (float n : chord) {
                // The chord enters at 0.2 over the second coin note, which runs from 0.1 to 0.3,
                // and its top note, 88, repeats that pitch, so the two blend.
                b.Add(Bell(0.2f, 0.4f, M(n), 0.18f, 2.0f, 1.0f, 0.5f));
            }
            b.Lowpass(6000);
        },
        0.13f);
    add(
        "sfx_upgrade", "a weapon, bullet or wall upgrade bought", 0.9f,
        [](Buffer& b) {
            b.Add(Tone(0, 0.3f, 330, 990, 0.35f, Wave::Triangle, Env(0.01f, 0.3f, 0.6f, 0.05f)));
            // Starts at 0.25, just before the sweep to 990 Hz ends at 0.3, so the bells sound like
            // its arrival.
            Arpeggio(b, 0.25f, {79, 83, 86, 91}, 0.06f, 0.3f, 0.3f);
            b.Echo(0.1f, 0.3f, 0.3f);
        },
        0.14f);
    add(
        "sfx_change_weapon", "another gun chosen in the carousel", 0.3f,
        [](Buffer& b) {
            b.Add(Noise(0, 0.02f, 0.5f, Env(0.001f, 0.02f, 0, 0.01f), 5000, 800));
            // The second of two mechanical clicks, 90 ms after the first; the short tone below is
            // tied to it, so move their start times together.
            b.Add(Noise(0.09f, 0.03f, 0.6f, Env(0.001f, 0.03f, 0, 0.01f), 4000, 500));
            b.Add(Tone(0.09f, 0.04f, 900, 600, 0.3f, Wave::Triangle, Env(0.001f, 0.05f, 0, 0.02f)));
        },
        0.12f);
    add(
        "sfx_change_character", "another character chosen", 0.5f,
        [](Buffer& b) {
            b.Add(Tone(0, 0.15f, 400, 900, 0.35f, Wave::Sine, Env(0.01f, 0.15f, 0.4f, 0.05f)));
            b.Add(Bell(0.12f, 0.3f, M(86), 0.3f, 2.0f, 1.0f, 0.3f));
        },
        0.12f);
    add(
        "sfx_wheel_tick", "the spin wheel passing a wedge", 0.04f,
        [](Buffer& b) {
            // The tone takes 12 ms of a 40 ms recording, so ticks can follow each other closely,
            // and main's 4 ms fade falls after the tone has stopped.
            b.Add(
                Tone(0, 0.012f, 1900, 1500, 0.6f, Wave::Triangle, Env(0.0005f, 0.015f, 0, 0.005f)));
        },
        0.1f);
    add(
        "sfx_wheel_win", "the spin wheel stopping on a prize", 1.2f,
        [](Buffer& b) {
            Arpeggio(b, 0, {72, 76, 79, 84, 88}, 0.07f, 0.35f, 0.35f);
            const float chord[] = {84, 88, 91};
            for (float n : chord) {
                b.Add(Bell(0.4f, 0.6f, M(n), 0.15f, 2.0f, 0.8f, 0.7f));
            }
            b.Echo(0.12f, 0.3f, 0.3f);
        },
        0.13f);
    add(
        "sfx_reward_chest", "the daily reward chest opening", 1.3f,
        [](Buffer& b) {
            b.Add(Noise(0, 0.25f, 0.3f, Env(0.05f, 0.2f, 0.2f, 0.05f), 600, 80));
            b.Add(Tone(0, 0.25f, 180, 140, 0.3f, Wave::Triangle, Env(0.05f, 0.2f, 0.4f, 0.05f)));
            // The creak and its noise last 0.25 s and the bells begin at 0.3, together with the
            // shimmer above 4000 Hz, so the lid is heard first.
            Arpeggio(b, 0.3f, {79, 83, 86, 91, 95}, 0.06f, 0.3f, 0.4f);
            b.Add(Noise(0.3f, 0.6f, 0.12f, Env(0.05f, 0.6f, 0, 0.2f), 9000, 4000));
            b.Echo(0.12f, 0.3f, 0.3f);
        },
        0.13f);

    // --- Jingles --------------------------------------------------------------------------
    add(
        "jingle_stage_start", "the stage-start card", 1.5f,
        [](Buffer& b) {
            b.Add(Tone(0, 0.1f, M(72), 0, 0.3f, Wave::Square, Env(0.005f, 0.12f, 0.5f, 0.04f)));
            // Two equal notes at 0 and 0.25 and the chord at 0.5 make an even count-in; moving one
            // of them breaks the beat.
            b.Add(Tone(0.25f, 0.1f, M(72), 0, 0.3f, Wave::Square, Env(0.005f, 0.12f, 0.5f, 0.04f)));
            const float chord[] = {72, 76, 79, 84};
            for (float n : chord) {
                b.Add(Tone(0.5f, 0.5f, M(n), 0, 0.18f, Wave::Square, Env(0.01f, 0.5f, 0.5f, 0.3f)));
                b.Add(Bell(0.5f, 0.6f, M(n + 12), 0.08f, 2.0f, 1.0f, 0.6f));
            }
            b.Add(Tone(0.5f, 0.3f, 60, 40, 0.5f, Wave::Sine, Env(0.002f, 0.3f, 0, 0.05f)));
            b.Lowpass(4500);
            b.Echo(0.15f, 0.25f, 0.25f);
        },
        0.15f);
    add(
        "jingle_victory", "stage won", 2.6f,
        [](Buffer& b) {
            const float melody[] = {67, 72, 76, 79};
            for (int i = 0; i < 4; ++i) {
                // Four pickup notes 0.12 s apart, the last ending at 0.46, lead into the chord,
                // arpeggio, low thump and noise, which share the start time 0.5.
                b.Add(Tone(i * 0.12f, 0.1f, M(melody[i]), 0, 0.3f, Wave::Square,
                           Env(0.005f, 0.12f, 0.6f, 0.04f)));
            }
            const float chord[] = {72, 76, 79, 84};
            for (float n : chord) {
                Note t =
                    Tone(0.5f, 1.1f, M(n), 0, 0.16f, Wave::Square, Env(0.01f, 1.0f, 0.6f, 0.6f));
                t.vibratoHz = 5.5f;
                t.vibratoDepth = 0.005f;
                b.Add(t);
            }
            Arpeggio(b, 0.5f, {84, 88, 91, 96}, 0.08f, 0.18f, 0.5f);
            b.Add(Tone(0.5f, 0.3f, 65, 45, 0.5f, Wave::Sine, Env(0.002f, 0.3f, 0, 0.05f)));
            b.Add(Noise(0.5f, 0.8f, 0.12f, Env(0.002f, 0.8f, 0, 0.2f), 9000, 5000));
            b.Lowpass(5000);
            b.Echo(0.16f, 0.3f, 0.3f);
        },
        0.15f);
    add(
        "jingle_failure", "stage lost", 2.4f,
        [](Buffer& b) {
            const float melody[] = {67, 66, 65, 64};
            for (int i = 0; i < 4; ++i) {
                const float len = i == 3 ? 0.9f : 0.22f;
                // Three short notes a semitone apart, then 64 held for 0.9 s. Only that one gets
                // an end pitch, 63.5, so it sags by a quarter tone.
                Note t = Tone(i * 0.3f, len, M(melody[i]), i == 3 ? M(63.5f) : 0, 0.35f,
                              Wave::Triangle, Env(0.01f, len, 0.6f, 0.3f));
                t.vibratoHz = i == 3 ? 5.0f : 0.0f;
                t.vibratoDepth = 0.01f;
                b.Add(t);
                // A sine an octave below adds weight. It has no end pitch, so under the last note
                // it stays at 52 while the melody sags.
                b.Add(Tone(i * 0.3f, len, M(melody[i] - 12), 0, 0.2f, Wave::Sine,
                           Env(0.01f, len, 0.6f, 0.3f)));
            }
            b.Echo(0.2f, 0.25f, 0.25f);
        },
        0.14f);
    return r;
}

}  // namespace

std::vector<Recipe> SoundRecipes() {
    return Build();
}

}  // namespace sfx
