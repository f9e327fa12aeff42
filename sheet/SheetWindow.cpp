#include "SheetWindow.h"

#include "Error.h"
#include "FileError.h"
#include "MessageBoxes.h"
#include "NumberFormat.h"
#include "SheetTableModel.h"
#include "WorkbookWriter.h"

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString Title = QStringLiteral("Punkty klasy");
const QString FileFilter
    = QStringLiteral("Arkusze wyników (*.ods *.xlsx *.csv);;Wszystkie pliki (*)");
const QString PointsSheetName = QStringLiteral("Punkty");
const QString SavedSuffix = QStringLiteral("-punkty");
constexpr int HighestPoints = 6;

// The local file of a drop, if it brings one.
QString droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return QString();
    const QUrl url = data->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QByteArray readFile(const QString& path)
{
    const QString name = QDir::toNativeSeparators(path);
    if (QFileInfo(path).isDir())
        throw Error(QStringLiteral("Nie można otworzyć pliku %1: %2")
                        .arg(name, fileProblemText(FileProblem::IsFolder)));
    QFile file(path);
    clearSystemError();
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Nie można otworzyć pliku %1: %2").arg(name, fileErrorReason(file)));
    clearSystemError();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(
            QStringLiteral("Nie można czytać pliku %1: %2").arg(name, fileErrorReason(file)));
    return bytes;
}

} // namespace

SheetWindow::SheetWindow(std::function<QChar()> decimalSeparator, QWidget* parent)
    : QWidget(parent)
    , m_decimalSeparator(std::move(decimalSeparator))
    , m_model(new SheetTableModel(m_decimalSeparator, this))
{
    createControls();
    setWindowTitle(Title);
    setAcceptDrops(true);
    resize(960, 640);
}

SheetWindow::~SheetWindow()
{
    // The sheet goes before the child widgets do; the table must not read it meanwhile.
    m_model->setSheet(nullptr);
}

void SheetWindow::createControls()
{
    openButton = new QPushButton(QStringLiteral("&Otwórz…"), this);
    saveButton = new QPushButton(QStringLiteral("&Zapisz…"), this);
    saveButton->setEnabled(false);
    savedLabel = new QLabel(this);
    savedLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileLabel = new QLabel(this);
    fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sheetLabel = new QLabel(QStringLiteral("&Arkusz:"), this);
    sheetChoice = new QComboBox(this);
    sheetChoice->setAccessibleName(QStringLiteral("Arkusz"));
    sheetLabel->setBuddy(sheetChoice);
    sheetLabel->hide();
    sheetChoice->hide();

    hintLabel = new QLabel(QStringLiteral("Otwórz arkusz z wynikami klasy (.ods, .xlsx lub .csv) "
                                          "albo upuść go tutaj."),
        this);
    hintLabel->setAlignment(Qt::AlignCenter);
    hintLabel->setWordWrap(true);

    table = new QTableView(this);
    table->setModel(m_model);
    table->setAccessibleName(QStringLiteral("Wyniki i punkty"));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->hide();

    summaryLabel = new QLabel(QStringLiteral("Podsumowanie: liczba uczniów z danym wynikiem "
                                             "punktowym i średnia"),
        this);
    summaryTable = new QTableWidget(this);
    summaryTable->setAccessibleName(QStringLiteral("Podsumowanie"));
    summaryTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    summaryTable->verticalHeader()->hide();
    summaryLabel->setBuddy(summaryTable);

    refusalLabel = new QLabel(QStringLiteral("Komórki nieliczone"), this);
    refusalList = new QListWidget(this);
    refusalList->setAccessibleName(QStringLiteral("Komórki nieliczone"));
    refusalLabel->setBuddy(refusalList);
    // A few lines: the sheet keeps the room; a longer list scrolls.
    refusalList->setMaximumHeight(refusalList->fontMetrics().height() * 8);
    for (QWidget* widget :
        QList<QWidget*> { summaryLabel, summaryTable, refusalLabel, refusalList })
        widget->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(openButton);
    top->addWidget(saveButton);
    top->addWidget(fileLabel, 1);
    top->addWidget(sheetLabel);
    top->addWidget(sheetChoice);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(hintLabel, 1);
    layout->addWidget(table, 1);
    layout->addWidget(summaryLabel);
    layout->addWidget(summaryTable);
    layout->addWidget(refusalLabel);
    layout->addWidget(refusalList);
    layout->addWidget(savedLabel);

    connect(openButton, &QPushButton::clicked, this, &SheetWindow::chooseFile);
    connect(saveButton, &QPushButton::clicked, this, &SheetWindow::chooseSaveFile);
    connect(sheetChoice, &QComboBox::activated, this, &SheetWindow::chooseSheet);
    // Chosen by the user (a click, Enter), not when the list merely takes the focus.
    connect(refusalList, &QListWidget::itemClicked, this, &SheetWindow::showRefusedCell);
    connect(refusalList, &QListWidget::itemActivated, this, &SheetWindow::showRefusedCell);
}

