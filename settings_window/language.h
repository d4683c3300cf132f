// The language the window speaks: the user's Windows display language where
// a language file for it lies beside the program (languages\de.dll), else
// English, which the program holds. A language file holds only a string
// table (cmake/language_resources.py makes it); it is read as data, never
// run, and a text it lacks is said in English.
#pragma once

#include "settings_window/words.h"

// Picks the language, once, before anything is said.
void choose_language();

// A sentence of the window's own in that language, UTF-8.
const char* window_sentence(window_message id);
