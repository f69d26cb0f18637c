#include "frmshutdown.h"

#include "core/maindm.h"
#include "core/runstate.h"
#include "core/outputhost.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

TfrmShutdown::TfrmShutdown(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmShutdown"));
    setWindowTitle(QStringLiteral("Exit Tarvane"));

    auto *layout = new QVBoxLayout(this);
    lblMsg = new QLabel(QStringLiteral("Are you sure you wish to exit Tarvane"), this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblMsg);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("Yes"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("No"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    gbWarning = new QGroupBox(this);
    gbWarning->setObjectName(QStringLiteral("gbWarning"));
    auto *gl = new QVBoxLayout(gbWarning);
    lblWarnings = new QLabel(QStringLiteral("Warnings were generated while running Tarvane"), gbWarning);
    lblWarnings->setObjectName(QStringLiteral("lblWarnings"));
    memWarn = new QPlainTextEdit(gbWarning);
    memWarn->setObjectName(QStringLiteral("memWarn"));
    memWarn->setReadOnly(true);
    memWarn->setLineWrapMode(QPlainTextEdit::NoWrap);
    memWarn->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memWarn->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    gl->addWidget(lblWarnings);
    gl->addWidget(memWarn);
    gbWarning->setFixedHeight(170);
    layout->addWidget(gbWarning);

    m_baseHeight = 110;
    resize(420, m_baseHeight);

    // Ctrl+P anywhere on the form prints the warnings.
    for (QObject *o : {static_cast<QObject *>(memWarn), static_cast<QObject *>(lblMsg),
                       static_cast<QObject *>(lblWarnings), static_cast<QObject *>(btnOK),
                       static_cast<QObject *>(btnCancel)})
        o->installEventFilter(this);
}

void TfrmShutdown::FormShow()
{
    const RunState &r = run();
    if (r.WebServiceMode)
        lblMsg->setText(QStringLiteral("Shutdown the Tarvane Web Service"));
    else if (r.QueueServiceMode)
        lblMsg->setText(QStringLiteral("Shutdown the Tarvane Queue Service"));

    const TdmModule *dm = dmModule();
    if (!dm || dm->WarningList.isEmpty()) {
        gbWarning->hide();
        setFixedHeight(m_baseHeight);
        return;
    }
    QStringList lines = dm->WarningList;
    lines << QString() << QStringLiteral("** Press CTRL-P to Print **");
    memWarn->setPlainText(lines.join(QLatin1Char('\n')));
    gbWarning->show();
    setFixedHeight(m_baseHeight + gbWarning->height());
}

bool TfrmShutdown::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_P && (key->modifiers() & Qt::ControlModifier)) {
            outputHost().PrintTextLines(memWarn->toPlainText().split(QLatin1Char('\n')));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace core
