#pragma once
// The game's content, as the program and the scenario tests start it: the entry scene, the loading scene
// and the shop scene, and the prefabs the catalogue serves (the main canvas, the shop building).
//
//   content::GameScenes::Register(engine);
//   content::GameScenes::Boot(engine);   // opens the entry scene; the game takes it from there

namespace mm {
class Engine;
}  // namespace mm

namespace mm::content {

class GameScenes {
public:
    // Registers the scenes with the engine and the prefabs with the content registry.
    static void Register(Engine& engine);
    // Opens the entry scene.
    static bool Boot(Engine& engine);
};

}  // namespace mm::content
