#include "documents/documentscreen.h"

#include "common/datasetops.h"
#include "core/messagedialog.h"
#include "documents/deliveryops.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"

namespace documents {

namespace {

TDocumentScreen *screenOf(const QObject *o)
{
    for (; o; o = o->parent())
        if (auto *s = qobject_cast<TDocumentScreen *>(const_cast<QObject *>(o)))
            return s;
    return nullptr;
}

const QAbstractItemView::EditTriggers kEditable = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                  | QAbstractItemView::AnyKeyPressed
                                                  | QAbstractItemView::SelectedClicked;

} // namespace

common::RecordScreenSpec TDocumentScreen::recordSpec(const DocumentScreenSpec &spec)
{
    common::RecordScreenSpec r = spec.record;
    const auto adapt = r.adaptContext;
    r.adaptContext = [adapt](ui::ScreenDataContext &c) {
        if (adapt)
            adapt(c);
        // The header is saved as the document: every save of it (the
        // command, a page left, the question on close) locks it first.
        c.save = [plain = c.save](db::DataSet &ds) {
            TDocumentScreen *s = screenOf(&ds);
            if (s && &ds == s->qryMasterEntry_)
                s->saveDocument();
            else if (plain)
                plain(ds);
            else
                ds.post();
        };
    };
    const auto before = r.beforeLinesPages;
    const DocumentDecl decl = spec.document;
    const int timeout = spec.lockTimeoutSeconds;
    r.beforeLinesPages = [before, decl, timeout](common::TRecordScreen &screen) {
        common::TRecordScreen &s = screen;
        db::TransactionParams params = db::TransactionParams::write();
        params.wait = true;
        params.lockTimeoutSeconds = timeout;
        auto *transaction = new db::Transaction(s.qryMasterEntry_->database(), params, &s);
        transaction->setObjectName(QStringLiteral("DocumentTransaction"));
        s.qryMasterEntry_->setUpdateTransaction(transaction);
        auto *document = new TDocument(decl, s.qryMasterEntry_, &s);
        document->setObjectName(QStringLiteral("Document"));
        if (before)
            before(screen);
    };
    return r;
}

TDocumentScreen::TDocumentScreen(const DocumentScreenSpec &spec, QWidget *parent)
    : common::TRecordScreen(recordSpec(spec), parent), m_docSpec(spec)
{
    // Made while the record screen was being built, before these members
    // were.
    m_transaction = findChild<db::Transaction *>(QStringLiteral("DocumentTransaction"), Qt::FindDirectChildrenOnly);
    m_document = findChild<TDocument *>(QStringLiteral("Document"), Qt::FindDirectChildrenOnly);
    m_linesTimer.setSingleShot(true);
    m_linesTimer.setInterval(spec.linesDelayMs);
    connect(&m_linesTimer, &QTimer::timeout, this, [this] { core::RunHandler([this] { readLines(); }); });
}

TDocumentScreen::~TDocumentScreen() = default;

QString TDocumentScreen::status() const
{
    return m_docSpec.statusField.isEmpty() ? QString() : common::EntryText(qryMasterEntry_, m_docSpec.statusField);
}

void TDocumentScreen::recordShown()
{
    // A new header has no lines to wait for; another record's lines come
    // once the header has settled.
    if (qryMasterEntry_->state() == db::DataSetState::Insert)
        readLines();
    else if (qryMasterEntry_->state() == db::DataSetState::Browse)
        m_linesTimer.start();
    applyStatus();
}

void TDocumentScreen::readLines()
{
    m_linesTimer.stop();
    if (!m_document || m_document->hasPendingChanges())
        return;
    db::SqlDataSet &h = *qryMasterEntry_;
    const bool none = !h.isActive() || (h.recNo() < 0 && h.state() != db::DataSetState::Insert);
    for (common::TLineSet *s : m_document->lineSets()) {
        for (const QString &name : s->paramNames()) {
            db::Field *f = none ? nullptr : h.findField(name);
            s->setParam(name, f ? f->value() : QVariant());
        }
        s->close();
        s->open();
    }
}

void TDocumentScreen::applyStatus()
{
    const QString word = status();
    statusApplying(word);
    const DocumentStatusRule *rule = nullptr;
    for (const DocumentStatusRule &r : m_docSpec.statuses)
        if (r.status == word)
            rule = &r;
    const auto setEnabled = [this](const QString &name, bool on) {
        if (ui::TAction *a = MasterActions->find(name))
            a->setEnabled(on);
        else if (auto *w = findChild<QWidget *>(name))
            w->setEnabled(on);
    };
    QStringList readOnly;
    if (rule) {
        for (const QString &n : rule->enabled)
            setEnabled(n, true);
        for (const QString &n : rule->disabled)
            setEnabled(n, false);
        readOnly = rule->readOnly;
    }
    for (int i = 0; i < spec().linesPages.size(); ++i) {
        if (ui::TGridDBTableView *v = linesView(i))
            v->setEditTriggers(readOnly.contains(linesDataSet(i)->objectName()) ? QAbstractItemView::NoEditTriggers
                                                                                 : kEditable);
        if (ui::TGridDBTableView *v = subView(i))
            v->setEditTriggers(readOnly.contains(subDataSet(i)->objectName()) ? QAbstractItemView::NoEditTriggers
                                                                               : kEditable);
    }
    statusApplied(word);
}

bool TDocumentScreen::saveDocument()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    if (!h.isEditing() && !m_document->hasPendingChanges())
        return true;
    if (m_docSpec.totals && h.isEditing())
        m_docSpec.totals(h);
    db::UnitOfWork unit(m_transaction);
    if (h.state() == db::DataSetState::Edit || (!h.isEditing() && h.recNo() >= 0)) {
        const QString key = m_docSpec.document.record.headerKey;
        try {
            db::Query lock(h.database(),
                           QStringLiteral("select %1 from %2 where %1=:KEY with lock")
                               .arg(key, m_docSpec.document.record.headerTable),
                           m_transaction);
            // A held header is an answer here, not an error to report.
            lock.description = QStringLiteral("document header lock nodberror");
            lock.setParam(QStringLiteral("KEY"), h.fieldByName(key).value());
            lock.execute();
            // The row is locked as it is fetched.
            lock.next();
            lock.close();
        } catch (const db::DbError &e) {
            if (!e.isConflict())
                throw;
            unit.rollback();
            core::ShowMessageDialog(kDeliveryBusyMessage, core::MsgKind::Information, ui::BtnOK);
            return false;
        }
    }
    m_document->save();
    unit.commit();
    return true;
}

} // namespace documents
