// Text typed on a phone's own keyboard in a web page. The keyboard comes up
// only for an input of the page, so the page focuses one (web/page.js) while
// a field of the program is focused, and hands over its whole text after each
// change, and a press of its Enter key; key presses in that input do not
// reach SDL as well, so nothing is typed twice.
#include <emscripten.h>

#include <string>

#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"

using engine::EventSystem;
using engine::InputField;

extern "C" {

// The focused field's text, for the page's input to start from ("" when none).
EMSCRIPTEN_KEEPALIVE const char* nubaro_text_field() {
  static std::string text;
  const InputField* field = EventSystem::focus();
  text = field ? field->text() : "";
  return text.c_str();
}

// The page's input holds `text`: so does the focused field (which keeps what
// a name may hold). Answers the field's text, for the input to show the same.
EMSCRIPTEN_KEEPALIVE const char* nubaro_text_typed(const char* text) {
  if (InputField* field = EventSystem::focus()) field->setText(text ? text : "");
  return nubaro_text_field();
}

// The keyboard's Enter: the field is done.
EMSCRIPTEN_KEEPALIVE void nubaro_text_done() {
  if (InputField* field = EventSystem::focus()) field->blur();
}
}
