/*
 * Asks the user for a report's selection criteria and turns the answers into dataset conditions,
 * parameters and report variables. GetReportParameters opens the dialog, whose first show builds
 * one grid row for each criterion still to be answered, backed by a field of the same name in a
 * one-record memory table. OK reads that table in two passes, conditions first, since a parameter
 * is set only where its condition exists. The answers of the last OK stay in a process-wide list,
 * from which a call asking for reuse refills the rows.
 */
#include "frmparam.h"

#include "common/frmqrylookup.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/valuelists.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"
#include "reporting/outputs/reportdata.h"

#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>
#include <QShowEvent>

namespace reporting {

namespace {

// The values of the rows at the last OK, for a later call that reuses them.
QStringList &rememberedValues()
{
    static QStringList values;
    return values;
}

// Whitespace counts as blank, so a text row holding only spaces switches its condition off in
// btnOKClick just as an untouched one does.
bool isBlank(const QVariant &v)
{
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty();
}

// Dates and times are written in ISO form because RestoreRememberedValues parses the same text
// back with Qt::ISODate; changing one side alone would lose remembered dates. A boolean comes out
// as "true" or "false".
QString valueText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODate);
    if (v.metaType().id() == QMetaType::QTime)
        return v.toTime().toString(Qt::ISODate);
    return v.toString();
}

enum class Editor { Text, Date, Check, Calc, Currency, Spin, Time, CheckList, Lookup, UserLookup, Combo, Plain };

// Both predicates are asked before the switch, so an edit type they accept never reaches the fixed
// numbers. A number matched nowhere becomes Plain, which is stored and edited as text.
Editor editorOf(int editType)
{
    if (IsLookupEditType(editType))
        return Editor::Lookup;
    if (IsCheckListEditType(editType))
        return Editor::CheckList;
    switch (editType) {
    case 2001: return Editor::Text;
    case 2002: return Editor::Date;
    case 2003: return Editor::Check;
    case 2004: return Editor::Calc;
    case 2005: return Editor::Currency;
    case 2006: return Editor::Spin;
    case 2007: return Editor::Time;
    case 5000: return Editor::UserLookup;
    case 6000: return Editor::Combo;
    default: return Editor::Plain;
    }
}

// The marker is compared without regard to case but with its braces, so "{Integer}" gives Spin. An
// unknown marker falls back to Text, whose blank answer is sent as an empty string instead of 0.
Editor typedEditorOf(const QString &marker)
{
    const QString m = marker.toLower();
    if (m == QLatin1String("{boolean}"))
        return Editor::Check;
    if (m == QLatin1String("{integer}"))
        return Editor::Spin;
    if (m == QLatin1String("{date}"))
        return Editor::Date;
    if (m == QLatin1String("{time}"))
        return Editor::Time;
    if (m == QLatin1String("{double}"))
        return Editor::Calc;
    return Editor::Text;
}

// The storage type of a row's field, which has to suit the editor chosen by kindOf. Time is kept
// as a Timestamp, so restoring such a row parses a full date and time. Lookups, combos and check
// lists share VarChar with plain text.
db::FieldType fieldTypeOf(Editor e)
{
    switch (e) {
    case Editor::Date: return db::FieldType::Date;
    case Editor::Time: return db::FieldType::Timestamp;
    case Editor::Check: return db::FieldType::Boolean;
    case Editor::Calc: return db::FieldType::Double;
    case Editor::Currency: return db::FieldType::Numeric;
    case Editor::Spin: return db::FieldType::Integer;
    default: return db::FieldType::VarChar;
    }
}

// Calc and Spin share one editor kind; BuildParameterRows sets the decimals to 0 to make the Spin
// row a whole-number one.
ui::EditorKind kindOf(Editor e)
{
    switch (e) {
    case Editor::Date: return ui::EditorKind::Date;
    case Editor::Time: return ui::EditorKind::Time;
    case Editor::Check: return ui::EditorKind::CheckBox;
    case Editor::Calc:
    case Editor::Spin: return ui::EditorKind::Calc;
    case Editor::Currency: return ui::EditorKind::Currency;
    case Editor::CheckList: return ui::EditorKind::CheckCombo;
    case Editor::Lookup:
    case Editor::UserLookup: return ui::EditorKind::ButtonLookup;
    case Editor::Combo: return ui::EditorKind::Combo;
    default: return ui::EditorKind::Text;
    }
}

