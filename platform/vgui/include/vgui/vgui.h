// vgui.h - the widget toolkit, all of it.
//
// What the host does, in order:
//   1. make a root Panel the size of the screen and tell the application
//      object: App::getInstance()->setRootPanel(&root);
//   2. per frame: feed the mouse (App::dispatchCursorMoved / Pressed /
//      Released), then paint: root.paintTree(surface), with a
//      SoftwareRenderer for pixels or a RecordingSurface for tests; draw the
//      App's cursor last (SoftwareRenderer::drawCursor).
// What a plug-in does: build panels under the root, override paint,
// paintBackground and the internal* input callbacks, and draw with the
// Panel::draw* operations from inside those overrides only.
//
// Pitfalls:
// - alpha in every Color counts transparency: 0 opaque, 255 invisible;
// - parents do not own children; a destroyed panel detaches itself;
// - a Bitmap's texture id is 0 until the bitmap has been painted once;
// - text is single-byte Windows-1251.
#pragma once

#include "vgui/app.h"
#include "vgui/bitmap.h"
#include "vgui/bitmap_tga.h"
#include "vgui/border_layout.h"
#include "vgui/color.h"
#include "vgui/cursor.h"
#include "vgui/font.h"
#include "vgui/image.h"
#include "vgui/image_panel.h"
#include "vgui/input_stream.h"
#include "vgui/label.h"
#include "vgui/layout.h"
#include "vgui/mouse_code.h"
#include "vgui/panel.h"
#include "vgui/scheme.h"
#include "vgui/string_copy.h"
#include "vgui/surface.h"
#include "vgui/text_image.h"
