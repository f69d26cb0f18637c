/*
 * Turns a declarative form description into Qt widgets bound to one data set. TFormBuilder::build
 * walks the pages, makeGroup and fillGroup arrange the groups, and makeField creates, binds and
 * records each field, so requiredFields has something to report only after fields were made.
 * Inside a group, GroupGrid chooses how many caption and field pairs stand side by side for the
 * width at hand; GroupRow does the same for whole groups. Lookups, domain values, currency
 * decimals and additional rows come from one shared FormServices object, which has to be set
 * before building because makeField reads most of it on the spot.
 */
#include "platform/ui/formspec.h"

#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/screenform.h"
#include "platform/ui/verticalgrid.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>

#include <vector>

namespace ui {

namespace {

FormServices &services()
{
    // Constructed on the first call, so it also exists for code that runs during static
    // initialisation.
    static FormServices s;
    return s;
}

// Captions and fields in pairs of grid columns, row after row. A group
// narrower than its declared pairs need (a laptop's screen, a window made
// smaller) lays its fields again in as many pairs as fit, down to one, so
// that a Detail page never needs a horizontal scroll bar; its minimum width
// is that of one pair.
class GroupGrid : public QObject {
public:
    // The object is a child of the widget it lays out and goes with it. A column count of zero or
    // less counts as one.
    GroupGrid(QWidget *parent, int columns)
        : QObject(parent), m_box(parent), m_grid(new QGridLayout(parent)), m_columns(qMax(1, columns)),
          m_placed(m_columns)
    {
        // fullGroupWidth finds this object by that name among the group's direct children.
        setObjectName(QStringLiteral("groupGrid"));
        // With a single declared pair there is nothing to lay out again, so such a group is not
        // watched.
        if (m_columns > 1)
            parent->installEventFilter(this);
    }
    void add(QLabel *caption, QWidget *field, int span, bool newRow)
    {
        // A span outside the range is pulled into it: with two declared pairs, 0 becomes 1 and 5
        // becomes 2.
        span = qBound(1, span, m_columns);
        if (caption)
            nameFieldByCaption(caption, field);
        // The cell is remembered in the order added, since place() later rebuilds the whole grid
        // from this list.
        m_cells.push_back({caption, field, span, newRow});
        placeCell(m_cells.back(), m_placed, m_cursor);
    }
    // A field's cell taken over by a widget holding it and more.
    void replace(QWidget *field, QWidget *cell)
    {
        m_grid->replaceWidget(field, cell);
        // The list must change along with the layout, or the next place() would take the bare
        // field out of its holder and put it back in the grid.
        for (Cell &c : m_cells)
            if (c.field == field)
                c.field = cell;
    }
    // The width the group needs with its fields in that many pairs.
    int neededWidth(int columns) const
    {
        // Two widths per pair: even indexes start a pair and hold its caption, odd ones its field.
        // The arrangement is only worked out here, with the same Cursor that placeCell uses, so
        // the result matches what place() would produce and the real layout stays untouched.
        std::vector<int> widths(size_t(2 * columns), 0);
        std::vector<bool> used(widths.size(), false);
        struct Span {
            int first, count, width;
        };
        QList<Span> spans;
        Cursor cursor;
        for (const Cell &c : m_cells) {
            const auto [row, column] = cursor.next(c, columns);
            Q_UNUSED(row);
            const int first = column * 2;
            const int span = qMin(c.span, columns);
            auto note = [&](QWidget *w, int at, int count) {
                // A hidden widget makes an empty item and takes no room, so showing or hiding
                // fields changes the result.
                QWidgetItem item(w);
                if (item.isEmpty())
                    return;
                for (int i = at; i < at + count; ++i)
                    used[size_t(i)] = true;
                // Cells over several columns wait until the widths of the single columns are
                // known, as they only add what those do not already provide.
                if (count == 1)
                    widths[size_t(at)] = qMax(widths[size_t(at)], item.minimumSize().width());
                else
                    spans << Span{at, count, item.minimumSize().width()};
            };
            if (c.caption) {
                note(c.caption, first, 1);
                note(c.field, first + 1, span * 2 - 1);
            } else {
                note(c.field, first, span * 2);
            }
        }
        const int spacing = qMax(0, m_grid->horizontalSpacing());
        // What a spanning cell still lacks goes to its last column. With widths 120, 60 and 120
        // and a spacing of 6, the three columns have 120 + 66 + 126 = 312; a field needing 400
        // widens the last one by 88, to 208.
        for (const Span &s : spans) {
            int have = 0;
            for (int i = s.first; i < s.first + s.count; ++i)
                have += widths[size_t(i)] + (i > s.first && used[size_t(i)] ? spacing : 0);
            if (s.width > have)
                widths[size_t(s.first + s.count - 1)] += s.width - have;
        }
        int total = 0;
        int shown = 0;
        for (size_t i = 0; i < widths.size(); ++i)
            if (used[i]) {
                total += widths[i];
                ++shown;
            }
        // Spacing counts only between columns in use: three of them have two gaps.
        total += spacing * qMax(0, shown - 1);
        const QMargins grid = m_grid->contentsMargins();
        // The widget's own margins count too; in a group box they hold the frame and the title.
        const QMargins box = m_box->contentsMargins();
        return total + grid.left() + grid.right() + box.left() + box.right();
    }
    int fullWidth() const { return neededWidth(m_columns); }

protected:
    // A layout request arrives when a child's size or visibility changes, so the group is measured
    // again then as well as on a resize. The event is passed on, not consumed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest
                                 || event->type() == QEvent::Show))
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    struct Cell {
        QLabel *caption;
        QWidget *field;
        int span;
        bool newRow;
    };
    // Where the next cell goes, row after row.
    struct Cursor {
        int row = 0;
        int column = 0;
        // Returns the cell's row and pair, then moves past it. With two pairs and spans 1, 2 and
        // 1, the cells land at (0,0), (1,0) and (2,0): the second does not fit beside the first,
        // and fills its row.
        std::pair<int, int> next(const Cell &c, int columns)
        {
            const int span = qMin(c.span, columns);
            // At the start of a row newRow changes nothing, so no empty row appears.
            if ((c.newRow || column + span > columns) && column != 0) {
                ++row;
                column = 0;
            }
            const std::pair<int, int> at{row, column};
            column += span;
            if (column >= columns) {
                ++row;
                column = 0;
            }
            return at;
        }
    };

