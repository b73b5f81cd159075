// The game's sounds, made in code at start-up: no sound files ship with the game.
#pragma once

#include <string_view>
#include <vector>

namespace desk {

enum class Sound { beep, click, coin, hoof, engine, crowd, music };
inline constexpr Sound kAllSounds[] = {Sound::beep, Sound::click, Sound::coin, Sound::hoof,
                                       Sound::engine, Sound::crowd, Sound::music};

// Which sound a clip name the scenes use plays: by what the name says ("ButtonClick",
// "coin_collect", "HorseGallop"); anything unknown gets the soft beep.
Sound sound_for_clip(std::string_view clip);

// Mono samples in -1..1. Loops (hoof, engine, crowd, music) end where they begin, so they
// repeat without a click.
std::vector<float> synthesize(Sound s, int sample_rate);

}  // namespace desk
