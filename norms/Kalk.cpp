/*
 * Runs the calculator window, from the typed text to the box with the points. The constructor
 * creates the controls, and FormCreate then puts them in a state that scoring relies on: one age
 * group checked and one test current. Button1Click collects the choices, scoreTypedResult converts
 * the text and asks Scorer for the points, and focusEdit1 makes the field ready for the next
 * result. The event handlers keep the text of Edit1 selected whenever the user comes back to it,
 * and keepOneTestSelected keeps the highlighted row and the current row the same.
 */
#include "Kalk.h"

#include "NormTable.h"
#include "core/FloatConvert.h"
#include "desktop/MessageBoxes.h"

#include "core/Error.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {

constexpr int ClientWidth = 382;
constexpr int ClientHeight = 243;
// Six tests of 16 pixels take 96 of the list's 105 pixels, so they fit without scrolling.
constexpr int ListRowHeight = 16;
const QColor Light3D(0xE3, 0xE3, 0xE3);

// Stand-ins for the Windows fonts "MS Sans Serif" and "System" (a bold sans serif): the first
// family found is used.
QFont sansSerif(int pixels, bool bold = false)
{
    QFont font;
    font.setFamilies({ QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans") });
    // Leads Qt to another sans serif font where none of the named families is installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont systemBold()
{
    return sansSerif(11, true);
}

} // namespace

TForm1::TForm1(std::function<QChar()> decimalSeparator, QWidget* parent)
    : QWidget(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , m_decimalSeparator(std::move(decimalSeparator))
{
    setWindowTitle(QStringLiteral("Kalkulator KAMT"));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(sansSerif(11));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Light3D);
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);

    // FormCreate works on the controls and makes row 0 current, so the controls and the list rows
    // have to exist first.
    createControls();
    FormCreate();
    Edit1->setFocus();
}

void TForm1::createControls()
{
    auto label = [this](const QString& caption, QRect geometry) {
        auto* result = new QLabel(caption, this);
        result->setFont(systemBold());
        result->setGeometry(geometry);
        return result;
    };
    auto radio = [this](const QString& caption, QRect geometry) {
        auto* result = new QRadioButton(caption, this);
        result->setFont(sansSerif(13));
        result->setGeometry(geometry);
        return result;
    };
    auto button = [this](const QString& caption, QRect geometry) {
        auto* result = new QPushButton(caption, this);
        result->setGeometry(geometry);
        // Neither button answers Enter or Esc for the window.
        result->setAutoDefault(false);
        result->setDefault(false);
        return result;
    };

    Label3 = label(QStringLiteral("Wpisz wynik"), { 16, 8, 83, 16 });
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(16, 32, 81, 24);
    Edit1->setFont(sansSerif(13, true));
    Edit1->installEventFilter(this);
    Button1 = button(QStringLiteral("&Przelicz"), { 144, 8, 97, 49 });
    Button1->setFont(systemBold());
    Button2 = button(QStringLiteral("&Zakończ"), { 296, 8, 75, 25 });
    Label1 = label(QStringLiteral("Zaznacz test"), { 16, 80, 84, 16 });
    ListBox1 = new QListWidget(this);
    ListBox1->setGeometry(16, 104, 169, 105);
    ListBox1->setFont(sansSerif(13));
    Label2 = label(QStringLiteral("Zaznacz grupę wiekową"), { 200, 80, 156, 16 });
    Lat12 = radio(ageGroupCaption(AgeGroup12), { 208, 112, 113, 17 });
    Lat14 = radio(ageGroupCaption(AgeGroup14), { 208, 144, 113, 25 });
    Lat16 = radio(ageGroupCaption(AgeGroup16), { 208, 184, 113, 25 });

    // The row number is later passed on as the test index, so the rows have to stay in the order
    // of testNames(). Each item adds itself to the list, which owns it.
    for (const QString& name : testNames()) {
        auto* item = new QListWidgetItem(name, ListBox1);
        item->setSizeHint(QSize(0, ListRowHeight));
    }

    // The buttons are created before the list and the radio buttons, so the creation order would
    // not give this path: result, test, age group, buttons.
    setTabOrder(Edit1, ListBox1);
    setTabOrder(ListBox1, Lat12);
    setTabOrder(Lat12, Lat14);
    setTabOrder(Lat14, Lat16);
    setTabOrder(Lat16, Button1);
    setTabOrder(Button1, Button2);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TForm1::keepOneTestSelected);
}

