#pragma once
// The tests' precompiled header: the program's own plus GoogleTest and
// QtTest, which nearly every test file includes.
#include "pch.h"
#ifdef __cplusplus
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#endif
