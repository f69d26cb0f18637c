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
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

namespace ui {

namespace {

FormServices &services()
{
    static FormServices s;
    return s;
}

// Captions and fields in pairs of grid columns, row after row.
class GroupGrid {
public:
    GroupGrid(QWidget *parent, int columns) : m_grid(new QGridLayout(parent)), m_columns(qMax(1, columns)) {}
    void add(QLabel *caption, QWidget *field, int span, bool newRow)
    {
        span = qBound(1, span, m_columns);
        if (newRow || m_column + span > m_columns)
            nextRow();
        if (caption) {
            m_grid->addWidget(caption, m_row, m_column * 2);
            nameFieldByCaption(caption, field);
        }
        m_grid->addWidget(field, m_row, m_column * 2 + (caption ? 1 : 0), 1, span * 2 - (caption ? 1 : 0));
        m_column += span;
        if (m_column >= m_columns)
            nextRow();
    }

private:
    void nextRow()
    {
        if (m_column == 0)
            return;
        ++m_row;
        m_column = 0;
    }
    QGridLayout *m_grid;
    int m_columns;
    int m_row = 0;
    int m_column = 0;
};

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
    caption->setBuddy(field);
    setCaption(caption, caption->text());
}

void setCaption(QLabel *caption, const QString &text)
{
    if (!caption)
        return;
    caption->setText(text);
    if (QWidget *field = caption->buddy()) {
        // "&Name:" reads "Name".
        QString name = text;
        name.remove(QRegularExpression(QStringLiteral("&(?!&)"))).replace(QLatin1String("&&"), QLatin1String("&"));
        field->setAccessibleName(name.trimmed());
    }
}

void setFormServices(const FormServices &s)
{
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
    auto apply = [edit, sql] {
        if (!services().currencyDecimals || !sql->isActive())
            return;
        sql->loadFieldDomains();
        db::Field *f = sql->findField(edit->dataLink().dataField());
        const int decimals = f ? services().currencyDecimals(f->def().domain) : -1;
        if (decimals < 0 || edit->decimals == decimals)
            return;
        edit->decimals = decimals;
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->dataLink().show();
    };
    QObject::connect(sql, &db::DataSet::opened, edit, apply);
    apply();
}

} // namespace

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
    case FieldKind::Date: {
        auto *d = new TDBDateEdit(parent);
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
    w->setObjectName(f.name);
    if (f.width > 0)
        w->setFixedWidth(f.width);
    m_fields << f;
    return w;
}

QWidget *TFormBuilder::makeGroup(const GroupSpec &group, QWidget *parent)
{
    // A page that is one memo: the memo is the page.
    if (group.fields.size() == 1 && group.fields.first().kind == FieldKind::Memo && group.fields.first().caption.isEmpty())
        return makeField(group.fields.first(), parent);
    QWidget *box = group.caption.isEmpty() ? new QWidget(parent) : new QGroupBox(group.caption, parent);
    box->setObjectName(group.name);
    fillGroup(group, box);
    return box;
}

void TFormBuilder::fillGroup(const GroupSpec &group, QWidget *target)
{
    GroupGrid grid(target, group.columns);
    QWidget *previous = nullptr;
    QHBoxLayout *pair = nullptr;
    for (const FieldSpec &f : group.fields) {
        if (f.besidePrevious && previous) {
            // The previous field and this one share its cell.
            if (!pair) {
                auto *cell = new QWidget(target);
                QLayout *grid = target->layout();
                grid->replaceWidget(previous, cell);
                pair = new QHBoxLayout(cell);
                pair->setContentsMargins(0, 0, 0, 0);
                pair->addWidget(previous, 1);
            }
            pair->addWidget(makeField(f, target));
            continue;
        }
        pair = nullptr;
        QWidget *w = makeField(f, target);
        QLabel *caption = nullptr;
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

void TFormBuilder::build(const FormSpec &form, QBoxLayout *column)
{
    QWidget *parent = column->parentWidget();
    QTabWidget *tabs = nullptr;
    // Each group on a row of its own, unless it sits beside the one before:
    // then the two (and any more beside them) share a row.
    QWidget *previous = nullptr;
    QHBoxLayout *row = nullptr;
    const auto place = [&](QBoxLayout *into, const GroupSpec &g, QWidget *w) {
        if (!g.besidePrevious || !previous) {
            into->addWidget(w);
            previous = w;
            row = nullptr;
            return;
        }
        if (!row) {
            const int at = into->indexOf(previous);
            into->removeWidget(previous);
            row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            into->insertLayout(at, row);
            row->addWidget(previous, 1, Qt::AlignTop);
        }
        row->addWidget(w, 1, Qt::AlignTop);
    };
    for (const PageSpec &page : form.pages) {
        previous = nullptr;
        row = nullptr;
        if (page.tabs.isEmpty()) {
            tabs = nullptr;
            for (const GroupSpec &g : page.groups)
                place(column, g, makeGroup(g, parent));
            continue;
        }
        if (!tabs || tabs->objectName() != page.tabs) {
            tabs = new QTabWidget(parent);
            tabs->setObjectName(page.tabs);
            column->addWidget(tabs);
        }
        QWidget *content = nullptr;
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
            l->addStretch(1);
        }
        if (!page.name.isEmpty() && content->objectName().isEmpty())
            content->setObjectName(page.name);
        tabs->addTab(content, page.caption);
    }
}

QList<RequiredFieldDecl> TFormBuilder::requiredFields() const
{
    QList<RequiredFieldDecl> out;
    for (const FieldSpec &f : m_fields)
        if (f.required)
            out << RequiredFieldDecl{f.field, f.requiredMessage.isEmpty() ? QStringLiteral("Please enter a ") + f.caption
                                                                          : f.requiredMessage};
    return out;
}

} // namespace ui
