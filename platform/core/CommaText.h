#pragma once

#include <QStringList>

// Splits a comma-separated text into items:
// - characters with codes 1 to 32 around an item are skipped;
// - an item opening with a double quote runs to the next quote that is not doubled (a doubled
//   quote stands for one); without a closing quote it takes the rest of the text less its last
//   character;
// - any other item runs up to the next comma or character with a code of 32 or below;
// - two commas with nothing between give an empty item; a comma at the very end gives none;
// - a zero character ends the text.
QStringList splitCommaText(const QString& text);
