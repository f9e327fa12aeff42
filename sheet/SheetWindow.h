#pragma once

// The window of ArkuszKAMT, "Punkty klasy": a class's sheet scored with the calculator's norms.
//
//   file (dialog, drop, command line) -> bytes -> ClassSheet (read, scored) -> table of results
//   and points with a total per pupil, refused cells marked -> summary per test -> list of the
//   refusals; a workbook's other sheet picked from the list of its sheets. The table sorts by any
//   column (back to the sheet's order with a button) and copies its selection as tab-separated
//   text; the class prints, or goes into a PDF, as it is shown.
//   "Zapisz" -> the file read again: changed since it was opened -> nothing written, an offer
//   to open it again; the opened file itself chosen -> a question -> the scored CSV, or the
//   workbook with a sheet "Punkty" -> written whole or not at all (a copy beside it by default).
//
// The window reads and writes no file itself: SheetFile does, and ClassSheet scores.

#include "ClassPrint.h"
#include "ClassSheet.h"
#include "SheetFile.h"
#include "WorkbookWriter.h"

#include <QMessageBox>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QTableView;
class QTableWidget;
class SheetSortModel;
class SheetTableModel;

class SheetWindow : public QWidget
{
    Q_OBJECT
public:
    // decimalSeparator is asked whenever a number is shown; the program passes the user's.
    explicit SheetWindow(std::function<QChar()> decimalSeparator, QWidget* parent = nullptr);
    ~SheetWindow() override;

    // Opens and scores the file's first sheet, or, when that one cannot be scored, the first
    // after it that can (and says so); on failure one error box says why, and the sheet shown
    // before (if any) stays.
    bool openFile(const QString& path);

    // The name "Zapisz" offers: beside the original, "-punkty" added to its name.
    QString suggestedSaveName() const;
    // Writes the scored sheet to the path, whole or not at all: for a CSV file what kamt-punkty
    // writes, for a workbook the same workbook with the sheet "Punkty" added (the kit's own
    // earlier one replaced; beside a sheet of that name that is not the kit's, "Punkty (2)"; a
    // workbook with a protected structure or a signature only after a question).
    // Nothing is written when the opened file changed since it was read (a question offers to
    // open it again), nor over the opened file itself unless the user agrees to a question
    // saying what happens to it. On failure one error box says why, and an earlier file of
    // that name stays as it was.
    bool saveTo(const QString& path);

    // Writes the class's points as shown (rows sorted as they are) into a PDF, whole or not at
    // all; on failure one error box says why.
    bool savePdf(const QString& path);
    // The name "Zapisz jako PDF" offers: beside the original, "-punkty.pdf".
    QString suggestedPdfName() const;
    // The table's selection as tab-separated text, put on the clipboard by copySelection.
    QString selectionText() const;
    void copySelection();
    // The table in the sheet's order again, after a sort by a column.
    void restoreSheetOrder();

    const ClassSheet* sheet() const { return m_sheet ? &*m_sheet : nullptr; }
    QString filePath() const { return m_file ? m_file->path() : QString(); }

    QPushButton* openButton;
    QPushButton* saveButton;
    QPushButton* pdfButton;
    // Absent where Qt has no printing.
    QPushButton* printButton;
    QPushButton* sheetOrderButton;
    // The table above, the summary and the refusals below.
    QSplitter* splitter;
    QLabel* savedLabel;
    QLabel* fileLabel;
    QLabel* sheetLabel;
    QComboBox* sheetChoice;
    // Why the sheet shown is not the file's first.
    QLabel* noticeLabel;
    QLabel* hintLabel;
    QTableView* table;
    QLabel* summaryLabel;
    QTableWidget* summaryTable;
    // How many totals leave a test out.
    QLabel* totalsLabel;
    QLabel* refusalLabel;
    QListWidget* refusalList;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    QWidget* createSummaryPart();
    void createActions();
    void fitToScreen();
    void choosePdfFile();
    void print();
    ClassPrint printed() const;
    QList<int> shownRows() const;
    QList<int> shownColumns() const;
    void chooseFile();
    void chooseSaveFile();
    bool confirmReplacing(const QString& path);
    bool fileUnchanged();
    bool confirmPlan(const SheetPlan& plan);
    bool confirmSavingOverOriginal(const std::optional<SheetPlan>& plan);
    QByteArray savedBytes() const;
    bool writeSaved(const QString& path, const QString& sheetName);
    void showSaved(const QString& path, const QString& sheetName);
    void openAgain();
    void chooseSheet(int index);
    void showOpened(SheetFile file, ClassSheet sheet, const QStringList& passedOver = {});
    bool ask(QMessageBox::Icon icon, const QString& text, const QString& yes);
    void showSheet();
    void showSummary();
    void showTotals();
    void showRefusals();
    void showRefusedCell(QListWidgetItem* item);
    void showError(const QString& message);

    std::function<QChar()> m_decimalSeparator;
    SheetTableModel* m_model;
    SheetSortModel* m_sorted;
    std::optional<ClassSheet> m_sheet;
    std::optional<SheetFile> m_file;
};
