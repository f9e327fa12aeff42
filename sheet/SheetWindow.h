#pragma once

// The window of ArkuszKAMT, "Punkty klasy": a class's sheet scored with the calculator's norms.
//
//   file (dialog, drop, command line) -> bytes -> ClassSheet (read, scored) -> table of results
//   and points with a total per pupil, refused cells marked -> summary per test -> list of the
//   refusals; a workbook's other sheet picked from the list of its sheets.
//
// The window reads nothing itself beyond the file's bytes: ClassSheet does the rest.

#include "ClassSheet.h"

#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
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

    const ClassSheet* sheet() const { return m_sheet ? &*m_sheet : nullptr; }
    const QString& filePath() const { return m_path; }

    QPushButton* openButton;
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
    void chooseSheet(int index);
    bool showFile(const QString& path, const QByteArray& bytes, int sheetIndex);
    void showSheet();
    void showSummary();
    void showRefusals();
    void showError(const QString& message);

    std::function<QChar()> m_decimalSeparator;
    SheetTableModel* m_model;
    std::optional<ClassSheet> m_sheet;
    QString m_path;
    QByteArray m_bytes;
};
