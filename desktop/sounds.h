// The game's sounds, made in code at start-up: no sound files ship with the game. One style
// for all: soft plucked tones with a few overtones, and noise darkened by simple filters.
#pragma once

#include <string_view>
#include <vector>

namespace desk {

enum class Sound { beep, go, click, coin, whoosh, hit, hoof, landing, engine, crowd, cheer, horn, music, purchase, claim };
inline constexpr Sound kAllSounds[] = {Sound::beep,   Sound::go,    Sound::click,  Sound::coin,  Sound::whoosh,
                                       Sound::hit,    Sound::hoof,  Sound::landing, Sound::engine, Sound::crowd,
                                       Sound::cheer,  Sound::horn,  Sound::music,  Sound::purchase, Sound::claim};

// Which sound a clip name the scenes use plays: by what the name says ("ButtonClick",
// "count_beep_go", "HurdleCrash", "gallop"); anything unknown gets the soft beep.
Sound sound_for_clip(std::string_view clip);

// Mono samples in -1..1. Loops (engine, crowd, music) end where they begin, so they repeat
// without a click.
std::vector<float> synthesize(Sound s, int sample_rate);

// A sound that is a rhythm: its clip is one beat, struck at these points of each cycle (0..1)
// at these strengths. The hoofbeats: a gallop's three close footfalls, then the pause while
// all four legs are off the ground. Empty for every other sound.
struct Beat {
  float at, strength;
};
std::vector<Beat> rhythm_of(Sound s);
// Cycles a second of a rhythm whose source gives no beat count of its own.
inline constexpr double kSteadyRhythm = 2;

}  // namespace desk
