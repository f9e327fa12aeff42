#pragma once

#include <QLocale>

// Qt's own texts (the file dialog's buttons, its overwrite question, the print dialog) in the
// user's language: Qt's translation of that language installed in the application. Looked for
// where the system keeps Qt's translations (Debian: /usr/share/qt6/translations), then in a
// "translations" folder beside the program (the Windows kit ships it there). A language Qt has
// no translation for, or a system without them, keeps Qt's English texts; the kit's own texts
// are Polish either way. Replaces a translation installed by an earlier call.
// Returns whether a translation was installed.
bool installQtTranslations(const QLocale& locale = QLocale());
