/*
 * Shows a given HTML text in a single top-level window, opened directly or by name through the
 * screen registry. The window deletes itself on closing, which clears the shared pointer and lets
 * the next call build a new one.
 */
#include "crm/frmhtmlviewer.h"

#include "common/frmannouncements.h"
#include "common/screenprep.h"
#include "core/screenregistry.h"

#include <QFont>
#include <QPalette>
#include <QVBoxLayout>

namespace crm {

TfrmHTMLViewer::TfrmHTMLViewer(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHTMLViewer"));
    setWindowTitle(QStringLiteral("HTML Viewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    HTMLViewer = new common::TAnnouncementViewer(this);
    HTMLViewer->setObjectName(QStringLiteral("HTMLViewer"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(17);
    HTMLViewer->setFont(font);
    // The document keeps its own default font, used where the HTML names none.
    HTMLViewer->document()->setDefaultFont(font);
    QPalette palette = HTMLViewer->palette();
    palette.setColor(QPalette::Base, Qt::white);
    HTMLViewer->setPalette(palette);
    HTMLViewer->setAutoFillBackground(true);
    HTMLViewer->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(HTMLViewer);
}

void ShowHTMLViewer(const QString &Text)
{
    // An open window ends the call here, before Text is used.
    if (common::BringFormToFront(frmHTMLViewer.data()))
        return;
    frmHTMLViewer = new TfrmHTMLViewer();
    frmHTMLViewer->HTMLViewer->setHtml(Text);
    frmHTMLViewer->show();
    common::FitFormToWorkArea(frmHTMLViewer.data());
}

void RegisterHTMLViewer()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowHTMLViewer"), [](const QVariantList &args) {
        // With no argument, value(0) is an invalid variant and the text is empty.
        ShowHTMLViewer(args.value(0).toString());
        return QVariant();
    });
}

} // namespace crm
