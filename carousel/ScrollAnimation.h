// The short animation a carousel's delegate plays on the newly centred item
// view when the centred item changes, by scroll animation code: nothing (0),
// bounce, flip, pulsate, rotate or wiggle. The dock and the settings preview
// play it alike.
#pragma once

#include "carousel/Zoetrope.h"

#include <cstdint>

void playScrollAnimation(Zoetrope& carousel, std::int32_t code);