void warn(const QString &text)
{
    core::ShowMessageDialog(text, core::MsgKind::Warning, ui::BtnOK);
}

// The values a check-list row holds, as the editor keeps them (joined by
// ";" in the items' order).
QStringList chosenValues(const QVariant &v)
{
    QStringList values = v.toString().split(QLatin1Char(';'));
    // Splitting an empty string still yields one empty piece, so without this an untouched check
    // list would seem to have a value chosen. "A;;B" gives A and B.
    values.removeIf([](const QString &s) { return s.trimmed().isEmpty(); });
    return values;
}

// The datasets a criterion's condition goes on: its routed detail datasets
// for a "DDC_" parameter, else the dataset.
QList<db::SqlDataSet *> targetsOf(db::SqlDataSet *dataSet, const QString &parameterName)
{
    if (!IsDetailRouted(parameterName))
        return {dataSet};
    QList<db::SqlDataSet *> list;
    // Route numbers without a dataset are passed over, so the list can come back empty; the loops
    // in btnOKClick then do nothing for that criterion.
    for (const int n : DetailRouteNumbers(parameterName))
        if (db::SqlDataSet *ds = RunDetailDataSet(n))
            list << ds;
    return list;
}

} // namespace

TfrmParam::TfrmParam(db::SqlDataSet *DataSet, TReporterInfo &Info, bool Reuse, QWidget *Parent)
    : QDialog(Parent), m_dataSet(DataSet), m_info(Info), m_reuse(Reuse)
{
    setObjectName(QStringLiteral("frmParam"));
    setWindowTitle(QStringLiteral("Selection Criteria"));
    setMinimumWidth(350);
    setMaximumWidth(700);
    auto *layout = new QVBoxLayout(this);
    m_values = new db::MemTable(this);
    m_values->setObjectName(QStringLiteral("ParamValues"));
    pCardView = new ui::TDBVerticalGrid(QStringLiteral("pCardView"), this);
    layout->addWidget(pCardView, 1);
    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *buttons = new QHBoxLayout(pnlBottom);
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), pnlBottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), pnlBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addWidget(pnlBottom);
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Lookup rows reach this handler by name through their repositoryName. The lambda captures the
    // dialog, so the registration must not outlive it.
    m_lookupItem = std::make_unique<ui::ButtonEditorItem>();
    m_lookupItem->name = kUserDefinedLookup;
    m_lookupItem->buttonClick = [this](ui::TButtonEdit &edit, int) { ButtonEditClick(edit); };
    ui::registerButtonEditorItem(m_lookupItem.get());
}

TfrmParam::~TfrmParam()
{
    // Has to happen in the destructor's body: the registry was given a raw pointer, and
    // m_lookupItem frees the item as soon as the body ends.
    ui::unregisterButtonEditorItem(m_lookupItem.get());
}

