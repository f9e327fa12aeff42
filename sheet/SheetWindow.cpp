#include "SheetWindow.h"

#include "FlowLayout.h"

#include "PolishQuotes.h"
#include "SheetOrder.h"
#include "SheetTableModel.h"
#include "TableCopy.h"
#include "WorkbookReader.h"
#include "WorkbookWriter.h"
#include "core/Error.h"
#include "core/NumberFormat.h"
#include "core/SaveFile.h"
#include "desktop/MessageBoxes.h"

#include <QAction>
#include <QClipboard>
#include <QCollator>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#if KAMT_PRINTING
#include <QPrintDialog>
#include <QPrinter>
#endif

namespace {

const QString Title = QStringLiteral("Punkty klasy");
const QString FileFilter
    = QStringLiteral("Arkusze wyników (*.ods *.xlsx *.csv);;Wszystkie pliki (*)");
const QString PointsSheetName = QStringLiteral("Punkty");
const QString SavedSuffix = QStringLiteral("-punkty");
constexpr int HighestPoints = 6;
// The size the window asks for; a smaller screen gets its whole available area.
constexpr QSize PreferredSize(1280, 860);

// Wrapped at the width the window gives, however long: a label's text sets no minimum width.
void wrapWithinWindow(QLabel* label)
{
    label->setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
}

// The local file of a drop, if it brings one.
QString droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return QString();
    const QUrl url = data->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

// The index of a workbook's sheet of that name; -1 for none, or a workbook that cannot be read.
int sheetIndexNamed(const QByteArray& bytes, const QString& name)
{
    try {
        return int(readWorkbook(bytes).sheetNames.indexOf(name));
    } catch (const Error&) {
        return -1;
    }
}

} // namespace

SheetWindow::SheetWindow(std::function<QChar()> decimalSeparator, QWidget* parent)
    : QWidget(parent)
    , m_decimalSeparator(std::move(decimalSeparator))
    , m_model(new SheetTableModel(m_decimalSeparator, this))
    , m_sorted(new SheetSortModel(this))
{
    m_sorted->setSourceModel(m_model);
    // Names sort as the user's language sorts them; where no language is set (the C locale),
    // as Polish does, the language of the kit and of the names it is given.
    QLocale language;
    if (language.language() == QLocale::C)
        language = QLocale(QLocale::Polish, QLocale::Poland);
    QCollator collator(language);
    collator.setNumericMode(true);
    m_sorted->setCollator(collator);
    createControls();
    createActions();
    setWindowTitle(Title);
    setAcceptDrops(true);
    fitToScreen();
}

