/*
 * Configures the shared record screen to list payment methods and edit the denominations of the
 * selected one. A spec describes the queries, fields and pages to the base class; the constructor
 * then picks up the lines dataset and page and removes the method's own entry page. Signals from
 * that dataset and the page control run updateActions, which decides which buttons are enabled.
 * ShowPaymentMethodDenominations opens the screen and waits in a local event loop until it is
 * closed.
 */
#include "pos/frmpaymentmethoddenominations.h"

#include "common/screenprep.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

namespace pos {

namespace {

// Shared between calls to find a screen that is still open; it turns null when the form is
// deleted.
QPointer<TfrmPaymentMethodDenominations> frmPaymentMethodDenominations;

common::RecordScreenSpec denominationsSpec()
{
    using namespace ui;
    common::RecordScreenSpec s;
    s.formName = QStringLiteral("frmPaymentMethodDenominations");
    s.caption = QStringLiteral("Payment Method Denominations");
    s.list = common::MasterList(QStringLiteral("PAYMENTMETHOD"),
                                QStringLiteral("select SYSUNIQUEID, METHODCODE, METHODDESCRIPTION from PAYMENTMETHOD "
                                               "order by METHODCODE"),
                                {{"METHODCODE", "Method", 140}, {"METHODDESCRIPTION", "Description", 320}});
    s.detail = FormSpec{QList<PageSpec>{{.name = "pnlDetail", .groups = {{.name = "grpMethod", .fields = {
        {.name = "edtMethodCode", .field = "METHODCODE", .caption = "Method", .readOnly = true}}}}}}};
    s.codeField = QStringLiteral("METHODCODE");
    s.storeName = QStringLiteral("PaymentDenomiations");
    s.standardKeys = true;
    // The only lines page, hence index 0 in linesDataSet, linesPage and linesView. Denominations
    // are tied to their method by METHODCODE and sorted from the highest value down, with
    // SYSUNIQUEID settling equal values.
    s.linesPages = {{.page = "tsDetail", .caption = "Detail", .frame = "gbDenominations", .framePrefix = "Method: ",
                     .dataSet = "qryDenominations_", .table = "PAYMENTMETHODDENOMS", .linkField = "METHODCODE",
                     .orderBy = "DENOMINATIONVALUE desc, SYSUNIQUEID",
                     .columns = {{"DENOMINATIONNAME", "Denomination Name", 220}, {"DENOMINATIONVALUE", "Value", 100}}}};
    return s;
}

} // namespace

TfrmPaymentMethodDenominations::TfrmPaymentMethodDenominations(QWidget *parent)
    : TRecordScreen(denominationsSpec(), parent)
{
    resize(640, 480);
    // Both are set before the signals are connected, since updateActions compares the current page
    // with tsDetail and reads the state of this dataset.
    qryDenominations_ = linesDataSet(0);
    tsDetail = linesPage(0);
    actionStrip()->addCloseButton();
    btnRelated->hide();
    btnReports->hide();
    // The method itself is not edited here: its page gives way to the
    // page of its denominations.
    if (tsEntry)
        pcMaster->removeTab(pcMaster->indexOf(tsEntry));
    connect(qryDenominations_, &db::DataSet::stateChanged, this, &TfrmPaymentMethodDenominations::updateActions);
    connect(qryDenominations_, &db::DataSet::opened, this, &TfrmPaymentMethodDenominations::updateActions);
    connect(qryDenominations_, &db::DataSet::currentRowChanged, this, &TfrmPaymentMethodDenominations::updateActions);
    connect(pcMaster, &QTabWidget::currentChanged, this, &TfrmPaymentMethodDenominations::updateActions);
}

TfrmPaymentMethodDenominations::~TfrmPaymentMethodDenominations() = default;

void TfrmPaymentMethodDenominations::updateActions()
{
    // The base runs first so that the settings below have the last word on these four actions.
    TRecordScreen::updateActions();
    if (!acAdd || !qryDenominations_)
        return;
    const bool onDetail = pcMaster->currentWidget() == tsDetail;
    const bool editing = qryDenominations_->isEditing();
    // Add needs a method but not the Detail page, because acAddExecute switches to that page
    // itself.
    acAdd->setEnabled(qryMaster_ && qryMaster_->isActive() && !qryMaster_->isEmpty());
    // Delete is off during an edit: while a new line is being typed, only Save and Cancel can
    // finish it.
    acDelete->setEnabled(onDetail && !editing && qryDenominations_->isActive() && !qryDenominations_->isEmpty());
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
}

void TfrmPaymentMethodDenominations::acAddExecute()
{
    if (!qryMaster_ || qryMaster_->isEmpty())
        return;
    if (pcMaster->currentWidget() != tsDetail)
        pcMaster->setCurrentWidget(tsDetail);
    // Tests again after the switch: if the page did not change, nothing is added.
    if (pcMaster->currentWidget() != tsDetail)
        return;
    TRecordScreen::acAddExecute();
    if (ui::TGridDBTableView *view = linesView(0))
        view->setFocus();
}

void TfrmPaymentMethodDenominations::acDeleteExecute()
{
    // Only a denomination is ever deleted here, never the method.
    if (pcMaster->currentWidget() != tsDetail || qryDenominations_->isEmpty())
        return;
    TRecordScreen::acDeleteExecute();
    // Deleting the last denomination has to turn Delete off, so the buttons are worked out again
    // at once.
    updateActions();
}

void TfrmPaymentMethodDenominations::closeEvent(QCloseEvent *event)
{
    // The base may refuse to close; closed() is then not emitted and the loop in
    // ShowPaymentMethodDenominations goes on waiting.
    TRecordScreen::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

void ShowPaymentMethodDenominations()
{
    if (common::BringFormToFront(frmPaymentMethodDenominations.data()))
        return;
    frmPaymentMethodDenominations = new TfrmPaymentMethodDenominations;
    QPointer<TfrmPaymentMethodDenominations> form = frmPaymentMethodDenominations;
    common::PrepareScreen(form.data(), -1, QString());
    // Set before show, as Qt applies a change of modality only to a window that is not yet
    // visible.
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(form.data(), &TfrmPaymentMethodDenominations::closed, &loop, &QEventLoop::quit);
    // Destruction ends the loop as well, so a form deleted without a normal close does not leave
    // the caller waiting. In that case the guarded pointer is null and the deletion below is
    // skipped.
    QObject::connect(form.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    loop.exec();
    if (form)
        form->deleteLater();
}

} // namespace pos