void TfrmParam::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once in its life. Running FormShow again would add the grid
    // rows a second time and rebuild the table, discarding the answers.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmParam::BuildParameterRows()
{
    m_rows.clear();
    int typedRows = 0;
    for (int i = 0; i < m_info.Conditions.size(); ++i) {
        const QString &criterion = m_info.Conditions.at(i);
        const int editType = CriterionEditType(m_info.ParamInfo, i);
        Row row;
        row.criterion = i;
        row.editType = editType;
        // A typed criterion is a report variable, never a condition, however
        // its edit type was written.
        row.typed = editType == kCustomVariableEditType || IsTypedCustomVariable(criterion);
        if (row.typed) {
            // A variable already known gets no row, so positions in m_rows and in Conditions can
            // differ: with the second of three criteria skipped, m_rows[1] has criterion 2. Always
            // go through row.criterion to reach the criterion.
            if (CustomVariableValueKnown(criterion))
                continue;
            row.marker = CriterionCondition(criterion);
            // Typed rows are numbered by their own count, the others by criterion index; the two
            // prefixes keep cxVarRow_0 and cxRow_0 apart as field names.
            row.name = QStringLiteral("cxVarRow_%1").arg(typedRows++);
        } else {
            row.name = QStringLiteral("cxRow_%1").arg(i);
        }
        m_rows << row;
    }

    m_values->close();
    m_values->clearFieldDefs();
    for (const Row &row : std::as_const(m_rows)) {
        const Editor e = row.typed ? typedEditorOf(row.marker) : editorOf(row.editType);
        const db::FieldType type = fieldTypeOf(e);
        // Text fields get 8000 characters, as a check list keeps all its ticked values in one
        // string. Currency gets size 18 with 4 decimals.
        m_values->addField(row.name, type, type == db::FieldType::VarChar ? 8000 : (type == db::FieldType::Numeric ? 18 : 0),
                           type == db::FieldType::Numeric ? 4 : 0);
    }
    m_values->open();
    m_values->append();
    for (const Row &row : std::as_const(m_rows)) {
        const Editor e = row.typed ? typedEditorOf(row.marker) : editorOf(row.editType);
        // A check box starts as false, not null, so leaving it alone is an answer too: btnOKClick
        // filters on false and does not lift the condition.
        if (e == Editor::Check)
            m_values->fieldByName(row.name).setValue(false);
    }
    m_values->post();

    for (const Row &row : std::as_const(m_rows)) {
        const QString &criterion = m_info.Conditions.at(row.criterion);
        const Editor e = row.typed ? typedEditorOf(row.marker) : editorOf(row.editType);
        ui::TVerticalGridRow *gridRow = pCardView->addRow(row.name, CriterionName(criterion));
        gridRow->setObjectName(row.name);
        gridRow->properties.kind = kindOf(e);
        if (e == Editor::Spin)
            gridRow->properties.decimals = 0;
        if (e == Editor::Check)
            gridRow->properties.postImmediately = true;
        const QStringList items = row.typed ? QStringList() : CriterionEditorItems(criterion, row.editType);
        switch (e) {
        case Editor::Lookup:
            gridRow->setTag(row.editType);
            gridRow->properties.repositoryName = core::kParamGridOneButtonLookup;
            break;
        case Editor::CheckList: {
            gridRow->setTag(row.editType);
            const QString source = items.value(0).trimmed();
            // Missing settings raise a warning only. The row stays, without items, and the dialog
            // still opens.
            if (source.isEmpty()) {
                warn(kCheckListInfoMissing);
                break;
            }
            QString list;
            // Check-list types below 4000 read their values from a column: item 0 is the source,
            // item 1 the column and item 2 an optional further column, checked only when filled.
            // From 4000 on, item 0 is a domain whose check values form the list.
            if (row.editType < 4000)
                list = core::GetFieldValueList(source, core::CheckColumnName(source, items.value(1).trimmed()),
                                               items.value(2).trimmed().isEmpty()
                                                   ? QString()
                                                   : core::CheckColumnName(source, items.value(2).trimmed()),
                                               QString(), QString(), 0);
            else
                list = core::GetDomainCheckValues(source);
            // The list arrives as one text with a value per line. Empty pieces, such as the one
            // after a final line break, would otherwise appear as blank choices.
            QStringList values = list.split(QRegularExpression(QStringLiteral("\r?\n")));
            values.removeIf([](const QString &s) { return s.isEmpty(); });
            gridRow->properties.items = values;
            break;
        }
        case Editor::UserLookup:
            gridRow->properties.repositoryName = kUserDefinedLookup;
            // ButtonEditClick returns silently when this item is empty, so the warning here is
            // what tells the user why the button does nothing.
            if (items.value(0).trimmed().isEmpty())
                warn(kDbLookupInfoMissing);
            break;
        case Editor::Combo:
            gridRow->properties.dropDownListOnly = true;
            if (items.value(0).trimmed().isEmpty())
                warn(kComboValuesMissing);
            else
                gridRow->properties.items = core::ParseCommaText(items.value(0));
            break;
        default:
            break;
        }
    }
    // The order matters: showCheckListEditors looks its rows up in the grid's model, so they must
    // be in place and announced before it runs.
    pCardView->setDataSet(m_values);
    pCardView->rowsChanged();
    showCheckListEditors();

    // What the caller answered already shows in its row.
    m_values->edit();
    for (const Row &row : std::as_const(m_rows)) {
        // ConditionValues may be shorter than Conditions; criteria past its end get no prefilled
        // value.
        if (row.typed || row.criterion >= m_info.ConditionValues.size())
            continue;
        const QString &value = m_info.ConditionValues.at(row.criterion);
        const Editor e = editorOf(row.editType);
        // A value named kScreenParam is left for the user to answer. The editors let through all
        // keep text in a VarChar field, so the string can be stored as it stands; dates, numbers,
        // ticks and check lists are not prefilled.
        if (ConditionValueName(value).compare(kScreenParam, Qt::CaseInsensitive) == 0
            || (e != Editor::Text && e != Editor::Plain && e != Editor::Lookup && e != Editor::Combo))
            continue;
        m_values->fieldByName(row.name).setValue(ConditionValue(value));
    }
    m_values->post();
}

