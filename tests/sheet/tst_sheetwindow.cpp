#include "NormScorer.h"
#include "NormTable.h"
#include "SheetWindow.h"
#include "WorkbookReader.h"
#include "ZipFixture.h"
#include "core/FloatConvert.h"
#include "core/NumberFormat.h"

#include "SheetScorer.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

QString fixturePath(const QString& name)
{
    return QStringLiteral(KAMT_WORKBOOK_FIXTURES "/") + name;
}

// A class of 30 pupils (CSV, decimal commas): "Łukasiewicz Zofia" first, "Lis Piotr" second.
const QString Class30 = QStringLiteral(KAMT_SHEET_FIXTURES "/klasa30.csv");

// The first column of the table, as shown.
QStringList shownNames(const QTableView& table)
{
    QStringList names;
    for (int row = 0; row < table.model()->rowCount(); ++row)
        names << table.model()->index(row, 0).data().toString();
    return names;
}

// The text of a PDF, page by page (pdftotext, of poppler-utils).
QStringList pdfPages(const QString& path)
{
    QProcess process;
    process.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Closes every message box that opens while `action` runs, and gives back their texts.
struct BoxSeen
{
    QString title;
    QString text;
    QMessageBox::Icon icon;
};

template <typename Action> QList<BoxSeen> boxesDuring(Action action)
{
    QList<BoxSeen> boxes;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << BoxSeen { box->windowTitle(), box->text(), box->icon() };
            box->accept();
        }
    });
    timer.start(10);
    action();
    return boxes;
}

// Answers every message box that opens while `action` runs with its button of that text (the
// '&' of its shortcut left out), or closes it as Escape does when it has none; gives back what
// the boxes said.
template <typename Action> QList<BoxSeen> answering(const QString& button, Action action)
{
    QList<BoxSeen> boxes;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxes << BoxSeen { box->windowTitle(), box->text(), box->icon() };
        for (QAbstractButton* candidate : box->buttons()) {
            if (candidate->text().remove(u'&') == button) {
                candidate->click();
                return;
            }
        }
        box->reject();
    });
    timer.start(10);
    action();
    return boxes;
}

