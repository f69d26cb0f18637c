/*
 * Builds two small modal dialogs and wraps each in a function that shows it and hands back the
 * result. The question dialog is built in its designed layout; ApplyKind then gives the three
 * buttons their captions, result numbers and places, and a click copies the button's "tag"
 * property to Answer and closes the dialog. The wrappers set the texts first, then the width that
 * depends on them, and centre last, because centring needs the final size.
 */
#include "core/questiondialogs.h"

#include "platform/ui/windowfit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace core {

namespace {

// The dialog as designed: the client area, the row of buttons and the
// designed place of each.
constexpr int kWidth = 262;
constexpr int kHeight = 108;
constexpr int kButtonTop = 72;
constexpr int kButtonHeight = 25;
// The lefts step by 84, the button width of 80 plus the gap of 4. The third button ends at 175 +
// 80 = 255, which leaves the same margin of 7 on the right of 262 as on the left.
constexpr int kLeft1 = 7;
constexpr int kLeft2 = 91;
constexpr int kLeft3 = 175;
constexpr int kButtonWidth = 80;
constexpr int kButtonGap = 4;

// Null when no window of the program is active; the dialog then has no parent and centreOnScreen
// uses the primary screen.
QWidget *activeParent()
{
    return QApplication::activeWindow();
}

// Both dialogs open in the middle of the screen, not over their parent.
void centreOnScreen(QDialog &dialog)
{
    // The parent only decides which screen is used when there are several.
    const QScreen *screen = dialog.parentWidget() ? dialog.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The dialog has not been shown yet, so its size is settled before the frame is measured; a
    // fixed size stays as it is.
    dialog.adjustSize();
    QRect r = dialog.frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    dialog.move(r.topLeft());
}

} // namespace

TfrmTvnQuestion::TfrmTvnQuestion(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTvnQuestion"));
    setWindowTitle(QStringLiteral("Question"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(kWidth, kHeight);
    lblQuestion = new QLabel(this);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblQuestion->setWordWrap(true);
    lblQuestion->setAlignment(Qt::AlignCenter);
    lblQuestion->setGeometry(8, 8, kWidth - 16, kButtonTop - 16);
    auto makeButton = [this](const char *name, int left) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, kButtonTop, kButtonWidth, kButtonHeight);
        // The tag is read at the click, not when the connection is made, so ApplyKind can change a
        // button's result without connecting it again.
        connect(b, &QPushButton::clicked, this, [this, b] {
            Answer = b->property("tag").toInt();
            accept();
        });
        return b;
    };
    btn_1 = makeButton("btn_1", kLeft1);
    btn_2 = makeButton("btn_2", kLeft2);
    btn_3 = makeButton("btn_3", kLeft3);
    btn_1->setDefault(true);
    // No kind has the number -1, so the placeholder captions of the default branch stand until a
    // caller picks a kind.
    ApplyKind(-1);
}

