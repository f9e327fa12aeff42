#include "desktop/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QStringList>
#include <QTranslator>

namespace {

QStringList translationFolders()
{
    return { QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")) };
}

} // namespace

bool installQtTranslations(const QLocale& locale)
{
    // One translator for the whole run, owned by the application: a later call replaces what
    // it holds instead of stacking a second language over the first. Gone with its application,
    // it is made anew for the next one.
    static QPointer<QTranslator> translator;
    if (!translator)
        translator = new QTranslator(QCoreApplication::instance());
    QCoreApplication::removeTranslator(translator);
    for (const QString& folder : translationFolders()) {
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
            return QCoreApplication::installTranslator(translator);
    }
    return false;
}
