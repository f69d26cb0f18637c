/*
 * Lists the stored questions and answers of one sales or job line, for reading only. The
 * constructor does nearly all the work: it picks the select for the kind of line, loads the rows
 * and builds a two-column grid over them. ShowProductQuestionAnswers runs the view modally and
 * takes no result from it, and done saves the form size that the next constructor restores.
 */
#include "documents/frmqaview.h"

#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "documents/frmalternateitemdisplay.h"
#include "core/fieldlookups.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

namespace {

QPointer<TfrmQAView> questionAnswersInstance;

const QString kQAViewStore = QStringLiteral("QAView");

} // namespace

TfrmQAView::TfrmQAView(bool IsJobLine, qint64 LineKey, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQAView"));
    setWindowTitle(QStringLiteral("Custom Product Q&A View"));
    setModal(true);
    setMinimumSize(500, 360);
    resize(560, 380);
    auto *layout = new QVBoxLayout(this);
    qryQuestions_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryQuestions_->setObjectName(QStringLiteral("qryQuestions_"));
    qryQuestions_->setTransaction(core::companyReadTransaction());
    qryQuestions_->setSelectSql(
        IsJobLine ? QStringLiteral("select SYSUNIQUEID,QUESTIONTEXT,ANSWERVALUE from JOBBOMQUESTIONS "
                                   "where JOBLINESYSUNIQUEID=:JOBLINESYSUNIQUEID order by SYSUNIQUEID")
                  : QStringLiteral("select SYSUNIQUEID,QUESTIONTEXT,ANSWERVALUE from SALESBOMQUESTIONS "
                                   "where SALESLINESYSUNIQUEID=:SALESLINESYSUNIQUEID order by SYSUNIQUEID"));
    // The parameter's name depends on IsJobLine just as the select does; both choices must agree,
    // or the key would be set on a parameter the select does not have.
    qryQuestions_->setParam(IsJobLine ? QStringLiteral("JOBLINESYSUNIQUEID") : QStringLiteral("SALESLINESYSUNIQUEID"),
                            LineKey);
    qryQuestions_->open();
    qryQuestions_->fetchAll();

    cxGrid1 = new ui::TGrid(QStringLiteral("cxGrid1"), this);
    DBView = cxGrid1->addTableView(QStringLiteral("DBView"));
    DBView->gridMode = false;
    DBView->setDataSet(qryQuestions_);
    for (auto [field, caption, width] : {std::tuple{"QUESTIONTEXT", "Question", 260}, {"ANSWERVALUE", "Answer", 200}})
        DBView->addColumn(QLatin1String(field), QLatin1String(caption), width)->readOnly = true;
    layout->addWidget(cxGrid1, 1);

    btnClose = AddInquiryCloseButton(this, layout);
    common::RestoreFormSizeFromRegistry(this, kQAViewStore);
    common::PlaceNewScreen(this);
}

// Accepting, rejecting and closing the window all end in done, so saving here keeps the size
// whichever way the user leaves.
void TfrmQAView::done(int Result)
{
    common::SaveFormSizeToRegistry(this, kQAViewStore);
    QDialog::done(Result);
}

TfrmQAView *frmQAView()
{
    return questionAnswersInstance.data();
}

void ShowProductQuestionAnswers(bool IsJobLine, qint64 LineKey)
{
    // The null callback says that there is nothing to collect when the view closes.
    common::RunModalScreen(
        questionAnswersInstance, [&] { return new TfrmQAView(IsJobLine, LineKey); }, nullptr);
}

} // namespace documents
