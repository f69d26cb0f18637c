/*
 * Runs the page on which invoice lines are typed by hand, from the defaults of a new line to its
 * code, price and allocation. Field changes arrive in lineFieldChanged, which fills, reprices or
 * resolves; applyEditors then sets what can be edited, and also runs whenever the current row or
 * the dataset's state changes. Two flags are shared: m_writing marks the page's own writes so that
 * they are not taken for typing, and m_inserting marks a line not yet stored. Only unmatched
 * batches are priced here.
 */
#include "purchasing/invoicelinespage.h"

#include "common/recordscreen.h"
#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/document.h"
#include "documents/numbering.h"
#include "documents/pickers.h"
#include "documents/speedentry.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/formspec.h"
#include "purchasing/frmpurchaseinvoicing.h"
#include "purchasing/invoicelines.h"
#include "purchasing/polinepricing.h"
#include "purchasing/purchaseinvoicerules.h"
#include "purchasing/purchaseorderrules.h"
#include "purchasing/receiptlines.h"
#include "purchasing/typedlinecode.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

namespace purchasing {

namespace {


// Matches the exact kind text; applyEditors passes it trimmed. "Job Order" gives 1193, which
// becomes the editor's lookup, while "Inventory" gives 0, which disables the reference editor.
int invoiceReferenceLookup(const QString &Kind)
{
    if (Kind == QLatin1String("Sales Order"))
        return 1092;
    if (Kind == QLatin1String("Job Order"))
        return 1193;
    if (Kind == QLatin1String("Assembly Order"))
        return 1115;
    if (Kind == QLatin1String("Cost Centre"))
        return 1086;
    return 0;
}

// The editors in their tab order, each with the hint speed entry lists.
const documents::SpeedEntryField kInvoiceLineEditors[] = {{"edtInvLineNo", "Line No"},
                                                          {"cbxInvLineType", "Line Type"},
                                                          {"edtInvCode", "Code"},
                                                          {"edtInvQty", "Invoice Qty"},
                                                          {"edtInvUnit", "Unit"},
                                                          {"edtInvUnitPrice", "Invoice Unit Price"},
                                                          {"btnInvExtendedPrice", "Enter Extended Line Unit Price"},
                                                          {"edtInvDescription", "Description"},
                                                          {"edtInvTaxCode", "Tax Code"},
                                                          {"cbxInvAllocationType", "Allocation Type"},
                                                          {"edtInvAllocationRef", "Allocation Reference"}};

} // namespace

// The editors must be built before the typed code helper and the signal connections, because both
// find them by object name on the page. A missing line type combo or price button is simply passed
// over.
TInvoiceLinesPage::TInvoiceLinesPage(TfrmPurchaseInvoicing *Screen, QWidget *Page)
    : QObject(Screen), tsInvoiceLines(Page), m_screen(Screen)
{
    setObjectName(QStringLiteral("InvoiceLinesPage"));
    using namespace ui;
    // The two combos start without choices and the allocation reference with lookup 0. The line
    // types are set further down; the allocation kinds and the reference lookup depend on the line
    // and are set by applyEditors.
    GroupSpec line{.name = QStringLiteral("grpInvoiceLine"), .columns = 4, .fields = {
        readOnlyField("edtInvLineNo", "LINENUMBER", "Line No"),
        comboField("cbxInvLineType", "CODETYPE", "Line Type", ""),
        lookupField("edtInvCode", "LINECODE", "Code", 1004),
        editField("edtInvQty", "INVOICEQTY", "Invoice Qty"),
        lookupField("edtInvUnit", "LINEUNIT", "Unit", 3000, "DS1;qryDetailLines_;LINECODE;"),
        editField("edtInvUnitPrice", "INVOICEUNITPRICE", "Invoice Unit Price"),
        buttonField("btnInvExtendedPrice", "Enter Extended Line Unit Price"),
        editField("edtInvDescription", "LINEDESCRIPTION", "Description", 255),
        lookupField("edtInvTaxCode", "TAXCODE", "Tax Code", 1022),
        comboField("cbxInvAllocationType", "ALLOCATIONTYPE", "Allocation Type", ""),
        lookupField("edtInvAllocationRef", "ALLOCATIONREFERENCE", "Allocation Reference", 0)}};
    auto *body = new QWidget(Page);
    body->setObjectName(QStringLiteral("pnlInvoiceLine"));
    TFormBuilder builder(&lines());
    builder.fillGroup(line, body);
    // A layout made with the page as parent installs itself on it, so the addWidget below has a
    // layout in either case.
    if (!Page->layout())
        new QVBoxLayout(Page);
    Page->layout()->addWidget(body);
    documents::SetSpeedEntryFields(Page, kInvoiceLineEditors, this);
    m_code = new TTypedLineCode(Page->findChild<TButtonEdit *>(QStringLiteral("edtInvCode")), Screen,
                                {.Line = [this]() -> db::DataSet & { return lines(); },
                                 .Supplier = [this] { return headerText("SUPPLIER"); },
                                 .Quietly =
                                     [this](const std::function<void()> &Write) {
                                         // The guard clears the flag even when the write throws; a
                                         // flag left set would make the page ignore typing from
                                         // then on. It sets false rather than the earlier value,
                                         // so code under this flag must not enter another such
                                         // scope and go on writing.
                                         m_writing = true;
                                         const auto done = qScopeGuard([this] { m_writing = false; });
                                         Write();
                                     },
                                 .CodeChange = [this] { codeChanged(lines()); },
                                 .Picked = [this](bool Catalogue) { codePicked(Catalogue); }});
    if (auto *types = Page->findChild<TDBComboBox *>(QStringLiteral("cbxInvLineType")))
        types->setValues(kTypedLineTypes);
    if (auto *b = Page->findChild<QPushButton *>(QStringLiteral("btnInvExtendedPrice")))
        connect(b, &QPushButton::clicked, this,
                [this] { core::RunHandler([this] { m_screen->btnExtendedLinePriceClick(); }); });
    connect(&lines(), &db::DataSet::currentRowChanged, this, [this] { core::RunHandler([this] { applyEditors(); }); });
    connect(&lines(), &db::DataSet::stateChanged, this, [this] { core::RunHandler([this] { applyEditors(); }); });
}

db::SqlDataSet &TInvoiceLinesPage::lines() const
{
    return *m_screen->qryDetailLines_;
}

QString TInvoiceLinesPage::headerText(const char *Field) const
{
    return common::EntryText(m_screen->qryMasterEntry_, QLatin1String(Field)).trimmed();
}

// Sets m_inserting for the whole life of the new line and m_writing for this method only. Without
// m_writing, setting CODETYPE could enter lineFieldChanged, which clears the code fields and
// applies the default a second time.
void TInvoiceLinesPage::lineNewRecord(db::DataSet &Line)
{
    m_inserting = true;
    m_writing = true;
    const auto done = qScopeGuard([this] { m_writing = false; });
    const qint64 batch = db::variantInt64(m_screen->qryMasterEntry_->fieldByName(QStringLiteral("INVOICEBATCHNO")).value());
    Line.fieldByName(QStringLiteral("INVOICEBATCHNO")).setValue(batch);
    // A null QTime with a valid date gives midnight, so the line carries today's date without a
    // time of day.
    Line.fieldByName(QStringLiteral("RECEIPTDATE")).setValue(QDateTime(QDate::currentDate(), QTime()));
    Line.fieldByName(QStringLiteral("LINENUMBER")).setValue(documents::GetNextPurchaseInvoiceLineNumber(batch));
    Line.fieldByName(QStringLiteral("CODETYPE"))
        .setValue(DefaultLineCodeType(db::variantText(PurchaseRule(QStringLiteral("DEFAULTINVOICELINETYPE")))));
    // Has to follow the CODETYPE write, since the default is chosen by the type read back from the
    // line.
    applyAllocationDefault(Line);
}

void TInvoiceLinesPage::applyAllocationDefault(db::DataSet &Line)
{
    const InvoiceLineAllocation a = LineAllocationDefault(headerText("DEFAULTALLOCATIONTYPE"),
                                                          headerText("DEFAULTALLOCATIONREF"),
                                                          Line.fieldByName(QStringLiteral("CODETYPE")).asString());
    // An empty kind or reference is stored as null, not as empty text. Both fields are written
    // each time, so a reference left from an earlier code type does not survive the change.
    Line.fieldByName(QStringLiteral("ALLOCATIONTYPE")).setValue(a.Kind.isEmpty() ? QVariant() : QVariant(a.Kind));
    Line.fieldByName(QStringLiteral("ALLOCATIONREFERENCE"))
        .setValue(a.Reference.isEmpty() ? QVariant() : QVariant(a.Reference));
}

// Works out every editor's state afresh from the line and the batch status, so it can be called at
// any time and in any number. It is also where m_inserting ends: the first call that finds the
// dataset out of Insert state clears it.
void TInvoiceLinesPage::applyEditors()
{
    db::SqlDataSet &l = lines();
    const bool inserting = l.state() == db::DataSetState::Insert;
    if (!inserting)
        m_inserting = false;
    const bool updated = m_screen->status() == kInvoiceUpdated;
    // Fields are read only when there is a current row or one being entered; otherwise type, code
    // and kind are blank and the editors follow from that.
    const QString type = l.isActive() && (l.recNo() >= 0 || l.isEditing())
                             ? l.fieldByName(QStringLiteral("CODETYPE")).asString().trimmed()
                             : QString();
    const QString code = l.isActive() && (l.recNo() >= 0 || l.isEditing())
                             ? l.fieldByName(QStringLiteral("LINECODE")).asString().trimmed()
                             : QString();
    // The broad pass comes first and the narrower rules below override it. Run last, it would
    // enable the code, unit and reference editors again.
    for (const auto &e : kInvoiceLineEditors)
        if (QWidget *w = tsInvoiceLines->findChild<QWidget *>(QLatin1String(e.name)))
            w->setEnabled(!updated);
    // Line type and code can be set only while the line is new. On a stored line they stay
    // disabled even when the batch is still open.
    for (const char *name : {"cbxInvLineType", "edtInvCode"})
        if (QWidget *w = tsInvoiceLines->findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(!updated && inserting);
    if (m_code)
        m_code->applyType(type);
    if (QWidget *unit = tsInvoiceLines->findChild<QWidget *>(QStringLiteral("edtInvUnit")))
        unit->setEnabled(!updated && ReceiptUnitEditable(type, code));
    const QString kind = l.isActive() && (l.recNo() >= 0 || l.isEditing())
                             ? l.fieldByName(QStringLiteral("ALLOCATIONTYPE")).asString().trimmed()
                             : QString();
    // A "Multiple" line has no single kind or reference to type, so both editors are locked.
    const bool multiple = kind == QLatin1String("Multiple");
    if (auto *kinds = tsInvoiceLines->findChild<ui::TDBComboBox *>(QStringLiteral("cbxInvAllocationType"))) {
        kinds->setValues(SupplierInvoiceAllocationKinds(type));
        kinds->setEnabled(!updated && !multiple);
    }
    if (QWidget *reference = tsInvoiceLines->findChild<QWidget *>(QStringLiteral("edtInvAllocationRef"))) {
        const int lookup = invoiceReferenceLookup(kind);
        // The lookup follows the line's kind: "Sales Order" sets 1092, and a change to "Cost
        // Centre" sets 1086 on the next call.
        reference->setProperty("tag", lookup);
        reference->setEnabled(!updated && !multiple && lookup != 0);
    }
}

// Reacts to typing only: changes made under m_writing, or on a line not being edited, are ignored.
// A typed INVOICEUNITPRICE has no branch, so it triggers no repricing by itself; a later change of
// unit or quantity does.
void TInvoiceLinesPage::lineFieldChanged(db::DataSet &Line, db::Field &Field)
{
    if (m_writing || !Line.isEditing())
        return;
    const QString name = Field.name();
    if (name == QLatin1String("CODETYPE")) {
        // Clearing LINECODE and LINEUNIT would otherwise come back here as a code change and a
        // repricing. The scope ends before applyEditors, which reads the new type and the default
        // kind.
        m_writing = true;
        {
            const auto done = qScopeGuard([this] { m_writing = false; });
            for (const char *f : {"LINECODE", "LINEUNIT", "LINEDESCRIPTION", "TAXCODE"})
                Line.fieldByName(QLatin1String(f)).setValue(QVariant());
            applyAllocationDefault(Line);
        }
        applyEditors();
    } else if (name == QLatin1String("LINECODE")) {
        codeChanged(Line);
    } else if (name == QLatin1String("LINEUNIT") || name == QLatin1String("INVOICEQTY")
               || name == QLatin1String("RECEIPTQTY")) {
        PriceDirectLine(Line);
    } else if (name == QLatin1String("ALLOCATIONTYPE")) {
        applyEditors();
    } else if (name == QLatin1String("ALLOCATIONREFERENCE")) {
        edtAllocRef_NOPropertiesEditValueChanged(Field.asString());
    }
}

void TInvoiceLinesPage::edtAllocRef_NOPropertiesEditValueChanged(const QString &Reference)
{
    // A new line of a batch with a default takes it after its first save
    // instead.
    if ((m_inserting && headerText("DEFAULTALLOCATIONTYPE") != QLatin1String("Default")) || Reference.trimmed().isEmpty())
        return;
    // Once the typed value is in: the line is stored, then resolved.
    QPointer<TfrmPurchaseInvoicing> screen = m_screen;
    // A zero timer runs after the current event, when the field change that led here has finished.
    // The screen is both the timer's context and a guarded pointer, so closing it in the meantime
    // drops the call.
    QTimer::singleShot(0, m_screen, [screen] {
        if (screen)
            core::RunHandler([screen] { screen->applyLineAllocation(); });
    });
}

// Sorts a typed code into three paths: not on file, which stops here; a catalogue code, which goes
// through the catalogue pick; and all others, which are filled from their own record. A blank code
// changes nothing.
void TInvoiceLinesPage::codeChanged(db::DataSet &Line)
{
    const QString type = Line.fieldByName(QStringLiteral("CODETYPE")).asString().trimmed();
    const QString code = Line.fieldByName(QStringLiteral("LINECODE")).asString().trimmed();
    if (code.isEmpty() || !m_code)
        return;
    // A code not on file waits for the master screen its check opened.
    if (m_code->watchMissing(type, code))
        return;
    if (type == QLatin1String("Catalogue Code")) {
        // When the pick returns false, the line is neither repriced nor are its editors refreshed.
        if (m_code->pickCatalogue(code)) {
            applyEditors();
            PriceDirectLine(Line);
        }
        return;
    }
    fillFromCode(Line);
}

void TInvoiceLinesPage::codePicked(bool Catalogue)
{
    // A catalogue pick is priced here, as in codeChanged. For other picks this method only moves
    // the focus.
    if (Catalogue) {
        applyEditors();
        PriceDirectLine(lines());
    }
    // In speed entry the focus is left alone, because the next editor is decided by the user's own
    // order and not by this fixed jump to the quantity.
    if (!m_screen->speedEntry())
        if (auto *qty = tsInvoiceLines->findChild<QWidget *>(QStringLiteral("edtInvQty")))
            qty->setFocus();
}

// The fill runs in its own block so that m_writing is cleared before pricing. A LINECODE or
// LINEUNIT written by the fill without the flag would start this method again or price a half
// filled line. When the fill returns false, the price stays as it is.
void TInvoiceLinesPage::fillFromCode(db::DataSet &Line)
{
    {
        m_writing = true;
        const auto done = qScopeGuard([this] { m_writing = false; });
        if (!FillLineFromCode(Line, headerText("SUPPLIER")))
            return;
    }
    applyEditors();
    PriceDirectLine(Line);
}

void TInvoiceLinesPage::PriceDirectLine(db::DataSet &Line)
{
    // Lines of a matched batch keep their price, whichever path led here.
    if (m_screen->matchedStyle())
        return;
    PurchaseLinePriceInput in = LinePriceInput(Line, headerText("SUPPLIER"), headerText("CURRENCYCODE"));
    // The invoice's own quantity and price replace what the shared input holds, and the override
    // is switched off for this calculation. If 4.20 comes back, it is written to INVOICEUNITPRICE;
    // if 0 or less, the line is not touched.
    in.Quantity = documents::decimalValue(Line.fieldByName(QStringLiteral("INVOICEQTY")).value());
    in.UnitPrice = documents::decimalValue(Line.fieldByName(QStringLiteral("INVOICEUNITPRICE")).value());
    in.PriceOverride = false;
    const db::Money price = CalculatePurchaseLinePrice(in).UnitPrice;
    // No buy price: the line keeps the price it has.
    if (price.signum() <= 0)
        return;
    m_writing = true;
    const auto done = qScopeGuard([this] { m_writing = false; });
    Line.fieldByName(QStringLiteral("INVOICEUNITPRICE")).setValue(QVariant::fromValue(price));
}

// Return and keypad Enter move to the next speed entry editor, but only with speed entry on and a
// new line being typed. Returning true swallows the key, so the editor does not handle it as well.
// On a stored line the key takes its normal course.
bool TInvoiceLinesPage::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress && m_screen->speedEntry() && lines().state() == db::DataSetState::Insert) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto *current = qobject_cast<QWidget *>(Watched);
            // RunHandler surrounds the move because the jump may set off the screen's add action,
            // which is handed over here.
            core::RunHandler([this, current] {
                documents::FocusNextSpeedEntryControl(current, tsInvoiceLines, m_screen->acAdd,
                                                      m_screen->speedEntryOrder());
            });
            return true;
        }
    }
    return QObject::eventFilter(Watched, Event);
}

void TInvoiceLinesPage::SetSpeedEntryOrder()
{
    if (QTabWidget *pages = m_screen->lineEntryPages())
        pages->setCurrentWidget(tsInvoiceLines);
    QString all;
    documents::GetSpeedEntryOrderText(tsInvoiceLines, true, all);
    const QString chosen =
        documents::ChooseListOrder(all, m_screen->speedEntryOrder(), QStringLiteral("Set Speed Entry Order"));
    // The screen gets the new order as well as the table, so the next Enter in eventFilter already
    // follows it without the rules being read again.
    m_screen->setSpeedEntryOrder(chosen);
    common::UpdateColumnForAllRows(QStringLiteral("PURCHASERULES"), QStringLiteral("SPEEDENTRYORDERPI"), chosen);
}

} // namespace purchasing
