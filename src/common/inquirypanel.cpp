/*
 * Runs a stored SELECT in a read-only transaction of its own and shows the result as a vertical
 * grid. SetQueryText and SetScreenParam store what the next Open uses; Open closes the previous
 * result, checks the text, opens the dataset and builds a row per shown field. Close works from
 * the dataset to the transaction to the grid, and a refused or failed Open also ends closed and
 * empty.
 */
#include "common/inquirypanel.h"

#include "common/columnproperties.h"
#include "common/currencydisplay.h"
#include "common/datasetlayouts.h"
#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/settings/settings.h"
#include "platform/ui/verticalgrid.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace common {

namespace {

const QString kScreenParam = QStringLiteral("SCREENPARAM");

// A store name with a leading backslash is taken as the whole path; any other is placed below the
// fixed prefix.
QString heightKey(const QString &store)
{
    const QString base = store.startsWith(QLatin1Char('\\')) ? store : QStringLiteral("\\SOFTWARE\\Tarvane\\") + store;
    return base + QStringLiteral("\\InquiryHeight");
}

} // namespace

TInquiryPanel::TInquiryPanel(db::Database &Database, const QString &StoreName, std::function<void(const QString &)> Say,
                             QWidget *parent)
    : QWidget(parent), m_database(Database), m_store(StoreName), m_say(std::move(Say))
{
    setObjectName(QStringLiteral("InquiryPanel"));
    db::TransactionParams params = db::TransactionParams::read();
    params.readOnly = true;
    m_read = std::make_unique<db::Transaction>(&m_database, params);
    m_query = new db::SqlDataSet(&m_database, this);
    m_query->setObjectName(QStringLiteral("qryInquiry_"));
    m_query->setTransaction(m_read.get());
    // Only the first row is shown, so there is no use in fetching more at a time.
    m_query->fetchSize = 1;
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new ui::TDBVerticalGrid(QStringLiteral("InquiryGrid"), this);
    m_layout->addWidget(m_grid);
}

// The explicit delete is needed because members are destroyed before QWidget deletes its children:
// left to the parent, the dataset would outlast m_read.
TInquiryPanel::~TInquiryPanel()
{
    // The dataset's cursor lives in the transaction: it goes first.
    delete m_query;
    m_query = nullptr;
}

bool TInquiryPanel::IsSkippedField(const QString &FieldName)
{
    return IsLayoutSkippedField(FieldName);
}

QString TInquiryPanel::RowCaption(const QString &FieldName)
{
    return DatasetFieldCaption(FieldName);
}

void TInquiryPanel::SetQueryText(const QString &Sql)
{
    // Setting the same text again leaves an open panel open.
    if (Sql == m_sql)
        return;
    Close();
    m_sql = Sql;
}

bool TInquiryPanel::HasScreenParam() const
{
    return !m_sql.trimmed().isEmpty() && db::parseNamedParams(m_sql).names.contains(kScreenParam, Qt::CaseInsensitive);
}

// Can be called in any state, as each step tests whether there is something to end. The dataset is
// closed before the transaction it reads in is committed.
void TInquiryPanel::Close()
{
    if (m_query->isActive())
        m_query->close();
    if (m_read->inTransaction())
        m_read->commit();
    clearRows();
}

bool TInquiryPanel::IsOpen() const
{
    return m_query->isActive();
}

bool TInquiryPanel::Open()
{
    // Done before any check, so a blank or refused text does not leave the previous rows on show.
    Close();
    if (m_sql.trimmed().isEmpty())
        return false;
    const QString refusal = core::CheckSelectStatement(m_sql, {kScreenParam});
    if (!refusal.isEmpty()) {
        // The text stays stored until someone mends it: the user hears of
        // it once, not at every selection.
        if (m_refused != m_sql && m_say)
            m_say(refusal);
        m_refused = m_sql;
        return false;
    }
    // Once a text passes the check, the memory of the last refusal is gone: if A is refused, B
    // passes and A is refused again, the user is told of A twice.
    m_refused.clear();
    try {
        m_read->ensureStarted();
        m_query->setSelectSql(m_sql);
        if (HasScreenParam())
            m_query->setParam(kScreenParam, m_screenParam);
        m_query->open();
        // Must come before buildRows, which takes each field's domain to choose the row's
        // properties.
        m_query->loadFieldDomains();
    } catch (const db::DbError &) {
        // The database's error handler has told the user already.
        Close();
        return false;
    } catch (const db::Abort &) {
        Close();
        return false;
    }
    buildRows();
    return true;
}

void TInquiryPanel::Reopen()
{
    // After a failed Open the panel counts as closed, so this does nothing until Open itself is
    // called.
    if (IsOpen())
        Open();
}

void TInquiryPanel::clearRows()
{
    // The grid keeps its rows for good; a new statement gets a new grid.
    if (m_grid && m_grid->rows().isEmpty())
        return;
    // Deleting the grid takes it out of the layout and clears the QPointer. A pointer obtained
    // from Grid() earlier is no longer valid once a filled panel has been closed.
    delete m_grid;
    m_grid = new ui::TDBVerticalGrid(QStringLiteral("InquiryGrid"), this);
    m_layout->addWidget(m_grid);
}

void TInquiryPanel::buildRows()
{
    for (const db::FieldDef &def : m_query->fieldDefs()) {
        if (IsSkippedField(def.name))
            continue;
        ui::TVerticalGridRow *row = m_grid->addRow(def.name, RowCaption(def.name));
        row->properties = ReadOnlyCardRowProperties(def.type, def.name, def.domain);
        row->properties.readOnly = true;
        row->readOnly = true;
        // A memo gets the height of six text lines. The row just added is the last one, hence the
        // index of size minus one.
        if (row->properties.kind == ui::EditorKind::Memo)
            m_grid->verticalHeader()->resizeSection(int(m_grid->rows().size()) - 1,
                                                    6 * m_grid->fontMetrics().lineSpacing());
    }
    m_grid->setDataSet(m_query);
    m_grid->rowsChanged();
}

void TInquiryPanel::SaveHeight() const
{
    settings::writeValue(settings::Hive::CurrentUser, heightKey(m_store), height());
}

void TInquiryPanel::RestoreHeight()
{
    // A missing or non-numeric value reads as 0, and the panel then keeps the height it has.
    const int h = settings::readValue(settings::Hive::CurrentUser, heightKey(m_store), 0).toInt();
    if (h > 0)
        resize(width(), h);
}

} // namespace common
