/*
 * Shows the current record of a dataset as a one-column table, one grid row per field, and writes
 * edits back to that record. The grid owns the list of row objects, and the model looks them up by
 * index, so a model row number is a position in that list. Dataset signals lead to a repaint in
 * which the model reads the fields afresh; it keeps no copy of the values. An edit travels the
 * other way, through the optional entry handler and into the field. A change to the list or to a
 * row's caption or visibility goes through rowsChanged, which resets the model and then hides rows
 * again.
 */
#include "platform/ui/verticalgrid.h"

#include "platform/db/dataset.h"

#include <QHeaderView>
#include <QAbstractTableModel>
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ui {

TVerticalGridRow::TVerticalGridRow(TDBVerticalGrid *grid, const QString &fieldName, const QString &caption)
    : QObject(grid), m_grid(grid), m_fieldName(fieldName), m_caption(caption)
{
}

void TVerticalGridRow::setCaption(const QString &caption)
{
    m_caption = caption;
    m_grid->rowsChanged();
}

void TVerticalGridRow::setVisible(bool visible)
{
    m_visible = visible;
    m_grid->rowsChanged();
}

TRecordModel::TRecordModel(TDBVerticalGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

void TRecordModel::setDataSet(db::DataSet *dataSet)
{
    // Drops the links to the previous dataset first, so that it can no longer repaint this grid
    // and a dataset set twice is not connected twice.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    beginResetModel();
    m_dataSet = dataSet;
    if (dataSet) {
        const auto refreshAll = [this] { refresh(); };
        m_connections << connect(dataSet, &db::DataSet::opened, this, refreshAll)
                      << connect(dataSet, &db::DataSet::closed, this, refreshAll)
                      << connect(dataSet, &db::DataSet::currentRowChanged, this, refreshAll)
                      << connect(dataSet, &db::DataSet::rowChanged, this, refreshAll)
                      << connect(dataSet, &db::DataSet::stateChanged, this, refreshAll)
                      << connect(dataSet, &db::DataSet::dataChanged, this, refreshAll);
    }
    endResetModel();
}

void TRecordModel::refresh()
{
    // An empty grid has no last row to name: index(-1, 0) would be invalid, so nothing is emitted.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void TRecordModel::rowsChanged()
{
    // The row list belongs to the grid and has already changed by now, so the reset brackets no
    // work; it only makes the views read counts, captions and values again.
    beginResetModel();
    endResetModel();
}

int TRecordModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_grid->rows().size());
}

int TRecordModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant TRecordModel::value(int row) const
{
    TVerticalGridRow *r = m_grid->rows().value(row);
    // A dataset that is missing, destroyed (the guarded pointer is then null), closed or without a
    // current record gives an empty value, as does a row whose field is not found.
    if (!r || !m_dataSet || !m_dataSet->isActive() || m_dataSet->recNo() < 0)
        return QVariant();
    db::Field *f = m_dataSet->findField(r->fieldName());
    return f ? f->value() : QVariant();
}

// The format is the first non-empty one of the row's own, the field's, and the dataset property
// for the value's type. A date with neither of the first two thus uses DisplayFormatDate.
QString TRecordModel::text(int row) const
{
    TVerticalGridRow *r = m_grid->rows().value(row);
    if (!r)
        return QString();
    const QVariant v = value(row);
    QString format = r->displayFormat;
    if (format.isEmpty() && m_dataSet) {
        if (db::Field *f = m_dataSet->findField(r->fieldName()))
            format = f->displayFormat;
        if (format.isEmpty()) {
            const int type = v.metaType().id();
            format = m_dataSet->property(type == QMetaType::QDate       ? "DisplayFormatDate"
                                         : type == QMetaType::QTime     ? "DisplayFormatTime"
                                         : type == QMetaType::QDateTime ? "DateTimeDisplayFormat"
                                                                        : "")
                         .toString();
        }
    }
    if (r->recordDisplayMask) {
        // Works on a copy, so a mask computed for this record does not stay in the row's
        // properties for the next one.
        EditorProperties p = r->properties;
        p.displayMask = r->recordDisplayMask();
        return displayText(v, p, format);
    }
    return displayText(v, r->properties, format);
}

QVariant TRecordModel::data(const QModelIndex &index, int role) const
{
    TVerticalGridRow *r = m_grid->rows().value(index.row());
    if (!index.isValid() || !r)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // A check box row has no display text, only its check state; the tooltip below still gives
        // the text.
        return r->properties.kind == EditorKind::CheckBox ? QVariant() : QVariant(text(index.row()));
    case Qt::EditRole:
        return value(index.row());
    case Qt::CheckStateRole:
        if (r->properties.kind != EditorKind::CheckBox)
            return QVariant();
        // Any non-zero number counts as checked, so -1 does too, while null converts to 0 and
        // shows unchecked.
        return value(index.row()).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
        return m_grid->cellHints ? QVariant(text(index.row())) : QVariant();
    case EditorPropertiesRole:
        return QVariant::fromValue(r->properties);
    default:
        return QVariant();
    }
}