    void placeCell(const Cell &c, int columns, Cursor &cursor)
    {
        const auto [row, column] = cursor.next(c, columns);
        const int span = qMin(c.span, columns);
        if (c.caption)
            m_grid->addWidget(c.caption, row, column * 2);
        // The field takes what the caption leaves of the span: with a span of 2 at pair 0, the
        // caption is in grid column 0 and the field covers columns 1 to 3.
        m_grid->addWidget(c.field, row, column * 2 + (c.caption ? 1 : 0), 1, span * 2 - (c.caption ? 1 : 0));
    }

    void place(int columns)
    {
        // Everything leaves the grid before anything returns, so that no cell keeps a place from
        // the earlier arrangement. Removing a widget from a layout does not delete it.
        for (const Cell &c : m_cells) {
            if (c.caption)
                m_grid->removeWidget(c.caption);
            m_grid->removeWidget(c.field);
        }
        // Count and cursor are kept so that a field added later continues the arrangement now in
        // force, not the declared one.
        m_placed = columns;
        m_cursor = {};
        for (const Cell &c : m_cells)
            placeCell(c, columns, m_cursor);
    }

    // Only a group shown on a page follows its width: a pop-up panel (a
    // window of its own) takes the size its declared pairs give it, and a
    // group not shown yet has no width of its own to follow.
    void fit()
    {
        if (m_fitting || m_box->isWindow() || !m_box->isVisible())
            return;
        // Setting the minimum width and moving widgets can raise the very events that lead here;
        // the flag stops fit() from entering itself.
        m_fitting = true;
        // An explicit minimum takes precedence over the layout's own, which follows the pairs now
        // placed and would keep the group from shrinking enough to drop one.
        const int least = neededWidth(1);
        if (m_box->minimumWidth() != least)
            m_box->setMinimumWidth(least);
        // The largest count that fits wins. If three pairs need 900 and two need 620, a width of
        // 700 gives two. One pair is the fallback even when it does not fit.
        int columns = 1;
        for (int n = m_columns; n > 1; --n)
            if (neededWidth(n) <= m_box->width()) {
                columns = n;
                break;
            }
        // Laying out again only on a change keeps the layout request this causes from starting
        // another round.
        if (columns != m_placed)
            place(columns);
        m_fitting = false;
    }

