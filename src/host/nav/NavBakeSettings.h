#pragma once
// How the walkable surface is built: voxel size, the agent it is built for, tile size and capacities.

namespace mm {

struct NavBakeSettings {
    float cellSize = 0.1f;     // horizontal voxel size, metres
    float cellHeight = 0.1f;   // vertical voxel size, metres
    float agentRadius = 0.3f;  // walls and carved obstacles keep this clearance
    float agentHeight = 1.8f;  // ceilings lower than this block walking
    float agentMaxClimb = 0.35f;
    float agentMaxSlope = 45.0f;  // degrees
    int tileSize = 48;            // cells along a tile side; carving rebuilds only the tiles it touches
    int maxObstacles = 256;       // carving obstacles at once
    int maxAgents = 128;
    float maxAgentRadius = 1.0f;
    float maxSimplificationError = 1.3f;  // cells
};

}  // namespace mm
