/*
 * Runs the modal boxes over the owner window; the text input is assembled here, while both message
 * boxes go to shared helpers.
 */
#include "Dialogs.h"

#include "desktop/MessageBoxes.h"

#include <QInputDialog>
#include <QLineEdit>

std::optional<QString> WidgetDialogs::inputQuery(
    const QString& caption, const QString& prompt, const QString& value)
{
    QInputDialog dialog(m_owner);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    // Looked up after the text is set, so selectAll() covers the initial value and typing replaces
    // it.
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setMaxLength(255);
        edit->selectAll();
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void WidgetDialogs::information(const QString& message)
{
    showInformationBox(m_owner, message);
}

void WidgetDialogs::error(const QString& message)
{
    showErrorBox(m_owner, message);
}