    QWidget *m_box;
    QGridLayout *m_grid;
    int m_columns;
    // The number of pairs now in the grid, from 1 to m_columns.
    int m_placed;
    Cursor m_cursor;
    QList<Cell> m_cells;
    bool m_fitting = false;
};

// The width a group takes beside others: all its declared pairs.
int fullGroupWidth(QWidget *group)
{
    // The minimum hint counts because a group box's title can be wider than its fields. A group
    // that is a bare memo has no GroupGrid and goes by its size hint.
    if (auto *grid = group->findChild<GroupGrid *>(QStringLiteral("groupGrid"), Qt::FindDirectChildrenOnly))
        return qMax(grid->fullWidth(), group->minimumSizeHint().width());
    return qMax(group->sizeHint().width(), group->minimumSizeHint().width());
}

// Groups side by side (the postal and the physical address), aligned at
// the top, while each has the width of all its pairs; one under the other,
// each the whole width, when they do not fit beside each other.
class GroupRow : public QLayout {
public:
    explicit GroupRow() { setContentsMargins(0, 0, 0, 0); }
    // A layout owns its items but not the widgets in them, so deleting the items leaves the groups
    // to their parent widget.
    ~GroupRow() override
    {
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }
    void addItem(QLayoutItem *item) override { m_items << item; }
    int count() const override { return int(m_items.size()); }
    // Qt walks a layout until it gets null, so an index out of range must give null here and in
    // takeAt.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    // The height depends on the width, because groups that no longer fit side by side are stacked.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    // The width is that of the widest group alone, not the sum, so that the row may become narrow
    // enough to stack. The height of a stack comes from heightForWidth.
    QSize minimumSize() const override
    {
        int width = 0;
        int height = 0;
        for (QLayoutItem *item : m_items)
            if (!item->isEmpty()) {
                width = qMax(width, item->minimumSize().width());
                height = qMax(height, item->minimumSize().height());
            }
        return {width, height};
    }
    // Asks for the room to show all groups side by side, with gaps only between those that are not
    // hidden.
    QSize sizeHint() const override
    {
        int width = 0;
        int height = 0;
        for (QLayoutItem *item : m_items)
            if (!item->isEmpty()) {
                width += (width ? gap() : 0) + fullWidth(item);
                height = qMax(height, item->sizeHint().height());
            }
        return {width, height};
    }
    void setGeometry(const QRect &rect) override
    {
        // The base class stores the rectangle that geometry() reports.
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    int gap() const
    {
        const QWidget *w = parentWidget();
        return w ? w->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) : 6;
    }
    static int fullWidth(QLayoutItem *item) { return item->widget() ? fullGroupWidth(item->widget()) : item->sizeHint().width(); }
    static int heightAt(QLayoutItem *item, int width)
    {
        return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    }
    // Lays the groups into rect (or only measures); the height they take.
    int arrange(const QRect &rect, bool apply) const
    {
        QList<QLayoutItem *> shown;
        int full = 0;
        for (QLayoutItem *item : m_items)
            if (!item->isEmpty()) {
                full += (shown.isEmpty() ? 0 : gap()) + fullWidth(item);
                shown << item;
            }
        if (shown.isEmpty())
            return 0;
        int height = 0;
        if (full <= rect.width()) {
            // Spare width is divided evenly. For groups of 400 and 300 with a gap of 6 in a width
            // of 1000, 294 is left, so they get 547 and 447 and the second starts at 553.
            const int extra = (rect.width() - full) / int(shown.size());
            int x = rect.left();
            for (QLayoutItem *item : shown) {
                const int width = fullWidth(item) + extra;
                const int h = heightAt(item, width);
                if (apply)
                    item->setGeometry(QRect(x, rect.top(), width, h));
                x += width + gap();
                height = qMax(height, h);
            }
            return height;
        }
        int y = rect.top();
        for (QLayoutItem *item : shown) {
            const int h = heightAt(item, rect.width());
            if (apply)
                item->setGeometry(QRect(rect.left(), y, rect.width(), h));
            y += h + gap();
            // The gap is added only before a further group, so none is counted after the last.
            height += (height ? gap() : 0) + h;
        }
        return height;
    }
    QList<QLayoutItem *> m_items;
};