// Never beyond the screen's available area (the panel excluded), at any scale: a window taller
// than the screen hides its last lines, the line saying what was saved among them.
void SheetWindow::fitToScreen()
{
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return;
    const QRect available = shown->availableGeometry();
    // The frame the window manager adds is not known before the window is shown: leave room.
    const QSize frame(16, 48);
    resize(PreferredSize.boundedTo(available.size() - frame));
    move(available.topLeft()
        + QPoint((available.width() - width()) / 2,
            (available.height() - height() - frame.height()) / 2));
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
    pdfButton = new QPushButton(QStringLiteral("Zapisz jako &PDF…"), this);
    pdfButton->setEnabled(false);
#if KAMT_PRINTING
    printButton = new QPushButton(QStringLiteral("&Drukuj…"), this);
    printButton->setEnabled(false);
#else
    printButton = nullptr;
#endif
    sheetOrderButton = new QPushButton(QStringLiteral("&Kolejność arkusza"), this);
    sheetOrderButton->setToolTip(QStringLiteral("Uczniowie w kolejności wierszy arkusza; "
                                                "kliknięcie nagłówka kolumny sortuje według niej"));
    sheetOrderButton->setEnabled(false);
    savedLabel = new QLabel(this);
    savedLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileLabel = new QLabel(this);
    fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path wraps, and never makes the window wider than the screen.
    for (QLabel* label : { savedLabel, fileLabel })
        wrapWithinWindow(label);
    sheetLabel = new QLabel(QStringLiteral("&Arkusz:"), this);
    sheetChoice = new QComboBox(this);
    sheetChoice->setAccessibleName(QStringLiteral("Arkusz"));
    sheetLabel->setBuddy(sheetChoice);
    sheetLabel->hide();
    sheetChoice->hide();
    noticeLabel = new QLabel(this);
    wrapWithinWindow(noticeLabel);
    noticeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    noticeLabel->hide();

    hintLabel = new QLabel(QStringLiteral("Otwórz arkusz z wynikami klasy (.ods, .xlsx lub .csv) "
                                          "albo upuść go tutaj."),
        this);
    hintLabel->setAlignment(Qt::AlignCenter);
    hintLabel->setWordWrap(true);

    table = new QTableView(this);
    table->setModel(m_sorted);
    table->setAccessibleName(QStringLiteral("Wyniki i punkty"));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(false);
    // Tab moves on to the next control, as everywhere else; the arrows move between cells.
    table->setTabKeyNavigation(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // No column sorted at first: the sheet's order. A third click on a header gives it back too.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->horizontalHeader()->setSortIndicatorClearable(true);
    table->setSortingEnabled(true);
    table->hide();

    // The summary scrolls when the teacher (or a small, scaled screen) leaves it little room.
    auto* below = new QScrollArea(this);
    below->setWidget(createSummaryPart());
    below->setWidgetResizable(true);
    below->setFrameShape(QFrame::NoFrame);
    splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(table);
    splitter->addWidget(below);
    splitter->setChildrenCollapsible(false);
    // The pupils take the room; the summary gets what is left, and the teacher moves the line.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->hide();

    // The buttons wrap onto a second row rather than widen the window beyond a narrow screen.
    auto* buttons = new FlowLayout;
    for (QPushButton* button : { openButton, saveButton, pdfButton, printButton, sheetOrderButton })
        if (button)
            buttons->addWidget(button);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileLabel, 1);
    fileRow->addWidget(sheetLabel);
    fileRow->addWidget(sheetChoice);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(fileRow);
    layout->addWidget(noticeLabel);
    layout->addWidget(hintLabel, 1);
    layout->addWidget(splitter, 1);
    layout->addWidget(savedLabel);

    connect(openButton, &QPushButton::clicked, this, &SheetWindow::chooseFile);
    connect(saveButton, &QPushButton::clicked, this, &SheetWindow::chooseSaveFile);
    connect(pdfButton, &QPushButton::clicked, this, &SheetWindow::choosePdfFile);
    if (printButton)
        connect(printButton, &QPushButton::clicked, this, &SheetWindow::print);
    connect(sheetOrderButton, &QPushButton::clicked, this, &SheetWindow::restoreSheetOrder);
    connect(sheetChoice, &QComboBox::activated, this, &SheetWindow::chooseSheet);
    // Chosen by the user (a click, Enter), not when the list merely takes the focus.
    connect(refusalList, &QListWidget::itemClicked, this, &SheetWindow::showRefusedCell);
    connect(refusalList, &QListWidget::itemActivated, this, &SheetWindow::showRefusedCell);
}

QWidget* SheetWindow::createSummaryPart()
{
    auto* part = new QWidget(this);
    summaryLabel = new QLabel(QStringLiteral("Pod&sumowanie: ilu uczniów ma daną liczbę punktów, "
                                             "średnia, brakujące i niepoliczone wyniki"),
        part);
    summaryTable = new QTableWidget(part);
    summaryTable->setAccessibleName(QStringLiteral("Podsumowanie"));
    summaryTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    summaryTable->setTabKeyNavigation(false);
    summaryTable->verticalHeader()->hide();
    summaryTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    summaryLabel->setBuddy(summaryTable);
    totalsLabel = new QLabel(part);
    totalsLabel->setWordWrap(true);

    refusalLabel = new QLabel(QStringLiteral("Niepoliczone komórki"), part);
    refusalList = new QListWidget(part);
    refusalList->setAccessibleName(QStringLiteral("Niepoliczone komórki"));
    // A long message wraps rather than hiding its end behind a scroll bar.
    refusalList->setWordWrap(true);
    refusalList->setMinimumHeight(refusalList->fontMetrics().height() * 3);
    refusalLabel->setBuddy(refusalList);
    for (QWidget* widget :
        QList<QWidget*> { summaryLabel, summaryTable, totalsLabel, refusalLabel, refusalList })
        widget->hide();

    // The summary on the left, the refusals beside it: both stay in view below the pupils.
    auto* summary = new QVBoxLayout;
    summary->addWidget(summaryLabel);
    summary->addWidget(summaryTable, 1);
    summary->addWidget(totalsLabel);
    auto* refusals = new QVBoxLayout;
    refusals->addWidget(refusalLabel);
    refusals->addWidget(refusalList, 1);
    auto* layout = new QHBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(summary);
    layout->addLayout(refusals, 1);
    return part;
}

