// An item's properties and hazards as a user keeps them: the value of a
// property is edited as its property asks (its allowed values on the
// button and nothing else typed, or the editor of its type), and a hazard
// row takes its description and notes from its code or group unless it
// overrides them.
#include "subformstest.h"

#include "common/frmqrylookup.h"
#include "items/subforms/frmitemhazards.h"
#include "items/subforms/frmitemproperties.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QLineEdit>

namespace {

using items::TfrmItemHazards;
using items::TfrmItemProperties;

class PropertiesHazardsTest : public subformstest::SubformsTest {
protected:
    void SetUp() override
    {
        SubformsTest::SetUp();
        addItem(QStringLiteral("LAMP"));
        addItem(QStringLiteral("PUMP"));
        exec(QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE, PROPERTYVALUES) values "
                            "('Voltage', 'Integer', '110' || ascii_char(13) || ascii_char(10) || '240')"));
        exec(QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Tested', 'date')"));
        exec(QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME) values ('Remark')"));
        exec(QStringLiteral("insert into HAZARDMASTER (HAZARDCODE, HAZARDDESCRIPTION, HAZARDNOTES) values "
                            "('H1', 'Flammable', 'Keep away from heat')"));
        exec(QStringLiteral("insert into HAZARDGROUPS (HAZARDGROUP, GROUPDESCRIPTION) values ('Gases', 'Compressed gases')"));
    }

    static ui::EditorKind editorKindAt(items::TfrmItemSubform *f, int row, const QString &field)
    {
        return f->DBEntryView->model()
            ->index(row, entryColumn(f, field))
            .data(ui::EditorPropertiesRole)
            .value<ui::EditorProperties>()
            .kind;
    }

    // Types a value the cell refuses: the refusal's message shows once the
    // editor has closed, and the cell is edited again; Escape leaves it.
    static QString typeRefused(items::TfrmItemSubform *f, int row, const QString &fieldName, const QString &text)
    {
        ui::clearShownMessages();
        typeIntoCell(f->DBEntryView, row, entryColumn(f, fieldName), text);
        QTest::qWait(20);
        const QModelIndex cell = f->DBEntryView->model()->index(row, entryColumn(f, fieldName));
        if (QWidget *again = f->DBEntryView->indexWidget(cell))
            QTest::keyClick(again, Qt::Key_Escape);
        QCoreApplication::processEvents();
        return lastMessageText();
    }

    // A new row of the property, saved.
    void addProperty(TfrmItemProperties *f, const QString &name)
    {
        click(f->btnAdd);
        ASSERT_TRUE(setCell(f, f->qryMasterEntry_->recNo(), QStringLiteral("PROPERTYNAME"), name));
        click(f->btnSave);
        ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    }
};

