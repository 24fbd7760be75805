/*
 * Keeps a window placement as one line of four integers and parses a size given as text. Load and
 * Save both go through Valid, so an out-of-range placement is neither restored nor written;
 * ParseWindowSize applies the same side limits through ReadSide.
 */
#include "WindowPlacement.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

bool ReadSide(const std::string& text, int& out) {
    // Five digits at most keep atoi within int; signs and blanks are refused, but leading zeros
    // pass: "00720" gives 720.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::atoi(text.c_str());
    return out >= WindowPlacement::MinSide && out <= WindowPlacement::MaxSide;
}

}  // namespace

bool WindowPlacement::Valid() const {
    auto inRange = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    return inRange(size.x, MinSide, MaxSide) && inRange(size.y, MinSide, MaxSide) &&
           inRange(position.x, -MaxCoordinate, MaxCoordinate) &&
           inRange(position.y, -MaxCoordinate, MaxCoordinate);
}

std::optional<WindowPlacement> WindowPlacement::Load(const std::string& folder) {
    std::ifstream in(std::filesystem::path(folder) / FileName);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line);
    WindowPlacement p;
    std::string rest;
    // A fifth field makes the second extraction succeed, which refuses the line; an empty line
    // already fails the first.
    if (!(fields >> p.position.x >> p.position.y >> p.size.x >> p.size.y) || (fields >> rest))
        return std::nullopt;
    if (!p.Valid()) return std::nullopt;
    return p;
}

bool WindowPlacement::Save(const std::string& folder) const {
    if (!Valid()) return false;
    const std::filesystem::path path = std::filesystem::path(folder) / FileName;
    const std::filesystem::path temp = path.string() + ".new";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temp, std::ios::trunc);
        out << position.x << ' ' << position.y << ' ' << size.x << ' ' << size.y << '\n';
        if (!out.flush()) return false;
    }
    // Written aside and moved over, so a crash mid-write leaves the old placement.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

std::optional<glm::ivec2> ParseWindowSize(const std::string& text) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    glm::ivec2 size;
    // Only the first 'x' splits: "1280x720x2" leaves "720x2", which ReadSide refuses.
    if (!ReadSide(text.substr(0, x), size.x) || !ReadSide(text.substr(x + 1), size.y)) return std::nullopt;
    return size;
}