void SheetWindow::createActions()
{
    // The desktop's own keys (Ctrl+O, Ctrl+S, Ctrl+P, Ctrl+C, Ctrl+Q) beside the buttons' Alt keys.
    auto add = [this](QKeySequence::StandardKey key, auto slot) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    add(QKeySequence::Open, &SheetWindow::chooseFile);
    add(QKeySequence::Save, &SheetWindow::chooseSaveFile);
    add(QKeySequence::Quit, &SheetWindow::close);
#if KAMT_PRINTING
    add(QKeySequence::Print, &SheetWindow::print);
#endif
    // On the table only: elsewhere Ctrl+C copies what that control holds (a message, a label).
    auto* copy = new QAction(table);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &SheetWindow::copySelection);
    table->addAction(copy);
}

bool SheetWindow::openFile(const QString& path)
{
    std::optional<SheetFile> file;
    try {
        file = SheetFile::load(path);
        OpenedSheet opened = ClassSheet::loadFirstScorable(file->bytes());
        showOpened(std::move(*file), std::move(opened.sheet), opened.passedOver);
        return true;
    } catch (const Error& error) {
        // A file that could not be read is named by the message itself.
        showError(file
                ? QStringLiteral("Plik %1: %2").arg(QDir::toNativeSeparators(path), error.message())
                : error.message());
        return false;
    }
}

void SheetWindow::showOpened(SheetFile file, ClassSheet sheet, const QStringList& passedOver)
{
    // The model holds a pointer to the sheet shown: it lets go before the sheet changes.
    m_model->setSheet(nullptr);
    m_sheet = std::move(sheet);
    m_file = std::move(file);
    showSheet();
    noticeLabel->setVisible(!passedOver.isEmpty());
    if (!passedOver.isEmpty())
        noticeLabel->setText(
            QStringLiteral("Otwarto arkusz „%1”, pierwszy, który można policzyć. "
                           "%2 Inny arkusz wybierz z listy „Arkusz”.")
                .arg(m_sheet->source().sheetNames.value(m_sheet->source().sheetIndex),
                    passedOver.join(u' ')));
}

void SheetWindow::chooseFile()
{
    const QString start = m_file ? QFileInfo(m_file->path()).absolutePath() : QDir::homePath();
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Otwórz arkusz z wynikami"), start, FileFilter);
    if (!path.isEmpty())
        openFile(path);
}

QString SheetWindow::suggestedSaveName() const
{
    const QFileInfo original(filePath());
    const QString suffix = original.suffix().isEmpty() ? QString() : u'.' + original.suffix();
    return original.dir().filePath(original.completeBaseName() + SavedSuffix + suffix);
}

void SheetWindow::chooseSaveFile()
{
    // Asked before a name is: a file changed since it was opened is saved nowhere. saveTo asks
    // again, as the file may change while the dialog is open.
    if (!m_sheet || !fileUnchanged())
        return;
    // What is written is of the original's kind (a workbook, or CSV), so the dialog offers that
    // kind's names. The window asks itself before a file that is there is replaced: the opened
    // file gets a question of its own.
    const QString suffix = QFileInfo(filePath()).suffix();
    const QString kind
        = m_sheet->isWorkbook() ? QStringLiteral("Skoroszyt") : QStringLiteral("Plik CSV");
    const QString filter = suffix.isEmpty()
        ? QStringLiteral("Wszystkie pliki (*)")
        : QStringLiteral("%1 (*.%2);;Wszystkie pliki (*)").arg(kind, suffix);
    const QString path
        = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz arkusz z punktami"),
            suggestedSaveName(), filter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (!path.isEmpty() && confirmReplacing(path))
        saveTo(path);
}

