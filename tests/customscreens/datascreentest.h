#pragma once
// What the data screen's tests share: the station drawing (a text box 10
// and a "Close" box 20), a stored script of the style "Custom Data
// Screen", and an opening that hands back the error that reached the
// caller.
#include "customscreens/datascreen/entrypanel.h"
#include "customscreens/datascreenhost.h"
#include "customscreens/frmdatacollection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/script/interpreter.h"
#include "platform/ui/flexcanvas.h"

#include <QApplication>
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace datascreentest {

// The drawing's file text.
inline QByteArray stationDrawing()
{
    auto box = [](int id, const QString &kind, double x, const QString &text) {
        return QJsonObject{{QStringLiteral("id"), id},       {QStringLiteral("kind"), kind},
                           {QStringLiteral("x"), x},         {QStringLiteral("y"), 20000},
                           {QStringLiteral("width"), 80000}, {QStringLiteral("height"), 60000},
                           {QStringLiteral("layer"), QStringLiteral("Main")},
                           {QStringLiteral("text"), text}};
    };
    const QJsonObject root{
        {QStringLiteral("format"), QStringLiteral("tarvane-workflow")},
        {QStringLiteral("version"), 1},
        {QStringLiteral("layers"),
         QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Main")}, {QStringLiteral("visible"), true}}}},
        {QStringLiteral("schemes"),
         QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Default")},
                                {QStringLiteral("default"), true},
                                {QStringLiteral("objects"),
                                 QJsonArray{box(10, QStringLiteral("text"), 20000, QStringLiteral("Quantity")),
                                            box(20, QStringLiteral("rectangle"), 160000, QStringLiteral("Close"))}}}}}};
    return QJsonDocument(root).toJson();
}

// A stored data screen (its drawing file, when given, with it).
inline void storeDataScreen(db::Database &Database, const QString &Name, const QString &Text, const QString &File)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) {
        db::execSql(Database,
                    QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, SCRIPTSTYLE, USERNAME, "
                                   "CUSTOMSCRIPT, FILENAME) values (:N, 'Custom Data Screen', 'ALL_USERS', :S, :F)"),
                    {{QStringLiteral("N"), Name}, {QStringLiteral("S"), Text},
                     {QStringLiteral("F"), File.isEmpty() ? QVariant() : QVariant(File)}},
                    &t);
    });
}

// Opens the screen of that name for the text; the error that reached the
// caller, empty when none did.
inline QString openDataScreen(const QString &Text, const QString &Name, bool SyntaxCheck = false)
{
    try {
        customscreens::ShowDataScreen(Text, Name, false, SyntaxCheck);
    } catch (const script::RuntimeError &e) {
        return e.text();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

inline bool isDataScreen(QWidget *w)
{
    return qobject_cast<customscreens::TfrmDataCollection *>(w) != nullptr;
}

// A left press on a drawing object, as the user's.
inline void clickObject(customscreens::TfrmDataCollection *Screen, ui::FlexId Id)
{
    ui::FlexObject *object = Screen->Flex->objectById(Id);
    ASSERT_NE(object, nullptr) << "no object " << Id;
    QTest::mouseClick(Screen->Flex->viewport(), Qt::LeftButton, Qt::NoModifier,
                      Screen->Flex->mapFromScene(object->geometry.center()));
    QApplication::processEvents();
}

} // namespace datascreentest