// A check box without a text of its own shows its caption beside the box; with a text, the caption
// becomes a separate label. Buttons carry their caption, and the additional fields grid gets no
// label.
bool takesOwnCaption(const FieldSpec &f)
{
    return (f.kind == FieldKind::Check && f.text.isEmpty()) || f.kind == FieldKind::Button
        || f.kind == FieldKind::AdditionalFields;
}

} // namespace

void nameFieldByCaption(QLabel *caption, QWidget *field)
{
    if (!caption || !field)
        return;
    // The buddy has to be set first, as setCaption finds the field to name through it.
    caption->setBuddy(field);
    setCaption(caption, caption->text());
}

namespace {
// "&Name:" reads "Name".
QString captionWithoutMnemonic(const QString &text)
{
    // Only an ampersand not followed by another is removed: in "Bed && Board" the first stays and
    // the second goes, leaving "Bed & Board".
    return QString(text).remove(QRegularExpression(QStringLiteral("&(?!&)"))).replace(QLatin1String("&&"), QLatin1String("&")).trimmed();
}
} // namespace

// Changing a caption through here keeps the field's accessible name in step with the visible text;
// without a buddy only the text changes.
void setCaption(QLabel *caption, const QString &text)
{
    if (!caption)
        return;
    caption->setText(text);
    if (QWidget *field = caption->buddy())
        field->setAccessibleName(captionWithoutMnemonic(text));
}

void setFormServices(const FormServices &s)
{
    // Replaces the whole set of services, not single entries.
    services() = s;
}

const FormServices &formServices()
{
    return services();
}

void addAdditionalFieldRows(TDBVerticalGrid *grid)
{
    if (services().additionalFieldRows)
        services().additionalFieldRows(grid);
}

TFormBuilder::TFormBuilder(db::DataSet *entry) : m_entry(entry) {}