bool SheetWindow::confirmReplacing(const QString& path)
{
    if (!QFileInfo::exists(path) || m_file->isSameFile(path))
        return true;
    return ask(QMessageBox::Question,
        QStringLiteral("Plik %1 już istnieje. Zastąpić go?").arg(QDir::toNativeSeparators(path)),
        QStringLiteral("&Zastąp"));
}

bool SheetWindow::saveTo(const QString& path)
{
    if (!m_sheet || !fileUnchanged())
        return false;
    std::optional<SheetPlan> plan;
    if (m_sheet->isWorkbook()) {
        try {
            plan = planSheet(m_file->bytes(), PointsSheetName, m_sheet->source().sheetIndex);
        } catch (const Error& error) {
            showError(QStringLiteral("Nie można zapisać pliku %1: %2")
                          .arg(QDir::toNativeSeparators(path), error.message()));
            return false;
        }
        if (!confirmPlan(*plan))
            return false;
    }
    if (m_file->isSameFile(path) && !confirmSavingOverOriginal(plan))
        return false;
    return writeSaved(path, plan ? plan->name : QString());
}

// A workbook whose owner protected its structure or signed it gets a sheet only when asked.
bool SheetWindow::confirmPlan(const SheetPlan& plan)
{
    QStringList reasons;
    if (plan.structureProtected)
        reasons << QStringLiteral("Struktura skoroszytu jest chroniona: jego autor nie chce, by "
                                  "dodawano w nim arkusze.");
    if (plan.signatureDropped)
        reasons << QStringLiteral("Skoroszyt jest podpisany cyfrowo. Po dodaniu arkusza podpis "
                                  "przestanie być ważny, więc zapisany plik będzie bez podpisu.");
    if (reasons.isEmpty())
        return true;
    return ask(QMessageBox::Warning,
        QStringLiteral("%1\n\nDodać mimo to arkusz „%2” z punktami?")
            .arg(reasons.join(QStringLiteral("\n\n")), plan.name),
        QStringLiteral("&Dodaj arkusz"));
}

// The file is read again: points of its earlier content are never written, whatever the target.
bool SheetWindow::fileUnchanged()
{
    const QString name = QDir::toNativeSeparators(m_file->path());
    try {
        if (!m_file->changedOnDisk())
            return true;
    } catch (const Error& error) {
        showError(QStringLiteral("Nic nie zapisano: %1").arg(error.message()));
        return false;
    }
    if (ask(QMessageBox::Warning,
            QStringLiteral("Plik %1 zmienił się, odkąd go otwarto (na przykład poprawiono go w "
                           "arkuszu kalkulacyjnym). Punkty w tym oknie są policzone z jego "
                           "wcześniejszej treści, więc nic nie zapisano.\n\nOtworzyć plik "
                           "ponownie i policzyć punkty od nowa? Potem zapisz je jeszcze raz.")
                .arg(name),
            QStringLiteral("&Otwórz ponownie")))
        openAgain();
    return false;
}

