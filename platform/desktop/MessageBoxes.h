#pragma once

#include <QString>

class QWidget;

// The default error box: stop icon, one OK button, the program's title as caption and the
// message with the full-stop rule (errorBoxText).
void showErrorBox(QWidget* parent, const QString& message);

// The information box: information icon, caption "Information", one OK button that Enter and
// Esc press.
void showInformationBox(QWidget* parent, const QString& message);

// A full stop is appended when the message's last character sorts above the full stop, as
// letters and digits do.
QString errorBoxText(const QString& message);

// The program's title: the executable's name without folder and extension, every letter after
// the first in lower case ("KAMT_Odruch" gives "Kamt_odruch").
QString applicationTitle(const QString& programPath);
