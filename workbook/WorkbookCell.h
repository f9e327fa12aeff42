#pragma once

#include <QString>

// One cell of a workbook's sheet, by the value the spreadsheet holds, not as it is displayed:
// a reaction time typed as 0,336 and shown as "0,34" is the number "0.336".
struct WorkbookCell
{
    enum class Kind {
        Empty,
        // Text as typed (paragraphs joined by line ends).
        Text,
        // value: the stored number as exact decimal text with a '.' point and no exponent
        // ("0.336", "-12", "0.00001"), digit for digit as the file holds it.
        Number,
        // value: "PRAWDA" or "FAŁSZ", as a Polish spreadsheet shows them.
        Boolean,
        // value: ISO 8601 text: "2024-09-02", "2024-09-02T10:30:00", or a time of day or a
        // duration "12:30:00".
        Date,
        // A formula's error as the spreadsheet shows it ("#DIV/0!"), or a formula whose value
        // the file does not hold: "=" and the formula.
        Error,
    };

    Kind kind = Kind::Empty;
    QString value;

    bool isEmpty() const { return kind == Kind::Empty; }
    bool isNumber() const { return kind == Kind::Number; }

    bool operator==(const WorkbookCell&) const = default;
};
