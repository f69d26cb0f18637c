#pragma once
// The document screen: a screen over a TDocument (a header with its lines),
// declared on the record screen. What every document screen does is here
// once, and a screen declares only its own:
//
// - the list, the header form and the lines pages of common::TRecordScreen,
//   the lines being the document's own line sets (a lines page declared
//   with existingDataSet and the line set's name), a line's own rows in
//   its sub-grid;
// - the header follows the list as the record screen's entry does; the
//   lines are read again linesDelayMs after the header settles, so that
//   scrolling quickly through the list reads no lines;
// - the status table: per status word of statusField, the controls and
//   commands enabled or disabled and the datasets whose rows are read-only,
//   applied whenever the header shows another record or changes state;
// - one save: the totals hook works the header's totals out, then the
//   header row is locked (waiting at most lockTimeoutSeconds for another
//   workstation) and the document's one unit of work writes the header and
//   its lines. A header held longer by another workstation gets "This
//   document is being updated at another workstation, please try again"
//   and nothing is written; what was typed stays.

#include "common/recordscreen.h"
#include "documents/document.h"

#include <QTimer>

namespace db {
class Transaction;
}

namespace documents {

// One status word's state of the screen. Names are the screen's widgets or
// its actions (MasterActions); readOnly names datasets.
struct DocumentStatusRule {
    QString status;
    QStringList enabled;
    QStringList disabled;
    QStringList readOnly;
};

struct DocumentScreenSpec {
    common::RecordScreenSpec record;
    DocumentDecl document;
    QString statusField;
    QList<DocumentStatusRule> statuses;
    // Before the header is posted (in edit or insert): its own numbers and
    // totals.
    std::function<void(db::DataSet &header)> totals;
    int linesDelayMs = 100;
    int lockTimeoutSeconds = 5;
};

class TDocumentScreen : public common::TRecordScreen {
    Q_OBJECT
public:
    TDocumentScreen(const DocumentScreenSpec &spec, QWidget *parent = nullptr);
    ~TDocumentScreen() override;

    const DocumentScreenSpec &documentSpec() const { return m_docSpec; }
    TDocument &document() const { return *m_document; }
    // The status word of the header shown (blank without one).
    QString status() const;
    // The status table for the header shown.
    void applyStatus();
    // The one save of header and lines; false when nothing could be
    // written (the user has been told why). Errors other than a held
    // header pass on.
    bool saveDocument();
    // The document's lines for the header shown, at once.
    void readLines();
    // The header's update transaction: it waits for other workstations'
    // locks at most lockTimeoutSeconds.
    db::Transaction *documentTransaction() const { return m_transaction; }

protected:
    void recordShown() override;
    // Before the status table is applied (what the table then changes
    // again), and after it: the screen's own rules.
    virtual void statusApplying(const QString &Status) { Q_UNUSED(Status); }
    // After the status table was applied: the screen's own rules.
    virtual void statusApplied(const QString &Status) { Q_UNUSED(Status); }

private:
    static common::RecordScreenSpec recordSpec(const DocumentScreenSpec &spec);
    DocumentScreenSpec m_docSpec;
    TDocument *m_document = nullptr;
    db::Transaction *m_transaction = nullptr;
    QTimer m_linesTimer;
};

} // namespace documents
