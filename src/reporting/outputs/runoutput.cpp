/*
 * Finds an output's definition by name, fills a run record from it and the caller's arguments, and
 * has BuildReportData carry it out. RunOutputByName wraps the run in an outcome scope and returns
 * what that scope heard; the worker variant moves the same call to the application's thread.
 * RunOutputWithCriteria is the way in for scripts: it checks the user's rights, turns "name=value"
 * lines into the comma texts the run expects and then goes through RunOutputByName too. For a real
 * invoice the customer's deposits are applied in a separate transaction, which is committed when
 * the output went out.
 */
#include "runoutput.h"

#include "common/reportprocessing.h"
#include "core/dberrorhandler.h"
#include "core/dbroutines.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/userrights.h"
#include "core/valuelists.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "reporting/layouts/layoutstorage.h"
#include "reporting/outputs/reportdata.h"
#include "reporting/runner/reportrunner.h"
#include "reporting/runner/runoutcome.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <memory>
#include <optional>

namespace reporting {

bool AskInvoiceOrProforma(bool AllowPreviewChoice, bool &Proforma, bool &Preview)
{
    return core::ShowProformaOptions(AllowPreviewChoice, Proforma, Preview);
}

namespace {

// Long text columns can arrive as a blob reference, so the value is resolved before it is read as
// text.
QString text(db::DataSet &ds, const QString &field)
{
    return db::resolveBlob(ds.fieldByName(field).value()).toString();
}

// Splits at both Windows and Unix line ends. An empty text gives a list of one empty line, not an
// empty list.
QStringList lines(const QString &t)
{
    return t.split(QRegularExpression(QStringLiteral("\r?\n")));
}

// A relative name is tried as given, against the current directory, and then under ReportsPath.
// The two are joined without a separator, so ReportsPath has to end in one.
bool layoutFileExists(const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    if (QFileInfo::exists(name))
        return true;
    return QFileInfo(name).isRelative() && QFileInfo::exists(core::run().ReportsPath + name);
}

} // namespace

namespace {

// The customer's deposits go on the invoice before it prints, so that the
// printed balance shows them: in a transaction of their own that the run
// reads through, committed only when the invoice went out (a preview, a
// cancelled or failed run spends nothing). Only what is unapplied moves,
// so a reprint applies nothing twice.
class InvoiceDeposits {
public:
    explicit InvoiceDeposits(const QString &InvoiceNumber)
    {
        core::TdmModule *dm = core::dmModule();
        // A write transaction apart from the module's own, so that undoing the deposits undoes
        // nothing else.
        m_transaction = std::make_unique<db::Transaction>(dm->IBDatabase, db::TransactionParams::write());
        m_transaction->setObjectName(QStringLiteral("InvoiceDeposits"));
        m_transaction->start();
        const QVariant applied =
            db::selectValue(*dm->IBDatabase,
                            QStringLiteral("select APPLIEDTOTAL from APPLY_DEPOSITTOINVOICE(:THEINVOICENUMBER)"),
                            {{QStringLiteral("THEINVOICENUMBER"), InvoiceNumber}}, m_transaction.get());
        db::Decimal total;
        // Decides whether there is anything to roll back. Null and "0.00" mean nothing was
        // applied, "150.00" means something was, and a text that cannot be read as a number counts
        // as applied, so that in doubt the work is undone.
        m_applied = !db::isNullValue(applied)
                    && (!db::Decimal::fromString(db::variantText(applied).trimmed(), &total) || !total.isZero());
    }
    ~InvoiceDeposits()
    {
        // After keep() the transaction has ended and there is nothing left to do here.
        if (!m_transaction->inTransaction())
            return;
        // What applied nothing has nothing to undo. Nothing escapes a
        // destructor: a connection lost here ends the transaction anyway.
        try {
            if (m_applied)
                m_transaction->rollback();
            else
                m_transaction->commit();
        } catch (const std::exception &) {
        }
    }
    InvoiceDeposits(const InvoiceDeposits &) = delete;
    InvoiceDeposits &operator=(const InvoiceDeposits &) = delete;

