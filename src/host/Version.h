#pragma once
// The program's version, from the build's project version. It is compiled into one configured source file, so
// a version bump rebuilds that file alone.

namespace mm {

// The version text, e.g. "1.0.11".
const char* BuildVersion();

}  // namespace mm
