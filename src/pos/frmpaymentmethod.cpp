/*
 * Reads the payment methods a site offers and lets the user pick one in a modal dialog of buttons.
 * PickPOSPaymentMethod builds the dialog, whose constructor runs the query and fills the buttons;
 * a click stores the caption and accepts, and the caller gets it through the reference argument. A
 * file-level pointer to the open dialog keeps a second one from opening.
 */
#include "pos/frmpaymentmethod.h"

#include "core/maindm.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QGridLayout>
#include <QIcon>
#include <QPointer>
#include <QPushButton>

namespace pos {

namespace {

// Becomes null by itself if the dialog is destroyed early, for example by an exception leaving
// exec.
QPointer<TfrmPaymentMethod> openPicker;

// The payment-type pictures by number; none are drawn for a number the
// program has no picture of.
QIcon paymentTypeImage(const QVariant &Index)
{
    // Without this test a null would convert to 0 and ask for the picture "payment-type-0".
    if (db::isNullValue(Index))
        return {};
    return QIcon::fromTheme(QStringLiteral("payment-type-%1").arg(Index.toInt()));
}

} // namespace

QList<OfferedPaymentMethod> OfferedPaymentMethods(const QString &Site, int Limit)
{
    core::TdmModule *dm = core::dmModule();
    // A Limit of 12 puts "first 12" after select; 0 or less leaves the clause out. A null
    // POSRESTRICTTOSITE counts as unrestricted.
    db::Query q(dm->IBDatabase,
                QStringLiteral("select %1 METHODCODE, IMAGEINDEX from PAYMENTMETHOD\n"
                               "where AVAILABLEINPOS = 1 and METHODSTATUS = 'Active'\n"
                               "and (coalesce(POSRESTRICTTOSITE, 0) = 0 or (POSRESTRICTTOSITE = 1 and POSSITENAME = :SITE))\n"
                               "order by POSSEQUENCE, METHODCODE")
                    .arg(Limit > 0 ? QStringLiteral("first %1").arg(Limit) : QString()),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("SITE"), Site);
    q.execute();
    QList<OfferedPaymentMethod> methods;
    while (q.next())
        methods << OfferedPaymentMethod{q.value(0).toString().trimmed(), q.value(1)};
    return methods;
}

TfrmPaymentMethod::TfrmPaymentMethod(const QString &Site, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPaymentMethod"));
    setWindowTitle(QStringLiteral("Payment Method"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    // The default limit of 12 matches the twelve buttons created below.
    const QList<OfferedPaymentMethod> methods = OfferedPaymentMethods(Site);
    for (int i = 0; i < 12; ++i) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("btnPM_%1").arg(i + 1));
        b->setMinimumSize(120, 60);
        b->setFocusPolicy(Qt::NoFocus);
        // Three buttons to a line: i = 4 is btnPM_5, in row 1, column 1. Buttons without a method
        // are created too, but hidden.
        grid->addWidget(b, i / 3, i % 3);
        buttons << b;
        if (i < methods.size()) {
            b->setText(methods.at(i).MethodCode);
            b->setIcon(paymentTypeImage(methods.at(i).ImageIndex));
            b->setIconSize(QSize(32, 32));
            connect(b, &QPushButton::clicked, this, [this, b] {
                Method = b->text();
                accept();
            });
        } else {
            b->setVisible(false);
        }
    }
}

bool PickPOSPaymentMethod(QString &Method, const QString &Site)
{
    // Cleared first, so that every false answer leaves the caller with a blank method.
    Method.clear();
    if (openPicker) {
        openPicker->raise();
        openPicker->activateWindow();
        return false;
    }
    TfrmPaymentMethod picker(Site);
    openPicker = &picker;
    // exec runs its own event loop, which is how a second call can arrive while the picker is
    // open.
    const bool chosen = picker.exec() == QDialog::Accepted && !picker.Method.isEmpty();
    openPicker = nullptr;
    if (chosen)
        Method = picker.Method;
    return chosen;
}

} // namespace pos