TEST_F(PropertiesHazardsTest, APropertysValueIsEditedAsItsPropertyAsks)
{
    TfrmItemProperties *f = open<TfrmItemProperties>(QStringLiteral("LAMP"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Item Properties"));

    // A blank property is refused.
    click(f->btnAdd);
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Property"));
    f->qryMasterEntry_->cancel();

    // Voltage offers its two values on the button.
    addProperty(f, QStringLiteral("Voltage"));
    const int voltage = f->qryMasterEntry_->recNo();
    EXPECT_EQ(editorKindAt(f, voltage, QStringLiteral("PROPERTYVALUE")), ui::EditorKind::ButtonLookup);
    QStringList offered;
    QString title;
    readPickList(title, offered, 1);
    const QModelIndex cell = f->DBEntryView->model()->index(voltage, entryColumn(f, QStringLiteral("PROPERTYVALUE")));
    f->DBEntryView->setFocus();
    f->DBEntryView->setCurrentIndex(cell);
    f->DBEntryView->edit(cell);
    auto *editor = qobject_cast<ui::TButtonEdit *>(f->DBEntryView->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->clickButton(0);
    EXPECT_EQ(title, QStringLiteral("Select a Property Value"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("110"), QStringLiteral("240")}));
    EXPECT_EQ(field(f, QStringLiteral("PROPERTYVALUE")), QStringLiteral("240"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    click(f->btnSave);
    EXPECT_EQ(committed(QStringLiteral("select PROPERTYVALUE from ITEMPROPERTIES where ITEMCODE='LAMP'")).toString(),
              QStringLiteral("240"));

    // A typed 230 is not one of them; a typed 110 is.
    EXPECT_EQ(typeRefused(f, voltage, QStringLiteral("PROPERTYVALUE"), QStringLiteral("230")),
              QStringLiteral("The property value you have entered is not one you have set"));
    EXPECT_EQ(field(f, QStringLiteral("PROPERTYVALUE")), QStringLiteral("240"));
    typeIntoCell(f->DBEntryView, voltage, entryColumn(f, QStringLiteral("PROPERTYVALUE")), QStringLiteral(" 110"));
    EXPECT_EQ(field(f, QStringLiteral("PROPERTYVALUE")).trimmed(), QStringLiteral("110"));
    click(f->btnSave);

    // A date property without values gets a date editor; a property of no
    // type without values keeps the button, which refuses what is typed.
    addProperty(f, QStringLiteral("Tested"));
    EXPECT_EQ(editorKindAt(f, f->qryMasterEntry_->recNo(), QStringLiteral("PROPERTYVALUE")), ui::EditorKind::Date);
    addProperty(f, QStringLiteral("Remark"));
    const int remark = f->qryMasterEntry_->recNo();
    EXPECT_EQ(editorKindAt(f, remark, QStringLiteral("PROPERTYVALUE")), ui::EditorKind::ButtonLookup);
    EXPECT_EQ(typeRefused(f, remark, QStringLiteral("PROPERTYVALUE"), QStringLiteral("anything")),
              QStringLiteral("The property value you have entered is not one you have set"));

    // The same property twice on one item is allowed.
    addProperty(f, QStringLiteral("Voltage"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMPROPERTIES where ITEMCODE='LAMP' and PROPERTYNAME='Voltage'")), 2);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMPROPERTIES where COPYPROPERTYTOSALES=0")), 4);
    delete f;
}

// Typed into the real editors of their cells, a key at a time: a whole
// number property takes whole numbers only, a date property a date.
TEST_F(PropertiesHazardsTest, AValueIsTypedIntoTheEditorOfItsPropertysType)
{
    exec(QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Count', 'INTEGER')"));
    TfrmItemProperties *f = open<TfrmItemProperties>(QStringLiteral("LAMP"));
    ASSERT_TRUE(onDetail(f));
    const int value = entryColumn(f, QStringLiteral("PROPERTYVALUE"));
    const auto editorOf = [f, value](int row) {
        const QModelIndex cell = f->DBEntryView->model()->index(row, value);
        f->DBEntryView->setFocus();
        f->DBEntryView->setCurrentIndex(cell);
        f->DBEntryView->edit(cell);
        QWidget *editor = f->DBEntryView->indexWidget(cell);
        if (editor)
            editor->setFocus();
        return editor;
    };
    const auto storedValue = [this](const char *property) {
        return committed(QStringLiteral("select PROPERTYVALUE from ITEMPROPERTIES where ITEMCODE='LAMP' and "
                                        "PROPERTYNAME=:P"),
                         {{QStringLiteral("P"), QString::fromLatin1(property)}});
    };

    addProperty(f, QStringLiteral("Count"));
    const int count = f->qryMasterEntry_->recNo();
    struct Case {
        const char *typed;
        const char *refusal; // empty: taken
        const char *stored;
    };
    const Case cases[] = {
        {"abc", "\"abc\" is not a valid number", ""},
        {"1.5", "\"1.5\" is not a valid number", ""},
        {"12x", "\"12x\" is not a valid number", ""},
        {"12", "", "12"},
        {" -4 ", "", "-4"},
        {"", "", ""}, // emptied
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ui::clearShownMessages();
        auto *editor = qobject_cast<QLineEdit *>(editorOf(count));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        if (*c.typed)
            typeKeys(editor, QString::fromLatin1(c.typed));
        else
            pressKey(editor, Qt::Key_Delete);
        pressKey(editor, Qt::Key_Return);
        QTest::qWait(20);
        EXPECT_EQ(lastMessageText(), QString::fromLatin1(c.refusal));
        if (QWidget *again = f->DBEntryView->indexWidget(f->DBEntryView->model()->index(count, value)))
            pressKey(again, Qt::Key_Escape);
        if (f->qryMasterEntry_->isEditing())
            click(f->btnSave);
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
        if (*c.refusal)
            continue;
        EXPECT_EQ(storedValue("Count").toString(), QString::fromLatin1(c.stored));
    }

    // The date property's cell is edited as a date, in the user's format.
    addProperty(f, QStringLiteral("Tested"));
    auto *date = qobject_cast<ui::TTypedDateTimeEdit *>(editorOf(f->qryMasterEntry_->recNo()));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->kind(), QMetaType::QDate);
    date->findChild<QLineEdit *>()->selectAll();
    typeKeys(date, QStringLiteral("01/03/2026"));
    pressKey(date, Qt::Key_Return);
    click(f->btnSave);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(QDate::fromString(storedValue("Tested").toString(), Qt::ISODate), QDate(2026, 3, 1));
    delete f;
}

TEST_F(PropertiesHazardsTest, AHazardTakesItsTextsFromItsCodeOrGroupUnlessOverridden)
{
    TfrmItemHazards *f = open<TfrmItemHazards>();
    // The list opens at its last item.
    EXPECT_EQ(listItem(f), QStringLiteral("PUMP"));
    ASSERT_TRUE(f->positionOnItem(QStringLiteral("LAMP")));
    click(f->btnAdd);
    const int row = f->qryMasterEntry_->recNo();
    EXPECT_EQ(field(f, QStringLiteral("HAZARDSTYLE")), QStringLiteral("Code"));
    EXPECT_EQ(field(f, QStringLiteral("OVERRIDEHAZARD")), QStringLiteral("0"));
    EXPECT_FALSE(cellEditable(f, row, QStringLiteral("DESCRIPTION")));
    EXPECT_FALSE(cellEditable(f, row, QStringLiteral("HAZARDNOTES")));

    // An unknown code is refused; "h1" is stored as the code is stored.
    const int code = entryColumn(f, QStringLiteral("CODEORGROUP"));
    EXPECT_EQ(typeRefused(f, row, QStringLiteral("CODEORGROUP"), QStringLiteral("H9")),
              QStringLiteral("Sorry - This Code does not exist"));
    typeIntoCell(f->DBEntryView, row, code, QStringLiteral("h1"));
    EXPECT_EQ(field(f, QStringLiteral("CODEORGROUP")), QStringLiteral("H1"));
    EXPECT_EQ(field(f, QStringLiteral("DESCRIPTION")), QStringLiteral("Flammable"));
    EXPECT_EQ(field(f, QStringLiteral("HAZARDNOTES")), QStringLiteral("Keep away from heat"));

    // Overriding keeps what is typed; unticking restores the code's texts.
    ASSERT_TRUE(setCell(f, row, QStringLiteral("OVERRIDEHAZARD"), 1));
    EXPECT_TRUE(cellEditable(f, row, QStringLiteral("DESCRIPTION")));
    ASSERT_TRUE(setCell(f, row, QStringLiteral("DESCRIPTION"), QStringLiteral("Very flammable")));
    EXPECT_EQ(field(f, QStringLiteral("DESCRIPTION")), QStringLiteral("Very flammable"));
    click(f->btnSave);
    EXPECT_EQ(committed(QStringLiteral("select DESCRIPTION from ITEMHAZARDS where CODEORGROUP='H1'")).toString(),
              QStringLiteral("Very flammable"));
    ASSERT_TRUE(setCell(f, row, QStringLiteral("OVERRIDEHAZARD"), 0));
    EXPECT_EQ(field(f, QStringLiteral("DESCRIPTION")), QStringLiteral("Flammable"));
    click(f->btnSave);

    // A group: its description and no notes; an unknown group is refused.
    click(f->btnAdd);
    const int group = f->qryMasterEntry_->recNo();
    ASSERT_TRUE(setCell(f, group, QStringLiteral("HAZARDSTYLE"), QStringLiteral("Group")));
    EXPECT_EQ(typeRefused(f, group, QStringLiteral("CODEORGROUP"), QStringLiteral("Liquids")),
              QStringLiteral("Sorry - This Group does not exist"));
    typeIntoCell(f->DBEntryView, group, code, QStringLiteral("gases"));
    EXPECT_EQ(field(f, QStringLiteral("CODEORGROUP")), QStringLiteral("Gases"));
    EXPECT_EQ(field(f, QStringLiteral("DESCRIPTION")), QStringLiteral("Compressed gases"));
    EXPECT_TRUE(field(f, QStringLiteral("HAZARDNOTES")).isEmpty());
    click(f->btnSave);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMHAZARDS where ITEMCODE='LAMP'")), 2);
    delete f;
}

} // namespace
