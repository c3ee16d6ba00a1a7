// frame_globals.cpp - storage of the frame globals.
#include "frame_globals.h"

namespace hudkit {

float current_time = 0.0f;
float frame_time = 0.0f;
bool paused = false;

} // namespace hudkit
