#pragma once

#include <QString>

// A message with its straight quotation marks as Polish ones: "Krzyżowy" -> „Krzyżowy”. The
// scorer's messages are shared with kamt-punkty, which writes them as they are; the window shows
// them beside its own Polish texts. A mark at the start or after a space or a bracket opens a
// quotation, any other closes one; a message with an odd count of them (a quotation mark inside
// a quoted cell) is left as it is rather than guessed at.
QString withPolishQuotes(const QString& message);