bool SheetWindow::confirmSavingOverOriginal(const std::optional<SheetPlan>& plan)
{
    const QString name = QDir::toNativeSeparators(m_file->path());
    QString what;
    if (!plan)
        what = QStringLiteral("Plik %1 zostanie zastąpiony tabelą z punktami: po każdej kolumnie "
                              "wyników zostanie dopisana kolumna punktów.")
                   .arg(name);
    else if (plan->replaces)
        what = QStringLiteral("W skoroszycie %1 arkusz „%2” z punktami, zapisany w nim wcześniej "
                              "przez ten program, zostanie zastąpiony nowym; pozostałe arkusze "
                              "zostaną bez zmian.")
                   .arg(name, plan->name);
    else
        what = QStringLiteral("Do skoroszytu %1 zostanie dodany arkusz „%2” z punktami; pozostałe "
                              "arkusze zostaną bez zmian.")
                   .arg(name, plan->name);
    return ask(QMessageBox::Question,
        QStringLiteral("To otwarty plik. %1 Jego obecnej wersji nie da się potem przywrócić; "
                       "aby ją zachować, zapisz kopię obok (proponowana nazwa: %2).\n\n"
                       "Zapisać punkty w tym pliku?")
            .arg(what, QFileInfo(suggestedSaveName()).fileName()),
        QStringLiteral("&Zapisz w tym pliku"));
}

QByteArray SheetWindow::savedBytes() const
{
    if (m_sheet->isWorkbook())
        return withSheet(m_file->bytes(), PointsSheetName, m_sheet->source().sheetIndex,
            m_sheet->pointsSheet(), m_sheet->pointsSheetFormat());
    return m_sheet->scoredCsv();
}

// sheetName: the name the points sheet is written under in a workbook.
bool SheetWindow::writeSaved(const QString& path, const QString& sheetName)
{
    const bool overOriginal = m_file->isSameFile(path);
    try {
        m_file->save(path, savedBytes());
    } catch (const Error& error) {
        showError(QStringLiteral("Nie można zapisać pliku %1: %2")
                      .arg(QDir::toNativeSeparators(path), error.message()));
        return false;
    }
    // The opened file is now the one written: read again, a later save finds it unchanged.
    if (overOriginal)
        openAgain();
    showSaved(path, sheetName);
    return true;
}

void SheetWindow::showSaved(const QString& path, const QString& sheetName)
{
    const QString name = QDir::toNativeSeparators(path);
    savedLabel->setText(m_sheet->isWorkbook()
            ? QStringLiteral("Zapisano arkusz „%1” w %2").arg(sheetName, name)
            : QStringLiteral("Zapisano: %1").arg(name));
}

// The file read anew and scored on the sheet of the name shown, if it still has one.
void SheetWindow::openAgain()
{
    const QString path = m_file->path();
    const QString sheetName = m_sheet->source().sheetNames.value(m_sheet->source().sheetIndex);
    try {
        SheetFile file = SheetFile::load(path);
        const int index = m_sheet->isWorkbook() ? sheetIndexNamed(file.bytes(), sheetName) : 0;
        if (index < 0) {
            OpenedSheet opened = ClassSheet::loadFirstScorable(file.bytes());
            showOpened(std::move(file), std::move(opened.sheet), opened.passedOver);
        } else {
            ClassSheet sheet = ClassSheet::load(file.bytes(), index);
            showOpened(std::move(file), std::move(sheet));
        }
    } catch (const Error& error) {
        showError(
            QStringLiteral("Plik %1: %2").arg(QDir::toNativeSeparators(path), error.message()));
        return;
    }
    savedLabel->setText(QStringLiteral("Plik otwarto ponownie i policzono od nowa."));
}

bool SheetWindow::ask(QMessageBox::Icon icon, const QString& text, const QString& yes)
{
    QMessageBox box(icon, Title, text, QMessageBox::NoButton, this);
    QPushButton* yesButton = box.addButton(yes, QMessageBox::AcceptRole);
    QPushButton* noButton = box.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
    // Enter alone never replaces a file.
    box.setDefaultButton(noButton);
    box.setEscapeButton(noButton);
    box.exec();
    return box.clickedButton() == yesButton;
}

void SheetWindow::chooseSheet(int index)
{
    if (!m_sheet || index == m_sheet->source().sheetIndex)
        return;
    try {
        ClassSheet sheet = ClassSheet::load(m_file->bytes(), index);
        showOpened(*m_file, std::move(sheet));
    } catch (const Error& error) {
        showError(QStringLiteral("Arkusz „%1” pliku %2: %3")
                      .arg(m_sheet->source().sheetNames.value(index),
                          QDir::toNativeSeparators(m_file->path()), error.message()));
        const QSignalBlocker blocker(sheetChoice);
        sheetChoice->setCurrentIndex(m_sheet->source().sheetIndex);
    }
}

