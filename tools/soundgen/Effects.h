/*
 * Declares the generators for the shop's sound effects, each handing back its Clip by value and
 * taking the caller's Rng by mutable reference. Draws made in one call therefore shift what a
 * later call on the same Rng receives, so reordering calls can change the rendered sounds. At
 * EffectRate, partials and filter frequencies must stay below 22050 Hz, half the rate, or they
 * alias.
 */
#pragma once

#include "Clip.h"

// Effects are rendered at 44.1 kHz: paper, coins and bells need the top octave.
constexpr int EffectRate = 44100;

// ---- cartons and rubbish --------------------------------------------------------------------------
Clip makeBoxOpen(Rng& rng);
Clip makeBoxPickUp(Rng& rng);
Clip makeBoxLand(Rng& rng);
Clip makeBoxIntoBin(Rng& rng);
Clip makeRubbishThrow(Rng& rng);

// ---- checkout -------------------------------------------------------------------------------------
Clip makeScannerBeep(Rng& rng);
Clip makeCashDrawer(Rng& rng);
Clip makeCoin(Rng& rng);
Clip makeBanknote(Rng& rng);
Clip makeChangeShort(Rng& rng);
Clip makeAmountCorrect(Rng& rng);
Clip makeTerminalKey(Rng& rng);
Clip makeTerminalError(Rng& rng);
Clip makeSliderTick(Rng& rng);
Clip makeServiceBell(Rng& rng);

// ---- shop -----------------------------------------------------------------------------------------
Clip makeSignFlip(Rng& rng);
Clip makeDoorChime(Rng& rng);
Clip makeOrderArrived(Rng& rng);
Clip makeDayFanfare(Rng& rng);
Clip makeLevelUp(Rng& rng);
Clip makeFootstep(Rng& rng);
Clip makeShelfPlace(Rng& rng);
