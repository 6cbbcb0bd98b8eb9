#pragma once

#include <QString>

// What a logged text becomes before it reaches Log.txt or the system log. Texts from port 900, the
// database and the settings file are logged as they came; a line break in one would start a line
// that looks like the agent's own, a terminal escape in one would act on the terminal of an
// administrator who follows the log (`tail -f`), a NUL cuts the system log's copy short, and an
// invisible character (a zero-width space pasted into the allow-list) would leave the culprit unseen.
namespace LogText {

// The text with each such character written as an escape, and each backslash doubled so that an
// escape in the line is always one the agent wrote: C0 controls, DEL and C1 controls as \xHH
// ("\x0D"), the line and paragraph separators and the invisible format characters (Unicode
// category Cf: zero-width space, bidirectional controls, byte-order mark) as \uHHHH ("\u200B"), one
// beyond the Basic Multilingual Plane as \UHHHHHHHH, and a lone surrogate as \uHHHH. Everything
// else, accents included, is left as it is.
QString escaped(const QString& text);

} // namespace LogText