QVariant TRecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        if (TVerticalGridRow *r = m_grid->rows().value(section))
            return r->caption();
    return QVariant();
}

Qt::ItemFlags TRecordModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    TVerticalGridRow *r = m_grid->rows().value(index.row());
    if (r && !r->focusable)
        f &= ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Read-only at row, editor or field level, or no active dataset, leaves the row selectable but
    // not editable. setData tests these same flags, so its later use of the dataset and field
    // relies on the checks made here.
    if (!r || r->readOnly || r->properties.readOnly || !m_dataSet || !m_dataSet->isActive())
        return f;
    db::Field *field = m_dataSet->findField(r->fieldName());
    if (!field || field->readOnly)
        return f;
    return f | (r->properties.kind == EditorKind::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool TRecordModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    TVerticalGridRow *r = m_grid->rows().value(index.row());
    QVariant v = value;
    if (role == Qt::CheckStateRole)
        v = value.toInt() == Qt::Checked ? 1 : 0;
    else if (role != Qt::EditRole)
        return false;
    // An editor closed without a change starts no edit (a record whose edit
    // was just cancelled stays as it is).
    const QVariant have = m_dataSet->fieldByName(r->fieldName()).value();
    const bool haveEmpty = have.isNull() || have.toString().isEmpty();
    const bool wantEmpty = v.isNull() || !v.isValid() || v.toString().isEmpty();
    // The comparison is by text: null against "" or 5 against "5" is no change, but 5 against
    // "5.0" starts an edit. It applies only while the dataset is not editing; after that even an
    // equal value goes to the handler and is written.
    if (!m_dataSet->isEditing() && ((haveEmpty && wantEmpty) || (!haveEmpty && have.toString() == v.toString())))
        return true;
    if (!m_dataSet->isEditing())
        m_dataSet->edit();
    if (m_grid->entryHandler) {
        QVariant entered = role == Qt::CheckStateRole ? QVariant(value.toInt() == Qt::Checked) : v;
        // Stays false if the handler throws, so an error takes the same way out as a refusal: the
        // row is repainted from the field and false is returned.
        bool write = false;
        try {
            write = m_grid->entryHandler(r, entered);
        } catch (...) {
            reportRefusal(m_grid, std::current_exception());
        }
        if (!write) {
            refresh();
            return false;
        }
        // The handler sees a check box as a bool, but the field is given 1 or 0; a bool the
        // handler puts in for another kind of row is converted likewise.
        v = entered.typeId() == QMetaType::Bool ? QVariant(entered.toBool() ? 1 : 0) : entered;
    }
    m_dataSet->fieldByName(r->fieldName()).setValue(v);
    refresh();
    return true;
}

TDBVerticalGrid::TDBVerticalGrid(const QString &name, QWidget *parent)
    : QTableView(parent), m_model(new TRecordModel(this)), m_delegate(new TGridEditorDelegate(this))
{
    setObjectName(name);
    // The model reads the grid's row list as soon as it is attached, so this has to wait for the
    // constructor body, when all members exist.
    setModel(m_model);
    setItemDelegate(m_delegate);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

TVerticalGridRow *TDBVerticalGrid::addRow(const QString &fieldName, const QString &caption, int tag)
{
    // The grid is the QObject parent and deletes the row with itself. A field "UNIT PRICE" without
    // a caption is captioned "UNIT PRICE" and gets the object name "rowUNIT_PRICE". The public
    // members the caller sets afterwards, such as properties or readOnly, notify nobody.
    auto *r = new TVerticalGridRow(this, fieldName, caption.isEmpty() ? fieldName : caption);
    r->setObjectName(QStringLiteral("row") + QString(fieldName).replace(QLatin1Char(' '), QLatin1Char('_')));
    r->setTag(tag);
    m_rows << r;
    rowsChanged();
    return r;
}

TVerticalGridRow *TDBVerticalGrid::rowByFieldName(const QString &fieldName) const
{
    // Case is ignored and the first match wins if a field has several rows; without a match the
    // result is null.
    for (TVerticalGridRow *r : m_rows)
        if (r->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return r;
    return nullptr;
}

void TDBVerticalGrid::clearRows()
{
    // Deletion waits for the event loop, so a row whose own signal led here is not destroyed under
    // its caller. The list is emptied before the model reset, which therefore sees none of these
    // rows.
    for (TVerticalGridRow *r : std::as_const(m_rows))
        r->deleteLater();
    m_rows.clear();
    rowsChanged();
}

void TDBVerticalGrid::rowsChanged()
{
    m_model->rowsChanged();
    applyRows();
}

void TDBVerticalGrid::applyRows()
{
    // The view keeps hidden rows by position, so after any change of the list each row's flag is
    // applied again.
    for (int i = 0; i < m_rows.size(); ++i)
        setRowHidden(i, !m_rows.at(i)->isVisible());
}

db::DataSet *TRecordModel::dataSet() const
{
    return m_dataSet;
}

} // namespace ui