void SheetWindow::showSheet()
{
    m_model->setSheet(&*m_sheet);
    fileLabel->setText(QDir::toNativeSeparators(m_file->path()));
    {
        const QSignalBlocker blocker(sheetChoice);
        sheetChoice->clear();
        const SheetSource& source = m_sheet->source();
        for (int index = 0; index < source.sheetNames.size(); ++index)
            sheetChoice->addItem(source.hidden.value(index)
                    ? QStringLiteral("%1 (ukryty)").arg(source.sheetNames[index])
                    : source.sheetNames[index]);
        sheetChoice->setCurrentIndex(m_sheet->source().sheetIndex);
    }
    const bool severalSheets = m_sheet->source().sheetNames.size() > 1;
    sheetLabel->setVisible(severalSheets);
    sheetChoice->setVisible(severalSheets);
    hintLabel->hide();
    saveButton->setEnabled(true);
    pdfButton->setEnabled(true);
    if (printButton)
        printButton->setEnabled(true);
    sheetOrderButton->setEnabled(true);
    savedLabel->clear();
    restoreSheetOrder();
    // "Razem" right after the columns naming the pupil: every total is seen beside its name
    // without scrolling sideways. Only the view's order changes; the sheet's columns stay.
    QHeaderView* header = table->horizontalHeader();
    header->moveSection(header->visualIndex(m_sheet->totalColumn()), m_sheet->firstResultColumn());
    splitter->show();
    table->show();
    table->resizeColumnsToContents();
    showSummary();
    showTotals();
    showRefusals();
    // The pupils get all the room the summary does not need, and at least half of it on a
    // small screen (the summary then scrolls); the teacher may move the line.
    const auto* summaryArea = static_cast<const QScrollArea*>(splitter->widget(1));
    const int below
        = std::min(summaryArea->widget()->minimumSizeHint().height(), splitter->height() / 2);
    splitter->setSizes({ splitter->height() - below, below });
}

void SheetWindow::showSummary()
{
    const QList<TestSummary> summaries = m_sheet->summary();
    QStringList headers { QStringLiteral("Test") };
    for (int points = 0; points <= HighestPoints; ++points)
        headers << QStringLiteral("%1 pkt").arg(points);
    headers << QStringLiteral("Średnia") << QStringLiteral("Bez wyniku")
            << QStringLiteral("Niepoliczone");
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
            summary.mean ? formatFixed(*summary.mean, 2, m_decimalSeparator()) : QString());
        mean->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        summaryTable->setItem(row, HighestPoints + 2, mean);
        int column = HighestPoints + 3;
        for (const int count : { summary.missing, summary.refused }) {
            auto* item = new QTableWidgetItem(QString::number(count));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            summaryTable->setItem(row, column++, item);
        }
    }
    summaryTable->resizeColumnsToContents();
    summaryTable->resizeRowsToContents();
    // Every column in view beside the refusals: the summary is short, and read whole.
    int width = 2 * summaryTable->frameWidth();
    for (int column = 0; column < summaryTable->columnCount(); ++column)
        width += summaryTable->columnWidth(column);
    summaryTable->setMinimumWidth(width);
    // Every test's row in view (six at most) with no scroll bar; the splitter keeps that room.
    int height = summaryTable->horizontalHeader()->sizeHint().height()
        + summaryTable->horizontalScrollBar()->sizeHint().height() + 2 * summaryTable->frameWidth();
    for (int row = 0; row < summaryTable->rowCount(); ++row)
        height += summaryTable->rowHeight(row);
    summaryTable->setMinimumHeight(height);
    summaryLabel->show();
    summaryTable->show();
}

