#include "desktop/MessageBoxes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

void showErrorBox(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical,
        applicationTitle(QCoreApplication::applicationFilePath()), errorBoxText(message),
        QMessageBox::Ok, parent);
    box.exec();
}

void showInformationBox(QWidget* parent, const QString& message)
{
    QMessageBox box(
        QMessageBox::Information, QStringLiteral("Information"), message, QMessageBox::Ok, parent);
    box.exec();
}

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

QString applicationTitle(const QString& programPath)
{
    const QString name = QFileInfo(programPath).completeBaseName();
    if (name.isEmpty())
        return name;
    return name.front() + name.mid(1).toLower();
}
