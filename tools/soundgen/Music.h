#pragma once

#include "Clip.h"

// The shop's background music: 48 s at 22050 Hz that loops without a seam.
constexpr int MusicRate = 22050;

// Returns an empty clip if the score does not add up (a bar with the wrong length).
Clip makeShopMusic(Rng& rng);
