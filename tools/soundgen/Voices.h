#pragma once

#include "Clip.h"

constexpr int VoiceRate = 44100;

enum class Speaker { Male, Female };

// Short wordless reactions of a customer.
enum class Reaction {
    MmHm,  // pleased, closed mouth, rising second syllable
    Okay,  // pleased "o-kay!"
    Huh,   // annoyed, questioning rise
    Hmph,  // annoyed, falling hum cut off by a nasal puff
};

// Formant-synthesised reaction: a glottal pulse source through parallel formant resonators.
Clip makeReaction(Speaker speaker, Reaction reaction, Rng& rng);
