#include "common/gridexports.h"

#include "core/gridprinting.h"
#include "core/systemsettings.h"
#include "platform/ui/tablewriters.h"

#include <QFileInfo>
#include <functional>
#include <memory>
#include <stdexcept>

namespace common {

namespace {

// What the save dialog offers for a format.
struct DialogFormat {
    QString extension;
    QString defaultName;
    QString filter;
};

const DialogFormat kXlsxDialog{QStringLiteral("xlsx"), QStringLiteral("ExcelExport.xlsx"),
                               QStringLiteral("Excel File (*.xlsx)|*.xlsx|All Files (*.*)|*.*")};
const DialogFormat kXlsDialog{QStringLiteral("xls"), QStringLiteral("ExcelExport.xls"),
                              QStringLiteral("Excel File (*.xls)|*.xls|All Files (*.*)|*.*")};
const DialogFormat kHtmlDialog{QStringLiteral("html"), QStringLiteral("HTMLExport.html"),
                               QStringLiteral("HTML File (*.html)|*.html|All Files (*.*)|*.*")};
const DialogFormat kXmlDialog{QStringLiteral("xml"), QStringLiteral("XMLExport.xml"),
                              QStringLiteral("XML File (*.xml)|*.xml|All Files (*.*)|*.*")};
const DialogFormat kCsvDialog{QStringLiteral("csv"), QStringLiteral("CSVExport.csv"),
                              QStringLiteral("Comma Separated Text File (*.csv)|*.csv|All Files (*.*)|*.*")};

using Writer = std::function<bool(ui::TExportableTable &, const QString &, const ui::TableWriteOptions &, QString *)>;

// One export: the dialog or the temporary name, the extension the kind
// writes, then the writer.
void runExport(QObject *control, bool toTemp, int kind, QString &fileName, const DialogFormat &dialog,
               const QString &tempName, const QString &writtenExtension, const ui::TableWriteOptions &options,
               const Writer &writer)
{
    fileName.clear();
    QString target;
    if (toTemp) {
        target = WithExtension(core::GetPrivateTempDirectory() + tempName, writtenExtension);
        fileName = target;
    } else {
        const QString chosen = core::SaveFileDlg(dialog.defaultName, dialog.extension, dialog.filter);
        if (chosen.isEmpty())
            return;
        target = WithExtension(chosen, writtenExtension);
    }
    if (kind != GridKindGrid && kind != GridKindScheduler && kind != GridKindPivot)
        return;
    std::unique_ptr<ui::TExportableTable> table = core::ExportableComponent(control, kind);
    if (!table)
        return;
    QString error;
    if (!writer(*table, target, options, &error))
        throw std::runtime_error(error.toStdString());
}

ui::TableWriteOptions optionsFor(int kind)
{
    ui::TableWriteOptions options;
    if (kind == GridKindScheduler) {
        options.shape = ui::TableShape::EventList;
        options.eventHeading = QStringLiteral("Event %d");
    }
    return options;
}

} // namespace

QString WithExtension(const QString &Name, const QString &Extension)
{
    const QFileInfo info(Name);
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    const QString folder = Name.left(Name.size() - info.fileName().size());
    return folder + base + QLatin1Char('.') + Extension;
}

void ExportGridToExcel(QObject *Control, bool Xlsx, bool ToTemp, int ComponentKind, const QString &,
                       QString &FileName)
{
    // A scheduler writes the old form whatever was asked.
    const bool newForm = Xlsx && ComponentKind != GridKindScheduler;
    const QString tempName = Xlsx && ComponentKind == GridKindGrid ? QStringLiteral("xlsxfile.xlsx")
                                                                   : QStringLiteral("xlsfile.xls");
    runExport(Control, ToTemp, ComponentKind, FileName, Xlsx ? kXlsxDialog : kXlsDialog, tempName,
              newForm ? QStringLiteral("xlsx") : QStringLiteral("xls"), optionsFor(ComponentKind),
              newForm ? Writer(ui::writeTableXlsx) : Writer(ui::writeTableXls));
}

void ExportGridToHTML(QObject *Control, bool ToTemp, int ComponentKind, const QString &, QString &FileName)
{
    runExport(Control, ToTemp, ComponentKind, FileName, kHtmlDialog, QStringLiteral("htmlfile.html"),
              QStringLiteral("html"), optionsFor(ComponentKind), ui::writeTableHtml);
}

void ExportGridToXML(QObject *Control, bool ToTemp, int ComponentKind, const QString &, QString &FileName)
{
    runExport(Control, ToTemp, ComponentKind, FileName, kXmlDialog, QStringLiteral("xmlfile.xml"),
              QStringLiteral("xml"), optionsFor(ComponentKind), ui::writeTableXml);
}

void ExportGridToCSV(QObject *Control, bool ToTemp, int ComponentKind, const QString &, QString &FileName)
{
    ui::TableWriteOptions options;
    QString extension = QStringLiteral("csv");
    if (ComponentKind == GridKindScheduler) {
        options.shape = ui::TableShape::EventList;
        options.eventHeading = QStringLiteral("Activity %d");
        options.quoteAll = true;
    } else if (ComponentKind == GridKindPivot) {
        // The pivot grid's plain text: tab-separated, as a text file.
        options.separator = QLatin1Char('\t');
        extension = QStringLiteral("txt");
    }
    runExport(Control, ToTemp, ComponentKind, FileName, kCsvDialog, QStringLiteral("csvfile.csv"), extension, options,
              ui::writeTableCsv);
}

void ExportGridToPDF(QObject *Control, bool ToTemp, int ComponentKind, const QString &ExportFile, QString &FileName)
{
    core::FcxExportPDF(Control, ToTemp, FileName, ExportFile, ComponentKind);
}

QString ExportGridAs(QObject *Control, int Format, bool ToTemp, int ComponentKind)
{
    QString file;
    switch (Format) {
    case 0:
        ExportGridToPDF(Control, ToTemp, ComponentKind, QString(), file);
        break;
    case 1:
        ExportGridToExcel(Control, false, ToTemp, ComponentKind, QString(), file);
        break;
    case 2:
        ExportGridToHTML(Control, ToTemp, ComponentKind, QString(), file);
        break;
    case 3:
        ExportGridToXML(Control, ToTemp, ComponentKind, QString(), file);
        break;
    case 4:
        ExportGridToCSV(Control, ToTemp, ComponentKind, QString(), file);
        break;
    default:
        break;
    }
    return file;
}

} // namespace common
