/*
 * Playing a sound goes to the current host with its start time, loop count and transform.
 */
#include "fl/Sound.h"

#include "fl/Host.h"

namespace fl {

void Sound::play(double startTime, int loops, const SoundTransform& transform) const {
  Host::current().playSound(*this, startTime, loops, transform);
}

}  // namespace fl
