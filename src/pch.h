#pragma once
// The shared precompiled header: only the Qt classes and standard headers
// that most files include (every compile of every unity batch loads it, so
// each header here costs every compile; it stays under 150 MB). A file
// includes every other class it uses itself.
#ifdef __cplusplus
// Qt Core
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
// Qt Widgets
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
// Standard library
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#endif