void TfrmParam::showCheckListEditors()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows.at(i);
        if (row.typed || editorOf(row.editType) != Editor::CheckList)
            continue;
        // Grid rows were added in the order of m_rows, so i is valid for both.
        const QModelIndex at = pCardView->model()->index(i, 0);
        pCardView->openPersistentEditor(at);
        auto *combo = qobject_cast<ui::TCheckComboBox *>(pCardView->indexWidget(at));
        if (!combo)
            continue;
        combo->setObjectName(row.name + QStringLiteral("Editor"));
        combo->setProperty("paramRow", row.name);
        // An editor that stays open is never left, so each tick is
        // written to its row as it is made.
        ui::TGridEditorDelegate *delegate = pCardView->editorDelegate();
        connect(combo, &ui::TCheckComboBox::checkedChanged, this,
                [delegate, combo] { emit delegate->commitData(combo); });
        // The drop-down list is a window of its own, so its closing is seen as a Hide event there.
        // The properties carry the row name and the combo to eventFilter, which receives just the
        // watched window.
        combo->view()->window()->installEventFilter(this);
        combo->view()->window()->setProperty("paramRow", row.name);
        combo->view()->window()->setProperty("paramCombo", QVariant::fromValue<QObject *>(combo));
    }
}

bool TfrmParam::eventFilter(QObject *watched, QEvent *event)
{
    // The event is observed, not consumed: it still goes on to QDialog, so the list closes as
    // usual.
    if (event->type() == QEvent::Hide && watched->property("paramCombo").isValid())
        if (auto *combo = qobject_cast<ui::TCheckComboBox *>(watched->property("paramCombo").value<QObject *>()))
            CommonCheckComboCloseUp(watched->property("paramRow").toString(), combo->checkedText());
    return QDialog::eventFilter(watched, event);
}

void TfrmParam::CommonCheckComboCloseUp(const QString &RowName, const QString &Text)
{
    // The latest selection of a row counts: one changed after the list
    // first closed is what the user chose.
    for (auto &pair : m_checkListSelections)
        if (pair.first == RowName) {
            pair.second = Text;
            return;
        }
    m_checkListSelections.append({RowName, Text});
}

void TfrmParam::FormClose()
{
    m_checkListSelections.clear();
}

void TfrmParam::done(int result)
{
    // QDialog's accept and reject both end in done, so the recorded selections are dropped on OK
    // and on Cancel alike.
    FormClose();
    QDialog::done(result);
}

void TfrmParam::FormShow()
{
    BuildParameterRows();
    // Without scaling, ten rows ask for 170 plus the button panel's height plus 80. The height is
    // capped at 540 however many rows there are, and the width is kept within the limits set in
    // the constructor.
    const int height = core::ScaleToScreenDPI(int(m_rows.size()) * 17) + core::ScaleToScreenDPI(pnlBottom->sizeHint().height())
                       + core::ScaleToScreenDPI(80);
    resize(qBound(350, core::ScaleToScreenDPI(325) + 25, 700), qMin(height, 540));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (!m_rows.isEmpty()) {
        pCardView->setFocus();
        pCardView->setCurrentIndex(pCardView->model()->index(0, 0));
    }
    // Comes after BuildParameterRows because it needs the fields, and so a remembered answer
    // replaces one prefilled from the caller.
    if (m_reuse)
        RestoreRememberedValues();
}

