#pragma once

// The window of ArkuszKAMT, "Punkty klasy": a class's sheet scored with the calculator's norms.
//
//   file (dialog, drop, command line) -> bytes -> ClassSheet (read, scored) -> table of results
//   and points with a total per pupil, refused cells marked -> summary per test -> list of the
//   refusals; a workbook's other sheet picked from the list of its sheets.
//   "Zapisz" -> the scored CSV, or the workbook with a sheet "Punkty" -> a new file beside it.
//
// The window reads nothing itself beyond the file's bytes: ClassSheet does the rest.

#include "ClassSheet.h"

#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableView;
class QTableWidget;
class SheetTableModel;

class SheetWindow : public QWidget
{
    Q_OBJECT
public:
    // decimalSeparator is asked whenever a number is shown; the program passes the user's.
    explicit SheetWindow(std::function<QChar()> decimalSeparator, QWidget* parent = nullptr);
    ~SheetWindow() override;

    // Opens and scores the file's first sheet; on failure one error box says why, and the sheet
    // shown before (if any) stays.
    bool openFile(const QString& path);

    // The name "Zapisz" offers: beside the original, "-punkty" added to its name.
    QString suggestedSaveName() const;
    // Writes the scored sheet to the path, whole or not at all: for a CSV file what kamt-punkty
    // writes, for a workbook the same workbook with the sheet "Punkty" added (or replaced). On
    // failure one error box says why, and an earlier file of that name stays as it was.
    bool saveTo(const QString& path);

    const ClassSheet* sheet() const { return m_sheet ? &*m_sheet : nullptr; }
    const QString& filePath() const { return m_path; }

    QPushButton* openButton;
    QPushButton* saveButton;
    QLabel* savedLabel;
    QLabel* fileLabel;
    QLabel* sheetLabel;
    QComboBox* sheetChoice;
    QLabel* hintLabel;
    QTableView* table;
    QLabel* summaryLabel;
    QTableWidget* summaryTable;
    QLabel* refusalLabel;
    QListWidget* refusalList;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    void chooseFile();
    void chooseSaveFile();
    QByteArray savedBytes() const;
    void chooseSheet(int index);
    bool showFile(const QString& path, const QByteArray& bytes, int sheetIndex);
    void showSheet();
    void showSummary();
    void showRefusals();
    void showRefusedCell(QListWidgetItem* item);
    void showError(const QString& message);

    std::function<QChar()> m_decimalSeparator;
    SheetTableModel* m_model;
    std::optional<ClassSheet> m_sheet;
    QString m_path;
    QByteArray m_bytes;
};