QByteArray fixtureBytes(const QString& name)
{
    QFile file(fixturePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The teacher's workbook as she saves it again in her spreadsheet after the window opened it:
// other bytes, a later time.
bool editInSpreadsheet(const QString& path, const QByteArray& bytes)
{
    const QDateTime opened = QFileInfo(path).lastModified();
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
        && file.setFileTime(opened.addSecs(5), QFileDevice::FileModificationTime);
}

QString cell(const SheetWindow& window, int row, int column, int role = Qt::DisplayRole)
{
    const QAbstractItemModel* model = window.table->model();
    return model->data(model->index(row, column), role).toString();
}

QString header(const SheetWindow& window, int column)
{
    return window.table->model()
        ->headerData(column, Qt::Horizontal, Qt::AccessibleTextRole)
        .toString();
}

int ageGroupOf(const QString& age)
{
    if (age == ageGroupCaption(AgeGroup14))
        return AgeGroup14;
    const int years = age.toInt();
    return years <= 12 ? AgeGroup12 : years <= 15 ? AgeGroup14 : AgeGroup16;
}

} // namespace

class TestSheetWindow : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_window = std::make_unique<SheetWindow>(decimalSeparator); }
    void cleanup() { m_window.reset(); }

    void title()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Punkty klasy"));
        QVERIFY(m_window->table->isHidden());
        QVERIFY(!m_window->hintLabel->isHidden());
    }

    // Every points cell the window shows is the calculator's for the number the workbook stores
    // (read here by the reader alone), and each pupil's total is the sum of them.
    void showsTheCalculatorsPoints_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("pupils");
        QTest::newRow("LibreOffice .ods") << "libreoffice.ods" << 3;
        QTest::newRow("LibreOffice .xlsx") << "libreoffice.xlsx" << 3;
        QTest::newRow("Excel .xlsx") << "excel.xlsx" << 4;
    }
    void showsTheCalculatorsPoints()
    {
        QFETCH(QString, file);
        QFETCH(int, pupils);
        QVERIFY(boxesDuring([&] { QVERIFY(m_window->openFile(fixturePath(file))); }).isEmpty());
        QVERIFY(!m_window->table->isHidden());
        const QAbstractItemModel* model = m_window->table->model();
        QCOMPARE(model->rowCount(), pupils);

        QFile workbookFile(fixturePath(file));
        QVERIFY(workbookFile.open(QIODevice::ReadOnly));
        const SheetTable cells = readWorkbook(workbookFile.readAll()).table;
        const QStringList tests = testNames();
        const int totalColumn = model->columnCount() - 1;
        QCOMPARE(header(*m_window, totalColumn), QStringLiteral("Razem"));
        // Shown a word a line, read as one.
        QCOMPARE(model->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Reakcja\nprosta\npkt"));
        QCOMPARE(header(*m_window, 3), QStringLiteral("Reakcja prosta pkt"));
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Nazwisko\ni imię"));
        int checked = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            const int sheetRow = model->headerData(row, Qt::Vertical).toInt() - 1;
            const QString age = cells.rows[sheetRow][1].value;
            int total = 0;
            bool anyPoints = false;
            for (int column = 0; column < totalColumn; ++column) {
                const int test = int(tests.indexOf(header(*m_window, column)));
                if (test < 0)
                    continue;
                QCOMPARE(header(*m_window, column + 1), tests[test] + QStringLiteral(" pkt"));
                const QString points = cell(*m_window, row, column + 1);
                const WorkbookCell& result = cells.rows[sheetRow][column / 2 + 1];
                if (!result.isNumber() || age.isEmpty()) {
                    QCOMPARE(points, QString());
                    continue;
                }
                // The result is shown as stored, with the user's decimal separator.
                QCOMPARE(cell(*m_window, row, column),
                    QString(result.value).replace(u'.', decimalSeparator()));
                const float stored = tryStrToFloat(result.value, u'.').value();
                const int expected = NormScorer().ScoreResult(ageGroupOf(age), test, stored);
                QCOMPARE(points, QString::number(expected));
                total += expected;
                anyPoints = true;
                ++checked;
            }
            QCOMPARE(
                cell(*m_window, row, totalColumn), anyPoints ? QString::number(total) : QString());
        }
        QVERIFY(checked >= 10);
    }

    // A refused cell is marked by colour, an icon and its accessible text, with its message as
    // its tooltip and in the list below the table.
    void refusedCellsAreMarked()
    {
        QVERIFY(m_window->openFile(fixturePath("excel.xlsx")));
        const QString divided
            = QStringLiteral("wiersz 5, kolumna „Krzyżowy”: „#DIV/0!” nie jest liczbą");
        const QString noAge = QStringLiteral(
            "wiersz 7, kolumna „Wiek”: brak wieku; wyniki tego wiersza nie są liczone");
        QCOMPARE(header(*m_window, 8), QStringLiteral("Krzyżowy"));
        QCOMPARE(cell(*m_window, 2, 8, Qt::ToolTipRole), divided);
        QCOMPARE(cell(*m_window, 2, 8, Qt::AccessibleDescriptionRole), divided);
        QCOMPARE(
            cell(*m_window, 2, 8, Qt::AccessibleTextRole), QStringLiteral("#DIV/0! (odrzucona)"));
        QCOMPARE(cell(*m_window, 3, 1, Qt::ToolTipRole), noAge);
        QCOMPARE(cell(*m_window, 3, 1, Qt::AccessibleTextRole), QStringLiteral("odrzucona"));
        const QAbstractItemModel* model = m_window->table->model();
        for (const auto& [row, column] : QList<std::pair<int, int>> { { 2, 8 }, { 3, 1 } }) {
            QVERIFY(model->data(model->index(row, column), Qt::DecorationRole).isValid());
            QVERIFY(model->data(model->index(row, column), Qt::BackgroundRole).isValid());
        }
        // A cell that is scored has none of the marks.
        QCOMPARE(cell(*m_window, 2, 7, Qt::ToolTipRole), QString());
        QCOMPARE(cell(*m_window, 2, 6, Qt::AccessibleTextRole), QStringLiteral("88"));
        QVERIFY(!model->data(model->index(2, 6), Qt::DecorationRole).isValid());
        QVERIFY(!model->data(model->index(2, 6), Qt::BackgroundRole).isValid());

        QStringList listed;
        for (int i = 0; i < m_window->refusalList->count(); ++i)
            listed << m_window->refusalList->item(i)->text();
        QCOMPARE(listed, QStringList({ divided, noAge }));
        QCOMPARE(m_window->refusalLabel->text(), QStringLiteral("Niepoliczone komórki (2)"));

        // Chosen in the list (Enter), a refusal's cell is selected in the table; only moving
        // through the list does not move the table.
        m_window->refusalList->setCurrentRow(1);
        QVERIFY(!m_window->table->currentIndex().isValid());
        for (const auto& [item, row, column] :
            QList<std::tuple<int, int, int>> { { 0, 2, 8 }, { 1, 3, 1 } }) {
            m_window->refusalList->setCurrentRow(item);
            QTest::keyClick(m_window->refusalList, Qt::Key_Return);
            QCOMPARE(m_window->table->currentIndex(), model->index(row, column));
        }

        // A sheet with nothing refused says so and lists nothing.
        QVERIFY(m_window->openFile(fixturePath("libreoffice.ods")));
        QCOMPARE(m_window->refusalList->count(), 0);
        QVERIFY(m_window->refusalList->isHidden());
        QVERIFY(
            m_window->refusalLabel->text().contains(QStringLiteral("wszystkie wyniki policzone")));
    }

    // How many pupils got each number of points, and the mean with the user's decimal separator.
    void summary()
    {
        QVERIFY(m_window->openFile(fixturePath("excel.xlsx")));
        const QTableWidget* summary = m_window->summaryTable;
        QCOMPARE(summary->rowCount(), 5);
        QCOMPARE(summary->columnCount(), 11);
        QCOMPARE(summary->horizontalHeaderItem(1)->text(), QStringLiteral("0 pkt"));
        QCOMPARE(summary->horizontalHeaderItem(7)->text(), QStringLiteral("6 pkt"));
        QCOMPARE(summary->horizontalHeaderItem(8)->text(), QStringLiteral("Średnia"));
        QCOMPARE(summary->horizontalHeaderItem(9)->text(), QStringLiteral("Bez wyniku"));
        QCOMPARE(summary->horizontalHeaderItem(10)->text(), QStringLiteral("Niepoliczone"));
        QStringList first;
        for (int column = 0; column < summary->columnCount(); ++column)
            first << summary->item(0, column)->text();
        const QString mean = formatFixed(4.0 / 3, 2, decimalSeparator());
        // The fourth pupil's row has no age: its result is there, and not scored.
        QCOMPARE(first,
            QStringList({ "Reakcja prosta", "1", "1", "0", "1", "0", "0", "0", mean, "0", "1" }));
        QCOMPARE(summary->item(3, 0)->text(), QStringLiteral("Krzyżowy"));
        QCOMPARE(summary->item(3, 7)->text(), QStringLiteral("2"));
        QCOMPARE(summary->item(3, 8)->text(), formatFixed(6, 2, decimalSeparator()));
        // One result refused ("#DIV/0!"), one missing.
        QCOMPARE(summary->item(3, 9)->text(), QStringLiteral("1"));
        QCOMPARE(summary->item(3, 10)->text(), QStringLiteral("1"));
        QCOMPARE(summary->item(4, 0)->text(), QStringLiteral("Podzielność uwagi"));
        QCOMPARE(summary->item(4, 9)->text(), QStringLiteral("2"));
        QCOMPARE(summary->item(4, 10)->text(), QStringLiteral("0"));
    }

    void meanWithTheSeparatorGiven_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("mean");
        QTest::newRow("decimal comma") << QChar(u',') << "1,33";
        QTest::newRow("decimal point") << QChar(u'.') << "1.33";
    }
    void meanWithTheSeparatorGiven()
    {
        QFETCH(QChar, separator);
        QFETCH(QString, mean);
        SheetWindow window([separator] { return separator; });
        QVERIFY(window.openFile(fixturePath("excel.xlsx")));
        QCOMPARE(window.summaryTable->item(0, 8)->text(), mean);
        QCOMPARE(cell(window, 0, 2), QStringLiteral("0") + separator + QStringLiteral("336"));
    }

    // A file that cannot be scored gives one error box in Polish and no table.
    void badFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("password") << fixturePath("haslo.ods")
                                  << "skoroszyt jest zaszyfrowany (chroniony hasłem); zapisz go "
                                     "bez hasła.";
        QTest::newRow("old Excel") << fixturePath("stary.xls")
                                   << "to skoroszyt starego Excela (.xls), którego ten program "
                                      "nie czyta; otwórz go w arkuszu kalkulacyjnym i zapisz jako "
                                      ".xlsx, .ods lub CSV (Zapisz jako), a ten plik podaj tutaj.";
        QTest::newRow("no such file")
            << fixturePath("brak.ods") << "brak.ods: nie ma takiego pliku ani folderu.";
        QTest::newRow("a folder") << QStringLiteral(KAMT_WORKBOOK_FIXTURES)
                                  << "workbooks: to folder, a nie plik.";
        // TEXT: a file of that text, written for the case.
        QTest::newRow("a text that is no results sheet")
            << "TEXT:zakupy;chleb\r\nmleko;2\r\n"
            << "w pierwszym wierszu (nagłówku) nie ma kolumny „Wiek” z wiekiem w latach lub "
               "grupą wiekową.";
        QTest::newRow("a zip of something else")
            << "ZIP"
            << "ani .xlsx (nie ma w nim części content.xml ani xl/workbook.xml)";
    }
    void badFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QTemporaryDir dir;
        if (file.startsWith(QStringLiteral("TEXT:")) || file == u"ZIP") {
            const QString path = dir.filePath(QStringLiteral("klasa.ods"));
            const QList<ZipEntry> notes
                = { { QStringLiteral("notatki.txt"), QByteArray("klasa 5b") } };
            const QByteArray bytes = file == u"ZIP" ? zipEntries(notes) : file.mid(5).toUtf8();
            QFile written(path);
            QVERIFY(written.open(QIODevice::WriteOnly));
            QCOMPARE(written.write(bytes), bytes.size());
            file = path;
        }
        const QList<BoxSeen> boxes = boxesDuring([&] { QVERIFY(!m_window->openFile(file)); });
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Punkty klasy"));
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QVERIFY2(boxes[0].text.endsWith(message), qPrintable(boxes[0].text));
        QVERIFY2(boxes[0].text.contains(QDir::toNativeSeparators(file)), qPrintable(boxes[0].text));
        QVERIFY(m_window->table->isHidden());
        QCOMPARE(m_window->table->model()->rowCount(), 0);
        QVERIFY(m_window->summaryTable->isHidden());
    }

    // A bad file after a good one leaves the good one shown.
    void badFileKeepsTheSheetShown()
    {
        QVERIFY(m_window->openFile(fixturePath("libreoffice.ods")));
        QCOMPARE(boxesDuring([&] { m_window->openFile(fixturePath("haslo.ods")); }).size(), 1);
        QCOMPARE(m_window->table->model()->rowCount(), 3);
        QCOMPARE(m_window->filePath(), fixturePath("libreoffice.ods"));
    }

    // The user picks a workbook's sheet; one that cannot be scored leaves the one shown.
    void sheetChoice()
    {
        QVERIFY(m_window->openFile(fixturePath("libreoffice.xlsx")));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QComboBox* choice = m_window->sheetChoice;
        QVERIFY(choice->isVisible());
        QCOMPARE(choice->count(), 2);
        QCOMPARE(choice->itemText(1), QStringLiteral("Notatki"));
        const QList<BoxSeen> boxes = boxesDuring([&] {
            choice->setCurrentIndex(1);
            emit choice->activated(1);
        });
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Arkusz „Notatki” pliku ")),
            qPrintable(boxes[0].text));
        QCOMPARE(choice->currentIndex(), 0);
        QCOMPARE(m_window->table->model()->rowCount(), 3);

        // A CSV file has no sheets to choose.
        QTemporaryDir dir;
        QFile csv(dir.filePath("klasa.csv"));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("Imię;Wiek;Krzyżowy\r\nNowak;12;96\r\n");
        csv.close();
        QVERIFY(m_window->openFile(csv.fileName()));
        QVERIFY(!choice->isVisible());
        QCOMPARE(cell(*m_window, 0, 3), QStringLiteral("5"));
    }

    // A sheet dropped on the window is opened.
    void drop()
    {
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(fixturePath("libreoffice.ods")) });
        QDragEnterEvent enter(
            QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &drop);
        QCOMPARE(m_window->filePath(), fixturePath("libreoffice.ods"));
        QCOMPARE(m_window->table->model()->rowCount(), 3);

        // Text dropped is no file.
        QMimeData text;
        text.setText("klasa");
        QDragEnterEvent refused(
            QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        refused.setAccepted(false);
        QApplication::sendEvent(m_window.get(), &refused);
        QVERIFY(!refused.isAccepted());
    }

    // "Zapisz" writes a copy beside the original: a workbook with one more sheet "Punkty" that
    // holds what the window shows, its other sheets as they were; a CSV file as kamt-punkty
    // writes it. The original stays byte for byte as it was.
    void save_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("LibreOffice .ods") << "libreoffice.ods";
        QTest::newRow("LibreOffice .xlsx") << "libreoffice.xlsx";
        QTest::newRow("Excel .xlsx") << "excel.xlsx";
        QTest::newRow("CSV") << "CSV";
    }
    void save()
    {
        QFETCH(QString, file);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const bool csv = file == u"CSV";
        QByteArray original;
        if (csv) {
            original
                = "Klasa 5b;;\r\nImię;Wiek;Krzyżowy;Uwagi\r\nNowak;12;96,5;x\r\nLis;14;abc;\r\n";
        } else {
            QFile fixture(fixturePath(file));
            QVERIFY(fixture.open(QIODevice::ReadOnly));
            original = fixture.readAll();
        }
        const QString suffix = csv ? QStringLiteral("csv") : QFileInfo(file).suffix();
        const QString path = dir.filePath(QStringLiteral("klasa 5b.") + suffix);
        QFile copy(path);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        QCOMPARE(copy.write(original), original.size());
        copy.close();

        QVERIFY(m_window->openFile(path));
        const QString saved = m_window->suggestedSaveName();
        QCOMPARE(saved, dir.filePath(QStringLiteral("klasa 5b-punkty.") + suffix));
        QVERIFY(boxesDuring([&] { QVERIFY(m_window->saveTo(saved)); }).isEmpty());
        QCOMPARE(m_window->savedLabel->text(),
            (csv ? QStringLiteral("Zapisano: ") : QStringLiteral("Zapisano arkusz „Punkty” w "))
                + QDir::toNativeSeparators(saved));

        QFile originalAfter(path);
        QVERIFY(originalAfter.open(QIODevice::ReadOnly));
        QCOMPARE(originalAfter.readAll(), original);
        QFile savedFile(saved);
        QVERIFY(savedFile.open(QIODevice::ReadOnly));
        const QByteArray savedBytes = savedFile.readAll();
        // Windows replaces no file that is open (as a spreadsheet holding it open would show).
        savedFile.close();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
        if (csv) {
            QCOMPARE(savedBytes, scoreSheet(original).bytes);
            return;
        }

        const Workbook before = readWorkbook(original);
        const QStringList names = before.sheetNames;
        QCOMPARE(readWorkbook(savedBytes).sheetNames, names + QStringList { "Punkty" });
        for (int index = 0; index < names.size(); ++index)
            QCOMPARE(readWorkbook(savedBytes, index).table.rows,
                readWorkbook(original, index).table.rows);
        const QList<QList<WorkbookCell>> points
            = readWorkbook(savedBytes, int(names.size())).table.rows;
        // Its header stands where the scored sheet's does, and each pupil on the row of the same
        // number; each of its columns is one the window shows, cell for cell, but the row number
        // and the note of an incomplete total, which the window shows as the row's header and the
        // total's tooltip.
        const QAbstractItemModel* model = m_window->table->model();
        const int headerRow = model->headerData(0, Qt::Vertical).toInt() - 2;
        const QList<WorkbookCell>& names0 = points.value(headerRow);
        QCOMPARE(names0.value(0).value, QStringLiteral("Wiersz"));
        QCOMPARE(names0.value(1).value, QStringLiteral("Nazwisko i imię"));
        QCOMPARE(names0.last().value, QStringLiteral("Uwagi do sumy"));
        for (int column = 0; column < names0.size(); ++column) {
            int shownColumn = -1;
            for (int c = 0; c < model->columnCount(); ++c) {
                if (header(*m_window, c) == names0[column].value)
                    shownColumn = c;
            }
            const bool note = column == names0.size() - 1;
            QVERIFY2(shownColumn >= 0 || column == 0 || note, qPrintable(names0[column].value));
            for (int row = 0; row < model->rowCount(); ++row) {
                const int number = model->headerData(row, Qt::Vertical).toInt();
                const WorkbookCell& saved = points.value(number - 1).value(column);
                QString value = saved.value;
                if (saved.isNumber())
                    value.replace(u'.', decimalSeparator());
                if (column == 0)
                    QCOMPARE(value, QString::number(number));
                else if (note)
                    QCOMPARE(
                        value, cell(*m_window, row, model->columnCount() - 1, Qt::ToolTipRole));
                else
                    QCOMPARE(value, cell(*m_window, row, shownColumn));
            }
        }

        // Saved again over that copy, the sheet is replaced, not added twice.
        QVERIFY(boxesDuring([&] { QVERIFY(m_window->saveTo(saved)); }).isEmpty());
        QFile again(saved);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(readWorkbook(again.readAll()).sheetNames, names + QStringList { "Punkty" });
    }

