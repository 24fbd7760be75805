#pragma once
// Numbers for saved JSON records.

namespace mm {

// The float as the double its shortest decimal text stands for, so that 2.3f is written "2.3" rather than
// the digits of its binary value.
double ShortestJsonNumber(float value);

}  // namespace mm
