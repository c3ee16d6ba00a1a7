// frame_globals.h - the host's clock as of the last frame, read by every fade
// and timer of the library. Written only by the `frame` operation.
#pragma once

namespace hudkit {

extern float current_time; // seconds, the host's client time
extern float frame_time;   // seconds since the previous frame
extern bool paused;        // the host reported a paused game

} // namespace hudkit
