#pragma once
// What the engine reads data through: a named dataset of typed fields
// walked first / next / end, values by field, blobs as bytes. The adapter
// serves any db::DataSet (SqlDataSet, MemTable).

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

namespace db {
class DataSet;
}

namespace report {

enum class FieldKind { Text, Integer, Number, Float, Date, Time, DateTime, Boolean, Blob };

struct ReportField {
    QString name;   // upper case
    FieldKind kind = FieldKind::Text;
};

class ReportDataSet {
public:
    virtual ~ReportDataSet() = default;
    virtual QVector<ReportField> fields() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The current row's place, and a move back to one (for the footers of
    // a group, which print the rows just left).
    virtual int recNo() const = 0;
    virtual void moveTo(int row) = 0;
    // -1 when the dataset has no such field (any letter case).
    virtual int fieldIndex(const QString &name) const = 0;
    virtual QVariant value(int field) const = 0;
    // A blob's bytes (a picture field); text blobs as UTF-8.
    virtual QByteArray blob(int field) const;
    // How the field shows its values when a text has no format of its
    // own, as a Qt date/time format ("dd/MM/yyyy hh:mm AP"); blank: none.
    virtual QString displayFormat(int field) const;
};

class DbDataSetAdapter : public ReportDataSet {
public:
    explicit DbDataSetAdapter(db::DataSet &dataSet) : m_dataSet(dataSet) {}
    QVector<ReportField> fields() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    int recNo() const override;
    void moveTo(int row) override;
    int fieldIndex(const QString &name) const override;
    QVariant value(int field) const override;
    QByteArray blob(int field) const override;
    QString displayFormat(int field) const override;

private:
    db::DataSet &m_dataSet;
};

} // namespace report
