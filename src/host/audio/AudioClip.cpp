/*
 * Sets up a clip whose length is never negative.
 */
#include "host/audio/AudioClip.h"

namespace mm {

AudioClip::AudioClip(std::string name, std::string path, double duration)
    : name_(std::move(name)), path_(std::move(path)) {
    SetDuration(duration);
}

}  // namespace mm
