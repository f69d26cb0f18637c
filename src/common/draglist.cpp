#include "common/draglist.h"

#include "common/datasetops.h"
#include "common/itemhost.h"
#include "common/valuelists.h"
#include "core/fieldlookups.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <algorithm>
#include <optional>

namespace common {

namespace {

class TDragStarter : public QObject {
public:
    TDragStarter(ui::TGridDBTableView *View, std::function<QMimeData *()> Data)
        : QObject(View), m_view(View), m_data(std::move(Data))
    {
        View->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() == Qt::LeftButton)
                m_pressed = e->position().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            auto *e = static_cast<QMouseEvent *>(event);
            if ((e->buttons() & Qt::LeftButton) && m_pressed
                && (e->position().toPoint() - *m_pressed).manhattanLength() >= QApplication::startDragDistance()) {
                m_pressed.reset();
                QMimeData *data = m_data();
                if (!data)
                    return false;
                auto *drag = new QDrag(m_view);
                drag->setMimeData(data);
                drag->exec(Qt::CopyAction);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressed.reset();
        }
        return false;
    }

private:
    ui::TGridDBTableView *m_view;
    std::function<QMimeData *()> m_data;
    std::optional<QPoint> m_pressed;
};

const QString kSourceField = QStringLiteral("ITEMCODE");

class DropFilter : public QObject {
public:
    DropFilter(ui::TGridDBTableView *target, std::function<void(QObject *)> dropped)
        : QObject(target), m_target(target), m_dropped(std::move(dropped))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *e = static_cast<QDropEvent *>(event);
            if (IsDragListSource(m_target, e->source())) {
                e->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            if (IsDragListSource(m_target, e->source())) {
                e->acceptProposedAction();
                m_dropped(e->source());
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ui::TGridDBTableView *m_target;
    std::function<void(QObject *)> m_dropped;
};

} // namespace

ui::TGridDBTableView *DragListViewOf(QObject *Source)
{
    if (!Source)
        return nullptr;
    if (auto *source = dynamic_cast<DragListSource *>(Source))
        return source->dragListView();
    // A drag starts on the view's viewport.
    for (QObject *o = Source; o; o = o->parent())
        if (auto *view = qobject_cast<ui::TGridDBTableView *>(o))
            return view->tag() == kDragListViewTag ? view : nullptr;
    return nullptr;
}

bool IsDragListSource(QObject *, QObject *Source)
{
    return DragListViewOf(Source) != nullptr;
}

int DropDragListRows(ui::TGridDBTableView *Sender, QObject *Source, const QString &TargetField,
                     const QString &Defaults, bool DefaultsFirst)
{
    ui::TGridDBTableView *source = DragListViewOf(Source);
    db::DataSet *target = Sender ? Sender->dataSet() : nullptr;
    if (!source || !target || !source->columnByFieldName(kSourceField) || !source->dataSet())
        return 0;
    const QString field = TargetField.trimmed().isEmpty() ? QStringLiteral("LINECODE") : TargetField;
    QList<std::pair<QString, QString>> defaults;
    for (const QString &line : Defaults.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            defaults << std::pair{line.left(eq).trimmed(), line.mid(eq + 1).trimmed()};
    }
    QList<int> rows;
    if (QItemSelectionModel *selection = source->selectionModel())
        for (const QModelIndex &i : selection->selectedRows())
            rows << i.row();
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty())
        return 0;
    if (target->isEditing())
        PostDataSetWithRetry(*target);
    if (target->isEditing())
        return 0;
    const auto setDefaults = [&] {
        for (const auto &[name, value] : std::as_const(defaults))
            target->fieldByName(name).setValue(value);
    };
    // The codes first: the source may follow the target while lines go in.
    QStringList codes;
    for (int row : std::as_const(rows))
        codes << source->dataSet()->valueAt(row, kSourceField).toString();
    const bool supersession =
        core::GetSQLFieldAsBoolean(QStringLiteral("ITEMRULES"), QStringLiteral("ITEMSUPERSESSIONACTIVE"));
    int added = 0;
    for (QString code : std::as_const(codes)) {
        if (supersession) {
            QString superseding;
            if (itemHost().GetSupersedingItem(code, superseding) && !superseding.isEmpty())
                code = superseding;
        }
        target->append();
        if (DefaultsFirst)
            setDefaults();
        target->fieldByName(field).setValue(code);
        if (!DefaultsFirst)
            setDefaults();
        PostDataSetWithRetry(*target);
        if (target->isEditing())
            break;
        ++added;
    }
    return added;
}

void DropDragListRows(QObject *Sender, QObject *Source, int, int, const QString &TargetField,
                      const QString &Defaults, bool DefaultsFirst)
{
    DropDragListRows(dynamic_cast<ui::TGridDBTableView *>(GetSiteGridView(Sender)), Source, TargetField, Defaults,
                     DefaultsFirst);
}

void AcceptDragListDrops(ui::TGridDBTableView *Target, std::function<void(QObject *Source)> Dropped)
{
    Target->setAcceptDrops(true);
    Target->viewport()->setAcceptDrops(true);
    Target->viewport()->installEventFilter(new DropFilter(Target, std::move(Dropped)));
}

void StartDragsFrom(ui::TGridDBTableView *View, std::function<QMimeData *()> Data)
{
    new TDragStarter(View, std::move(Data));
}

} // namespace common
