#pragma once
// Where the game window was and how large, kept in the data folder between runs ("window.txt": one line
// "x y width height" in window points). Only a plain windowed run reads and writes it, so screenshots and
// benchmarks always get the size they ask for.

#include <optional>
#include <string>

#include <glm/vec2.hpp>

struct WindowPlacement {
    glm::ivec2 position{0};
    glm::ivec2 size{0};

    // Sizes a placement may have: a window smaller than a phone's short side is of no use, larger than 8K
    // is a damaged file.
    static constexpr int MinSide = 320;
    static constexpr int MaxSide = 8192;
    static constexpr int MaxCoordinate = 32768;
    static constexpr const char* FileName = "window.txt";

    // The placement saved in `folder`; nullopt when there is none or it does not read as one.
    static std::optional<WindowPlacement> Load(const std::string& folder);
    // Saves it; false (nothing written) when the file cannot be written.
    bool Save(const std::string& folder) const;
    bool Valid() const;
};

// "1280x720" -> (1280, 720), each side from MinSide to MaxSide; nullopt for anything else.
std::optional<glm::ivec2> ParseWindowSize(const std::string& text);
