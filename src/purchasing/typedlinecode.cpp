/*
 * Runs the code field of a purchasing line, whose meaning depends on the line's code type: item,
 * descriptor, catalogue or another lookup. The edit switches between two button items, and the
 * owner's hooks supply the line, the supplier and the steps that follow a change. A code that does
 * not exist starts a timer, which waits while the matching master screen is being edited and then
 * either accepts the code or clears it. Quiet writes go through the Quietly hook, and the
 * follow-up hook is called explicitly afterwards where one is needed.
 */
#include "purchasing/typedlinecode.h"

#include "common/lookupvalidation.h"
#include "common/lookupvalues.h"
#include "common/recordscreen.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "purchasing/polinerules.h"
#include "purchasing/receiptlines.h"

#include <QApplication>

namespace purchasing {

namespace {

QString typedLineText(db::DataSet &Line, const char *Field)
{
    return Line.fieldByName(QLatin1String(Field)).asString().trimmed();
}

QVariant typedTextOrNull(const QString &Value)
{
    // Text of spaces alone becomes null; any other value is stored as given, untrimmed.
    return Value.trimmed().isEmpty() ? QVariant() : QVariant(Value);
}

} // namespace

QWidget *OpenMasterScreen(const QString &FormName)
{
    // A screen that exists but is hidden does not count as open.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == FormName && w->isVisible())
            return w;
    return nullptr;
}

bool MasterBeingEdited(QWidget *Screen)
{
    // Accepts null, so the result of OpenMasterScreen can be passed straight in. A screen without
    // a dataset of this name counts as not being edited.
    const auto *entry = Screen ? Screen->findChild<db::DataSet *>(QStringLiteral("qryMasterEntry_")) : nullptr;
    return entry && entry->isEditing();
}

// True means refused, with Message set. A lookup of 0 or a blank value passes unchecked.
bool CheckTypedLineCode(int Lookup, QString &Value, QString &Message)
{
    if (Lookup == 0 || Value.trimmed().isEmpty())
        return false;
    QString answer;
    // The answer has two uses: the refusal's text when the check returns true, the stored form of
    // the code when it returns false.
    if (common::DuplicateError(Lookup, Value, answer)) {
        Message = answer;
        return true;
    }
    // Accepted: the code as it is stored.
    if (!answer.isEmpty())
        Value = answer;
    return false;
}

TTypedLineCode::TTypedLineCode(ui::TButtonEdit *Edit, QWidget *Screen, TypedLineCodeHooks Hooks)
    : QObject(Screen), m_edit(Edit), m_screen(Screen), m_hooks(std::move(Hooks))
{
    using namespace ui;
    // The object's address makes the item names unique, so several of these objects can have their
    // items registered at the same time.
    const QString tag = QString::number(quintptr(this));
    m_codeItem = std::make_unique<ButtonEditorItem>();
    m_codeItem->name = QStringLiteral("TypedLineCode") + tag;
    m_codeItem->buttons = 2;
    m_codeItem->buttonCaptions = {QStringLiteral("Lookup"), QStringLiteral("Open")};
    m_codeItem->buttonClick = [this](TButtonEdit &, int button) { core::RunHandler([this, button] { buttonClick(button); }); };
    // The code type is read when the check runs, not when the item is built, so the lookup follows
    // the current line.
    m_codeItem->validate = [this](TButtonEdit &, QString &value, QString &message) {
        return CheckTypedLineCode(TypedLineCodeLookup(codeType()), value, message);
    };
    m_codeItem->enter = [this](TButtonEdit &edit) {
        core::RunHandler([this, &edit] { items::FillLineCodeLookupItems(&edit, codeType()); });
    };
    registerButtonEditorItem(m_codeItem.get());
    m_catalogueItem = std::make_unique<ButtonEditorItem>();
    m_catalogueItem->name = QStringLiteral("TypedCatalogueCode") + tag;
    m_catalogueItem->buttons = 1;
    m_catalogueItem->buttonCaptions = {QStringLiteral("Lookup")};
    m_catalogueItem->buttonClick = [this](TButtonEdit &, int button) {
        core::RunHandler([this, button] { buttonClick(button); });
    };
    registerButtonEditorItem(m_catalogueItem.get());
    // Each start gives one tick after half a second; starting again before the tick begins the
    // wait anew.
    for (QTimer *t : {&ItemTimer, &DescriptorTimer}) {
        t->setSingleShot(true);
        t->setInterval(500);
    }
    connect(&ItemTimer, &QTimer::timeout, this, [this] { core::RunHandler([this] { missingCodeTimer(true); }); });
    connect(&DescriptorTimer, &QTimer::timeout, this, [this] { core::RunHandler([this] { missingCodeTimer(false); }); });
    if (m_edit) {
        m_edit->setRepositoryItem(m_codeItem->name);
        m_edit->pressF3 = true;
    }
}

TTypedLineCode::~TTypedLineCode()
{
    // The registry was handed raw pointers, so the items are withdrawn before the members that own
    // them are destroyed.
    for (auto *item : {m_codeItem.get(), m_catalogueItem.get()})
        if (item)
            ui::unregisterButtonEditorItem(item);
}

QString TTypedLineCode::codeType() const
{
    db::DataSet &l = m_hooks.Line();
    // Blank when the dataset is closed or has no current row. A row in edit counts even where
    // recNo() is negative.
    return l.isActive() && (l.recNo() >= 0 || l.isEditing()) ? typedLineText(l, "CODETYPE") : QString();
}

void TTypedLineCode::applyType(const QString &CodeType)
{
    if (!m_edit)
        return;
    // The catalogue item has no "Open" button and no validate step, so catalogue codes are not
    // checked against a lookup here.
    const bool catalogue = CodeType == QLatin1String("Catalogue Code");
    const QString item = catalogue ? m_catalogueItem->name : m_codeItem->name;
    if (m_edit->repositoryName.compare(item, Qt::CaseInsensitive) != 0)
        m_edit->setRepositoryItem(item);
    m_edit->pressF3 = true;
    m_edit->setTag(TypedLineCodeLookup(CodeType));
}

// Returns true only when an item or descriptor code was not found and its timer has been started.
// Blank codes and other code types are left alone.
bool TTypedLineCode::watchMissing(const QString &CodeType, const QString &Code)
{
    const bool item = CodeType == QLatin1String("Item Code");
    if (!item && CodeType != QLatin1String("Descriptor Code"))
        return false;
    QString code = Code;
    if (code.trimmed().isEmpty() || PurchaseLineCodeExists(CodeType, code))
        return false;
    (item ? ItemCodeMissing : DescriptorCodeMissing) = true;
    // Cleared for each new watch, so the master screen is brought forward once per missing code.
    m_masterRaised = false;
    (item ? ItemTimer : DescriptorTimer).start();
    return true;
}

void TTypedLineCode::missingCodeTimer(bool Item)
{
    QTimer &timer = Item ? ItemTimer : DescriptorTimer;
    bool &missing = Item ? ItemCodeMissing : DescriptorCodeMissing;
    // The flag can be cleared while the timer is running, which turns the tick into nothing.
    if (!missing || !m_screen)
        return;
    // While the master screen the code's check opened is being filled in,
    // the line waits for it (brought forward once).
    QWidget *master = OpenMasterScreen(Item ? QStringLiteral("frmItemMaster") : QStringLiteral("frmDescriptorMaster"));
    if (MasterBeingEdited(master)) {
        if (!m_masterRaised) {
            m_masterRaised = true;
            master->raise();
            master->activateWindow();
        }
        // The missing flag stays set, so this repeats every half second until the master screen is
        // closed or no longer in edit.
        timer.start();
        return;
    }
    missing = false;
    m_screen->raise();
    m_screen->activateWindow();
    db::DataSet &l = m_hooks.Line();
    // A line no longer in edit is left as it is: its code is neither confirmed nor cleared.
    if (!l.isEditing())
        return;
    QString code = typedLineText(l, "LINECODE");
    // The code may have been added in the master screen meanwhile, so it is looked up again before
    // it is refused. It is written back quietly, and CodeChange then runs the code's steps once.
    if (!code.isEmpty() && PurchaseLineCodeExists(typedLineText(l, "CODETYPE"), code)) {
        writeCode(code);
        m_hooks.CodeChange();
        return;
    }
    core::ShowMessageDialog(Item ? kItemCodeMissing : kDescriptorCodeMissing, core::MsgKind::Information, ui::BtnOK);
    writeCode(QString());
    if (m_edit && m_edit->isVisible() && m_edit->isEnabled())
        m_edit->setFocus();
}

void TTypedLineCode::writeCode(const QString &Code)
{
    db::DataSet &l = m_hooks.Line();
    m_hooks.Quietly([&l, &Code] {
        db::Field &f = l.fieldByName(QStringLiteral("LINECODE"));
        // The second test tells null from an empty string: a field holding "" is rewritten as null
        // when the code is blank, while a field already null is not touched.
        if (f.asString() != Code || f.isNull() != Code.isEmpty())
            f.setValue(typedTextOrNull(Code));
    });
}

bool TTypedLineCode::pickCatalogue(const QString &Code)
{
    db::DataSet &l = m_hooks.Line();
    QString code = Code, catalogueName, taxCode, unit, description, analysis, notes;
    // A result of 0 or a blank code means nothing was picked. The line is put into edit only after
    // this, so giving up the pick does not open an edit.
    if (items::PickCatalogueItem(m_hooks.Supplier(), code, catalogueName, taxCode, unit, description, analysis, notes)
            == 0
        || code.trimmed().isEmpty())
        return false;
    if (!l.isEditing())
        l.edit();
    m_hooks.Quietly([&] {
        l.fieldByName(QStringLiteral("LINECODE")).setValue(code);
        // A blank value from the catalogue is written as null, which clears what an earlier pick
        // left on the line.
        l.fieldByName(QStringLiteral("LINKEDCATALOGUENAME")).setValue(typedTextOrNull(catalogueName));
        l.fieldByName(QStringLiteral("TAXCODE")).setValue(typedTextOrNull(taxCode));
        l.fieldByName(QStringLiteral("LINEUNIT")).setValue(typedTextOrNull(unit));
        l.fieldByName(QStringLiteral("LINEDESCRIPTION")).setValue(typedTextOrNull(description));
    });
    return true;
}

void TTypedLineCode::buttonClick(int Button)
{
    db::DataSet &l = m_hooks.Line();
    if (!l.isActive())
        return;
    const QString type = codeType();
    // Button 0 is "Lookup", which both items have; button 1 is "Open", which only the code item
    // has.
    if (Button == 0) {
        if (type == QLatin1String("Catalogue Code")) {
            // The pick's line fills the line without the code's steps.
            if (pickCatalogue(QString()))
                m_hooks.Picked(true);
            return;
        }
        const int lookup = TypedLineCodeLookup(type);
        if (lookup == 0)
            return;
        // Only the text before the cursor starts the search: with the cursor after the third
        // letter of "WIDGET", "WID" is looked up.
        const QString typed = m_edit ? m_edit->text().left(m_edit->cursorPosition()) : QString();
        const QString code = common::GetLookupValue(lookup, typed);
        if (code.trimmed().isEmpty())
            return;
        if (!l.isEditing())
            l.edit();
        // Set directly rather than through Quietly, and Picked receives false, which tells the
        // owner this was not a catalogue pick.
        l.fieldByName(QStringLiteral("LINECODE")).setValue(code);
        m_hooks.Picked(false);
        return;
    }
    if (Button != 1 || type == QLatin1String("Catalogue Code") || type.isEmpty())
        return;
    // Any type left here other than "Item Code" opens the descriptor master.
    const bool item = type == QLatin1String("Item Code");
    // The button obeys the main menu: when the matching action is disabled, the master screen is
    // not opened from here either.
    if (!common::MainActionEnabled(item ? QStringLiteral("acItems") : QStringLiteral("acDescriptors")))
        return;
    core::CallOpenRoutine(item ? QStringLiteral("ShowItemMaster") : QStringLiteral("ShowDescriptorMaster"),
                          {typedLineText(l, "LINECODE")});
}

} // namespace purchasing