#ifdef Q_OS_UNIX
    // A write that fails (the file size limit stands in for a full disk) is an error, never a
    // success: one box says why, an earlier file stays as it was, and nothing is left behind.
    // Windows has no file size limit of a process.
    void failedSave()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(m_window->openFile(fixturePath("excel.xlsx")));
        const QString target = dir.filePath(QStringLiteral("klasa-punkty.xlsx"));
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();

        rlimit previous {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small { 1000, previous.rlim_max };
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        bool saved = true;
        const QList<BoxSeen> boxes = boxesDuring([&] { saved = m_window->saveTo(target); });
        ::setrlimit(RLIMIT_FSIZE, &previous);
        ::signal(SIGXFSZ, previousHandler);

        QVERIFY(!saved);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Nie można zapisać pliku ")
                     + QDir::toNativeSeparators(target) + QStringLiteral(": ")),
            qPrintable(boxes[0].text));
        QVERIFY(!m_window->savedLabel->text().startsWith(QStringLiteral("Zapisano")));
        QFile after(target);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), QByteArray("earlier"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { "klasa-punkty.xlsx" });
    }
#endif

    // A folder is no file to save into.
    void saveIntoFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(m_window->openFile(fixturePath("excel.xlsx")));
        const QList<BoxSeen> folder = boxesDuring([&] { QVERIFY(!m_window->saveTo(dir.path())); });
        QCOMPARE(folder.size(), 1);
        QVERIFY2(folder[0].text.endsWith(QStringLiteral("to folder, a nie plik.")),
            qPrintable(folder[0].text));
    }

    // "Zapisz" after the teacher changed the file in her spreadsheet writes nothing, neither
    // a copy of the old content nor over her newer file; it says so and offers to open the file
    // again, scored anew, and saving then holds her change.
    void saveAfterTheFileChanged_data()
    {
        QTest::addColumn<bool>("overOriginal");
        QTest::addColumn<QString>("answer");
        QTest::newRow("a copy, opened again") << false << "Otwórz ponownie";
        QTest::newRow("a copy, not opened again") << false << "Anuluj";
        QTest::newRow("the opened file, opened again") << true << "Otwórz ponownie";
        QTest::newRow("the opened file, not opened again") << true << "Anuluj";
    }
    void saveAfterTheFileChanged()
    {
        QFETCH(bool, overOriginal);
        QFETCH(QString, answer);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("klasa 5b.xlsx"));
        QVERIFY(writeFile(path, fixtureBytes("libreoffice.xlsx")));
        QVERIFY(m_window->openFile(path));
        QCOMPARE(m_window->table->model()->rowCount(), 3);
        const QByteArray edited = fixtureBytes("excel.xlsx");
        QVERIFY(editInSpreadsheet(path, edited));

        const QString target = overOriginal ? path : m_window->suggestedSaveName();
        bool saved = true;
        const QList<BoxSeen> boxes = answering(answer, [&] { saved = m_window->saveTo(target); });
        QVERIFY(!saved);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, QMessageBox::Warning);
        QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Plik ") + QDir::toNativeSeparators(path)
                     + QStringLiteral(" zmienił się, odkąd go otwarto")),
            qPrintable(boxes[0].text));
        QVERIFY(boxes[0].text.contains(QStringLiteral("nic nie zapisano")));
        QCOMPARE(fileBytes(path), edited);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { "klasa 5b.xlsx" });
        QVERIFY(!m_window->savedLabel->text().startsWith(QStringLiteral("Zapisano")));
        if (answer == u"Anuluj") {
            QCOMPARE(m_window->table->model()->rowCount(), 3);
            return;
        }
        // Opened again: the teacher's newer content is what the window shows and saves.
        QCOMPARE(m_window->table->model()->rowCount(), 4);
        QCOMPARE(m_window->savedLabel->text(),
            QStringLiteral("Plik otwarto ponownie i policzono od nowa."));
        const QString copy = m_window->suggestedSaveName();
        QVERIFY(boxesDuring([&] { QVERIFY(m_window->saveTo(copy)); }).isEmpty());
        QCOMPARE(readWorkbook(fileBytes(copy)).table.rows, readWorkbook(edited).table.rows);
    }

    // Saving over the opened file itself asks first, saying what will happen to it; only a
    // "yes" writes.
    void saveOverTheOpenedFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("said");
        QTest::newRow("a workbook, yes") << "libreoffice.xlsx"
                                         << "Zapisz w tym pliku"
                                         << "Do skoroszytu ";
        QTest::newRow("a workbook, no") << "libreoffice.xlsx"
                                        << "Anuluj"
                                        << "Do skoroszytu ";
        QTest::newRow("a workbook, the box closed") << "libreoffice.xlsx"
                                                    << ""
                                                    << "Do skoroszytu ";
        QTest::newRow("CSV, yes") << "CSV"
                                  << "Zapisz w tym pliku"
                                  << "zostanie zastąpiony";
        QTest::newRow("CSV, no") << "CSV"
                                 << "Anuluj"
                                 << "zostanie zastąpiony";
    }
    void saveOverTheOpenedFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, answer);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const bool csv = file == u"CSV";
        const QString path
            = dir.filePath(csv ? QStringLiteral("klasa 5b.csv") : QStringLiteral("klasa 5b.xlsx"));
        const QByteArray original
            = csv ? QByteArray("Imię;Wiek;Krzyżowy\r\nNowak;12;96\r\n") : fixtureBytes(file);
        QVERIFY(writeFile(path, original));
        QVERIFY(m_window->openFile(path));

        bool saved = false;
        const QList<BoxSeen> boxes = answering(answer, [&] { saved = m_window->saveTo(path); });
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, QMessageBox::Question);
        QVERIFY2(boxes[0].text.startsWith(QStringLiteral("To otwarty plik. ")),
            qPrintable(boxes[0].text));
        QVERIFY2(boxes[0].text.contains(said), qPrintable(boxes[0].text));
        // The way to keep it is named: the copy "Zapisz" suggests.
        QVERIFY(boxes[0].text.contains(QFileInfo(m_window->suggestedSaveName()).fileName()));
        QCOMPARE(saved, answer == u"Zapisz w tym pliku");
        if (!saved) {
            QCOMPARE(fileBytes(path), original);
            return;
        }
        if (csv) {
            QCOMPARE(fileBytes(path), scoreSheet(original).bytes);
        } else {
            QCOMPARE(readWorkbook(fileBytes(path)).sheetNames,
                QStringList({ "Klasa 5b", "Notatki", "Punkty" }));
            QCOMPARE(m_window->savedLabel->text(),
                QStringLiteral("Zapisano arkusz „Punkty” w ") + QDir::toNativeSeparators(path));
        }
        // The window holds the file as now written: saving again finds it unchanged.
        QCOMPARE(answering(QStringLiteral("Anuluj"), [&] { m_window->saveTo(path); }).size(), 1);
        QVERIFY(boxesDuring([&] {
            QVERIFY(m_window->saveTo(m_window->suggestedSaveName()));
        }).isEmpty());
    }

    // A sheet of the kit's name that the teacher made stays hers: the points get a free name,
    // and the window says which. A workbook whose structure is protected gets a sheet only
    // after a question.
    void savesBesideWhatIsNotTheKits_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("written");
        QTest::newRow("her own \"Punkty\", .ods") << "libreoffice-punkty.ods"
                                                  << ""
                                                  << ""
                                                  << "Punkty (2)";
        QTest::newRow("her own \"Punkty\", .xlsx") << "openpyxl-punkty.xlsx"
                                                   << ""
                                                   << ""
                                                   << "Punkty (2)";
        QTest::newRow("structure protected, added") << "openpyxl-chroniony.xlsx"
                                                    << "Dodaj arkusz"
                                                    << "Struktura skoroszytu jest chroniona"
                                                    << "Punkty";
        QTest::newRow("structure protected, not added") << "libreoffice-chroniony.ods"
                                                        << "Anuluj"
                                                        << "Struktura skoroszytu jest chroniona"
                                                        << "";
    }
    void savesBesideWhatIsNotTheKits()
    {
        QFETCH(QString, file);
        QFETCH(QString, answer);
        QFETCH(QString, asked);
        QFETCH(QString, written);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        const QByteArray original = fixtureBytes(file);
        QVERIFY(writeFile(path, original));
        QVERIFY(m_window->openFile(path));
        const QString copy = m_window->suggestedSaveName();

        bool saved = false;
        const QList<BoxSeen> boxes = answering(answer, [&] { saved = m_window->saveTo(copy); });
        QCOMPARE(boxes.size(), asked.isEmpty() ? 0 : 1);
        if (!asked.isEmpty())
            QVERIFY2(boxes[0].text.startsWith(asked), qPrintable(boxes[0].text));
        QCOMPARE(fileBytes(path), original);
        QCOMPARE(saved, !written.isEmpty());
        if (!saved) {
            QVERIFY(!QFileInfo::exists(copy));
            return;
        }
        const Workbook before = readWorkbook(original, 0);
        QCOMPARE(readWorkbook(fileBytes(copy), 0).sheetNames,
            before.sheetNames + QStringList { written });
        QCOMPARE(m_window->savedLabel->text(),
            QStringLiteral("Zapisano arkusz „%1” w %2")
                .arg(written, QDir::toNativeSeparators(copy)));
    }

    // A hidden sheet is listed as such and not opened on; chosen, it is scored.
    void hiddenSheetsMarked()
    {
        QVERIFY(m_window->openFile(fixturePath("ukryty.ods")));
        QCOMPARE(m_window->sheetChoice->count(), 3);
        QCOMPARE(m_window->sheetChoice->itemText(0), QStringLiteral("Klasa 5b 2023 (ukryty)"));
        QCOMPARE(m_window->sheetChoice->itemText(1), QStringLiteral("Instrukcja"));
        QCOMPARE(m_window->sheetChoice->currentIndex(), 2);
        QVERIFY(m_window->noticeLabel->text().contains(QStringLiteral("„Instrukcja”")));
        QVERIFY(!m_window->noticeLabel->text().contains(QStringLiteral("2023")));
        m_window->sheetChoice->setCurrentIndex(0);
        emit m_window->sheetChoice->activated(0);
        QCOMPARE(m_window->sheet()->source().sheetIndex, 0);
    }

    // A workbook whose first sheet cannot be scored opens on the first that can, saying which
    // it passed over and why, and lists every sheet.
    void opensOnTheFirstScorableSheet()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("klasa.xlsx"));
        const QByteArray workbook = fixtureBytes("libreoffice.xlsx");
        QByteArray xml;
        for (const ZipEntry& entry : unzipEntries(workbook)) {
            if (entry.name == u"xl/workbook.xml")
                xml = entry.data;
        }
        const QByteArray klasa
            = R"(<sheet name="Klasa 5b" sheetId="1" state="visible" r:id="rId2"/>)";
        const QByteArray notes
            = R"(<sheet name="Notatki" sheetId="2" state="visible" r:id="rId3"/>)";
        QVERIFY(xml.contains(klasa + notes));
        xml.replace(klasa + notes, notes + klasa);
        QVERIFY(writeFile(path, withEntry(workbook, QStringLiteral("xl/workbook.xml"), xml)));

        QVERIFY(boxesDuring([&] { QVERIFY(m_window->openFile(path)); }).isEmpty());
        QCOMPARE(m_window->table->model()->rowCount(), 3);
        QCOMPARE(m_window->sheetChoice->count(), 2);
        QCOMPARE(m_window->sheetChoice->currentIndex(), 1);
        QVERIFY(!m_window->noticeLabel->isHidden());
        QCOMPARE(m_window->noticeLabel->text(),
            QStringLiteral("Otwarto arkusz „Klasa 5b”, pierwszy, który można policzyć. Arkusz "
                           "„Notatki”: w pierwszym wierszu (nagłówku) nie ma kolumny „Wiek” z "
                           "wiekiem w latach lub grupą wiekową. Inny arkusz wybierz z listy "
                           "„Arkusz”."));
        // A file whose first sheet is scored says nothing of the kind.
        QVERIFY(m_window->openFile(fixturePath("libreoffice.xlsx")));
        QVERIFY(m_window->noticeLabel->isHidden());
    }

    // A total that leaves a test out is marked, not by colour alone: an icon, italics, and
    // "niepełna: ..." as its tooltip and in its accessible text; the summary counts them.
    void incompleteTotalsMarked()
    {
        QVERIFY(m_window->openFile(fixturePath("excel.xlsx")));
        const QAbstractItemModel* model = m_window->table->model();
        const int total = model->columnCount() - 1;
        const QString note
            = QStringLiteral("niepełna: bez punktów za: Reakcja złożona (brak wyniku)");
        QCOMPARE(cell(*m_window, 1, total), QStringLiteral("9"));
        QCOMPARE(cell(*m_window, 1, total, Qt::ToolTipRole), note);
        QCOMPARE(cell(*m_window, 1, total, Qt::AccessibleDescriptionRole), note);
        QCOMPARE(cell(*m_window, 1, total, Qt::AccessibleTextRole), QStringLiteral("9, ") + note);
        QVERIFY(model->data(model->index(1, total), Qt::DecorationRole).isValid());
        QVERIFY(model->data(model->index(1, total), Qt::FontRole).value<QFont>().italic());
        // A complete total has none of the marks.
        QCOMPARE(cell(*m_window, 0, total, Qt::ToolTipRole), QString());
        QCOMPARE(cell(*m_window, 0, total, Qt::AccessibleTextRole), QStringLiteral("11"));
        QVERIFY(!model->data(model->index(0, total), Qt::DecorationRole).isValid());
        QVERIFY(!model->data(model->index(0, total), Qt::FontRole).value<QFont>().italic());
        QVERIFY2(m_window->totalsLabel->text().startsWith(
                     QStringLiteral("Sumy („Razem”) niepełne: 3 z 4 ")),
            qPrintable(m_window->totalsLabel->text()));

        QTemporaryDir dir;
        QFile complete(dir.filePath("klasa.csv"));
        QVERIFY(complete.open(QIODevice::WriteOnly));
        complete.write("Imię;Wiek;Krzyżowy\r\nNowak;12;96\r\n");
        complete.close();
        QVERIFY(m_window->openFile(complete.fileName()));
        QCOMPARE(m_window->totalsLabel->text(), QStringLiteral("Sumy („Razem”): wszystkie pełne."));
    }

    // The whole class in view: the window within the screen's available area, the table above
    // the summary in a splitter, "Razem" right after the columns naming the pupil.
    // Also run on a laptop's 1366x768 screen at 100 %, 125 % and 200 % (683x384 of Qt's pixels).
    void classInView()
    {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(m_window->openFile(Class30));
        const QRect available = m_window->screen()->availableGeometry();
        // However long the file's path: nothing the window holds asks for more than the screen.
        const QSize least = m_window->minimumSizeHint();
        QVERIFY2(least.width() <= available.width() && least.height() <= available.height(),
            qPrintable(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())));
        QTRY_VERIFY2(available.contains(m_window->frameGeometry()),
            qPrintable(QStringLiteral("%1x%2+%3+%4")
                           .arg(m_window->frameGeometry().width())
                           .arg(m_window->frameGeometry().height())
                           .arg(m_window->frameGeometry().x())
                           .arg(m_window->frameGeometry().y())));
        // The pupils have most of the room, and every total is in view without scrolling sideways.
        QVERIFY(m_window->table->height() >= m_window->splitter->height() / 2);
        const QHeaderView* totals = m_window->table->horizontalHeader();
        const int totalAt = totals->sectionViewportPosition(m_window->sheet()->totalColumn());
        QVERIFY(totalAt >= 0);
        QVERIFY(totalAt + totals->sectionSize(m_window->sheet()->totalColumn())
            <= m_window->table->viewport()->width());
        QCOMPARE(m_window->splitter->indexOf(m_window->table), 0);
        const ClassSheet* sheet = m_window->sheet();
        const QHeaderView* header = m_window->table->horizontalHeader();
        QCOMPARE(header->visualIndex(sheet->totalColumn()), sheet->firstResultColumn());
        QCOMPARE(header->logicalIndex(0), 0);
        // Another sheet opened: "Razem" beside its names too, every other column in its place.
        QVERIFY(m_window->openFile(fixturePath("libreoffice.ods")));
        QCOMPARE(header->visualIndex(m_window->sheet()->totalColumn()),
            m_window->sheet()->firstResultColumn());
        for (int column = 0; column < m_window->sheet()->firstResultColumn(); ++column)
            QCOMPARE(header->visualIndex(column), column);
    }

    // Sorted by a column (the header clicked), then back to the sheet's order; a refusal chosen
    // in the list still leads to its own cell.
    void sortAndBack()
    {
        QVERIFY(m_window->openFile(Class30));
        QTableView* table = m_window->table;
        const QStringList sheetOrder = shownNames(*table);
        QCOMPARE(sheetOrder.value(0), QStringLiteral("Łukasiewicz Zofia"));
        table->sortByColumn(0, Qt::AscendingOrder);
        const QStringList sorted = shownNames(*table);
        QVERIFY(sorted.indexOf("Lis Piotr") < sorted.indexOf("Łukasiewicz Zofia"));
        QVERIFY(sorted.indexOf("Łukasiewicz Zofia") < sorted.indexOf("Majewska Laura"));
        // By total, highest first: no total is above one before it.
        const int total = m_window->sheet()->totalColumn();
        table->sortByColumn(total, Qt::DescendingOrder);
        for (int row = 1; row < table->model()->rowCount(); ++row)
            QVERIFY(cell(*m_window, row, total).toInt() <= cell(*m_window, row - 1, total).toInt());
        QListWidgetItem* refused = m_window->refusalList->item(0);
        emit m_window->refusalList->itemClicked(refused);
        const QModelIndex current = table->currentIndex();
        QCOMPARE(current.data(Qt::ToolTipRole).toString(), refused->text());
        m_window->sheetOrderButton->click();
        QCOMPARE(shownNames(*table), sheetOrder);
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), -1);
    }

    // The selection copied as a spreadsheet pastes it: tabs, a workbook's numbers with the
    // user's decimal separator (a CSV's cells as they are written), the columns as seen ("Razem"
    // beside the names), the headers when every pupil is selected.
    void copy_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::newRow("decimal comma") << QChar(u',');
        QTest::newRow("decimal point") << QChar(u'.');
    }
    void copy()
    {
        QFETCH(QChar, separator);
        SheetWindow window([separator] { return separator; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.openFile(fixturePath("libreoffice.ods")));
        QTableView* table = window.table;
        const int total = window.sheet()->totalColumn();
        const QString name = cell(window, 0, 0);
        const QString sum = cell(window, 0, total);
        QVERIFY(!name.isEmpty() && !sum.isEmpty());
        auto* selection = table->selectionModel();
        // The first pupil's simple reaction, stored as 0.336.
        for (const int column : { 0, 2, total })
            selection->select(table->model()->index(0, column), QItemSelectionModel::Select);
        QCOMPARE(window.selectionText(),
            QStringLiteral("%1\t%2\t0%3\n").arg(name, sum, separator + QStringLiteral("336")));
        // Ctrl+C on the table puts it on the clipboard.
        QGuiApplication::clipboard()->clear();
        table->setFocus();
        QTest::keySequence(table, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), window.selectionText());

        QVERIFY(window.openFile(Class30));
        table->selectAll();
        const QStringList lines = window.selectionText().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 31);
        QVERIFY(
            lines[0].startsWith(QStringLiteral("Nazwisko i imię\tWiek\tRazem\tReakcja prosta\t")));
        QVERIFY(lines[1].startsWith(QStringLiteral("Łukasiewicz Zofia\t13\t%1\t0,280\t")
                                        .arg(cell(window, 0, window.sheet()->totalColumn()))));
    }

    // Tab leaves the table for the next control; the arrows move between its cells.
    void tabLeavesTheTable()
    {
        QVERIFY(m_window->openFile(Class30));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTableView* table = m_window->table;
        table->setFocus();
        table->setCurrentIndex(table->model()->index(0, 0));
        QTest::keyClick(table, Qt::Key_Right);
        QCOMPARE(table->currentIndex().column(), 1);
        QTest::keyClick(table, Qt::Key_Tab);
        QVERIFY(!table->hasFocus());
        QCOMPARE(table->currentIndex().column(), 1);
    }

    // The desktop's keys: Ctrl+O asks for a file to open, Ctrl+S for the name to save under.
    void shortcuts_data()
    {
        QTest::addColumn<QKeySequence::StandardKey>("key");
        QTest::addColumn<QString>("dialogTitle");
        QTest::newRow("Open") << QKeySequence::Open << "Otwórz arkusz z wynikami";
        QTest::newRow("Save") << QKeySequence::Save << "Zapisz arkusz z punktami";
    }
    void shortcuts()
    {
        QFETCH(QKeySequence::StandardKey, key);
        QFETCH(QString, dialogTitle);
        QVERIFY(m_window->openFile(Class30));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_window->table->setFocus();
        QString seen;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                seen = dialog->windowTitle();
                dialog->reject();
            }
        });
        timer.start(10);
        QTest::keySequence(m_window.get(), key);
        QCOMPARE(seen, dialogTitle);
    }

    // The class as a PDF, without a printer: the title names the file, the sheet and the date;
    // on every page the header; every pupil once, whole on one page.
    void pdf()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // A class long enough for three pages.
        QByteArray csv = "Nazwisko i imię;Wiek;Reakcja prosta;Krzyżowy\r\n";
        QStringList names;
        for (int pupil = 1; pupil <= 90; ++pupil) {
            names << QStringLiteral("Uczeń%1 Łukasz").arg(pupil, 3, 10, QChar(u'0'));
            csv += (names.last()
                + QStringLiteral(";12;0,3%1;%2\r\n").arg(pupil % 10).arg(40 + pupil % 30))
                       .toUtf8();
        }
        const QString source = folder.filePath("klasa 5b.csv");
        QVERIFY(writeFile(source, csv));
        SheetWindow window([] { return u','; });
        QVERIFY(window.openFile(source));
        const QString path = folder.filePath("klasa.pdf");
        QVERIFY(window.savePdf(path));
        QCOMPARE(window.savedLabel->text(),
            QStringLiteral("Zapisano PDF: ") + QDir::toNativeSeparators(path));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().startsWith("%PDF-"));
