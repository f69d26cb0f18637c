/*
 * Builds two small dialogs: one asks for two texts, the other shows a read-only grid whose rows
 * its caller supplies. Both are centred on the primary screen once their size is settled. The grid
 * window also keeps its size between uses, restoring it in the constructor and saving it in done.
 */
#include "common/frmnewoutputlayout.h"

#include "common/gridlayouts.h"
#include "core/messagedialog.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QShowEvent>

namespace common {

namespace {
// Where the window's size and state are kept.
const QString kDrillDownStore = QStringLiteral("\\Software\\Tarvane\\DrillDown");

// Needs the final size of the window. A 349 by 116 window on a free area of 1920 by 1040 at the
// origin goes to 785, 462. Without a screen it stays where it is.
void centre(QWidget *w)
{
    if (QScreen *screen = QApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
}
} // namespace

TfrmNewOutputLayout::TfrmNewOutputLayout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewOutputLayout"));
    setWindowTitle(QStringLiteral("New Output Layout"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *form = new QFormLayout(this);
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtDescription = new QLineEdit(this);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    form->addRow(QStringLiteral("Layout Name"), edtName);
    form->addRow(QStringLiteral("Description"), edtDescription);
    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Enter in either text field presses OK.
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    setFixedSize(349, 116);
    centre(this);
}

bool AskNewOutputLayout(QString &LayoutName, QString &Description)
{
    TfrmNewOutputLayout dialog(QApplication::activeWindow());
    dialog.edtName->setText(LayoutName);
    dialog.edtDescription->setText(Description);
    // Returning before the assignments keeps the caller's texts unchanged on Cancel or when the
    // window is closed.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    LayoutName = dialog.edtName->text();
    Description = dialog.edtDescription->text();
    return true;
}

TfrmDrillDown::TfrmDrillDown(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDrillDown"));
    setWindowTitle(QStringLiteral("Drill Down"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumSize(560, 450);
    auto *layout = new QVBoxLayout(this);
    DDGrid = new ui::TGrid(QStringLiteral("DDGrid"), this);
    DDView = DDGrid->addTableView(QStringLiteral("DDView"));
    DDView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DDView->setSelectionBehavior(QAbstractItemView::SelectRows);
    DDView->horizontalHeader()->setSectionsMovable(false);
    layout->addWidget(DDGrid, 1);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    bar->addWidget(btnClose);
    layout->addLayout(bar);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // The order matters: the default size comes first so that a restored one can replace it, and
    // centring comes last because it uses the result.
    resize(560, 450);
    RestoreFormSizeFromRegistry(this, kDrillDownStore);
    centre(this);
}

void TfrmDrillDown::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done on show rather than in the constructor, which adds no columns, so the caller has to
    // fill DDView before showing the window. The minimum is set before the fit.
    for (ui::TGridColumn *c : DDView->columns())
        c->setMinWidth(15);
    DDView->bestFitColumns();
}

void TfrmDrillDown::done(int result)
{
    // The Close button, Escape and the title bar's close box all end in done, so the size is saved
    // here once, before the base class hides the window.
    core::RunHandler([this] { SaveFormSizeToRegistry(this, kDrillDownStore); });
    QDialog::done(result);
}

} // namespace common
