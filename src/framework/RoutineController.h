#pragma once
// Host for routines of objects that are not components or that may be switched off: a routine started here
// keeps running whatever happens to the object that asked for it.

#include "framework/ComponentSingleton.h"

namespace mm {

class RoutineController : public ComponentSingleton<RoutineController> {};

}  // namespace mm
