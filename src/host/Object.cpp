/*
 * Numbers objects downward from -1 and derives the creation count from the next number.
 */
#include "host/Object.h"

namespace mm {
namespace {
int g_nextInstanceId = -1;
}

Object::Object() : life_(std::make_shared<char>(0)), instanceId_(g_nextInstanceId--) {}

Object::~Object() = default;

// After three objects the next number is -4, and 4 - 1 = 3.
long Object::CreatedCount() {
    return -static_cast<long>(g_nextInstanceId) - 1;
}

}  // namespace mm
