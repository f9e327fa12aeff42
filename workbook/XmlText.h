#pragma once

#include <QString>

// A text as XML holds it in an element or in a double-quoted attribute: the characters that
// would end or open markup written as references, and a carriage return as "&#13;" (written as
// it is, a reader takes it for a line feed).
QString xmlEscaped(const QString& text);
