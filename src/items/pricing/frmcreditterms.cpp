/*
 * Shows the credit terms as a list with a detail entry, and lets the user make one of them the
 * company's default. The screen is mostly declared: a spec built before the base class supplies
 * the list query, the detail controls, the enabling rules and the defaults of a new term. Saving
 * goes through a check that throws RecordRefused with the message for the user. The default term
 * is not a column of the terms table but a company setting, read when the form is shown and
 * written by the button.
 */
#include "items/pricing/frmcreditterms.h"

#include "common/commontext.h"
#include "common/existencetests.h"
#include "core/messagedialog.h"
#include "core/systemsettings.h"
#include "common/screenprep.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace items {

namespace {

using namespace ui;
using K = ui::FieldKind;

// Both the reading and the writing of the default use this name, so the label and the button stay
// on the same setting.
const QString kDefaultColumn = QStringLiteral("DEFAULTCREDITTERMS");

// A QPointer turns null by itself when the screen is destroyed, so it never dangles after a close
// that deletes the form.
QPointer<TfrmCreditTerms> frmCreditTerms;

// The control names are repeated as plain strings in the rules and in component() calls below;
// rename them together.
const FormSpec kCreditTermDetail{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {{.name = "grpTerm", .fields = {
        {.name = "edtCreditTerm", .field = "CREDITTERM", .caption = "Term Name", .maxLength = 50,
         .labelName = "lblCreditTerm", .boldLabel = true},
        editField("edtTermDescription", "TERMDESCRIPTION", "Description", 255),
        fieldOf(K::Spin, "edtTermDays", "TERMDAYS", "Term Days"),
        // The words of TermsFromCombo, from their domain.
        comboField("cbxTermDaysFrom", "TERMDAYSFROM", "Days From", "TERMS_FROM"),
        editField("edtExternalCreditTerm", "EXTERNALCREDITTERM", "External Term Name", 50)}},
        {.name = "grpEarlyPayment", .fields = {
            wholeRow(checkField("chkEarlyDiscountApplies", "EARLYDISCOUNTAPPLIES", "Early Payment Discount Applies")),
            fieldOf(K::Spin, "edtEarlyDiscountDays", "EARLYDISCOUNTDAYS", "Term Days"),
            comboField("cbxDiscountDaysFrom", "DISCOUNTDAYSFROM", "Days From", "TERMS_FROM"),
            editField("edtEarlyDiscountPercent", "EARLYDISCOUNTPERCENT", "Payment Discount (%)")}}}},
    {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(K::Memo, "memTermNotes", "TERMNOTES")}}}}}};

bool blank(db::DataSet &Entry, const char *Field)
{
    // A value of spaces only counts as blank, because it is trimmed before the test.
    return Entry.fieldByName(QLatin1String(Field)).asString().trimmed().isEmpty();
}

} // namespace

QString DefaultTermsCaption(const QString &Term)
{
    // A term "30 DAYS" gives "Default Terms: 30 DAYS"; with an empty term only the prefix is
    // shown.
    return QStringLiteral("Default Terms: ") + Term;
}

void CheckCreditTermBeforePost(db::DataSet &Entry)
{
    if (blank(Entry, "CREDITTERM"))
        throw core::RecordRefused(QStringLiteral("Please enter a Term Name"));
    if (blank(Entry, "TERMDESCRIPTION"))
        throw core::RecordRefused(QStringLiteral("Please select a Description"));
    // Only an insert is tested: an existing term being edited would find its own row and be
    // refused. This relies on the name being locked after the first save, which the
    // enabledWhileNew rule does for its edit box.
    if (Entry.state() == db::DataSetState::Insert
        && common::RecordExists(QStringLiteral("CREDITTERMS"), QStringLiteral("CREDITTERM"),
                                Entry.fieldByName(QStringLiteral("CREDITTERM")).asString()))
        throw core::RecordRefused(QStringLiteral("Sorry - Duplicates are not allowed"));
}

