// proxies.h - the three small interfaces through which the viewport and
// parent panels reach their children without knowing the children's classes.
// A child takes part in a pass exactly when it implements the interface (a
// run-time type test, dynamic_cast).
#pragma once

namespace hudkit {

// Theme application: apply the current theme to this panel and its children.
class IHudkit_ChangeColorProxy {
public:
    virtual ~IHudkit_ChangeColorProxy() = default;
    virtual void changeColor() = 0;
    // The opacity inherited from the parent, 0 to 1.
    virtual void setParentOpacity(float opacity) = 0;
};

// Per-frame work: run by the viewport's think pass and by the parent panel.
class IHudkit_ThinkProxy {
public:
    virtual ~IHudkit_ThinkProxy() = default;
    virtual void think() = 0;
};

// Removal after closing: the viewport detaches a child that answers true
// (one per think pass).
class IHudkit_DeleteProxy {
public:
    virtual ~IHudkit_DeleteProxy() = default;
    virtual bool shouldRemove() = 0;
};

} // namespace hudkit
