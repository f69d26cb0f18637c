#pragma once
// The tests' precompiled header: GoogleTest, which every test file
// includes, and the few Qt Core classes nearly all of them use. Not the
// program's header: with GoogleTest beside it that would pass 150 MB, and
// every test compile loads it. QtTest and the widgets are included by the
// files (and fixture headers) that use them.
#ifdef __cplusplus
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <gtest/gtest.h>
#endif