bool SheetWindow::openFile(const QString& path)
{
    try {
        return showFile(path, readFile(path), 0);
    } catch (const Error& error) {
        showError(error.message());
        return false;
    }
}

bool SheetWindow::showFile(const QString& path, const QByteArray& bytes, int sheetIndex)
{
    try {
        ClassSheet sheet = ClassSheet::load(bytes, sheetIndex);
        // The model holds a pointer to the sheet shown: it lets go before the sheet changes.
        m_model->setSheet(nullptr);
        m_sheet = std::move(sheet);
        m_path = path;
        m_bytes = bytes;
        showSheet();
        return true;
    } catch (const Error& error) {
        const QString name = QDir::toNativeSeparators(path);
        // Another sheet of the file shown is named by its tab.
        const QStringList names
            = m_sheet && m_path == path ? m_sheet->source().sheetNames : QStringList();
        if (sheetIndex > 0 && sheetIndex < names.size())
            showError(QStringLiteral("Arkusz „%1” pliku %2: %3")
                          .arg(names[sheetIndex], name, error.message()));
        else
            showError(QStringLiteral("Plik %1: %2").arg(name, error.message()));
        return false;
    }
}

void SheetWindow::chooseFile()
{
    const QString start = m_path.isEmpty() ? QDir::homePath() : QFileInfo(m_path).absolutePath();
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Otwórz arkusz z wynikami"), start, FileFilter);
    if (!path.isEmpty())
        openFile(path);
}

QString SheetWindow::suggestedSaveName() const
{
    const QFileInfo original(m_path);
    const QString suffix = original.suffix().isEmpty() ? QString() : u'.' + original.suffix();
    return original.dir().filePath(original.completeBaseName() + SavedSuffix + suffix);
}

void SheetWindow::chooseSaveFile()
{
    if (!m_sheet)
        return;
    // What is written is of the original's kind (a workbook, or CSV), so the dialog offers that
    // kind's names. It asks before it lets the user pick a file that is there, the original
    // included.
    const QString suffix = QFileInfo(m_path).suffix();
    const QString kind
        = m_sheet->isWorkbook() ? QStringLiteral("Skoroszyt") : QStringLiteral("Plik CSV");
    const QString filter = suffix.isEmpty()
        ? QStringLiteral("Wszystkie pliki (*)")
        : QStringLiteral("%1 (*.%2);;Wszystkie pliki (*)").arg(kind, suffix);
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Zapisz arkusz z punktami"), suggestedSaveName(), filter);
    if (!path.isEmpty())
        saveTo(path);
}

QByteArray SheetWindow::savedBytes() const
{
    if (m_sheet->isWorkbook())
        return withSheet(
            m_bytes, PointsSheetName, m_sheet->source().sheetIndex, m_sheet->pointsSheet());
    return m_sheet->scoredCsv();
}

bool SheetWindow::saveTo(const QString& path)
{
    if (!m_sheet)
        return false;
    const QString name = QDir::toNativeSeparators(path);
    try {
        const QByteArray bytes = savedBytes();
        const QFileInfo target(path);
        if (target.isDir())
            throw Error(fileProblemText(FileProblem::IsFolder));
        // A device or a pipe would be replaced by a file: the sheet is saved to files only.
        if (target.exists() && !target.isFile())
            throw Error(QStringLiteral("to nie jest zwykły plik"));
        QSaveFile file(path);
        clearSystemError();
        if (!file.open(QIODevice::WriteOnly))
            throw Error(fileErrorReason(file));
        clearSystemError();
        // QSaveFile commits even when its buffer could not be flushed: the flush is checked first.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            const QString reason = fileErrorReason(file);
            file.cancelWriting();
            throw Error(reason);
        }
        clearSystemError();
        if (!file.commit())
            throw Error(fileErrorReason(file));
    } catch (const Error& error) {
        showError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(name, error.message()));
        return false;
    }
    savedLabel->setText(QStringLiteral("Zapisano: %1").arg(name));
    return true;
}

