#pragma once
// The vertical grid: the fields of a dataset's current record as rows
// (caption on the left, value on the right), edited in place. Rows are
// bound to fields by name and carry a caption, an integer tag (the lookup
// number), visibility and editor properties.

#include "platform/ui/grideditors.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>
#include <functional>

namespace db {
class DataSet;
class Field;
}

namespace ui {

class TDBVerticalGrid;

class TVerticalGridRow : public QObject {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
    Q_PROPERTY(QString fieldName READ fieldName)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible)
public:
    TVerticalGridRow(TDBVerticalGrid *grid, const QString &fieldName, const QString &caption);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QString fieldName() const { return m_fieldName; }
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    EditorProperties properties;
    bool readOnly = false;
    // Off: the row never takes the focus (Tab and the arrows pass over it).
    bool focusable = true;
    QString displayFormat;
    // The display mask of the record shown, where it depends on the record
    // (an amount in the currency of its own row); none: the properties'.
    std::function<QString()> recordDisplayMask;

private:
    TDBVerticalGrid *m_grid;
    QString m_fieldName;
    QString m_caption;
    bool m_visible = true;
    int m_tag = 0;
};

class TRecordModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TRecordModel(TDBVerticalGrid *grid);
    void setDataSet(db::DataSet *dataSet);
    db::DataSet *dataSet() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    QVariant value(int row) const;
    QString text(int row) const;
    void refresh();
    void rowsChanged();

private:
    TDBVerticalGrid *m_grid;
    QPointer<db::DataSet> m_dataSet;
    QList<QMetaObject::Connection> m_connections;
};

class TDBVerticalGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    explicit TDBVerticalGrid(const QString &name, QWidget *parent = nullptr);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    db::DataSet *dataSet() const { return m_model->dataSet(); }
    void setDataSet(db::DataSet *dataSet) { m_model->setDataSet(dataSet); applyRows(); }
    TRecordModel *recordModel() const { return m_model; }
    TGridEditorDelegate *editorDelegate() const { return m_delegate; }

    TVerticalGridRow *addRow(const QString &fieldName, const QString &caption = QString(), int tag = 0);
    const QList<TVerticalGridRow *> &rows() const { return m_rows; }
    TVerticalGridRow *rowByFieldName(const QString &fieldName) const;
    // Removes every row (a layout built again for another dataset).
    void clearRows();
    bool cellHints = false;
    int hintHidePause = 0;
    // A value entered in a row, before it is written: the handler sees it
    // (a check box as its new state) and may change it; false leaves the
    // field as it was. Its error is reported and nothing is written.
    std::function<bool(TVerticalGridRow *row, QVariant &value)> entryHandler;

    // Called when rows or their properties changed.
    void rowsChanged();

private:
    void applyRows();
    int m_tag = 0;
    TRecordModel *m_model;
    TGridEditorDelegate *m_delegate;
    QList<TVerticalGridRow *> m_rows;
};

} // namespace ui