common::RecordScreenSpec TfrmCreditTerms::creditTermsSpec()
{
    common::RecordScreenSpec s{.formName = "frmCreditTerms", .caption = "Credit Terms"};
    ui::ColumnDecl early{"EARLYDISCOUNTAPPLIES", "Early Discount", 90};
    // Set on a named declaration first, since the other columns need no editor kind and are
    // written inline.
    early.properties.kind = ui::EditorKind::CheckBox;
    s.list = common::MasterList(
        QStringLiteral("CREDITTERMS"),
        QStringLiteral("select SYSUNIQUEID, CREDITTERM, TERMDESCRIPTION, TERMDAYS, TERMDAYSFROM, EARLYDISCOUNTAPPLIES, "
                       "EXTERNALCREDITTERM from CREDITTERMS order by CREDITTERM"),
        {{"CREDITTERM", "Term Name", 110}, {"TERMDESCRIPTION", "Description", 240}, {"TERMDAYS", "Term Days", 80},
         {"TERMDAYSFROM", "Days From", 120}, early, {"EXTERNALCREDITTERM", "External Term Name", 140}});
    s.detail = kCreditTermDetail;
    s.codeField = QStringLiteral("CREDITTERM");
    s.rules = {enabledWhileNew({"edtCreditTerm"}),
               enabledWhileSet({"edtEarlyDiscountDays", "cbxDiscountDaysFrom", "edtEarlyDiscountPercent"},
                               "EARLYDISCOUNTAPPLIES")};
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("CreditTerms");
    // The lambda looks up its control only when it runs; while the spec is being built, no control
    // exists yet.
    s.defaults = [this](db::DataSet &entry, const QString &) {
        entry.fieldByName(QStringLiteral("TERMDAYSFROM")).setValue(QStringLiteral("Invoice Date"));
        entry.fieldByName(QStringLiteral("DISCOUNTDAYSFROM")).setValue(QStringLiteral("Invoice Date"));
        // Starting unticked leaves the three discount fields disabled by the rule above, though
        // "Days From" is already filled for when the box is ticked.
        entry.fieldByName(QStringLiteral("EARLYDISCOUNTAPPLIES")).setValue(false);
        component<QWidget>("edtCreditTerm")->setFocus();
    };
    return s;
}

TfrmCreditTerms::TfrmCreditTerms(QWidget *parent) : TRecordScreen(creditTermsSpec(), parent)
{
    resize(760, 520);
    common::OfferCommonTexts(component<ui::TDBMemo>("memTermNotes"));
    // The company's default term, above the pages.
    lblDefaultTerms = new QLabel(this);
    lblDefaultTerms->setObjectName(QStringLiteral("lblDefaultTerms"));
    // Index 1 puts the label after the layout's first item. The cast is unchecked, so the base
    // screen's layout must remain a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, lblDefaultTerms);

    ui::TActionStrip *strip = actionStrip();
    strip->addGap(12);
    btnDefault = new QPushButton(QStringLiteral("Set Default"), strip);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    strip->addWidget(btnDefault);
    connect(btnDefault, &QPushButton::clicked, this, [this] { btnDefaultClick(); });
    QPushButton *close = strip->addCloseButton();
    Q_UNUSED(close);
    // Related and Reports have nothing to offer here.
    btnRelated->hide();

    qryMasterEntry_->beforePost = [](db::DataSet &d) { CheckCreditTermBeforePost(d); };
    qryMasterEntry_->afterPost = [this](db::DataSet &) {
        // Reloads only an open list that has no rows, as when the first term is saved; a list with
        // rows is not reloaded here.
        if (qryMaster_->isActive() && qryMaster_->isEmpty())
            common::RefreshDataSet(*qryMaster_, false, false, false);
    };
    const auto followPage = [this] { btnDefault->setVisible(pcMaster->currentWidget() == tsList); };
    connect(pcMaster, &QTabWidget::currentChanged, this, followPage);
    // currentChanged fires only on a later change of page, so the button's first state is set by
    // hand.
    followPage();
}

TfrmCreditTerms::~TfrmCreditTerms() = default;

void TfrmCreditTerms::formShow()
{
    showDefault();
}

void TfrmCreditTerms::showDefault()
{
    lblDefaultTerms->setText(DefaultTermsCaption(core::GetSystemMasterValue(kDefaultColumn)));
}

void TfrmCreditTerms::btnDefaultClick()
{
    core::RunHandler([this] {
        if (!qryMaster_->isActive() || qryMaster_->isEmpty())
            return;
        // The term comes from the current row of the list, which is why the button is visible on
        // the list page only.
        const QString term = qryMaster_->fieldByName(QStringLiteral("CREDITTERM")).asString();
        // Only this one company option is written: what another
        // workstation changed in the others stays.
        core::SetSystemMasterValue(kDefaultColumn, term);
        // Comes after the write, so an exception there leaves the old default on the label.
        lblDefaultTerms->setText(DefaultTermsCaption(term));
    });
}

void ShowCreditTerms()
{
    common::OpenScreen(frmCreditTerms);
}

} // namespace items