// Captions are set before the widths are measured, since a button may grow with its caption.
// Placement starts from the designed rectangles on each call, so nothing of an earlier kind's
// layout is carried over.
void TfrmTvnQuestion::ApplyKind(int Kind)
{
    struct Button {
        const char *caption; // nullptr: hidden
        int tag;
    };
    struct Set {
        Button b1, b2, b3;
    };
    Set set;
    switch (Kind) {
    // Kinds with two choices use the outer buttons and hide the middle one.
    case 0: set = {{"Item", 1}, {nullptr, 0}, {"Descriptor", 2}}; break;
    case 1: set = {{"Retail", 1}, {"Workshop", 2}, {"Layby", 3}}; break;
    case 2: set = {{"Customer", 1}, {nullptr, 0}, {"Supplier", 2}}; break;
    case 3: set = {{"This Customer", 1}, {nullptr, 0}, {"Another Customer", 2}}; break;
    case 4: set = {{"Picklist", 1}, {"Labels", 2}, {"Delivery", 3}}; break;
    case 5: set = {{"Map", 1}, {nullptr, 0}, {"Directions", 2}}; break;
    case 6: set = {{"Syntax", 1}, {nullptr, 0}, {"Example", 2}}; break;
    case 7: set = {{"Manually Configure", 1}, {nullptr, 0}, {"Display Answers", 2}}; break;
    case 8: set = {{"This Customer", 1}, {"Another Customer", 2}, {"Supplier", 3}}; break;
    case 9: set = {{"Account Payment", 1}, {"Sales Deposit", 2}, {"Job Deposit", 3}}; break;
    case 10: set = {{"Account Payment", 1}, {nullptr, 0}, {"Sales Deposit", 2}}; break;
    // "Job Deposit" returns 3 here as in kind 9, although it is the second button shown, so an
    // answer means the same in kinds 9, 10 and 11.
    case 11: set = {{"Account Payment", 1}, {nullptr, 0}, {"Job Deposit", 3}}; break;
    default: set = {{"b1", 1}, {"b2", 2}, {"b3", 3}}; break;
    }
    auto apply = [](QPushButton *b, const Button &spec) {
        b->setText(spec.caption ? QString::fromLatin1(spec.caption) : QString());
        b->setProperty("tag", spec.tag);
        b->setVisible(spec.caption != nullptr);
    };
    apply(btn_1, set.b1);
    apply(btn_2, set.b2);
    apply(btn_3, set.b3);

    // Placement: as designed unless the kind says otherwise.
    int width = kWidth;
    QRect r1(kLeft1, kButtonTop, kButtonWidth, kButtonHeight);
    QRect r2(kLeft2, kButtonTop, kButtonWidth, kButtonHeight);
    QRect r3(kLeft3, kButtonTop, kButtonWidth, kButtonHeight);
    switch (Kind) {
    case 3:
        r1.setWidth(100);
        // Moved left by 20 and widened by 20, so the right edge stays at 155 + 100 = 255.
        r3 = QRect(kLeft3 - 20, kButtonTop, 100, kButtonHeight);
        break;
    case 7:
        r1.setWidth(105);
        r3 = QRect(kLeft3 - 30, kButtonTop, 105, kButtonHeight);
        break;
    case 8:
        r2.setWidth(100);
        // QRect::right() is left + width - 1, hence the + 1 before the gap of 4: 91 + 100 - 1 =
        // 190, so the third button starts at 195 and ends at 255.
        r3 = QRect(r2.right() + 1 + 4, kButtonTop, 60, kButtonHeight);
        break;
    case 9:
        width = 284;
        r1.setWidth(95);
        r2 = QRect(r1.right() + 1 + 4, kButtonTop, 80, kButtonHeight);
        r3 = QRect(r2.right() + 1 + 4, kButtonTop, 80, kButtonHeight);
        break;
    case 10:
    case 11:
        r1.setWidth(95);
        // The middle button is hidden, but its rectangle still serves as the measure: 170 + 1 + 4
        // = 175, the designed left.
        r3 = QRect(r2.right() + 1 + 4, kButtonTop, 80, kButtonHeight);
        break;
    default: break;
    }
    // Each shown button as designed, or wider when its caption needs it;
    // a button that would then overlap the one before it moves along, and
    // the dialog grows to hold its buttons and its caption.
    const std::pair<QPushButton *, QRect *> placed[] = {{btn_1, &r1}, {btn_2, &r2}, {btn_3, &r3}};
    int right = -1;
    for (const auto &[button, rect] : placed) {
        // isHidden, not isVisible: before the dialog is shown isVisible is false for every button,
        // and none would be placed.
        if (button->isHidden())
            continue;
        rect->setWidth(qMax(rect->width(), ui::widthForCaption(button)));
        // In kind 8, a second caption needing 110 makes that button end at 201; the third, at 195,
        // moves to 205 and ends at 265, and the dialog becomes at least 272 wide.
        if (right >= 0 && rect->left() < right + kButtonGap)
            rect->moveLeft(right + kButtonGap);
        right = rect->left() + rect->width();
    }
    width = qMax(width, right + kLeft1);
    width = ui::fitToCaption(this, width);
    setFixedSize(width, kHeight);
    lblQuestion->setGeometry(8, 8, width - 16, kButtonTop - 16);
    btn_1->setGeometry(r1);
    btn_2->setGeometry(r2);
    btn_3->setGeometry(r3);
}

int AskButtonQuestion(const QString &Question, int ButtonSet, const QString &Caption)
{
    TfrmTvnQuestion form(activeParent());
    form.lblQuestion->setText(Question);
    if (!Caption.trimmed().isEmpty())
        form.setWindowTitle(Caption);
    // Called after the title is set, because the width is fitted to the title too.
    form.ApplyKind(ButtonSet);
    centreOnScreen(form);
    form.exec();
    return form.Answer;
}

TfrmScanBarcode::TfrmScanBarcode(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmScanBarcode"));
    setWindowTitle(QStringLiteral("Bar Code"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *layout = new QVBoxLayout(this);
    lblPrompt = new QLabel(QStringLiteral("Please Scan Bar Code"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    edtBarcode = new QLineEdit(this);
    edtBarcode->setObjectName(QStringLiteral("edtBarcode"));
    layout->addWidget(lblPrompt);
    layout->addWidget(edtBarcode);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // A push button in a dialog is auto-default and takes over Enter when it gets the focus;
    // switched off, "OK" stays the default.
    btnCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // The dialog always takes the layout's size, so PromptScanBarcode widens it through the entry
    // field.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    edtBarcode->setFocus();
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool PromptScanBarcode(QString &Text, const QString &Caption, const QString &Prompt)
{
    TfrmScanBarcode form(activeParent());
    form.setWindowTitle(Caption);
    form.lblPrompt->setText(Prompt);
    // The dialog's size follows its contents: the entry field is made as
    // wide as the caption needs.
    const QMargins margins = form.layout()->contentsMargins();
    // The title must already be set. The margins come off because the layout adds them again: a
    // width of 300 with margins of 9 gives a field of 282.
    form.edtBarcode->setMinimumWidth(ui::fitToCaption(&form) - margins.left() - margins.right());
    centreOnScreen(form);
    if (form.exec() != QDialog::Accepted)
        return false;
    // Text is written only on "OK"; it may be empty and is not trimmed.
    Text = form.edtBarcode->text();
    return true;
}

int AskButtonChoice(const QString &Question, int Style, const QString &Caption)
{
    return AskButtonQuestion(Question, Style, Caption);
}

} // namespace core