void SheetWindow::chooseSheet(int index)
{
    if (!m_sheet || index == m_sheet->source().sheetIndex)
        return;
    if (!showFile(m_path, m_bytes, index)) {
        const QSignalBlocker blocker(sheetChoice);
        sheetChoice->setCurrentIndex(m_sheet->source().sheetIndex);
    }
}

void SheetWindow::showSheet()
{
    m_model->setSheet(&*m_sheet);
    fileLabel->setText(QDir::toNativeSeparators(m_path));
    {
        const QSignalBlocker blocker(sheetChoice);
        sheetChoice->clear();
        sheetChoice->addItems(m_sheet->source().sheetNames);
        sheetChoice->setCurrentIndex(m_sheet->source().sheetIndex);
    }
    const bool severalSheets = m_sheet->source().sheetNames.size() > 1;
    sheetLabel->setVisible(severalSheets);
    sheetChoice->setVisible(severalSheets);
    hintLabel->hide();
    saveButton->setEnabled(true);
    savedLabel->clear();
    table->show();
    table->resizeColumnsToContents();
    showSummary();
    showRefusals();
}

void SheetWindow::showSummary()
{
    const QList<TestSummary> summaries = m_sheet->summary();
    QStringList headers { QStringLiteral("Test") };
    for (int points = 0; points <= HighestPoints; ++points)
        headers << QStringLiteral("%1 pkt").arg(points);
    headers << QStringLiteral("Średnia");
    summaryTable->clear();
    summaryTable->setColumnCount(int(headers.size()));
    summaryTable->setHorizontalHeaderLabels(headers);
    summaryTable->setRowCount(int(summaries.size()));
    for (int row = 0; row < summaries.size(); ++row) {
        const TestSummary& summary = summaries[row];
        summaryTable->setItem(row, 0, new QTableWidgetItem(summary.name));
        for (int points = 0; points <= HighestPoints; ++points) {
            auto* item = new QTableWidgetItem(QString::number(summary.counts[points]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            summaryTable->setItem(row, 1 + points, item);
        }
        auto* mean = new QTableWidgetItem(
            summary.mean ? formatFixed2(*summary.mean, m_decimalSeparator()) : QString());
        mean->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        summaryTable->setItem(row, HighestPoints + 2, mean);
    }
    summaryTable->resizeColumnsToContents();
    // As tall as its rows: a few tests need no scrolling, and the sheet keeps the room.
    int height
        = summaryTable->horizontalHeader()->sizeHint().height() + 2 * summaryTable->frameWidth();
    for (int row = 0; row < summaryTable->rowCount(); ++row)
        height += summaryTable->rowHeight(row);
    summaryTable->setFixedHeight(height);
    summaryLabel->show();
    summaryTable->show();
}

void SheetWindow::showRefusals()
{
    refusalList->clear();
    refusalList->addItems(m_sheet->warnings());
    // Each refusal leads to its cell: chosen in the list, it selects the cell in the table.
    const QStringList messages = m_sheet->refusalMessages();
    const QList<std::pair<int, int>> places = m_sheet->refusalPlaces();
    for (qsizetype i = 0; i < messages.size(); ++i) {
        auto* item = new QListWidgetItem(messages[i], refusalList);
        item->setData(Qt::UserRole, QPoint(places[i].second, places[i].first));
    }
    const bool any = refusalList->count() > 0;
    refusalLabel->setText(any ? QStringLiteral("Komórki nieliczone (%1)").arg(refusalList->count())
                              : QStringLiteral("Komórki nieliczone: brak, wszystkie wyniki "
                                               "policzone"));
    refusalLabel->show();
    refusalList->setVisible(any);
}

void SheetWindow::showRefusedCell(QListWidgetItem* item)
{
    const QVariant place = item ? item->data(Qt::UserRole) : QVariant();
    if (!place.isValid() || place.toPoint().y() < 0)
        return;
    const QModelIndex cell = m_model->index(place.toPoint().y(), place.toPoint().x());
    table->setCurrentIndex(cell);
    table->scrollTo(cell);
}

void SheetWindow::showError(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, Title, errorBoxText(message), QMessageBox::Ok, this);
    box.exec();
}

void SheetWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void SheetWindow::dropEvent(QDropEvent* event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    openFile(path);
}
