#pragma once
// The placement state of a movable item (a rack).

namespace mm {

enum class MovableItemState : int {
    未放置 = 0,  // not placed: lying as a free physics body (a delivered rack)
    置立 = 1,    // set up: standing in its place
    移动中 = 2,  // moving: carried by the player as a ghost
};

}  // namespace mm
