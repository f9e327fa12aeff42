#pragma once

// What the fuzz targets share: reporting a finding, and running code that may raise the kit's
// Error.

#include "core/Error.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

// Each target names itself for its report lines.
extern const char* const FuzzTargetName;

// Reports what was found and aborts, so that the fuzzer keeps the input.
[[noreturn]] inline void finding(const char* what, const QString& detail = {})
{
    std::fprintf(
        stderr, "FINDING %s: %s [%s]\n", FuzzTargetName, what, qPrintable(detail.left(300)));
    std::abort();
}

// Runs `action`; returns the message of the Error it raised, or nothing if it raised none.
template <typename Action> std::optional<QString> errorOf(Action action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        finding("foreign exception", QString::fromLocal8Bit(e.what()));
    } catch (...) {
        finding("foreign exception of unknown type");
    }
    return std::nullopt;
}
