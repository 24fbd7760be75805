#pragma once
// The game as the program and the scenario tests start it: the content's scenes and prefabs, with the
// start-up component of this layer attached to the entry scene's boot object.
//
//   boot::GameBoot::Register(engine);
//   boot::GameBoot::Boot(engine);   // opens the entry scene; the game takes it from there

namespace mm {
class Engine;
}  // namespace mm

namespace mm::boot {

class GameBoot {
public:
    // Registers the scenes with the engine and the prefabs with the content registry.
    static void Register(Engine& engine);
    // Opens the entry scene.
    static bool Boot(Engine& engine);
};

}  // namespace mm::boot
