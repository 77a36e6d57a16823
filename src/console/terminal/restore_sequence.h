// The bytes that take the terminal out of full-screen mode, for the crash
// handler, where ncurses may no longer be called.
#pragma once

#include <string>

namespace qv {

// Attributes off, cursor shown, keypad off, normal screen back: the terminfo
// strings of the terminal set up, without their padding.
std::string restore_sequence();

// A terminfo string without its padding marks ($<5>, $<2*/>): a byte string
// written at once pads nothing.
std::string without_padding(const char* capability);

}  // namespace qv
