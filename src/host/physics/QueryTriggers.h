#pragma once
// Whether a query sees trigger colliders.

namespace mm {

enum class QueryTriggers {
    UseGlobal,  // the world's setting (on by default)
    Ignore,
    Collide,
};

}  // namespace mm
