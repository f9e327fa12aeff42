/*
 * Runs shellOpen on real files and judges it by what then appears on disk. Each case works in a
 * temporary folder of its own, under a subfolder whose name is full of shell syntax. The probe
 * inherits KAMT_PROBE_OUT from this process and leaves a report there, which the first test waits
 * for and parses. Marker files, named in the folder name and in the document, would betray a shell
 * that had read either.
 */
#include "desktop/ShellOpen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Opening through the desktop: programs start detached in the given folder, with their path as
// one untouched argument, and nothing is ever handed to a shell.
class tst_ShellOpen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void programStartsDetachedInItsFolder_data();
    void programStartsDetachedInItsFolder();
    void fileThatIsNoProgramIsNeverRun();

private:
    // A folder name a shell would split, quote or run pieces of.
    QString awkwardFolder() const;
    QMap<QString, QStringList> readProbeReport() const;

    const QTemporaryDir& root() const { return *rootDir; }

    std::unique_ptr<QTemporaryDir> rootDir; // fresh for every case
};

void tst_ShellOpen::init()
{
    // Replacing the pointer deletes the previous case's folder, so an old report.txt cannot
    // satisfy the wait of the next data row.
    rootDir = std::make_unique<QTemporaryDir>();
    QVERIFY(rootDir->isValid());
    qputenv("KAMT_PROBE_OUT", QFile::encodeName(root().filePath(QStringLiteral("report.txt"))));
}

QString tst_ShellOpen::awkwardFolder() const
{
    const QString folder
        = root().filePath(QStringLiteral("kit 'one' \"two\" ; $(touch pwned) `touch pwned` & x"));
    QDir().mkpath(folder);
    return folder;
}

QMap<QString, QStringList> tst_ShellOpen::readProbeReport() const
{
    QMap<QString, QStringList> report;
    QFile file(root().filePath(QStringLiteral("report.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return report;
    // Only the first blank separates key from value: "argv /tmp/a b" is stored under "argv" as
    // "/tmp/a b". Repeated keys append in file order, so a second argument would lengthen the list
    // and fail the comparison.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
        report[line.section(u' ', 0, 0)].append(line.section(u' ', 1));
    return report;
}

void tst_ShellOpen::programStartsDetachedInItsFolder_data()
{
    QTest::addColumn<QString>("programName");
    QTest::addColumn<bool>("workInOtherFolder");

    QTest::newRow("plain name, its own folder") << "probe" << false;
    QTest::newRow("blanks and quotes in the name") << "my 'probe' \"x\"" << false;
    QTest::newRow("working folder elsewhere") << "probe" << true;
}

void tst_ShellOpen::programStartsDetachedInItsFolder()
{
    QFETCH(QString, programName);
    QFETCH(bool, workInOtherFolder);

    const QString folder = awkwardFolder();
    const QString program = folder + u'/' + programName;
    QVERIFY(QFile::copy(QStringLiteral(KAMT_OPEN_PROBE), program));
    QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
    const QString workingDir = workInOtherFolder ? root().path() : folder;

    shellOpen(program, workingDir);

    // The probe renames its finished report into place, so once the file exists it can be read
    // whole.
    QTRY_VERIFY(QFile::exists(root().filePath(QStringLiteral("report.txt"))));
    const auto report = readProbeReport();
    QCOMPARE(report.value(QStringLiteral("argc")), QStringList { QStringLiteral("1") });
    QCOMPARE(report.value(QStringLiteral("argv")), QStringList { program });
    // The probe reports its folder with symbolic links resolved, so the expected path is resolved
    // too; a temporary folder reached through a link would otherwise differ.
    QCOMPARE(report.value(QStringLiteral("cwd")),
        QStringList { QFileInfo(workingDir).canonicalFilePath() });
    // Detached: the program is no child of ours.
    QVERIFY(report.value(QStringLiteral("ppid")).value(0).toLongLong()
        != QCoreApplication::applicationPid());
    // A command run from the folder name would leave its file in the working folder, which is the
    // awkward folder or the root depending on the row.
    QVERIFY(!QFile::exists(folder + QStringLiteral("/pwned")));
    QVERIFY(!QFile::exists(root().filePath(QStringLiteral("pwned"))));
}

void tst_ShellOpen::fileThatIsNoProgramIsNeverRun()
{
    // Marked executable as on a FAT stick, but a document: a shell would run its lines.
    const QString folder = awkwardFolder();
    const QString document = folder + QStringLiteral("/Omowienie.html");
    QFile file(document);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("touch marker\n");
    file.close();
    QVERIFY(QFile::setPermissions(document, QFile::permissions(document) | QFile::ExeOwner));

    shellOpen(document, folder);
    // Absence cannot be polled for, so a fixed pause gives a wrongly started shell time to create
    // the marker.
    QTest::qWait(500);

    QVERIFY(!QFile::exists(folder + QStringLiteral("/marker")));
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("marker"))));
}

QTEST_MAIN(tst_ShellOpen)
#include "tst_shellopen.moc"