void SheetWindow::showTotals()
{
    const int incomplete = m_sheet->incompleteTotals();
    totalsLabel->setText(incomplete == 0
            ? QStringLiteral("Sumy („Razem”): wszystkie pełne.")
            : QStringLiteral("Sumy („Razem”) niepełne: %1 z %2 (brak wyniku lub wynik "
                             "odrzucony; oznaczone w tabeli, w zapisanym arkuszu opisane w "
                             "kolumnie „Uwagi do sumy”).")
                  .arg(incomplete)
                  .arg(m_sheet->rowCount()));
    totalsLabel->show();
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
    refusalLabel->setText(any
            ? QStringLiteral("Niepoliczone komórki (%1)").arg(refusalList->count())
            : QStringLiteral("Niepoliczone komórki: brak, wszystkie wyniki policzone"));
    refusalLabel->show();
    refusalList->setVisible(any);
}

void SheetWindow::showRefusedCell(QListWidgetItem* item)
{
    const QVariant place = item ? item->data(Qt::UserRole) : QVariant();
    if (!place.isValid() || place.toPoint().y() < 0)
        return;
    const QModelIndex cell
        = m_sorted->mapFromSource(m_model->index(place.toPoint().y(), place.toPoint().x()));
    table->setCurrentIndex(cell);
    table->scrollTo(cell);
}

void SheetWindow::showError(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, Title, errorBoxText(withPolishQuotes(message)),
        QMessageBox::Ok, this);
    box.exec();
}

void SheetWindow::restoreSheetOrder()
{
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_sorted->sort(-1);
}

// The sheet's rows in the order the table shows them.
QList<int> SheetWindow::shownRows() const
{
    QList<int> rows;
    for (int row = 0; row < m_sorted->rowCount(); ++row)
        rows << m_sorted->mapToSource(m_sorted->index(row, 0)).row();
    return rows;
}

// The sheet's columns in the order the table shows them ("Razem" beside the names).
QList<int> SheetWindow::shownColumns() const
{
    QList<int> columns;
    const QHeaderView* header = table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual)
        columns << header->logicalIndex(visual);
    return columns;
}

QString SheetWindow::selectionText() const
{
    return tabSeparated(
        selectedRows(*m_sorted, table->selectionModel()->selectedIndexes(), shownColumns()));
}

void SheetWindow::copySelection()
{
    const QString text = selectionText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

ClassPrint SheetWindow::printed() const
{
    return ClassPrint { *m_sheet, QDir::toNativeSeparators(m_file->path()), QDate::currentDate(),
        shownRows(), shownColumns(), m_decimalSeparator() };
}

QString SheetWindow::suggestedPdfName() const
{
    const QFileInfo original(filePath());
    return original.dir().filePath(
        original.completeBaseName() + SavedSuffix + QStringLiteral(".pdf"));
}

void SheetWindow::choosePdfFile()
{
    if (!m_sheet)
        return;
    const QString path
        = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz punkty klasy jako PDF"),
            suggestedPdfName(), QStringLiteral("Dokument PDF (*.pdf);;Wszystkie pliki (*)"),
            nullptr, QFileDialog::DontConfirmOverwrite);
    if (!path.isEmpty() && confirmReplacing(path))
        savePdf(path);
}

bool SheetWindow::savePdf(const QString& path)
{
    if (!m_sheet)
        return false;
    // The PDF must never take the place of the sheet it is made from.
    if (m_file->isSameFile(path)) {
        showError(QStringLiteral("Nie można zapisać PDF w pliku %1: to otwarty arkusz.")
                      .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    try {
        writeFileWhole(path, printed().pdf());
    } catch (const Error& error) {
        showError(QStringLiteral("Nie można zapisać pliku %1: %2")
                      .arg(QDir::toNativeSeparators(path), error.message()));
        return false;
    }
    savedLabel->setText(QStringLiteral("Zapisano PDF: %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

void SheetWindow::print()
{
#if KAMT_PRINTING
    if (!m_sheet)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // The name a print to a file starts from: no colon, which no file name on Windows holds.
    printer.setDocName(QFileInfo(suggestedPdfName()).completeBaseName());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Drukuj punkty klasy"));
    if (dialog.exec() == QDialog::Accepted)
        printed().printOn(printer);
#endif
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