void TfrmParam::RestoreRememberedValues()
{
    QStringList &remembered = rememberedValues();
    // Values go back by position, and only when the counts agree: four remembered values against
    // five rows restore nothing.
    if (remembered.size() == m_rows.size()) {
        m_values->edit();
        for (int i = 0; i < m_rows.size(); ++i) {
            // A blank remembered value leaves the row as it was built, prefilled answer included.
            if (remembered.at(i).trimmed().isEmpty())
                continue;
            db::Field &f = m_values->fieldByName(m_rows.at(i).name);
            if (f.type() == db::FieldType::Date)
                f.setValue(QDate::fromString(remembered.at(i), Qt::ISODate));
            else if (f.type() == db::FieldType::Timestamp)
                f.setValue(QDateTime::fromString(remembered.at(i), Qt::ISODate));
            else if (f.type() == db::FieldType::Boolean)
                f.setValue(remembered.at(i).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
            else
                f.setValue(remembered.at(i));
        }
        m_values->post();
    }
    // Emptied whether or not the values were used, so one OK serves at most one reuse.
    remembered.clear();
}

QString TfrmParam::rowText(int row) const
{
    return valueText(m_values->fieldByName(m_rows.at(row).name).value());
}

void TfrmParam::btnOKClick()
{
    // The editor in use hands its value over before the answers are read.
    btnOK->setFocus();
    pCardView->setCurrentIndex(QModelIndex());
    if (m_values->isEditing())
        m_values->post();

    // Pass 1: the conditions.
    for (const Row &row : std::as_const(m_rows)) {
        // Typed criteria add no condition and wait for pass 2. The others must all be added first,
        // because that pass skips a dataset where hasCondition does not find the name.
        if (row.typed)
            continue;
        const QString &criterion = m_info.Conditions.at(row.criterion);
        const QString name = CriterionName(criterion);
        const QString param = CriterionParameterName(criterion);
        const QVariant value = m_values->fieldByName(row.name).value();
        if (editorOf(row.editType) == Editor::CheckList) {
            const QStringList chosen = chosenValues(value);
            for (db::SqlDataSet *ds : targetsOf(m_dataSet, param)) {
                if (chosen.isEmpty()) {
                    // Nothing chosen: no filter.
                    ds->removeCondition(name);
                    continue;
                }
                QString suffix = name;
                suffix.remove(QLatin1Char(' '));
                // A criterion "Sales Rep" at index 2 gives the suffix "SalesRep" and the prefix
                // "CL3_"; the number differs for each criterion. Pass 2 repeats the call with the
                // same arguments, and the two must stay alike for its parameters to match this
                // condition.
                const CheckListParameters p = MakeCheckListParameters(CriterionCondition(criterion), chosen, suffix,
                                                                      QStringLiteral("CL%1_").arg(row.criterion + 1));
                ds->addCondition(name, p.Condition);
                // Detail datasets are applied here at once; the main one waits until the
                // parameters are set, at the end of the method.
                if (ds != m_dataSet)
                    ds->applyConditions();
            }
            continue;
        }
        for (db::SqlDataSet *ds : targetsOf(m_dataSet, param)) {
            ds->addCondition(name, CriterionCondition(criterion));
            if (ds != m_dataSet)
                ds->applyConditions();
        }
    }

    // Pass 2: the parameters and the typed answers.
    for (const Row &row : std::as_const(m_rows)) {
        const QString &criterion = m_info.Conditions.at(row.criterion);
        const QString name = CriterionName(criterion);
        const QVariant value = m_values->fieldByName(row.name).value();
        if (row.typed) {
            // A blank number, date or time is sent as "0", a blank text as an empty string.
            // Exactly "TRUE" or "FALSE" typed as text gets the same wording as a check box, while
            // "true" is passed on as typed.
            const Editor e = typedEditorOf(row.marker);
            QString answer;
            if (e == Editor::Check)
                answer = CustomVariableBooleanText(value.toBool());
            else if (isBlank(value))
                answer = e == Editor::Text ? QString() : QStringLiteral("0");
            else if (valueText(value) == QLatin1String("TRUE") || valueText(value) == QLatin1String("FALSE"))
                answer = CustomVariableBooleanText(valueText(value) == QLatin1String("TRUE"));
            else
                answer = valueText(value);
            bool found = false;
            // An item with this name, in any letter case, is replaced in place, so answering again
            // does not leave two values for one variable.
            for (QString &item : m_info.CustomVars)
                if (core::GetSemicolonItem(item, 1).compare(name, Qt::CaseInsensitive) == 0) {
                    item = CustomVariableItem(name, row.marker, answer);
                    found = true;
                    break;
                }
            if (!found)
                m_info.CustomVars << CustomVariableItem(name, row.marker, answer);
            continue;
        }
        const QString param = CriterionParameterName(criterion);
        const Editor e = editorOf(row.editType);
        for (db::SqlDataSet *ds : targetsOf(m_dataSet, param)) {
            // This also passes over a check list with nothing chosen, whose condition pass 1
            // removed.
            if (!ds->hasCondition(name))
                continue;
            if (e == Editor::Check) {
                ds->setParam(param, value.toBool());
            } else if (e == Editor::CheckList) {
                QString suffix = name;
                suffix.remove(QLatin1Char(' '));
                const CheckListParameters p = MakeCheckListParameters(CriterionCondition(criterion), chosenValues(value),
                                                                      suffix, QStringLiteral("CL%1_").arg(row.criterion + 1));
                for (const auto &pv : p.Params)
                    ds->setParam(pv.first, pv.second);
            } else if (isBlank(value)) {
                // A blank answer means no restriction: the condition stays on the dataset but is
                // switched off, and the branch below switches it on for a filled answer.
                ds->setConditionEnabled(name, false);
            } else {
                ds->setConditionEnabled(name, true);
                if (e == Editor::Date)
                    ds->setParam(param, value.toDate());
                else
                    ds->setParam(param, valueText(value));
            }
        }
    }
    // Only an open dataset is applied again; a closed one just keeps the conditions and parameters
    // set above.
    if (m_dataSet && m_dataSet->isActive())
        m_dataSet->applyConditions();

    // Blank rows are recorded too, since restoring relies on the count and the position. Cancel
    // never gets here, so it does not change the list.
    QStringList remembered;
    for (int i = 0; i < m_rows.size(); ++i)
        remembered << rowText(i);
    rememberedValues() = remembered;
    accept();
}

void TfrmParam::ButtonEditClick(ui::TButtonEdit &Edit)
{
    // The grid gives a position in m_rows, which is then translated to a criterion; using it on
    // Conditions directly would go wrong after a skipped variable.
    const int rowIndex = Edit.containerIndex().row();
    if (rowIndex < 0 || rowIndex >= m_rows.size())
        return;
    const QString criterion = m_info.Conditions.at(m_rows.at(rowIndex).criterion);
    const QStringList items = CriterionEditorItems(criterion, 5000);
    if (items.value(0).trimmed().isEmpty())
        return;
    QString result;
    common::LookupRecord(core::CheckIdentifier(core::IdentifierKind::Relation, items.value(0)), items.value(1), QString(), items.value(2),
                         items.value(3), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Lookup"), QString(), QString(),
                         items.value(4), QString(), QString(), QString(), -1, result);
    const QString chosen = core::GetSemicolonItem(result, 1);
    // An empty result means nothing was picked, and the row keeps its earlier value.
    if (chosen.trimmed().isEmpty())
        return;
    if (!m_values->isEditing())
        m_values->edit();
    m_values->fieldByName(m_rows.at(rowIndex).name).setValue(chosen);
    m_values->post();
    // The table is what btnOKClick reads, but the open editor holds its own text and must be
    // brought into line with it.
    Edit.setText(chosen);
}

bool GetReportParameters(db::SqlDataSet *DataSet, TReporterInfo &Info, bool Reuse)
{
    // Without reuse the old answers are forgotten before the dialog opens, so they are gone even
    // if the user then cancels.
    if (!Reuse)
        rememberedValues().clear();
    if (core::run().QueueServiceMode) {
        // Nobody could answer the form: the queue records why its
        // request failed.
        if (core::TdmModule *dm = core::dmModule())
            dm->QueueRunStatus = kIncompleteCriteria;
        // Leaves by exception, so a caller can tell an unattended run from a user's Cancel, which
        // returns false.
        throw db::Abort();
    }
    TfrmParam form(DataSet, Info, Reuse);
    common::PrepareScreen(&form);
    return form.exec() == QDialog::Accepted;
}

} // namespace reporting
