#pragma once
// The shared precompiled header: Qt and the standard library only.
#ifdef __cplusplus
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>
#endif
