#pragma once
// The inquiry panel under a schedule: the first row of a stored statement
// shown as a read-only vertical grid, one row per field. The statement is
// a user's text, so it runs on a read-only transaction of its own and only
// when it is one SELECT; a refused text leaves the panel empty and is said
// once. A parameter SCREENPARAM receives the value the caller sets (the
// selected record's key).

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class QVBoxLayout;

namespace db {
class Database;
class SqlDataSet;
class Transaction;
}

namespace ui {
class TDBVerticalGrid;
}

namespace common {

class TInquiryPanel : public QWidget {
    Q_OBJECT
public:
    // Say receives a refusal of the statement (the caller's message
    // routine); StoreName is the registry key the panel's height is kept
    // under ("\Software\Tarvane\..." or a name below it).
    TInquiryPanel(db::Database &Database, const QString &StoreName, std::function<void(const QString &)> Say,
                  QWidget *parent = nullptr);
    ~TInquiryPanel() override;

    // The statement the panel shows; a new text closes the panel's rows
    // until it is opened.
    void SetQueryText(const QString &Sql);
    QString QueryText() const { return m_sql; }
    // Opens the statement (after checking it): false when it was refused,
    // blank or failed, the panel then empty.
    bool Open();
    // Opens the statement again when it is open (the rows it reads may
    // have changed).
    void Reopen();
    void Close();
    bool IsOpen() const;
    // The statement names the parameter SCREENPARAM.
    bool HasScreenParam() const;
    // The value SCREENPARAM receives at the next open.
    void SetScreenParam(const QVariant &Value) { m_screenParam = Value; }
    QVariant ScreenParam() const { return m_screenParam; }

    // The panel's height in the registry (kept when the store holds none).
    void SaveHeight() const;
    void RestoreHeight();

    ui::TDBVerticalGrid *Grid() const { return m_grid; }
    db::SqlDataSet *DataSet() const { return m_query; }

    // The fields that never get a row, and the caption a field's row shows.
    static bool IsSkippedField(const QString &FieldName);
    static QString RowCaption(const QString &FieldName);

private:
    void buildRows();
    void clearRows();

    db::Database &m_database;
    QString m_store;
    std::function<void(const QString &)> m_say;
    QString m_sql;
    QString m_refused; // the text last refused, said once
    QVariant m_screenParam;
    std::unique_ptr<db::Transaction> m_read;
    db::SqlDataSet *m_query = nullptr;
    QPointer<ui::TDBVerticalGrid> m_grid;
    QVBoxLayout *m_layout = nullptr;
};

} // namespace common
