// window_start.h - what window creation does about starting the engine:
// AutoStart decided, the automatic Continue run when the window is to be
// skipped, and what the window is once it has to be shown after all.
//
// Call it once, from window creation, before the window is shown; then keep
// the AutoStart it gives for every later Continue. A stopped automatic start
// (engine missing, or the player declined to run without the driver) leaves
// a window the player now looks at and may change: it is prepared and its
// Continue writes gfx.cfg and stores all eleven choices as a first run's
// does. Keeping the automatic mode there would start the engine with
// choices that the player picked and that neither reach gfx.cfg nor the
// settings store.
#pragma once

#include "auto_start.h"
#include "choices.h"
#include "continue_run.h"
#include "launcher_platform.h"

namespace launcher {

// EngineStarted: the application is to end, the window is never seen.
enum class CreationEnd { EngineStarted, ShowWindow };

struct WindowStart {
    CreationEnd end;
    // The mode of every later Continue: Window whenever the window is shown.
    StartMode AutoStart;
};

// `choices` are the boxes as created; an automatic Continue stores none of
// them and writes no gfx.cfg.
WindowStart StartAtCreation(LauncherPlatform &platform, const Choices &choices);

} // namespace launcher