void TForm1::FormCreate()
{
    // Radio buttons with one parent exclude each other, and a click cannot uncheck the last one,
    // so from here on one age group stays checked.
    Lat12->setChecked(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setCurrentRow(0);
    Edit1->clear();
}

void TForm1::Edit1Click()
{
    Edit1->selectAll();
}

void TForm1::Button1Click()
{
    // The pointer is used without a test: FormCreate made row 0 current, and no code here removes
    // rows or clears the current one.
    const QListWidgetItem* test = ListBox1->currentItem();
    QString message = test->text() + QStringLiteral(";  ");
    int ageGroup = 0;
    // Finds the checked age group, which gives both its caption for the message and its value for
    // the norm table.
    for (const auto& [button, value] :
        { std::pair { Lat12, AgeGroup12 }, { Lat14, AgeGroup14 }, { Lat16, AgeGroup16 } }) {
        if (button->isChecked()) {
            // This break and the one before "Wynik" together leave an empty line, as in "Reakcja
            // prosta;  12 lat i młodsi", a blank line, "Wynik w pkt. =  5".
            message += button->text() + u'\r';
            ageGroup = value;
            break;
        }
    }

    const std::optional<int> points = scoreTypedResult(ageGroup, ListBox1->row(test));
    if (points)
        message += QStringLiteral("\rWynik w pkt. =  ") + QString::number(*points);
    else
        message = QStringLiteral("Musisz podać liczbę");
    showInformationBox(this, message.replace(u'\r', u'\n'));
    focusEdit1();
}

void TForm1::Button2Click()
{
    close();
}

// Returns nothing both for a text that does not convert and for an Error from the scorer. The
// exception therefore ends here and does not reach Qt's event loop, and Button1Click shows one
// refusal for both cases.
std::optional<int> TForm1::scoreTypedResult(int ageGroup, int testIndex)
{
    const std::optional<float> rawResult = tryStrToFloat(Edit1->text(), m_decimalSeparator());
    if (!rawResult)
        return std::nullopt;
    try {
        return Scorer.ScoreResult(ageGroup, testIndex, *rawResult);
    } catch (const Error&) {
        return std::nullopt;
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release, not on the press: Edit1 handles a press after this filter and would
    // place the cursor, undoing the selection. A release outside the field is not a click. The
    // event still goes on to Edit1.
    if (watched == Edit1 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton
            && Edit1->rect().contains(mouse->position().toPoint()))
            Edit1Click();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centres on the first showing only, so a window hidden and shown again stays where the user
    // moved it.
    if (!m_centred) {
        centreOnPrimaryScreen();
        m_centred = true;
    }
    Edit1Click();
}

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event comes for losing the activation as well, hence the second test. The first test
    // also matters during construction: setting the font or palette can send change events before
    // Edit1 exists.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Edit1Click();
}

void TForm1::keepOneTestSelected()
{
    // An assistive tool selects a row without making it current: the current row follows, so
    // that the selected test is the one scored.
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    // NoUpdate moves the current row without touching the selection, so this slot is not triggered
    // again.
    if (selected.size() == 1 && selected.front() != ListBox1->currentItem())
        ListBox1->setCurrentItem(selected.front(), QItemSelectionModel::NoUpdate);
    if (!selected.isEmpty())
        return;
    // A single-selection list lets Ctrl+click take the selection away; the current test stays.
    // Looked at once the change is complete: such a tool clears the selection just before it
    // selects the new row.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // If a new row has been selected by now, nothing is done. Otherwise selecting the
            // current item calls this slot once more, which finds one selected row that is also
            // current and stops.
            if (ListBox1->selectedItems().isEmpty() && ListBox1->currentItem())
                ListBox1->currentItem()->setSelected(true);
        },
        Qt::QueuedConnection);
}

void TForm1::centreOnPrimaryScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is known here on most platforms; where it is not, the client area is centred.
    QRect frame = frameGeometry();
    // move() positions the frame, not the client area, so the frame rectangle is the one centred,
    // on the whole screen including any task bar.
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
}

void TForm1::focusEdit1()
{
    // Where no window manager hands the activation back after a modal box, take it back here.
    activateWindow();
    Edit1->setFocus(Qt::OtherFocusReason);
    // With the old text selected, the next typed result replaces it.
    Edit1->selectAll();
}