    db::Transaction *transaction() const { return m_transaction.get(); }
    void keep()
    {
        m_transaction->commit();
        // The screens see the invoice's new balance.
        db::Transaction *read = core::dmModule()->ReadTransaction;
        // Committing with retaining moves the shared read transaction on while the datasets open
        // on it stay open.
        if (read->inTransaction())
            read->commitRetaining();
    }

private:
    std::unique_ptr<db::Transaction> m_transaction;
    bool m_applied = false;
};

// The run itself; what it did is heard by the caller's scope.
void runOutputByName(const core::OutputRunArgs &Args)
{
    // Each early return below leaves without a record being run; the caller's scope still delivers
    // a result, with whatever was noted up to then.
    core::RunState &run = core::run();
    // 1. One report at a time.
    if (!run.WebServiceMode && Args.OutputType == otReport && IsReportFormOpen())
        return;

    TReporterInfo info;
    // 2, 3. The activity centre's marker and the bare name.
    QString name = Args.OutputName;
    if (name.contains(kActivityCentreMarker, Qt::CaseInsensitive)) {
        // The marker must go before the name is parsed, or it would end up in the OUTPUTNAME
        // looked up below. What remains of it is RequestingSource.
        name.remove(kActivityCentreMarker, Qt::CaseInsensitive);
        info.RequestingSource = kActivityCentreSource;
    }
    bool preview = Args.Preview;
    const OutputNameForm form = ParseOutputName(name);
    // A name with a semicolon carries the output's name as its second item: "System;Invoice" looks
    // up "Invoice".
    QString bareName = name.contains(QLatin1Char(';')) ? core::GetSemicolonItem(name, 2).trimmed() : name.trimmed();
    const QString level = form.Level;

    // 4. Invoice or proforma.
    if (bareName == QLatin1String("Invoice") && Args.DeviceIndex == dcAsk) {
        bool proforma = false;
        bool chosenPreview = true;
        if (!AskInvoiceOrProforma(Args.AllowPreviewChoice, proforma, chosenPreview))
            return;
        // Changing the name here steers the rest of the run: the proforma's own definition is
        // loaded, and step 13, which tests for "Invoice", applies no deposits.
        if (proforma)
            bareName = QStringLiteral("Proforma Invoice");
        // The answer replaces the caller's preview setting and from here on decides the layout's
        // Preview variable and the deposits.
        preview = chosenPreview;
    }

    // 5. The screen the run comes from may not close until it ends.
    QWidget *active = core::activeForm();
    common::ActiveFormNameScope activeScope(active ? active->objectName() : QString());

    // 6. The Company row, else the System row (or the forced level's).
    core::TdmModule *dm = core::dmModule();
    db::SqlDataSet q(dm->IBDatabase);
    q.setTransaction(dm->ReadTransaction);
    q.setSelectSql(QStringLiteral("select * from OUTPUTMASTER where OUTPUTNAME = :OUTPUTNAME and OUTPUTTYPE = :OUTPUTTYPE"));
    if (!level.isEmpty())
        q.addCondition(QStringLiteral("Level"), QStringLiteral("OUTPUTLEVEL = :OUTPUTLEVEL"));
    // Stands beside the level condition, not in its place. With the level "System" the first try
    // asks for both levels at once and finds nothing; the second, with this condition off, finds
    // the System row.
    q.addCondition(QStringLiteral("Company"), QStringLiteral("OUTPUTLEVEL = 'Company'"));
    q.setParam(QStringLiteral("OUTPUTNAME"), bareName);
    q.setParam(QStringLiteral("OUTPUTTYPE"), Args.OutputType);
    if (!level.isEmpty())
        q.setParam(QStringLiteral("OUTPUTLEVEL"), level);
    q.open();
    // Taken from the first try, before the fallback: true means a Company row was found.
    info.UserReport = !q.isEmpty();
    if (q.isEmpty()) {
        q.close();
        q.setConditionEnabled(QStringLiteral("Company"), false);
        q.open();
        if (q.isEmpty())
            return;
    }

    // 7. The record.
    info.DeviceIndex = Args.DeviceIndex;
    info.EmailAddress = Args.EmailAddress;
    info.CCAddress = Args.CCAddress;
    info.BCCAddress = Args.BCCAddress;
    info.OutputName = text(q, QStringLiteral("OUTPUTNAME"));
    info.PrintOptionsMsg = Args.PrintOptionsMsg;
    info.QueueUser = Args.QueueUser;
    info.IsBatch = Args.IsBatch;
    info.ScriptName = text(q, QStringLiteral("MERGEDOCUMENT"));
    const bool inDatabase = run.ReportsInDatabase;
    // A layout id given by the caller wins over the one in the definition.
    if (inDatabase)
        info.LayoutID = Args.LayoutID.trimmed().isEmpty() ? text(q, QStringLiteral("LAYOUTID")) : Args.LayoutID;

    // 8. A specific layout.
    if (Args.OutputType == otReport && !Args.SpecificFormConditions.trimmed().isEmpty()) {
        const QString specific = SelectSpecificFormLayout(info.OutputName, Args.SpecificFormConditions);
        if (!specific.trimmed().isEmpty()) {
            if (inDatabase)
                info.ReportName = specific;
            else if (layoutFileExists(specific.contains(QLatin1Char(';')) ? core::GetSemicolonItem(specific, 1) : specific))
                info.ReportName = specific;
            else
                core::ShowMessageUnlessUnattended(kSpecificLayoutMissing, core::MsgKind::Warning, ui::BtnOK);
        }
    }
    // 9. The standard layout.
    if (info.ReportName.trimmed().isEmpty())
        info.ReportName = inDatabase && Args.OutputType == otReport ? info.LayoutID : text(q, QStringLiteral("OUTPUTFILENAME"));

    // 10. The lists.
    info.MasterSQL = lines(text(q, QStringLiteral("MASTERSQL")));
    const QString editTypes = text(q, QStringLiteral("SELECTIONEDITTYPES"));
    if (!editTypes.trimmed().isEmpty())
        info.ParamInfo = core::ParseCommaText(editTypes);
    const QString criteria = text(q, QStringLiteral("SELECTIONCRITERIA"));
    if (!criteria.trimmed().isEmpty())
        info.Conditions = core::ParseCommaText(criteria);
    if (!Args.CustomVars.trimmed().isEmpty())
        info.CustomVars = core::ParseCommaText(Args.CustomVars);
    // These pair with Conditions by position in applyCriteria, so their order has to be that of
    // the criteria.
    info.ConditionValues = core::ParseCommaText(Args.ConditionValues);
    for (int n = 1; n <= kDetailQueries; ++n) {
        const QString sql = text(q, QStringLiteral("DETAILSQL%1").arg(n));
        if (sql.trimmed().isEmpty())
            continue;
        // Column number n goes to index n - 1 and gaps are kept, since the link indexes and the
        // "DDC_" routing refer to details by number.
        info.DetailSQL[n - 1] = lines(sql);
        info.SubLinkIndex[n - 1] = q.fieldByName(QStringLiteral("DETAILLINKINDEX%1").arg(n)).asInt();
    }

    // 11. The invoice layout's Preview variable.
    if (bareName == QLatin1String("Invoice") || bareName == QLatin1String("Proforma Invoice")) {
        // The condition holds a "{", so buildAndRun copies the item to CustomVars and, as it has a
        // value, counts it as answered: adding it does not bring up the selection form.
        info.Conditions << CustomVariableItem(QStringLiteral("Preview"), QStringLiteral("{Boolean}"),
                                              preview ? QStringLiteral("True") : QStringLiteral("False"));
        // The edit types pair with the criteria by position.
        while (info.ParamInfo.size() < info.Conditions.size() - 1)
            info.ParamInfo << QString();
        // With three criteria plus Preview and a single edit type, the padding fills the list up
        // to three entries, and this type lands at index 3, beside Preview.
        info.ParamInfo << QString::number(kCustomVariableEditType);
    }

    // 12.
    info.EditReport = Args.EditReport;
    info.AnalysisTitle = text(q, QStringLiteral("ANALYSISTITLE"));
    info.AnalysisMasterKey = text(q, QStringLiteral("ANALYSISMASTERKEY"));
    info.AnalysisDetailKey = text(q, QStringLiteral("ANALYSISDETAILKEY"));
    info.Archive = q.fieldByName(QStringLiteral("ARCHIVEREPORT")).asInt() == 1;
    info.ArchiveDir = text(q, QStringLiteral("ARCHIVEDIRECTORY"));
    info.ArchiveRef = text(q, QStringLiteral("ARCHIVEREFERENCE"));
    info.EditViewStyle = text(q, QStringLiteral("EDITVIEWSTYLE"));
    info.Copies = Args.Copies;
    info.PrinterName = Args.PrinterName;
    info.RunInDesktop = Args.RunInDesktop;
    info.DesktopIndex = Args.DesktopIndex;
    q.close();

    // 13. An invoice that may go out takes its deposits first.
    std::optional<InvoiceDeposits> deposits;
    // Deposits are taken for a real invoice that is no preview and was called with its key from a
    // screen; a run that still has to ask for the invoice number takes none.
    if (bareName == QLatin1String("Invoice") && !preview && !info.ConditionValues.isEmpty()
        && info.ConditionValues.constFirst().contains(kScreenParam)) {
        QString invoice = info.ConditionValues.constFirst();
        // Strips the parameter name from the front of the pair, leaving the invoice number:
        // kScreenParam followed by ";10045" gives "10045".
        invoice.remove(kScreenParam + QLatin1Char(';'), Qt::CaseInsensitive);
        deposits.emplace(invoice.trimmed());
        // The run's datasets read through this transaction, which is how the printed balance
        // includes deposits that are not committed yet.
        info.DataTransaction = deposits->transaction();
    }

    // 14, 15. The record's lists go with it, however the run ends.
    BuildReportData(info, Args.OutputType);
    // The global record got a copy of the pointer, and the transaction it leads to dies with
    // deposits at the end of this method.
    ReportDataInfo().DataTransaction = nullptr;
    // By now BuildReportData has freed the run's datasets, so none is open on the transaction when
    // it is committed. Without keep(), the destructor rolls back what was applied.
    if (deposits && OutputWentOut())
        deposits->keep();
}

} // namespace

core::OutputRunResult RunOutputByName(const core::OutputRunArgs &Args)
{
    // Has to exist before the run starts, as the outcome is noted while the run is going on.
    OutputOutcomeScope scope(Args.IsBatch);
    runOutputByName(Args);
    return scope.result();
}

core::OutputRunResult RunOutputByNameFromWorker(const core::OutputRunArgs &Args)
{
    QCoreApplication *app = QCoreApplication::instance();
    // On the application's own thread the call is made directly: a blocking queued call to the
    // same thread would wait for itself for ever.
    if (!app || QThread::currentThread() == app->thread())
        return RunOutputByName(Args);
    core::OutputRunResult result;
    QMetaObject::invokeMethod(
        app,
        [Args, &result] {
            // An exception must not leave the lambda, as it would go into the event loop of the
            // application's thread and not to the waiting worker. It travels back as the Failure
            // text.
            try {
                result = RunOutputByName(Args);
            } catch (const std::exception &e) {
                result.Failure = QString::fromUtf8(e.what());
                core::AddOutputWarning(result.Failure);
            }
        },
        Qt::BlockingQueuedConnection);
    return result;
}

// --- the script road

void CriteriaLinesToValues(const QStringList &Criteria, const QString &CriteriaText, QStringList &ConditionValues,
                           QStringList &CustomVars)
{
    // With the criterion "Customer;C.CUSTOMERID = :CUSTOMERID", the line "customer=10045" gives
    // the value "CUSTOMERID;10045". With "Preview;{Boolean}", the line "Preview=True" gives the
    // custom variable "Preview;{Boolean};True".
    for (const QString &line : lines(CriteriaText)) {
        // Splits at the first "=", so a value may hold more of them. A line without one is a name
        // with an empty value.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString name = (eq < 0 ? line : line.left(eq)).trimmed();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        if (name.isEmpty())
            continue;
        const QString *match = nullptr;
        for (const QString &criterion : Criteria)
            if (CriterionName(criterion).compare(name, Qt::CaseInsensitive) == 0) {
                match = &criterion;
                break;
            }
        if (!match) {
            // An unknown name still takes a place in the list, with an empty parameter name;
            // applyCriteria passes over such an entry without filtering.
            ConditionValues << QLatin1Char(';') + value;
            continue;
        }
        const QString item2 = CriterionCondition(*match);
        if (item2.contains(QLatin1Char('{'))) {
            CustomVars << CriterionName(*match) + QLatin1Char(';') + item2 + QLatin1Char(';') + value;
            continue;
        }
        // The parameter name is all that follows the first colon, so the parameter has to end the
        // condition. A condition without a colon, such as a check list's bare column, serves as
        // the name itself.
        const qsizetype colon = item2.indexOf(QLatin1Char(':'));
        ConditionValues << (colon < 0 ? item2 : item2.mid(colon + 1)) + QLatin1Char(';') + value;
    }
}

void RunOutputWithCriteria(int OutputType, const QString &OutputName, int DeviceIndex, const QString &CriteriaText,
                           const QString &EmailAddress, const QString &CCAddress, const QString &BCCAddress,
                           bool Preview)
{
    // Nothing checked the rights of a script, a web request or a layout.
    const core::RunState &run = core::run();
    // Rights are checked on the bare name, without a level, so a forced level makes no difference
    // to who may run the output.
    const QString bare = ParseOutputName(OutputName).Name;
    if (!run.IsAdministrator
        && !core::RightsListHolds(core::CurrentUserOutputRights(), core::OutputRightsEntry(bare, OutputType))) {
        // A refusal shows as a warning, since this method returns nothing to its caller.
        core::AddOutputWarning(QStringLiteral("The output \"") + bare
                               + QStringLiteral("\" was not run: the user may not run it"));
        return;
    }
    core::TdmModule *dm = core::dmModule();
    db::Query q(dm->IBDatabase,
                QStringLiteral("select first 1 SELECTIONCRITERIA from OUTPUTMASTER"
                               " where OUTPUTNAME = :OUTPUTNAME and OUTPUTTYPE = :OUTPUTTYPE"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("OUTPUTNAME"), bare);
    q.setParam(QStringLiteral("OUTPUTTYPE"), OutputType);
    q.execute();
    // Stays empty when there is no such output; each named line then counts as unknown.
    QStringList criteria;
    if (q.next())
        criteria = core::ParseCommaText(db::resolveBlob(q.value(0)).toString());
    q.close();

    QStringList conditionValues, customVars;
    CriteriaLinesToValues(criteria, CriteriaText, conditionValues, customVars);
    core::OutputRunArgs args = core::OutputByName(OutputName, OutputType);
    args.DeviceIndex = DeviceIndex;
    // Built as comma text so that values holding commas or blanks come back whole when
    // runOutputByName parses them.
    args.ConditionValues = core::BuildCommaText(conditionValues);
    args.CustomVars = core::BuildCommaText(customVars);
    args.EmailAddress = EmailAddress;
    args.CCAddress = CCAddress;
    args.BCCAddress = BCCAddress;
    args.Preview = Preview;
    RunOutputByName(args);
}

// --- specific forms

QString SelectSpecificFormLayout(const QString &PrintFormName, const QString &Conditions)
{
    QString conditions = Conditions;
    // Brings both ways of writing a pair to one form: "Country;DE" and "Country=DE" read the same
    // afterwards.
    conditions.replace(QLatin1Char(';'), QLatin1Char('='));
    const QStringList pairs = core::ParseCommaText(conditions);
    // The found flag tells a condition given with an empty value from one not given at all; an
    // empty value can match a row whose CONDITIONVALUE is empty.
    auto valueOf = [&](const QString &name, bool &found) {
        for (const QString &pair : pairs) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            if (eq >= 0 && pair.left(eq).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
                found = true;
                return pair.mid(eq + 1);
            }
        }
        found = false;
        return QString();
    };
    core::TdmModule *dm = core::dmModule();
    db::Query q(dm->IBDatabase,
                QStringLiteral("select CONDITIONNAME, CONDITIONVALUE, FORMFILENAME, EMAILFORMFILENAME, REPORTLAYOUTID,"
                               " EMAILLAYOUTID from FORMLAYOUTS where PRINTFORMNAME = :PRINTFORMNAME"
                               " order by CONDITIONPRIORITY"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("PRINTFORMNAME"), PrintFormName);
    q.execute();
    const bool inDatabase = LayoutsInDatabase();
    while (q.next()) {
        bool found = false;
        const QString value = valueOf(q.value(0).toString(), found);
        // Names match in any case, values must match exactly. Rows come in order of priority and
        // the first match ends the search.
        if (!found || value != q.value(1).toString())
            continue;
        QString result;
        // Picks the column pair, counted from 0: 4 and 5 are the layout ids, 2 and 3 the file
        // names. The email layout stands right after the print layout in both.
        const int print = inDatabase ? 4 : 2;
        const QString layout = q.value(print).toString();
        const QString email = q.value(print + 1).toString();
        // "Inv.fr3" with the email form "InvMail.fr3" gives "Inv.fr3;InvMail.fr3". With layouts in
        // the database, a matching row without a print layout gives an empty result, and the
        // caller uses the standard layout.
        if (!layout.trimmed().isEmpty() || !inDatabase) {
            result = layout;
            if (!email.trimmed().isEmpty())
                result += QLatin1Char(';') + email;
        }
        q.close();
        return result;
    }
    return QString();
}

} // namespace reporting
