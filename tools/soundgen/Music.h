#pragma once

#include "Clip.h"

// The shop's background music: 48 s that loops without a seam, at the sound device's 44100 Hz like the
// effects, so the mixer plays it as written instead of resampling it.
constexpr int MusicRate = 44100;

// Returns an empty clip if the score does not add up (a bar with the wrong length).
Clip makeShopMusic(Rng& rng);
