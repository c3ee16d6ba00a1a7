// line_editor_none.cpp - the build without a line editor (the Windows
// console edits a line before it hands it over): available() says so, and
// an editor made regardless ends the input at once rather than read nothing
// for ever.
#include "line_editor.h"

namespace devhost {

LineEditor::LineEditor(const char *, LineHandler handler, std::function<std::vector<std::string>()>) {
    handler(std::nullopt);
}

LineEditor::~LineEditor() = default;

void LineEditor::feed() {}

bool LineEditor::available() { return false; }

} // namespace devhost
