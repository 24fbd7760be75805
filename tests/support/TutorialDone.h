#pragma once
// Test games that are not about the tutorial start as a returning player's: a fresh save gets the finished
// tutorial before the game boots (a save that already holds a step keeps it).

#include "progression/TutorialManager.h"

namespace mm::test {

inline void StartWithTutorialDone() {
    TutorialManager::SaveCompletedUnlessStarted();
}

}  // namespace mm::test