namespace {

// A money field (known by its domain once the entry is open) shows the
// company's decimal places, right-aligned.
void followCurrencyFormat(TDBEdit *edit, db::DataSet *entry)
{
    auto *sql = qobject_cast<db::SqlDataSet *>(entry);
    if (!sql)
        return;
    // Runs at once and again each time the data set opens, since domains can be read only while it
    // is active. It looks the field up by the edit's binding, so for the first run the edit must
    // already be bound.
    auto apply = [edit, sql] {
        if (!services().currencyDecimals || !sql->isActive())
            return;
        sql->loadFieldDomains();
        db::Field *f = sql->findField(edit->dataLink().dataField());
        // A negative number stands for no money format, also when the field is not found, and
        // leaves the edit as it is.
        const int decimals = f ? services().currencyDecimals(f->def().domain) : -1;
        if (decimals < 0 || edit->decimals == decimals)
            return;
        edit->decimals = decimals;
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The value already displayed is written again with the new number of decimals.
        edit->dataLink().show();
    };
    // With the edit as context, the connection ends when the edit is destroyed.
    QObject::connect(sql, &db::DataSet::opened, edit, apply);
    apply();
}

// An edit is never narrower than the text it usually holds: a name, a
// code or an amount of up to 16 characters (fewer when the field holds
// fewer) shows whole, beside its buttons.
constexpr int kTextRoomCharacters = 16;

void roomForText(QLineEdit *edit, int maxLength)
{
    // A length of 2 gets room for 4 characters, 10 for 10 and 40 for 16; no length at all gets 16.
    const int characters = maxLength > 0 ? qBound(4, maxLength, kTextRoomCharacters) : kTextRoomCharacters;
    const QFontMetrics metrics = edit->fontMetrics();
    // The edit's frame, margins and buttons: what its smallest size holds
    // besides the widest character, and the two pixels it keeps on either
    // side of the text.
    const int chrome = edit->minimumSizeHint().width() - metrics.maxWidth() + 4;
    // With 30 pixels of chrome and an average character of 7, 16 characters give 30 + 112 = 142.
    // This is a minimum, so a layout may still make the edit wider.
    edit->setMinimumWidth(chrome + metrics.averageCharWidth() * characters);
}

} // namespace

// Every kind ends in the common part below the switch, which names the widget, sizes it and
// records its spec.
QWidget *TFormBuilder::makeField(const FieldSpec &f, QWidget *parent)
{
    QWidget *w = nullptr;
    switch (f.kind) {
    case FieldKind::Edit: {
        auto *e = new TDBEdit(parent);
        if (f.maxLength > 0)
            e->setMaxLength(f.maxLength);
        e->setReadOnly(f.readOnly);
        e->setDataBinding(m_entry, f.field);
        // Comes after the binding, because the field name is read from the edit's data link.
        followCurrencyFormat(e, m_entry);
        w = e;
        break;
    }
    case FieldKind::Lookup: {
        auto *e = new TButtonEdit(parent);
        e->setRepositoryItem(services().lookupEditor);
        e->setTag(f.lookup);
        if (!f.lookupParam.isEmpty())
            e->buttonCaptions = QStringList{f.lookupParam, QString()};
        if (f.maxLength > 0)
            e->setMaxLength(f.maxLength);
        e->setReadOnly(f.readOnly);
        e->setDataBinding(m_entry, f.field);
        w = e;
        break;
    }
    case FieldKind::Combo: {
        auto *c = new TDBComboBox(parent);
        // Without the service or a domain the box gets no values here, but is bound all the same.
        if (services().domainValues && !f.domain.isEmpty())
            c->setValues(services().domainValues(f.domain));
        c->setDataBinding(m_entry, f.field);
        w = c;
        break;
    }
    case FieldKind::Check: {
        auto *c = new TDBCheckBox(f.text.isEmpty() ? f.caption : f.text, parent);
        c->setDataBinding(m_entry, f.field);
        w = c;
        break;
    }
    case FieldKind::Memo: {
        auto *m = new TDBMemo(parent);
        m->setReadOnly(f.readOnly);
        m->setDataBinding(m_entry, f.field);
        w = m;
        break;
    }
    case FieldKind::Date:
    case FieldKind::Time: {
        auto *d = f.kind == FieldKind::Time ? new TDBTimeEdit(parent) : new TDBDateEdit(parent);
        // A read-only date or time loses its buttons and calendar, which would offer a change it
        // does not accept.
        if (f.readOnly) {
            d->setReadOnly(true);
            d->setButtonSymbols(QAbstractSpinBox::NoButtons);
            d->setCalendarPopup(false);
        }
        d->setDataBinding(m_entry, f.field);
        w = d;
        break;
    }
    case FieldKind::Spin: {
        auto *s = new TDBSpinEdit(parent);
        s->setDataBinding(m_entry, f.field);
        w = s;
        break;
    }
    // Buttons and labels are not bound to the data set, and a label starts without text.
    case FieldKind::Button:
        w = new QPushButton(f.caption, parent);
        break;
    case FieldKind::Label:
        w = new QLabel(parent);
        break;
    case FieldKind::Image: {
        auto *i = new TDBImage(parent);
        i->setDataBinding(m_entry, f.field);
        w = i;
        break;
    }
    case FieldKind::AdditionalFields: {
        auto *g = new TDBVerticalGrid(f.name, parent);
        g->setDataSet(m_entry);
        addAdditionalFieldRows(g);
        g->horizontalHeader()->setStretchLastSection(true);
        m_additional = g;
        w = g;
        break;
    }
    }
    // makeGroup and build find fields again by this name to give them an accessible name.
    w->setObjectName(f.name);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        roomForText(edit, f.maxLength);
    // Must follow roomForText: a fixed width sets both minimum and maximum and so overrides the
    // room worked out there.
    if (f.width > 0)
        w->setFixedWidth(f.width);
    m_fields << f;
    return w;
}

