// ui_fixture.h - a library started as the host starts it: the tables
// swapped, init run (so the viewport exists over the fake host's 640 x 480
// root panel), the frame clock at 0. Each test ends by destroying the
// viewport, which the library itself never does.
#pragma once

#include "interface/create_interface.h"
#include "interface/frame_globals.h"
#include "viewport/viewport.h"

#include "fake_host.h"

#include "vgui/recording_surface.h"

#include <gtest/gtest.h>

#include <vector>

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.width = width;
        host.height = height;
        host.root.setSize(width, height);
        table = host.make_table();
        add_host_slots(table);
        ops.size = sizeof ops;
        ASSERT_EQ(hudkit::create_interface(1, &ops, &table), 1);
        hudkit::current_time = hudkit::frame_time = 0.0f;
        hudkit::paused = false;
        ops.init();
        view = hudkit::viewport();
        ASSERT_NE(view, nullptr);
        host.console.clear();
    }
    void TearDown() override {
        delete hudkit::viewport();
        hudkit::paused = false;
    }

    // A test's chance to serve more host slots (files) before init.
    virtual void add_host_slots(hudkit_host_table &) {}

    // One host frame of `seconds`, the clock advancing with it.
    void frame(float seconds, bool host_paused = false) {
        now += seconds;
        host.time = now;
        ops.frame(now, seconds, host_paused ? 1 : 0);
    }

    // The draw calls `panel` makes when painted alone (no panel calls).
    static std::vector<vgui::RecordingSurface::Call> paint_calls(vgui::Panel &panel) {
        vgui::RecordingSurface surface;
        panel.paintTree(surface);
        return surface.callsOf(&panel);
    }

    int width = 640, height = 480;
    FakeHost host;
    hudkit_host_table table{};
    hudkit_ops ops{};
    hudkit::CHudkit_Viewport *view = nullptr;
    float now = 0.0f;
};