#ifdef Q_OS_WIN
        // The Windows build's tests run under Wine, where the reader is a Linux program; the
        // Linux run reads the same document's text.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not on this machine's path");
#endif
        const QStringList pages = pdfPages(path);
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
        QVERIFY(pages[0].contains(QStringLiteral("Punkty klasy: klasa 5b.csv, ")
            + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
        QVERIFY(pages.last().contains(QStringLiteral("Podsumowanie")));
        QVERIFY(pages.last().contains(QStringLiteral("Bez wyniku")));
        for (const QString& page : pages)
            QVERIFY(page.contains(QStringLiteral("Nazwisko"))
                && page.contains(QStringLiteral("Razem"))
                && page.contains(QStringLiteral("Krzyżowy")));
        const QString all = pages.join(QString());
        for (const QString& name : names) {
            QCOMPARE(all.count(name), 1);
            // The pupil's row whole on one line: the name with its age and its result.
            const QString line = all.section(name, 1, 1).section(u'\n', 0, 0);
            QVERIFY2(line.contains(QStringLiteral("12")) && line.contains(QStringLiteral("0,3")),
                qPrintable(name + line));
        }
    }

    // A PDF never takes the place of the opened sheet, and a failed write leaves nothing.
    void pdfNotOverTheSheet()
    {
        QTemporaryDir folder;
        const QString source = folder.filePath("klasa.csv");
        QVERIFY(QFile::copy(Class30, source));
        QVERIFY(m_window->openFile(source));
        const QByteArray before = [&] {
            QFile f(source);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        QList<BoxSeen> boxes = boxesDuring([&] { QVERIFY(!m_window->savePdf(source)); });
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.contains(QStringLiteral("to otwarty arkusz")));
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        boxes
            = boxesDuring([&] { QVERIFY(!m_window->savePdf(folder.filePath("brak/klasa.pdf"))); });
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!QFileInfo::exists(folder.filePath("brak/klasa.pdf")));
    }

private:
    std::unique_ptr<SheetWindow> m_window;
};

QTEST_MAIN(TestSheetWindow)
#include "tst_sheetwindow.moc"