QWidget *TFormBuilder::makeGroup(const GroupSpec &group, QWidget *parent)
{
    const bool onlyMemo = group.fields.size() == 1 && group.fields.first().kind == FieldKind::Memo
                          && group.fields.first().caption.isEmpty();
    // A page that is one memo: the memo is the page.
    if (onlyMemo && group.caption.isEmpty())
        return makeField(group.fields.first(), parent);
    // Only a captioned group gets a frame and a title.
    QWidget *box = group.caption.isEmpty() ? new QWidget(parent) : new QGroupBox(group.caption, parent);
    box->setObjectName(group.name);
    fillGroup(group, box);
    // A captioned group's only memo is named by the group's caption.
    if (onlyMemo)
        if (QWidget *memo = box->findChild<QWidget *>(group.fields.first().name); memo && memo->accessibleName().isEmpty())
            memo->setAccessibleName(captionWithoutMnemonic(group.caption));
    return box;
}

void TFormBuilder::fillGroup(const GroupSpec &group, QWidget *target)
{
    // Owned by target as its child object, so it is not deleted here and goes on adapting the
    // group after this method returns.
    auto &grid = *new GroupGrid(target, group.columns);
    QWidget *previous = nullptr;
    QHBoxLayout *pair = nullptr;
    for (const FieldSpec &f : group.fields) {
        // A first field marked besidePrevious has nothing to join and gets a cell of its own.
        if (f.besidePrevious && previous) {
            // The previous field and this one share its cell.
            if (!pair) {
                auto *cell = new QWidget(target);
                // The holder takes the field's place while the field is still in the grid; only
                // then does the field move into the holder, where it gets the spare width.
                grid.replace(previous, cell);
                pair = new QHBoxLayout(cell);
                pair->setContentsMargins(0, 0, 0, 0);
                pair->addWidget(previous, 1);
            }
            // A field added this way gets no label and no cell of its own, so it moves with its
            // neighbour when the grid is laid out again. Further ones join the same holder.
            pair->addWidget(makeField(f, target));
            continue;
        }
        pair = nullptr;
        QWidget *w = makeField(f, target);
        QLabel *caption = nullptr;
        // A label with a name but no caption is still made, empty, so that its text can be set
        // later.
        if (!takesOwnCaption(f) && (!f.caption.isEmpty() || !f.labelName.isEmpty())) {
            caption = new QLabel(f.caption, target);
            caption->setObjectName(f.labelName);
            if (f.boldLabel) {
                QFont bold = caption->font();
                bold.setBold(true);
                caption->setFont(bold);
            }
        }
        grid.add(caption, w, f.kind == FieldKind::AdditionalFields ? group.columns : f.span, f.newRow);
        previous = w;
    }
}

// The column must already belong to a widget, as that widget becomes the parent of the groups and
// tab widgets made here.
void TFormBuilder::build(const FormSpec &form, QBoxLayout *column)
{
    QWidget *parent = column->parentWidget();
    QTabWidget *tabs = nullptr;
    // Each group on a row of its own, unless it sits beside the one before:
    // then the two (and any more beside them) share a row.
    QWidget *previous = nullptr;
    GroupRow *row = nullptr;
    const auto place = [&](QBoxLayout *into, const GroupSpec &g, QWidget *w) {
        if (!g.besidePrevious || !previous) {
            into->addWidget(w);
            previous = w;
            row = nullptr;
            return;
        }
        if (!row) {
            // The index is taken before the removal, so the new row lands exactly where the first
            // group stood. For groups A, B beside, C beside and D, B opens a row with A, C joins
            // it, and D goes below on its own.
            const int at = into->indexOf(previous);
            into->removeWidget(previous);
            row = new GroupRow;
            into->insertLayout(at, row);
            row->addWidget(previous);
        }
        row->addWidget(w);
    };
    for (const PageSpec &page : form.pages) {
        // Starting afresh keeps a page's first group from joining a group of the page before.
        previous = nullptr;
        row = nullptr;
        if (page.tabs.isEmpty()) {
            // A page without tabs ends the run: a later page with the same tabs name gets a new
            // tab widget below it.
            tabs = nullptr;
            for (const GroupSpec &g : page.groups)
                place(column, g, makeGroup(g, parent));
            continue;
        }
        // Successive pages with the same tabs name become tabs of one widget.
        if (!tabs || tabs->objectName() != page.tabs) {
            tabs = new QTabWidget(parent);
            tabs->setObjectName(page.tabs);
            column->addWidget(tabs);
        }
        QWidget *content = nullptr;
        // A lone memo becomes the tab's content directly, without the stretch added below, so it
        // can fill the whole tab.
        if (page.groups.size() == 1 && page.groups.first().fields.size() == 1
            && page.groups.first().fields.first().kind == FieldKind::Memo) {
            content = makeGroup(page.groups.first(), tabs);
            content->setMinimumHeight(90);
        } else {
            content = new QWidget(tabs);
            auto *l = new QVBoxLayout(content);
            for (const GroupSpec &g : page.groups) {
                // A page's only group needs no frame of its own.
                if (page.groups.size() == 1 && g.caption.isEmpty()) {
                    auto *inner = new QWidget(content);
                    inner->setObjectName(g.name);
                    fillGroup(g, inner);
                    l->addWidget(inner);
                } else {
                    place(l, g, makeGroup(g, content));
                }
            }
            // Takes the spare height, so that the groups stay at the top of the tab.
            l->addStretch(1);
        }
        // Content that already bears a field's or a group's name keeps it.
        if (!page.name.isEmpty() && content->objectName().isEmpty())
            content->setObjectName(page.name);
        // A page's only field without a caption of its own (the notes of a
        // Notes page) is named by the page's caption.
        if (page.groups.size() == 1 && page.groups.first().fields.size() == 1) {
            const FieldSpec &only = page.groups.first().fields.first();
            QWidget *field = only.name.isEmpty() ? nullptr : content->findChild<QWidget *>(only.name);
            // findChild searches only below content, so a memo that is itself the content has to
            // be compared separately.
            if (!field && content->objectName() == only.name)
                field = content;
            // A name given earlier, such as the group's caption for its memo, is not overwritten.
            if (field && field->accessibleName().isEmpty() && only.caption.isEmpty())
                field->setAccessibleName(captionWithoutMnemonic(page.caption));
        }
        tabs->addTab(content, page.caption);
    }
}

QList<RequiredFieldDecl> TFormBuilder::requiredFields() const
{
    QList<RequiredFieldDecl> out;
    // Follows the order in which the fields were made. With no message of its own, a required
    // field captioned "Name" gives "Please enter a Name".
    for (const FieldSpec &f : m_fields)
        if (f.required)
            out << RequiredFieldDecl{f.field, f.requiredMessage.isEmpty() ? QStringLiteral("Please enter a ") + f.caption
                                                                          : f.requiredMessage};
    return out;
}

} // namespace ui
